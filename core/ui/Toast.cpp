/*
 * Shows short notices stacked down the side of the main window. Show hops to the GUI thread, where
 * criaToast builds a toast, shows it and starts its single timer; passo then moves it through the
 * phases until it closes and is deleted. The toasts share a place counter and a list: the
 * constructor takes a place, and either HideForm or the destructor gives it back, with m_hided
 * making sure this happens once.
 */
#include "core/ui/Toast.h"

#include "core/ui/BlockUI.h"
#include "core/ui/NaThreadPrincipal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

// Touched on the GUI thread only.
int& contadorPilha() {
    // Holds the next free place, not the number of toasts up, so it starts at 1 and the
    // constructor subtracts 1 to get the offset.
    static int n = 1;
    return n;
}

QList<QPointer<TFrmTimer>>& toasts() {
    static QList<QPointer<TFrmTimer>> l;
    return l;
}

TFrmTimer* criaToast(const QString& texto, const QColor& cor) {
    auto* toast = new TFrmTimer;
    // An invalid colour means "keep the black set by the constructor".
    if (cor.isValid()) {
        QPalette p = toast->palette();
        p.setColor(QPalette::Window, cor);
        toast->setPalette(p);
    }
    toast->SetMensagem(texto);
    toast->show();
    toast->Inicia();
    return toast;
}

} // namespace

TFrmTimer::TFrmTimer(QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_lbl(new QLabel(this)), m_logo(new QLabel(this)), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("TFrmTimer"));
    setWindowTitle(QStringLiteral("Aguarde..."));
    // close() also frees the toast, so no caller has to delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kLargura, kAltura);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    QFont fonte(QStringLiteral("Segoe UI Semibold"));
    fonte.setPixelSize(16);
    m_lbl->setObjectName(QStringLiteral("lblMessagem"));
    m_lbl->setGeometry(69, 31, 322, 48);
    m_lbl->setFont(fonte);
    m_lbl->setWordWrap(true);
    m_lbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Clicks on the text or the icon pass through to the toast, so mousePressEvent gets them
    // wherever the user clicks.
    m_lbl->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_logo->setObjectName(QStringLiteral("imgLogo"));
    m_logo->setGeometry(13, 31, 48, 48);
    m_logo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    m_logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    defineAlpha(0);

    // Placement against the main window (the screen when there is none yet).
    QRect base;
    int margem = 12;
    if (const QWidget* principal = FormPrincipal()) {
        base = principal->frameGeometry();
        if (principal->isMaximized())
            margem = 17;
    } else if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        base = tela->availableGeometry();
    }
    // With the counter at 3 the toast sits at top + 35 + 2 * 115, which is 265 pixels below the
    // top of the base.
    move(base.left() + base.width() - kLargura - margem,
         base.top() + 35 + (contadorPilha() - 1) * (kAltura + 5));
    ++contadorPilha();
    toasts().append(this);

    m_timer->setInterval(kPassoMs);
    connect(m_timer, &QTimer::timeout, this, &TFrmTimer::passo);
}

TFrmTimer::~TFrmTimer() {
    // A toast that faded out by itself still holds its place here; one closed through HideForm has
    // given it back already.
    if (!m_hided)
        --contadorPilha();
    toasts().removeAll(QPointer<TFrmTimer>(this));
    toasts().removeAll(QPointer<TFrmTimer>());
}

QString TFrmTimer::Mensagem() const {
    return m_lbl->text();
}

void TFrmTimer::SetMensagem(const QString& texto) {
    m_lbl->setText(texto);
    m_lbl->repaint();
}

int TFrmTimer::ContadorPilha() {
    return contadorPilha();
}

void TFrmTimer::Inicia() {
    // Read after the constructor has raised the counter: the first toast gets 2 and stays 2500 ms,
    // the second gets 3 and stays 3500 ms.
    m_contagem = contadorPilha();
    m_fase = Fase::Entrando;
    m_timer->start(kPassoMs);
}

void TFrmTimer::defineAlpha(int alpha) {
    m_alpha = alpha;
    setWindowOpacity(alpha / 255.0);
}

void TFrmTimer::passo() {
    switch (m_fase) {
    case Fase::Parado:
        m_timer->stop();
        return;
    case Fase::Entrando:
        // From 0 to 200 in steps of 10 takes 20 ticks of 50 ms, about one second; the fade out
        // takes as long.
        defineAlpha(m_alpha + 10);
        update();
        if (m_alpha >= kAlphaVisivel) {
            m_fase = Fase::Ficando;
            // The same timer is started again with the whole stay as its interval, so the next
            // phase lasts a single tick.
            m_timer->start(Estadia());
        }
        return;
    case Fase::Ficando:
        m_fase = Fase::Saindo;
        m_timer->start(kPassoMs);
        return;
    case Fase::Saindo:
        defineAlpha(qMax(0, m_alpha - 10));
        update();
        if (m_alpha == 0) {
            m_fase = Fase::Parado;
            m_timer->stop();
            close();
        }
        return;
    }
}

void TFrmTimer::HideForm() {
    // Repeated calls must not lower the counter twice, or later toasts would be placed too high.
    if (!m_hided) {
        --contadorPilha();
        m_hided = true;
    }
    m_timer->stop();
    hide();
    close();
}

void TFrmTimer::mousePressEvent(QMouseEvent*) {
    HideForm();
}

void TFrmTimer::closeEvent(QCloseEvent* event) {
    m_timer->stop();
    QWidget::closeEvent(event);
}

void TDialogTimerInfo::Show(const QString& AContent) {
    // Capturing the text by reference relies on NaThreadPrincipal waiting until the toast is made.
    NaThreadPrincipal([&] { criaToast(AContent, QColor()); });
}

void TDialogTimerWarning::Show(const QString& AContent) {
    NaThreadPrincipal([&] { criaToast(AContent, QColor(248, 148, 6)); });
}

QList<TFrmTimer*> ToastsAtivos() {
    QList<TFrmTimer*> r;
    for (const QPointer<TFrmTimer>& t : toasts())
        if (t)
            r.append(t);
    return r;
}
