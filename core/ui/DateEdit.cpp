/*
 * Takes dates that are typed, pasted or picked in a calendar and carries them between a masked
 * line edit and a dataset field. Text is normalised, split into numbers, then checked or
 * completed; DataChange loads the field into the edit and UpdateData writes it back when the focus
 * leaves. Keys that change the text first try to put the row into edit mode, since the edit is
 * otherwise read-only. One calendar window serves all the edits: Abre ties it to one of them, and
 * the chosen day returns through TomaData as text, reaching the field later by the same focus
 * path.
 */
#include "core/ui/DateEdit.h"

#include "core/data/ClientDataSet.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace DataEdit {

namespace {

// An empty slot counts as 0, the value that Valida refuses and Completa takes as missing.
int numero(const QString& s) {
    QString d = s;
    d.remove(QLatin1Char(' '));
    return d.isEmpty() ? 0 : d.toInt();
}

} // namespace

// With overCentury 50 in 2026, "1/2/75" has a year above the pivot: the base becomes 1926, its
// first two digits are put before "75", and the result is "01/02/1975".
QString Normaliza(const QString& texto, int overCentury, const QDate& hoje) {
    QString limpo;
    for (const QChar c : texto)
        if (c.isDigit() || c == QLatin1Char('/'))
            limpo += c;
    // The added separators guarantee three parts, so partes[2] exists even for an empty text or a
    // lone day.
    const QStringList partes = (limpo + QStringLiteral("//")).split(QLatin1Char('/'));
    const QString dia = (QStringLiteral("00") + partes[0]).right(2);
    const QString mes = (QStringLiteral("00") + partes[1]).right(2);
    // A missing year becomes four zeros, which skips the century rule below and stays 0 for
    // Completa to fill in.
    QString ano = partes[2].isEmpty() ? QStringLiteral("0000") : partes[2];
    if (ano.size() < 4) {
        int base = hoje.year();
        // Years of one or two digits can fall back a century; a three-digit one takes just the
        // first digit of this year, "024" giving "2024".
        if (overCentury != 0 && ano.toInt() > overCentury && ano.size() < 3)
            base -= 100;
        ano = QString::number(base).left(4 - int(ano.size())) + ano;
    }
    return dia + QLatin1Char('/') + mes + QLatin1Char('/') + ano;
}

// Reads fixed positions, so the text must come from Normaliza: "05/03/2024" gives 5, 3 and 2024.
Partes LePartes(const QString& n) {
    return Partes{numero(n.mid(0, 2)), numero(n.mid(3, 2)), numero(n.mid(6, 4))};
}

bool Vazia(const QString& texto) {
    for (const QChar c : texto)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return false;
    return true;
}

// Two characters per month: April is at offset (4 - 1) * 2 = 6, which reads "30". A month outside
// 1 to 12 has 0 days, so no day fits in it.
int DiasNoMes(int mes, int ano) {
    static const char kDias[] = "312831303130313130313031";
    if (mes < 1 || mes > 12)
        return 0;
    // 2000 is a leap year by the 400 rule, 1900 is not by the 100 rule.
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    if (mes == 2 && bissexto)
        return 29;
    return QString::fromLatin1(kDias + (mes - 1) * 2, 2).toInt();
}

bool Valida(const Partes& p) {
    // A zero in any part makes the date invalid, so a partial date fails here and is left to
    // Completa.
    return p.dia != 0 && p.mes != 0 && p.ano != 0 && p.mes <= 12 && p.dia <= DiasNoMes(p.mes, p.ano);
}

QDate Completa(const Partes& p, const QDate& hoje) {
    const int ano = p.ano == 0 ? hoje.year() : p.ano;
    const int mes = p.mes == 0 ? hoje.month() : qMin(p.mes, 12);
    // Year and month must be settled before the day, whose limit depends on both. If today is 31
    // January, a text with only month 4 gives day 31, cut to 30 April.
    const int ultimo = DiasNoMes(mes, ano);
    const int dia = qMin(p.dia == 0 ? hoje.day() : p.dia, ultimo);
    return QDate(ano, mes, dia);
}

} // namespace DataEdit

using namespace DataEdit;

