/*
 * Dims the screen behind a modal dialog and runs that dialog from within the backdrop's own modal
 * loop. ShowModalComFundo takes the lowest free level, records the backdrop in a shared array and
 * calls its exec. Showing the backdrop starts a single-shot timer, whose handler runs the dialog
 * and then closes the backdrop with the dialog's result, which is what the caller receives.
 */
#include "core/ui/FrmFundo.h"

#include "core/Dialogo.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <array>

namespace {

// Slot n - 1 belongs to level n, and a null slot marks that level as free.
std::array<QPointer<TFrmFundo>, TFrmFundo::kMaxFundos>& instancias() {
    static std::array<QPointer<TFrmFundo>, TFrmFundo::kMaxFundos> a;
    return a;
}

} // namespace

TFrmFundo::TFrmFundo(int nivel, QDialog* dialogo)
    : TForm(nullptr), m_nivel(nivel), m_dialogo(dialogo), m_timer(new QTimer(this)) {
    setObjectName(NomeClasse());
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(83, 83, 83));
    setPalette(p);
    setAutoFillBackground(true);
    setWindowOpacity(200.0 / 255.0);
    m_timer->setSingleShot(true);
    m_timer->setInterval(nivel <= 3 ? 100 : 50);
    connect(m_timer, &QTimer::timeout, this, &TFrmFundo::Timer1Timer);
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        QRect area = tela->availableGeometry();
        if (area.isEmpty())
            area = tela->geometry();
        setGeometry(0, 0, area.width(), area.height());
    }
}

QString TFrmFundo::NomeClasse() const {
    return m_nivel <= 1 ? QStringLiteral("TFrmFundo") : QStringLiteral("TFrmFundo%1").arg(m_nivel);
}

TFrmFundo* TFrmFundo::Instancia(int nivel) {
    if (nivel < 1 || nivel > kMaxFundos)
        return nullptr;
    return instancias()[nivel - 1];
}

void TFrmFundo::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    m_timer->start();
}

void TFrmFundo::keyPressEvent(QKeyEvent* event) {
    // The backdrop ends only with its dialog.
    if (event->key() == Qt::Key_Escape ||
        (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier))) {
        event->accept();
        return;
    }
    TForm::keyPressEvent(event);
}

void TFrmFundo::Timer1Timer() {
    m_timer->stop();
    // This value stands when the dialog was destroyed before the timer fired or when it ends with
    // mrNone.
    int resultado = mrCancel;
    try {
        if (m_dialogo) {
            // winId makes Qt create the native window; before that windowHandle can be null and
            // there would be nothing to tie to the backdrop.
            m_dialogo->winId();
            if (QWindow* w = m_dialogo->windowHandle())
                w->setTransientParent(windowHandle());
            const int r = m_dialogo->exec();
            if (r != mrNone)
                resultado = r;
        }
    } catch (...) {
        resultado = mrCancel;
    }
    done(resultado);
}

int ShowModalComFundo(QDialog& AForm) {
    auto& livres = instancias();
    int nivel = 0;
    for (int i = 0; i < TFrmFundo::kMaxFundos; ++i)
        if (!livres[i]) {
            nivel = i + 1;
            break;
        }
    if (nivel == 0)
        return 0;
    TFrmFundo fundo(nivel, &AForm);
    livres[nivel - 1] = &fundo;
    // Frees the level on every way out, exceptions included. Being declared after fundo it is
    // destroyed first, so the slot is cleared before the backdrop goes.
    struct Libera {
        QPointer<TFrmFundo>& slot;
        ~Libera() { slot = nullptr; }
    } libera{livres[nivel - 1]};
    return fundo.exec();
}
