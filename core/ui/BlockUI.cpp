/*
 * Darkens a control or the main window from construction until Unlock or destruction. Over the
 * main window the layer is a separate top-level window, counted in a shared counter, and no
 * widgets are disabled. Over another control the layer is a child that follows its size, and the
 * widgets beneath are disabled and marked through their "Tag" property, so that unlocking enables
 * only what carries the mark.
 */
#include "core/ui/BlockUI.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>

namespace {

// The QPointer turns null when the form is destroyed, and FormPrincipal then falls back to its
// search.
QPointer<QWidget>& formPrincipal() {
    static QPointer<QWidget> f;
    return f;
}

int& overlaysAtivos() {
    static int n = 0;
    return n;
}

int tagDe(const QWidget* w) {
    return w->property("Tag").toInt();
}

// Labels and panels stay as they are: they take no input and keep the layer readable.
bool isento(const QWidget* w) {
    if (qobject_cast<const QLabel*>(w))
        return true;
    // The exact class is compared because input widgets such as scroll areas and item views also
    // derive from QFrame and must not be exempt.
    const auto* f = qobject_cast<const QFrame*>(w);
    return f && f->metaObject() == &QFrame::staticMetaObject;
}

void desabilitaDescendentes(QWidget* pai, const QWidget* overlay) {
    for (QObject* o : pai->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || w == overlay)
            continue;
        // Runs before the exemption test, so controls inside an exempt panel are still disabled.
        desabilitaDescendentes(w, overlay);
        // WA_ForceDisabled marks a widget disabled in its own right, not merely through its
        // parent. Skipping it keeps Unlock from enabling something that was off before. A non-zero
        // Tag, including a mark from an earlier lock, is left alone.
        if (w->testAttribute(Qt::WA_ForceDisabled) || tagDe(w) != 0 || isento(w))
            continue;
        w->setProperty("Tag", TBlockUI::kTagBloqueado);
        w->setEnabled(false);
    }
}

void habilitaDescendentes(QWidget* pai) {
    for (QObject* o : pai->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        habilitaDescendentes(w);
        if (isento(w) || tagDe(w) != TBlockUI::kTagBloqueado)
            continue;
        w->setProperty("Tag", 0);
        w->setEnabled(true);
    }
}

} // namespace

void DefineFormPrincipal(QWidget* form) {
    formPrincipal() = form;
}

QWidget* FormPrincipal() {
    if (formPrincipal())
        return formPrincipal();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return nullptr;
}

int OverlaysAtivos() {
    return overlaysAtivos();
}

// Keeps the layer over a control as the control is resized (after the control's own handling).
class TBlockUI::Segue : public QObject {
public:
    Segue(QWidget* controle, QWidget* overlay) : QObject(controle), m_overlay(overlay) {
        controle->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize && m_overlay)
            m_overlay->setGeometry(static_cast<QWidget*>(o)->rect());
        return false;
    }

private:
    QPointer<QWidget> m_overlay;
};

TBlockUI::TBlockUI(QWidget* controle) : m_controle(controle ? controle : FormPrincipal()) {
    // The null test matters: without a control or a main window both sides would be null and
    // compare equal.
    m_principal = m_controle && m_controle == FormPrincipal();
    Lock();
}

TBlockUI::~TBlockUI() {
    Unlock();
}

std::unique_ptr<IBlockUI> TBlockUI::New(QWidget* controle) {
    return std::make_unique<TBlockUI>(controle);
}

void TBlockUI::Lock() {
    // A second Lock has no effect while the layer exists, so calls do not stack.
    if (m_overlay || !m_controle)
        return;
    auto* overlay = new QWidget(m_principal ? nullptr : m_controle.data());
    overlay->setObjectName(QStringLiteral("BlockUI"));
    overlay->setAutoFillBackground(true);
    QPalette p = overlay->palette();
    p.setColor(QPalette::Window, Qt::black);
    overlay->setPalette(p);
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_principal) {
        overlay->setAttribute(Qt::WA_DeleteOnClose);
        overlay->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                                Qt::WindowTransparentForInput);
        overlay->setAttribute(Qt::WA_ShowWithoutActivating);
        // The same darkness as the alpha of 110 used for a child layer, about 43 percent.
        overlay->setWindowOpacity(110.0 / 255.0);
        overlay->setGeometry(m_controle->frameGeometry());
        ++overlaysAtivos();
    } else {
        // A child cannot be translucent on every platform: a half-dark brush does the same.
        p.setColor(QPalette::Window, QColor(0, 0, 0, 110));
        overlay->setPalette(p);
        overlay->setGeometry(m_controle->rect());
        m_segue = new Segue(m_controle, overlay);
        // The layer is already a child of the control, so it is passed along to be left out of the
        // marking.
        desabilitaDescendentes(m_controle, overlay);
    }
    overlay->setEnabled(false);
    overlay->show();
    overlay->raise();
    m_overlay = overlay;
}

void TBlockUI::Unlock() {
    // Locking the main window disabled no widgets, so there is nothing to restore for it.
    if (m_controle && !m_principal)
        habilitaDescendentes(m_controle);
    delete m_segue.data();
    if (m_overlay) {
        // Tied to an existing layer, so unlocking without one leaves the count alone.
        if (m_principal)
            --overlaysAtivos();
        m_overlay->hide();
        delete m_overlay.data();
    }
}
