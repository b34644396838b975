#pragma once
#include <QColor>
#include <QDate>
#include <QLineEdit>
#include <QPointer>

#include <array>
#include <functional>

class QLabel;
class QToolButton;
class TClientDataSet;
class TEvDBDateEdit;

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
    // The calendar window while it is open for this edit; none otherwise.
    class TFrmDBDateEdCal* Calendario() const;
    // A day chosen in the calendar: the row goes into edit mode, the edit takes the focus and the
    // date, all of it selected.
    void TomaData(const QDate& d);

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
};

// The month calendar the date edits drop down: one window for the whole program, made on first
// use. A title bar with the month ("Março/2024"), the month arrows and a close button, and a grid
// of six weeks from Sunday under the short weekday names. Keys: the arrows move the day (a week up
// and down), Page Up / Page Down the month, Shift with Left/Right the year and Ctrl with them ten
// years (as Shift and Ctrl with the month arrows); Return takes the day into the edit, Esc closes
// without it. Double click takes a day too. Active, its title bar is dark blue-grey; when it loses
// the activation it closes (the edit's AutoHideCalendar).
class TFrmDBDateEdCal : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLargura = 179;
    static constexpr int kAltura = 131;
    static constexpr int kColunas = 7;
    static constexpr int kLinhas = 7; // the weekday names and six weeks
    static constexpr int kLarguraCelula = 25;
    static constexpr int kAlturaCelula = 15;

    // Colours of the title bar and the cells (the system colours of the users' desktops).
    static QColor CorTituloAtivo() { return QColor(43, 68, 83); }
    static QColor CorTextoTituloAtivo() { return Qt::white; }
    static QColor CorTituloInativo() { return QColor(191, 205, 219); }
    static QColor CorTextoTituloInativo() { return Qt::black; }
    static QColor CorFaceBotao() { return QColor(240, 240, 240); }
    static QColor CorLegendaAtiva() { return QColor(153, 180, 209); }
    static QColor CorTextoLegenda() { return Qt::black; }
    static QColor CorJanela() { return Qt::white; }
    static QColor CorTextoJanela() { return Qt::black; }
    static QColor CorTextoCinza() { return QColor(109, 109, 109); }

    // The program's calendar, made when first asked for.
    static TFrmDBDateEdCal* Instancia();
    // The program's calendar when it was made, none otherwise.
    static TFrmDBDateEdCal* Existente();

    // Shows the month of `data` for `dono` at `pos` (screen coordinates) and takes the focus.
    void Abre(TEvDBDateEdit* dono, const QDate& data, const QPoint& pos);
    TEvDBDateEdit* Dono() const { return m_dono; }

    QDate ActiveDate() const { return m_data; }
    // As a click on a day: another month fills the grid again.
    void SetActiveDate(const QDate& d);
    // The month arrows: Shift held moves a year, Ctrl ten years, otherwise a month.
    void PassoMes(int passo, Qt::KeyboardModifiers modificadores);
    // Takes the active day into the edit and closes.
    void Confirma();
    // Closes without it (Esc, the close button); the edit has the keyboard again.
    void Fecha();

    QString Titulo() const;
    // Cells by column (Sunday first) and row (0: the weekday names).
    QString TextoCelula(int coluna, int linha) const;
    QDate DataCelula(int coluna, int linha) const;
    QRect RetanguloCelula(int coluna, int linha) const;
    QWidget* Grade() const { return m_grade; }
    QWidget* BarraTitulo() const { return m_barra; }

    // The title "mmmm/yyyy" with its first letter upper-cased.
    static QString TituloDoMes(const QDate& d);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    explicit TFrmDBDateEdCal();
    void preenche();
    void pintaTitulo(bool ativo);

    QWidget* m_barra;
    QLabel* m_legenda;
    QWidget* m_grade;
    QDate m_data;
    std::array<QDate, 42> m_dias{};
    QPointer<TEvDBDateEdit> m_dono;
    QPoint m_arrasto;
    bool m_arrastando = false;
};
