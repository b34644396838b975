/*
 * Runs work on a pool thread while a waiting window is up, and finishes on the GUI thread. Start
 * queues corpo and then shows the window, either modal or embedded in a block control. corpo runs
 * the work, turns an exception into an error dialog and hands over to passosFinais, which removes
 * the window, runs the closing procedure and deletes the TWait. Changes to the texts and the bar
 * go through naJanela and muda, which switch to the GUI thread, skip a window that is gone and
 * emit Alterado.
 */
#include "core/ui/Wait.h"

#include "core/Dialogo.h"
#include "core/ui/BlockUI.h"
#include "core/ui/Dialogs.h"
#include "core/ui/NaThreadPrincipal.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

// Never destroyed: a work that does not end must not hold the program's exit waiting for it.
QThreadPool& poolEspera() {
    static auto* pool = new QThreadPool;
    return *pool;
}

// Turning dots: shows that something is going on.
class TIndicador : public QWidget {
public:
    explicit TIndicador(QWidget* parent) : QWidget(parent) {
        setFixedSize(48, 48);
        auto* t = new QTimer(this);
        connect(t, &QTimer::timeout, this, [this] {
            // One position every 100 ms, so a full turn takes 800 ms.
            m_passo = (m_passo + 1) % 8;
            update();
        });
        t->start(100);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        for (int i = 0; i < 8; ++i) {
            QColor c(Qt::white);
            // The dot at m_passo is opaque and each one after it is 28 fainter, down to 59. Adding
            // 8 keeps the remainder from going negative: with m_passo 3, dot 2 gives 7 % 8 = 7,
            // the faintest.
            c.setAlpha(255 - ((i - m_passo + 8) % 8) * 28);
            p.setBrush(c);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(0, -16), 3.5, 3.5);
            // Each dot is drawn at the same point; turning the painter by 45 degrees spreads the
            // eight round the circle.
            p.rotate(45);
        }
    }

private:
    int m_passo = 0;
};

QFont fonteSemibold(int pixels) {
    QFont f(QStringLiteral("Segoe UI Semibold"));
    f.setPixelSize(pixels);
    return f;
}

class TProgressBarDefault : public IProgressBar {
public:
    explicit TProgressBarDefault(QProgressBar* barra) : m_barra(barra) { m_barra->setValue(0); }
    int Max() const override { return m_barra ? m_barra->maximum() : 0; }
    int Position() const override { return m_barra ? m_barra->value() : 0; }
    IProgressBar& SetMax(int v) override {
        return muda([v](QProgressBar& b) { b.setMaximum(v); });
    }
    IProgressBar& Step(int v) override {
        return muda([v](QProgressBar& b) {
            if (b.isHidden())
                b.show();
            b.setValue(b.value() + v);
        });
    }
    IProgressBar& SetPosition(int v) override {
        return muda([v](QProgressBar& b) { b.setValue(v); });
    }
    IProgressBar& Show() override {
        return muda([](QProgressBar& b) { b.show(); });
    }
    IProgressBar& Hide() override {
        return muda([](QProgressBar& b) { b.hide(); });
    }

private:
    // The one path for changes to the bar. The pointer is tested inside the GUI-thread call
    // because the bar dies with its window, and repaint() draws the new value at once instead of
    // waiting for the event loop.
    IProgressBar& muda(const std::function<void(QProgressBar&)>& f) {
        NaThreadPrincipal([&] {
            if (!m_barra)
                return;
            f(*m_barra);
            m_barra->repaint();
            if (auto* janela = qobject_cast<TFrmWait*>(m_barra->window()))
                emit janela->Alterado();
        });
        return *this;
    }
    QPointer<QProgressBar> m_barra;
};

} // namespace