TEvDBDateEdit::TEvDBDateEdit(QWidget* parent) : QLineEdit(parent), m_botao(new QToolButton(this)) {
    m_botao->setObjectName(QStringLiteral("btnCalendario"));
    m_botao->setCursor(Qt::ArrowCursor);
    // A click on the button must not take the focus from the edit, or focusOutEvent would complete
    // and store a half-typed date.
    m_botao->setFocusPolicy(Qt::NoFocus);
    m_botao->setText(QStringLiteral("..."));
    m_botao->hide();
    connect(m_botao, &QToolButton::clicked, this, &TEvDBDateEdit::ShowCalendar);
    aplicaMascara();
}

// A "0" in the mask is an optional digit, so partial dates can stand in the edit. The character
// after ";" is shown in the blank slots. A new mask changes how the text is laid out, so the
// setters reload the field afterwards.
void TEvDBDateEdit::aplicaMascara() {
    const QString ano = m_century ? QStringLiteral("0000") : QStringLiteral("00");
    setInputMask(QStringLiteral("00/00/") + ano + QLatin1Char(';') + m_base);
}

void TEvDBDateEdit::SetCentury(bool on) {
    m_century = on;
    aplicaMascara();
    DataChange();
}

void TEvDBDateEdit::SetBaseChar(QChar c) {
    // A null character would leave the mask without a blank, so the current one is kept.
    if (c.isNull())
        return;
    m_base = c;
    aplicaMascara();
    DataChange();
}

void TEvDBDateEdit::SetShowButton(bool on) {
    m_showButton = on;
    m_botao->setVisible(on);
    // The button is a square as wide as the edit is high; the margin keeps the text from running
    // under it.
    setTextMargins(0, 0, on ? height() : 0, 0);
    // The null event asks for the button's placement alone; the base class is not called with it.
    resizeEvent(nullptr);
}

void TEvDBDateEdit::resizeEvent(QResizeEvent* event) {
    if (event)
        QLineEdit::resizeEvent(event);
    const int lado = height();
    m_botao->setGeometry(width() - lado, 0, lado, lado);
}

// The dataset is held by a plain pointer and not owned: it must outlive the edit or be replaced
// here. The edit does not listen to it, so DataChange has to be called after the row or its state
// changes.
void TEvDBDateEdit::SetDataSource(TClientDataSet* dataset, const QString& campo) {
    m_dataset = dataset;
    m_campo = campo;
    setProperty("DataField", campo);
    DataChange();
}

// An edit without a dataset counts as being edited and so stays writable.
bool TEvDBDateEdit::emEdicao() const {
    return !m_dataset || m_dataset->State() == TDataSetState::dsEdit ||
           m_dataset->State() == TDataSetState::dsInsert;
}

