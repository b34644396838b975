#pragma once
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QStringList>

#include <functional>

class QWidget;

enum class TEvFocusControl { fcEdit, fcMemo, fcComboBox, fcListBox, fcRichEdit, fcTreeView, fcListView };

// Gives the control that has the keyboard focus, anywhere in the application, its own background
// colour and font, and gives the previous one its own back. Only editors of the chosen kinds (and
// the class names in SpecialControls) are highlighted; a control whose "Tag" equals a non-zero
// SkipTag is left alone.
class TEvFocusColor : public QObject {
    Q_OBJECT
public:
    explicit TEvFocusColor(QObject* parent = nullptr);
    ~TEvFocusColor() override;

    void SetChangeColor(bool on);
    void SetChangeFont(bool on);
    void SetColor(const QColor& cor);
    void SetFont(const QFont& fonte);
    void SetSpecialControls(const QStringList& classes);
    void SetControls(QList<TEvFocusControl> tipos) { m_controls = std::move(tipos); }
    void SetSkipTag(int tag) { m_skipTag = tag; }

    const QColor& Color() const { return m_color; }
    const QFont& Font() const { return m_font; }
    // The control now highlighted.
    QWidget* Destacado() const { return m_destacado; }

    // Asked before a control is highlighted; answering false refuses it.
    std::function<bool(QWidget* controle)> OnChangeControl;

    bool EAlvo(QWidget* w) const;

    // The main window's colour: pale green.
    static QColor MoneyGreen() { return QColor(192, 220, 192); }

private:
    void focoMudou(QWidget* novo);
    void restaura();

    bool m_changeColor = true;
    bool m_changeFont = true;
    QColor m_color;
    QFont m_font;
    QList<TEvFocusControl> m_controls;
    int m_skipTag = 0;
    QStringList m_special;
    QPointer<QWidget> m_destacado;
    QPalette m_paletaAnterior;
    QFont m_fonteAnterior;
    bool m_paletaPropria = false;
    bool m_fontePropria = false;
    bool m_palAplicada = false;
    bool m_fonteAplicada = false;
};