TFrmWait::TFrmWait(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TFrmWait"));
    setFixedSize(400, 110);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    setWindowOpacity(150.0 / 255.0);
    lblTitle = new QLabel(QStringLiteral("Title"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(80, 29, 306, 20);
    lblTitle->setFont(fonteSemibold(15));
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblTitle->setWordWrap(true);
    lblSubTitle = new QLabel(QStringLiteral("Sub Title"), this);
    lblSubTitle->setObjectName(QStringLiteral("lblSubTitle"));
    lblSubTitle->setGeometry(80, 57, 306, 40);
    lblSubTitle->setFont(fonteSemibold(13));
    lblSubTitle->setWordWrap(true);
    ActivityIndicator = new TIndicador(this);
    ActivityIndicator->setObjectName(QStringLiteral("ActivityIndicator"));
    ActivityIndicator->move(17, 29);
    pbWait = new QProgressBar(this);
    pbWait->setObjectName(QStringLiteral("pbWait"));
    pbWait->setTextVisible(false);
    pbWait->setGeometry(0, height() - 5, width(), 5);
    QPalette pb = pbWait->palette();
    pb.setColor(QPalette::Base, Qt::white);
    pb.setColor(QPalette::Highlight, QColor(0, 96, 96));
    pbWait->setPalette(pb);
    pbWait->hide();
    if (QWidget* principal = FormPrincipal())
        move(principal->frameGeometry().center() - rect().center());
}

TFrmWait::~TFrmWait() {
    // The dark layer goes first and DoOnDestroy runs last. The control is held by a QPointer, so
    // it reads null here if it was destroyed earlier.
    m_blockUI.reset();
    if (m_blockControl)
        m_blockControl->removeEventFilter(this);
    if (DoOnDestroy)
        DoOnDestroy();
}

void TFrmWait::ShowSubTitle() {
    lblSubTitle->show();
    QFont f = lblTitle->font();
    f.setPointSize(11);
    lblTitle->setFont(f);
    lblTitle->resize(lblTitle->width(), 20);
}

void TFrmWait::HideSubTitle() {
    lblSubTitle->hide();
    QFont f = lblTitle->font();
    f.setPointSize(12);
    lblTitle->setFont(f);
    // Without a subtitle the title gets 48 pixels instead of 20, room for a wrapped second line.
    lblTitle->resize(lblTitle->width(), 48);
}

void TFrmWait::ShowBlockUI() {
    m_blockUI = TBlockUI::New(m_blockControl);
}

void TFrmWait::SetBlockControl(QWidget* controle) {
    // The previous control must stop sending its events here before the new one is watched.
    if (m_blockControl)
        m_blockControl->removeEventFilter(this);
    m_blockControl = controle;
    if (controle)
        controle->installEventFilter(this);
}

void TFrmWait::Centraliza() {
    // These are coordinates inside the control, valid once mostraJanela has made the window its
    // child. A 1000 x 600 control puts the 400 x 110 window at (300, 245).
    if (m_blockControl)
        move((m_blockControl->width() - width()) / 2, (m_blockControl->height() - height()) / 2);
}

bool TFrmWait::eventFilter(QObject* o, QEvent* e) {
    if (o == m_blockControl && e->type() == QEvent::Resize)
        Centraliza();
    // Returning false lets the control still handle its own resize.
    return false;
}

void TFrmWait::reject() {
    // QDialog sends both Escape and a close request here, so doing nothing keeps the window up
    // while the work runs.
    if (InterfaceEncerrando())
        QDialog::reject();
}

// Creates a widget, so a TWait has to be created on the GUI thread. The window exists from here
// on, though it is not shown before Start.
TWait::TWait(const QString& ATitle) : m_form(new TFrmWait) {
    m_form->lblSubTitle->clear();
    m_progressBar = std::make_unique<TProgressBarDefault>(m_form->pbWait);
    SetTitle(ATitle);
}

TWait::~TWait() {
    m_progressBar.reset();
    if (m_form)
        delete m_form.data();
}

TWait& TWait::Create(const QString& ATitle) {
    // Made on the heap because passosFinais ends with "delete this"; the caller gets a reference
    // and must not delete it.
    return *new TWait(ATitle);
}

namespace {

// Common path of the setters that change the window. The form is looked up on the GUI thread; once
// it is gone f is not run, so the stored title and subtitle stay as they were too.
TWait& naJanela(TWait& w, const std::function<void(TFrmWait&)>& f) {
    NaThreadPrincipal([&] {
        if (TFrmWait* j = w.Form()) {
            f(*j);
            emit j->Alterado();
        }
    });
    return w;
}

} // namespace

TWait& TWait::SetTitle(const QString& ATitle) {
    return naJanela(*this, [&](TFrmWait& j) {
        m_title = ATitle;
        j.lblTitle->setText(ATitle);
        j.lblTitle->repaint();
    });
}

TWait& TWait::SetSubTitle(const QString& ASubTitle) {
    return naJanela(*this, [&](TFrmWait& j) {
        m_subTitle = ASubTitle;
        j.lblSubTitle->setText(ASubTitle);
        j.lblSubTitle->repaint();
        j.ShowSubTitle();
    });
}

TWait& TWait::HideSubTitle() {
    return naJanela(*this, [](TFrmWait& j) { j.HideSubTitle(); });
}

TWait& TWait::SetAlphaBlendValue(int AValue) {
    // Values outside 0 to 255 are clamped, so 300 gives full opacity.
    return naJanela(*this, [AValue](TFrmWait& j) { j.setWindowOpacity(qBound(0, AValue, 255) / 255.0); });
}

TWait& TWait::SetWidth(int AWidth) {
    // The centre stays where it was.
    return naJanela(*this, [AWidth](TFrmWait& j) {
        // Half of the difference goes to each side: at x = 100, going from 400 to 600 wide moves
        // the window to x = 0, and the centre stays at 300.
        const int esquerda = j.x() + (j.width() - AWidth) / 2;
        j.setFixedWidth(AWidth);
        j.move(esquerda, j.y());
        j.pbWait->setGeometry(0, j.height() - 5, AWidth, 5);
    });
}

TWait& TWait::SetBlockControl(QWidget* AWinControl) {
    if (m_form)
        m_form->SetBlockControl(AWinControl);
    return *this;
}

TWait& TWait::SetMainProcess(std::function<void()> AMainProcedure) {
    m_main = std::move(AMainProcedure);
    return *this;
}

TWait& TWait::SetFinallyProcess(std::function<void()> AFinnalyProcedure) {
    m_finally = std::move(AFinnalyProcedure);
    return *this;
}

TWait& TWait::SetShowScreen(bool AValue) {
    m_showScreen = AValue;
    return *this;
}

IProgressBar& TWait::ProgressBar() {
    return *m_progressBar;
}

QString TWait::Content() const {
    return m_title;
}

void TWait::Synchronize(const std::function<void()>& AProcess) {
    NaThreadPrincipal(AProcess);
}

bool TWait::Cancelado() {
    return InterfaceEncerrando();
}

void TWait::Start(std::function<void()> AProcess) {
    const bool mostra = m_showScreen;
    poolEspera().start([this, processo = std::move(AProcess)] { corpo(processo); });
    if (mostra)
        mostraJanela();
}

void TWait::corpo(const std::function<void()>& processo) {
    try {
        // A procedure given to SetMainProcess wins over the one passed to Start. With neither set,
        // the end steps still run.
        if (m_main)
            m_main();
        else if (processo)
            processo();
    } catch (const std::exception& e) {
        // Both handlers fall through to the end steps, so the window also goes away after a failed
        // work, once the error dialog has been answered.
        const QString texto = QString::fromUtf8(e.what());
        NaThreadPrincipal([&] {
            MostraDialogo(TPedidoDialogo{texto, TituloAplicacao(), TMsgDlgType::mtError, mbOK});
        });
    } catch (...) {
        NaThreadPrincipal([] {
            MostraDialogo(TPedidoDialogo{QStringLiteral("Erro inesperado na tarefa."), TituloAplicacao(),
                                         TMsgDlgType::mtError, mbOK});
        });
    }
    // A program that is closing drops the end steps: nothing of the interface may be touched.
    NaThreadPrincipal([this] { passosFinais(); });
}

void TWait::passosFinais() {
    // An embedded window is deleted outright. A modal one is only ended, which lets exec() return,
    // and ~TWait deletes it. Either way it is off the screen before the closing procedure runs.
    if (m_showScreen && m_form) {
        if (m_form->BlockControl())
            delete m_form.data();
        else
            m_form->done(QDialog::Accepted);
    }
    try {
        if (m_finally)
            m_finally();
    } catch (...) {
        // The object is freed on this path too, before the error travels on; no member may be used
        // after it.
        delete this;
        throw;
    }
    delete this;
}

void TWait::mostraJanela() {
    TFrmWait* j = m_form;
    if (!j)
        return;
    if (m_subTitle.isEmpty())
        j->HideSubTitle();
    if (QWidget* controle = j->BlockControl()) {
        // Qt::Widget turns the dialog into a plain child of the control. setParent() also hides a
        // widget, which is why show() has to come later.
        j->setParent(controle, Qt::Widget);
        // As a child the window can be destroyed along with the control; clearing m_form makes
        // later setters and the end steps skip it.
        j->DoOnDestroy = [this] { m_form = nullptr; };
        j->ShowBlockUI();
        j->Centraliza();
        j->show();
        // The layer was made just before, so the window is raised to lie above it.
        j->raise();
        // Lets the window paint before Start returns. A short work may already end in here and
        // free this object, so nothing after this call may touch a member.
        QCoreApplication::processEvents();
        return;
    }
    // Blocks until passosFinais calls done(). That function also deletes this object, so no member
    // may be used after exec() returns.
    j->exec();
}
