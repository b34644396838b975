#pragma once
#include <QCalendarWidget>
#include <QDate>
#include <QLineEdit>
#include <QPointer>

#include <functional>

class QToolButton;
class TClientDataSet;

// The date rules of the date edit, on the text as typed ("dd/mm/yyyy" with any blanks).
namespace DataEdit {

struct Partes {
    int dia = 0;
    int mes = 0;
    int ano = 0;
};

// Digits and separators only, day and month on two digits, the year on four: a short year takes
// the leading digits of this year, or of the year a century ago when it is above `overCentury`
// (0: never). "5/3/24" in 2026 gives "05/03/2024".
QString Normaliza(const QString& texto, int overCentury, const QDate& hoje);
Partes LePartes(const QString& normalizado);
// No digit 1 to 9: zeros, blanks and separators only.
bool Vazia(const QString& texto);
int DiasNoMes(int mes, int ano);
bool Valida(const Partes& p);
// A missing year, month or day is today's; a month above 12 is 12, a day past the month's end the
// month's last day.
QDate Completa(const Partes& p, const QDate& hoje);

} // namespace DataEdit

// The data-aware date field: typed day, month and year, completed when partial, checked before it
// reaches the field; all zeros or blanks clear the field. "." types the separator, "C" opens the
// calendar when the button is shown. The edit is read-only until the row is being edited (typing,
// pasting, cutting or Delete put it into edit mode).
class TEvDBDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEvDBDateEdit(QWidget* parent = nullptr);

    void SetDataSource(TClientDataSet* dataset, const QString& campo);
    const QString& DataField() const { return m_campo; }

    bool AssumeDefault = true;
    bool AutoHideCalendar = true;
    // A date error (invalid date with AssumeDefault off); without it the edit beeps.
    std::function<void(TEvDBDateEdit&)> OnDateError;
    // Today, for the completion rules.
    std::function<QDate()> Hoje = [] { return QDate::currentDate(); };

    void SetCentury(bool on);
    bool Century() const { return m_century; }
    void SetBaseChar(QChar c);
    void SetOverCentury(int pivo) { m_overCentury = qBound(0, pivo, 99); }
    int OverCentury() const { return m_overCentury; }
    void SetShowButton(bool on);
    bool ShowButton() const { return m_showButton; }

    // The date of the text (null for an empty or invalid text).
    QDate EnteredDate() const;
    bool IsDateEmpty() const { return EnteredDate().isNull(); }
    // Reloads the text from the field.
    void DataChange();
    // Writes the text to the field; false when it was refused (invalid with AssumeDefault off).
    bool UpdateData();
    void ShowCalendar();
    QCalendarWidget* Calendario() const { return m_calendario; }

    QString FormataData(const QDate& d) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void entraEmEdicao();
    void erroData();
    void aplicaMascara();
    bool emEdicao() const;

    TClientDataSet* m_dataset = nullptr;
    QString m_campo;
    bool m_century = true;
    QChar m_base = QLatin1Char('_');
    int m_overCentury = 0;
    bool m_showButton = false;
    QToolButton* m_botao;
    QPointer<QCalendarWidget> m_calendario;
};