QString TEvDBDateEdit::FormataData(const QDate& d) const {
    if (d.isNull())
        return {};
    return d.toString(m_century ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy"));
}

// Stricter than leaving the edit: nothing is completed here, so "05/03" without a year gives a
// null date even with AssumeDefault on.
QDate TEvDBDateEdit::EnteredDate() const {
    const QString n = Normaliza(displayText(), m_overCentury, Hoje());
    if (Vazia(n))
        return {};
    const Partes p = LePartes(n);
    return Valida(p) ? QDate(p.ano, p.mes, p.dia) : QDate();
}

void TEvDBDateEdit::DataChange() {
    // Unbound or closed, the edit keeps its text and can be typed in freely.
    if (!m_dataset || m_campo.isEmpty() || !m_dataset->Active()) {
        setReadOnly(false);
        return;
    }
    TField* f = m_dataset->FindField(m_campo);
    // A field that is null or not found empties the edit.
    setText(f && !f->IsNull() ? FormataData(f->AsDate()) : QString());
    setReadOnly(!emEdicao());
    if (hasFocus() && !emEdicao())
        selectAll();
}

// Only a row being browsed is switched to edit mode; an empty dataset has no row to edit. The
// read-only flag is then taken from the state actually reached, so callers can test isReadOnly()
// to learn whether the change is allowed.
void TEvDBDateEdit::entraEmEdicao() {
    if (m_dataset && m_dataset->Active() && m_dataset->State() == TDataSetState::dsBrowse &&
        !m_dataset->IsEmpty())
        m_dataset->Edit();
    setReadOnly(!emEdicao());
}

// A handler replaces the beep, but the text is selected and the focus taken back in both cases, so
// the user can retype at once.
void TEvDBDateEdit::erroData() {
    if (OnDateError)
        OnDateError(*this);
    else
        QApplication::beep();
    selectAll();
    setFocus();
}

// True means that nothing was refused, not that something was written: without a field, or with
// the row not in edit mode, the text is left alone and the result is still true.
bool TEvDBDateEdit::UpdateData() {
    const QString n = Normaliza(displayText(), m_overCentury, Hoje());
    TField* f = m_dataset && m_dataset->Active() ? m_dataset->FindField(m_campo) : nullptr;
    if (Vazia(n)) {
        if (f && emEdicao())
            f->Clear();
        return true;
    }
    const Partes p = LePartes(n);
    // With AssumeDefault on no text is refused, since Completa turns any parts into a real date.
    if (!Valida(p) && !AssumeDefault) {
        erroData();
        return false;
    }
    // Completa leaves a valid date as it is, so checked and completed dates share this call.
    if (f && emEdicao())
        f->setAsDate(Completa(p, Hoje()));
    return true;
}

void TEvDBDateEdit::keyPressEvent(QKeyEvent* event) {
    const QString t = event->text();
    // Taken before the mask sees it, which would refuse a letter. With the button hidden or
    // disabled the key goes on as usual.
    if ((t == QLatin1String("C") || t == QLatin1String("c")) && m_showButton && m_botao->isEnabled()) {
        m_botao->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Back to the field's value; the form's cancel button still sees the key.
        DataChange();
        selectAll();
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // Has to come first: setText works on a read-only edit too, so the test below is what
        // keeps a paste out of a row that cannot be edited.
        entraEmEdicao();
        if (isReadOnly())
            return;
        // A pasted date may be written in any short form: it is laid into the mask's slots.
        const QString colado = QApplication::clipboard()->text().trimmed();
        const QString n = Normaliza(colado, m_overCentury, Hoje());
        // A clipboard without a digit from 1 to 9 empties the edit.
        if (Vazia(n)) {
            clear();
            return;
        }
        const Partes p = LePartes(n);
        // The mask has fixed slots, so each part is padded with zeros. "5/3" becomes "05/03/0000"
        // with a four-digit year; the missing year and any part out of range are dealt with when
        // the focus leaves.
        const QString ano = m_century ? QStringLiteral("%1").arg(p.ano, 4, 10, QLatin1Char('0'))
                                      : QStringLiteral("%1").arg(p.ano % 100, 2, 10, QLatin1Char('0'));
        setText(QStringLiteral("%1/%2/%3")
                    .arg(p.dia, 2, 10, QLatin1Char('0'))
                    .arg(p.mes, 2, 10, QLatin1Char('0'))
                    .arg(ano));
        return;
    }
    // Keys that alter the text. Moving the cursor or tabbing through must not put the row into
    // edit mode, while these must do so before the base class gets them, because a read-only edit
    // ignores them.
    const bool muda =
        event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
        event->matches(QKeySequence::Cut) ||
        (!t.isEmpty() && (t[0].isDigit() || t == QLatin1String("/") || t == QLatin1String(".")));
    if (muda)
        entraEmEdicao();
    if (t == QLatin1String(".")) {
        // The numeric keypad's point is replayed as the mask's own separator, which moves the
        // cursor on to the next part.
        QKeyEvent barra(event->type(), Qt::Key_Slash, event->modifiers(), QStringLiteral("/"));
        QLineEdit::keyPressEvent(&barra);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEvDBDateEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Only while the focus is still here: a box the focus passed through (boxes disabled one after
    // the other) keeps no selection.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus())
                selectAll();
        },
        Qt::QueuedConnection);
}

// Completes the text, then stores it. On 10 June 2026 a lone "5" normalises to "05/00/0000", gives
// the parts 5, 0 and 0, and is shown as "05/06/2026".
void TEvDBDateEdit::focusOutEvent(QFocusEvent* event) {
    // Popups (a context menu) and this edit's calendar taking the activation do not count as leaving.
    if (event->reason() == Qt::PopupFocusReason ||
        (event->reason() == Qt::ActiveWindowFocusReason && Calendario())) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    const QDate hoje = Hoje();
    const QString n = Normaliza(displayText(), m_overCentury, hoje);
    if (!Vazia(n)) {
        const Partes p = LePartes(n);
        if (Valida(p) || AssumeDefault) {
            // Must come before UpdateData, which reads the text again from the edit.
            setText(FormataData(Completa(p, hoje)));
        } else {
            // The base class finishes losing the focus first, because erroData then asks for it
            // back.
            QLineEdit::focusOutEvent(event);
            erroData();
            return;
        }
    }
    QLineEdit::focusOutEvent(event);
    if (!UpdateData())
        return;
}

void TEvDBDateEdit::ShowCalendar() {
    const QSize tam(TFrmDBDateEdCal::kLargura, TFrmDBDateEdCal::kAltura);
    // Below the edit, or above it near the bottom of the screen; right-aligned near the right edge.
    const QPoint canto = mapToGlobal(QPoint(0, 0));
    // Without a screen the rectangle is invalid and the calendar keeps its place below the edit.
    const QRect tela = screen() ? screen()->geometry() : QRect();
    int x = canto.x() - 2;
    int y = canto.y() + height() - 3;
    // right() is the last pixel inside, hence the + 1. On a screen ending at 1920, an edit 100
    // wide at x 1800 would need 1800 + 179 = 1979, so x becomes 1800 + 100 - 179 - 2 = 1719.
    if (tela.isValid() && tela.right() + 1 < canto.x() + tam.width())
        x = canto.x() + width() - tam.width() - 2;
    if (tela.isValid() && tela.bottom() + 1 < canto.y() + tam.height())
        y = canto.y() - tam.height() - 2;
    const QDate atual = EnteredDate();
    // An empty, partial or invalid text opens the calendar on today.
    TFrmDBDateEdCal::Instancia()->Abre(this, atual.isNull() ? Hoje() : atual, QPoint(x, y));
}

// The window is shared, so being visible is not enough: it must also belong to this edit.
// focusOutEvent relies on this to tell its own calendar from another window.
TFrmDBDateEdCal* TEvDBDateEdit::Calendario() const {
    TFrmDBDateEdCal* c = TFrmDBDateEdCal::Existente();
    return c && c->isVisible() && c->Dono() == this ? c : nullptr;
}

// Changes the text only; the field receives the date when the edit loses the focus. The calendar
// is a separate window, so the form must be activated before the edit can have the keyboard.
void TEvDBDateEdit::TomaData(const QDate& d) {
    entraEmEdicao();
    setText(FormataData(d));
    window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

// ---------------------------------------------------------------- the calendar window

namespace {

// Indexed by month minus one and read as UTF-8 because of the "ç".
const char* const kMeses[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                              "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
// Short weekday names under the Brazilian settings, Sunday first.
const char* const kDiasSemana[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};

// The grid of days: painted cell by cell; clicks choose, a double click takes the day.
class TGradeCalendario : public QWidget {
public:
    explicit TGradeCalendario(TFrmDBDateEdCal* cal) : QWidget(cal), m_cal(cal) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter g(this);
        const QDate ativa = m_cal->ActiveDate();
        for (int lin = 0; lin < TFrmDBDateEdCal::kLinhas; ++lin)
            for (int col = 0; col < TFrmDBDateEdCal::kColunas; ++col) {
                const QRect r = m_cal->RetanguloCelula(col, lin);
                const QDate d = m_cal->DataCelula(col, lin);
                QColor fundo = TFrmDBDateEdCal::CorJanela();
                QColor texto = TFrmDBDateEdCal::CorTextoJanela();
                if (lin == 0) {
                    fundo = TFrmDBDateEdCal::CorFaceBotao();
                    texto = TFrmDBDateEdCal::CorLegendaAtiva();
                } else if (d == ativa) {
                    fundo = TFrmDBDateEdCal::CorLegendaAtiva();
                    texto = TFrmDBDateEdCal::CorTextoLegenda();
                }
                // Compares with the active day's month, so the days before and after it turn grey.
                // The month number is enough, as six weeks cannot reach the same month of another
                // year.
                if (lin > 0 && d.month() != ativa.month())
                    texto = TFrmDBDateEdCal::CorTextoCinza();
                g.fillRect(r, fundo);
                g.setPen(texto);
                g.drawText(r, Qt::AlignCenter, m_cal->TextoCelula(col, lin));
            }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton)
            return;
        const QDate d = dataEm(e->position().toPoint());
        // A press on the weekday names or outside the cells gives a null date and changes nothing.
        if (d.isValid())
            m_cal->SetActiveDate(d);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton)
            return;
        // The day double-clicked is the one taken.
        const QDate d = dataEm(e->position().toPoint());
        if (!d.isValid())
            return;
        m_cal->SetActiveDate(d);
        m_cal->Confirma();
    }

private:
    // Starts at row 1 to leave out the weekday names, and uses the rectangles paintEvent draws, so
    // what is clicked matches what is seen.
    QDate dataEm(const QPoint& p) const {
        for (int lin = 1; lin < TFrmDBDateEdCal::kLinhas; ++lin)
            for (int col = 0; col < TFrmDBDateEdCal::kColunas; ++col)
                if (m_cal->RetanguloCelula(col, lin).contains(p))
                    return m_cal->DataCelula(col, lin);
        return {};
    }

    TFrmDBDateEdCal* m_cal;
};

// The guarded pointer turns null if the window is destroyed, and Instancia then makes a new one.
// It is returned by reference so that Instancia can fill it.
QPointer<TFrmDBDateEdCal>& calendarioDoPrograma() {
    static QPointer<TFrmDBDateEdCal> c;
    return c;
}

// The text is used only when no arrow is given. Without a focus policy the buttons leave the keys
// to the calendar window.
QToolButton* botaoTitulo(QWidget* pai, const QString& nome, Qt::ArrowType seta, const QString& texto) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    if (seta != Qt::NoArrow)
        b->setArrowType(seta);
    else
        b->setText(texto);
    b->setFixedSize(14, 14);
    return b;
}

} // namespace

