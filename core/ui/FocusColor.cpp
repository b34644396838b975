/*
 * One highlight at a time follows the application's focus signal. Each move first undoes the
 * previous highlight, then tests the new control by kind, tag and callback, and finally saves its
 * look before restyling it. The saved palette, font and flags belong to the control in m_destacado
 * and mean nothing once it is null. The setters that end in focoMudou run the same path on the
 * control that has the focus now.
 */
#include "core/ui/FocusColor.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

TEvFocusColor::TEvFocusColor(QObject* parent)
    : QObject(parent), m_color(255, 255, 225),
      m_font(QApplication::font()), m_controls{TEvFocusControl::fcEdit, TEvFocusControl::fcMemo,
                                               TEvFocusControl::fcComboBox, TEvFocusControl::fcListBox,
                                               TEvFocusControl::fcRichEdit} {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* novo) { focoMudou(novo); });
}

TEvFocusColor::~TEvFocusColor() = default;

// The first matching branch decides. The class names in m_special are consulted only for a widget
// that fits none of the kinds above them, so listing a line edit's class there cannot override a
// missing fcEdit. Names must match the meta-object's class name exactly.
bool TEvFocusColor::EAlvo(QWidget* w) const {
    if (!w)
        return false;
    auto tem = [this](TEvFocusControl k) { return m_controls.contains(k); };
    // One Qt class serves two kinds here: a text edit that accepts rich text is fcRichEdit, and a
    // plain one is fcMemo.
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->acceptRichText() ? tem(TEvFocusControl::fcRichEdit) : tem(TEvFocusControl::fcMemo);
    if (qobject_cast<QPlainTextEdit*>(w))
        return tem(TEvFocusControl::fcMemo);
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
        return tem(TEvFocusControl::fcEdit);
    if (qobject_cast<QComboBox*>(w))
        return tem(TEvFocusControl::fcComboBox);
    if (qobject_cast<QTreeView*>(w))
        return tem(TEvFocusControl::fcTreeView);
    if (qobject_cast<QTableView*>(w))
        return tem(TEvFocusControl::fcListView);
    if (qobject_cast<QListView*>(w))
        return tem(TEvFocusControl::fcListBox);
    return m_special.contains(QString::fromLatin1(w->metaObject()->className()));
}

void TEvFocusColor::restaura() {
    // The guarded pointer turns null when the highlighted control is destroyed, so there is
    // nothing left to undo.
    if (!m_destacado)
        return;
    // Back to what the control had of its own (an inherited palette or font stays inherited). A
    // colour or font that the screen set meanwhile (browse and edit modes) is the screen's and stays.
    if (m_palAplicada && m_destacado->palette().color(QPalette::Base) == m_color) {
        m_destacado->setPalette(m_paletaPropria ? m_paletaAnterior : QPalette());
        if (!m_paletaPropria)
            m_destacado->setAttribute(Qt::WA_SetPalette, false);
    }
    if (m_fonteAplicada && m_destacado->font() == m_font) {
        m_destacado->setFont(m_fontePropria ? m_fonteAnterior : QFont());
        if (!m_fontePropria)
            m_destacado->setAttribute(Qt::WA_SetFont, false);
    }
    m_destacado->update();
    m_destacado = nullptr;
}

void TEvFocusColor::focoMudou(QWidget* novo) {
    // A combo box's line edit and its open drop-down list stand for the combo box. The list is sized
    // for the box's font when it opens: restyling the box or the list then would cut its items.
    if (novo && qobject_cast<QLineEdit*>(novo) && qobject_cast<QComboBox*>(novo->parentWidget()))
        novo = novo->parentWidget();
    if (novo && qobject_cast<QAbstractItemView*>(novo))
        for (QWidget* p = novo->parentWidget(); p; p = p->parentWidget())
            if (auto* combo = qobject_cast<QComboBox*>(p)) {
                // The box keeps its highlight while its list is open.
                if (combo == m_destacado)
                    return;
                novo = combo;
                break;
            }
    // This must come before the new control is saved below. If the same control is highlighted
    // again, its highlight would otherwise be recorded as its own look.
    restaura();
    // A null control, as when the focus leaves the application, fails EAlvo, so the lines below
    // can rely on a real widget.
    if (!EAlvo(novo) || (!m_changeColor && !m_changeFont))
        return;
    // A control without a "Tag" property reads as 0, which a non-zero skip value cannot match.
    if (m_skipTag != 0 && novo->property("Tag").toInt() == m_skipTag)
        return;
    if (OnChangeControl && !OnChangeControl(novo))
        return;
    m_destacado = novo;
    // Both attributes have to be read before setPalette and setFont, which set them.
    m_paletaPropria = novo->testAttribute(Qt::WA_SetPalette);
    m_fontePropria = novo->testAttribute(Qt::WA_SetFont);
    m_paletaAnterior = novo->palette();
    m_fonteAnterior = novo->font();
    // What was really applied is kept apart from the switches, so restaura can still undo a colour
    // or font after its switch is turned off.
    m_palAplicada = m_changeColor;
    m_fonteAplicada = m_changeFont;
    if (m_changeColor) {
        QPalette p = novo->palette();
        p.setColor(QPalette::Base, m_color);
        p.setColor(QPalette::Window, m_color);
        novo->setPalette(p);
    }
    if (m_changeFont)
        novo->setFont(m_font);
    novo->update();
}

namespace {
QWidget* ativo() {
    return QApplication::focusWidget();
}
} // namespace

void TEvFocusColor::SetChangeColor(bool on) {
    m_changeColor = on;
    focoMudou(ativo());
}

void TEvFocusColor::SetChangeFont(bool on) {
    m_changeFont = on;
    focoMudou(ativo());
}

void TEvFocusColor::SetColor(const QColor& cor) {
    m_color = cor;
    focoMudou(ativo());
}

void TEvFocusColor::SetFont(const QFont& fonte) {
    m_font = fonte;
    focoMudou(ativo());
}

void TEvFocusColor::SetSpecialControls(const QStringList& classes) {
    m_special = classes;
    focoMudou(ativo());
}
