#include "core/ui/TecladoKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>

namespace {

class TTecladoKit : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (evento->type() == QEvent::Polish) {
            semParadaInvisivel(alvo);
            return false;
        }
        if (evento->type() != QEvent::KeyPress || !alvo->isWidgetType())
            return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
            return false;
        if ((tecla->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* botao = qobject_cast<QAbstractButton*>(alvo);
        // The key reaches the parents of a widget that ignored it: only the focused button counts.
        if (!botao || !botao->hasFocus() || !botao->isEnabled() || qobject_cast<QCheckBox*>(botao) ||
            qobject_cast<QRadioButton*>(botao))
            return false;
        if (!tecla->isAutoRepeat())
            botao->click();
        return true;
    }

private:
    // A scroll area that frames controls (a group bar's page, a list of check boxes) would be a Tab
    // stop of its own that draws no focus: its controls are the stops, and it scrolls to the one
    // that has the focus.
    static void semParadaInvisivel(QObject* alvo) {
        auto* area = qobject_cast<QScrollArea*>(alvo);
        if (!area || !area->widget() || area->focusPolicy() == Qt::NoFocus)
            return;
        for (QWidget* w : area->widget()->findChildren<QWidget*>())
            if (w->focusPolicy() & Qt::TabFocus) {
                area->setFocusPolicy(Qt::NoFocus);
                return;
            }
    }
};

QPointer<TTecladoKit>& instalado() {
    static QPointer<TTecladoKit> filtro;
    return filtro;
}

void instalaNaCriacao() {
    InstalaTecladoKit();
}

} // namespace

void InstalaTecladoKit() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || instalado())
        return;
    instalado() = new TTecladoKit(app);
    app->installEventFilter(instalado());
}

Q_COREAPP_STARTUP_FUNCTION(instalaNaCriacao)