TFrmDBDateEdCal* TFrmDBDateEdCal::Instancia() {
    if (!calendarioDoPrograma())
        calendarioDoPrograma() = new TFrmDBDateEdCal;
    return calendarioDoPrograma();
}

TFrmDBDateEdCal* TFrmDBDateEdCal::Existente() {
    return calendarioDoPrograma();
}

TFrmDBDateEdCal::TFrmDBDateEdCal()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TFrmDBDateEdCal"));
    // A calendar still open does not keep the program running after its last main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(kLargura, kAltura);
    // The window itself takes the keys; its buttons are for the mouse.
    setFocusPolicy(Qt::StrongFocus);

    auto* fundo = new QFrame(this);
    fundo->setObjectName(QStringLiteral("PanBack"));
    fundo->setFrameShape(QFrame::Box);
    fundo->setLineWidth(1);
    fundo->setGeometry(0, 0, kLargura, kAltura);

    m_barra = new QWidget(this);
    m_barra->setObjectName(QStringLiteral("PanMonth"));
    m_barra->setAutoFillBackground(true);
    m_barra->setGeometry(1, 1, kLargura - 2, 16);
    m_legenda = new QLabel(m_barra);
    m_legenda->setObjectName(QStringLiteral("lblMes"));
    m_legenda->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* updown = new QWidget(m_barra);
    updown->setObjectName(QStringLiteral("UpDownMonth"));
    auto* anterior = botaoTitulo(updown, QStringLiteral("btnMesAnterior"), Qt::LeftArrow, {});
    auto* seguinte = botaoTitulo(updown, QStringLiteral("btnMesSeguinte"), Qt::RightArrow, {});
    auto* fechar = botaoTitulo(m_barra, QStringLiteral("BtnClose"), Qt::NoArrow, QStringLiteral("x"));
    auto* lu = new QHBoxLayout(updown);
    lu->setContentsMargins(0, 0, 0, 0);
    lu->setSpacing(0);
    lu->addWidget(anterior);
    lu->addWidget(seguinte);
    auto* lb = new QHBoxLayout(m_barra);
    lb->setContentsMargins(3, 1, 1, 1);
    lb->setSpacing(2);
    lb->addWidget(m_legenda, 1);
    lb->addWidget(updown);
    lb->addWidget(fechar);
    // The clicked signal carries no modifiers, so Shift and Ctrl are read from the keyboard at
    // that moment.
    connect(anterior, &QToolButton::clicked, this, [this] { PassoMes(-1, QGuiApplication::keyboardModifiers()); });
    connect(seguinte, &QToolButton::clicked, this, [this] { PassoMes(1, QGuiApplication::keyboardModifiers()); });
    connect(fechar, &QToolButton::clicked, this, &TFrmDBDateEdCal::Fecha);

    m_grade = new TGradeCalendario(this);
    m_grade->setObjectName(QStringLiteral("StrGrid"));
    const int alturaGrade = kLinhas * kAlturaCelula;
    // Centres the grid below the title bar: 7 rows of 15 make 105, and 17 + (131 - 18 - 105) / 2
    // puts its top at 21.
    m_grade->setGeometry(2, 17 + (kAltura - 18 - alturaGrade) / 2, kColunas * kLarguraCelula, alturaGrade);
    // Dragging the title bar or the grid moves the window.
    m_barra->installEventFilter(this);
    m_legenda->installEventFilter(this);
    m_grade->installEventFilter(this);
    pintaTitulo(false);
}

// Needs a valid date, since the month indexes the names; SetActiveDate makes sure of that before
// the grid is filled.
QString TFrmDBDateEdCal::TituloDoMes(const QDate& d) {
    QString mes = QString::fromUtf8(kMeses[d.month() - 1]);
    mes[0] = mes[0].toUpper();
    return mes + QLatin1Char('/') + QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString TFrmDBDateEdCal::Titulo() const {
    return m_legenda->text();
}

// m_dias holds the weeks one after another without the heading row: row 2, column 3 is index 1 * 7
// + 3 = 10.
QDate TFrmDBDateEdCal::DataCelula(int coluna, int linha) const {
    if (linha < 1 || linha >= kLinhas || coluna < 0 || coluna >= kColunas)
        return {};
    return m_dias[size_t((linha - 1) * kColunas + coluna)];
}

QString TFrmDBDateEdCal::TextoCelula(int coluna, int linha) const {
    if (linha == 0)
        return coluna >= 0 && coluna < kColunas ? QString::fromUtf8(kDiasSemana[coluna]) : QString();
    const QDate d = DataCelula(coluna, linha);
    return d.isValid() ? QString::number(d.day()) : QString();
}

QRect TFrmDBDateEdCal::RetanguloCelula(int coluna, int linha) const {
    return QRect(coluna * kLarguraCelula, linha * kAlturaCelula, kLarguraCelula, kAlturaCelula);
}

void TFrmDBDateEdCal::preenche() {
    // 1 March 2024 is a Friday, day 5, so the grid starts five days earlier, on 25 February. A
    // Sunday gives 7 % 7 = 0 and starts on the first itself.
    const QDate primeiro(m_data.year(), m_data.month(), 1);
    // Back to the Sunday on or before the first (Qt numbers Sunday 7).
    const QDate inicio = primeiro.addDays(-(primeiro.dayOfWeek() % 7));
    // At most 6 leading days and 31 of the month make 37, so 42 cells hold any month.
    for (int i = 0; i < 42; ++i)
        m_dias[size_t(i)] = inicio.addDays(i);
    m_legenda->setText(TituloDoMes(m_data));
    m_grade->update();
}

// Dates outside the years 1 to 9999 are ignored, so a step past either end leaves the calendar
// where it is.
void TFrmDBDateEdCal::SetActiveDate(const QDate& d) {
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return;
    // The 42 dates and the title depend on the month alone; within the same month a repaint is
    // enough to move the highlight.
    const bool outroMes = !m_data.isValid() || d.year() != m_data.year() || d.month() != m_data.month();
    m_data = d;
    if (outroMes)
        preenche();
    else
        m_grade->update();
}

// Shift wins when both keys are held. A shortened day is not remembered: 31 January, one month on,
// is 29 February in 2024, and the next step gives 29 March.
void TFrmDBDateEdCal::PassoMes(int passo, Qt::KeyboardModifiers modificadores) {
    // QDate keeps the day within the new month (31 January and a month: 29 February).
    if (modificadores & Qt::ShiftModifier)
        SetActiveDate(m_data.addYears(passo));
    else if (modificadores & Qt::ControlModifier)
        SetActiveDate(m_data.addYears(10 * passo));
    else
        SetActiveDate(m_data.addMonths(passo));
}

void TFrmDBDateEdCal::Abre(TEvDBDateEdit* dono, const QDate& data, const QPoint& pos) {
    // The former owner must be cut off, or its destruction would hide a calendar now open for
    // another edit.
    if (m_dono && m_dono != dono)
        disconnect(m_dono, nullptr, this, nullptr);
    m_dono = dono;
    // An edit that goes takes its calendar with it.
    connect(dono, &QObject::destroyed, this, &QWidget::hide, Qt::UniqueConnection);
    // A null date makes SetActiveDate see another month, so the grid and title are filled even
    // when the same month is opened again.
    m_data = QDate();
    SetActiveDate(data);
    move(pos);
    show();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

// Owner and date are copied before hiding, and the window is hidden before the edit takes the
// focus, so the loss of activation that follows finds it already closed.
void TFrmDBDateEdCal::Confirma() {
    const QPointer<TEvDBDateEdit> dono = m_dono;
    const QDate d = m_data;
    hide();
    if (dono)
        dono->TomaData(d);
}

// The owner's window is activated first, because focus inside an inactive window does not bring
// the keyboard.
void TFrmDBDateEdCal::Fecha() {
    hide();
    if (m_dono) {
        m_dono->window()->activateWindow();
        m_dono->setFocus(Qt::OtherFocusReason);
    }
}

void TFrmDBDateEdCal::keyPressEvent(QKeyEvent* event) {
    // Other modifiers are dropped, such as the one marking keypad keys, so that a keypad arrow
    // still moves by a day.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Confirma();
        return;
    case Qt::Key_Escape:
        Fecha();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int passo = event->key() == Qt::Key_Left ? -1 : 1;
        if (mods)
            PassoMes(passo, mods);
        else
            SetActiveDate(m_data.addDays(passo));
        return;
    }
    case Qt::Key_Up:
        SetActiveDate(m_data.addDays(-7));
        return;
    case Qt::Key_Down:
        SetActiveDate(m_data.addDays(7));
        return;
    case Qt::Key_PageUp:
        PassoMes(-1, mods);
        return;
    case Qt::Key_PageDown:
        PassoMes(1, mods);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// The caption and the title buttons inherit the bar's palette, so setting it here recolours them
// too.
void TFrmDBDateEdCal::pintaTitulo(bool ativo) {
    QPalette p = m_barra->palette();
    p.setColor(QPalette::Window, ativo ? CorTituloAtivo() : CorTituloInativo());
    p.setColor(QPalette::WindowText, ativo ? CorTextoTituloAtivo() : CorTextoTituloInativo());
    p.setColor(QPalette::ButtonText, ativo ? CorTextoTituloAtivo() : CorTextoTituloInativo());
    m_barra->setPalette(p);
}

bool TFrmDBDateEdCal::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        pintaTitulo(true);
    } else if (event->type() == QEvent::WindowDeactivate) {
        pintaTitulo(false);
        // AutoHideCalendar belongs to the edit; with no owner left the calendar hides in any case.
        if (isVisible() && (!m_dono || m_dono->AutoHideCalendar))
            hide();
    }
    return QWidget::event(event);
}

// The press is only noted and passed on, so a click on the grid still chooses a day. Moves are
// swallowed once they count as a drag.
bool TFrmDBDateEdCal::eventFilter(QObject* alvo, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(evento);
        if (e->button() == Qt::LeftButton) {
            // The offset from the window's corner to the pointer. Window at (100, 100), press at
            // (150, 110): offset (50, 10); with the pointer at (170, 115) the window goes to (120,
            // 105).
            m_arrasto = e->globalPosition().toPoint() - pos();
            m_arrastando = false;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(evento);
        if (!(e->buttons() & Qt::LeftButton))
            break;
        const QPoint novo = e->globalPosition().toPoint() - m_arrasto;
        // Small movements during a click stay below the drag distance and do not shift the window.
        // Past it, the flag lets the window follow every move until the next press resets it.
        if (m_arrastando || (novo - pos()).manhattanLength() >= QApplication::startDragDistance()) {
            m_arrastando = true;
            move(novo);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(alvo, evento);
}
