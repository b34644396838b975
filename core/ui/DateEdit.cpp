#include "core/ui/DateEdit.h"

#include "core/data/ClientDataSet.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace DataEdit {

namespace {

int numero(const QString& s) {
    QString d = s;
    d.remove(QLatin1Char(' '));
    return d.isEmpty() ? 0 : d.toInt();
}

} // namespace

QString Normaliza(const QString& texto, int overCentury, const QDate& hoje) {
    QString limpo;
    for (const QChar c : texto)
        if (c.isDigit() || c == QLatin1Char('/'))
            limpo += c;
    const QStringList partes = (limpo + QStringLiteral("//")).split(QLatin1Char('/'));
    const QString dia = (QStringLiteral("00") + partes[0]).right(2);
    const QString mes = (QStringLiteral("00") + partes[1]).right(2);
    QString ano = partes[2].isEmpty() ? QStringLiteral("0000") : partes[2];
    if (ano.size() < 4) {
        int base = hoje.year();
        if (overCentury != 0 && ano.toInt() > overCentury && ano.size() < 3)
            base -= 100;
        ano = QString::number(base).left(4 - int(ano.size())) + ano;
    }
    return dia + QLatin1Char('/') + mes + QLatin1Char('/') + ano;
}

Partes LePartes(const QString& n) {
    return Partes{numero(n.mid(0, 2)), numero(n.mid(3, 2)), numero(n.mid(6, 4))};
}

bool Vazia(const QString& texto) {
    for (const QChar c : texto)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return false;
    return true;
}

int DiasNoMes(int mes, int ano) {
    static const char kDias[] = "312831303130313130313031";
    if (mes < 1 || mes > 12)
        return 0;
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    if (mes == 2 && bissexto)
        return 29;
    return QString::fromLatin1(kDias + (mes - 1) * 2, 2).toInt();
}

bool Valida(const Partes& p) {
    return p.dia != 0 && p.mes != 0 && p.ano != 0 && p.mes <= 12 && p.dia <= DiasNoMes(p.mes, p.ano);
}

QDate Completa(const Partes& p, const QDate& hoje) {
    const int ano = p.ano == 0 ? hoje.year() : p.ano;
    const int mes = p.mes == 0 ? hoje.month() : qMin(p.mes, 12);
    const int ultimo = DiasNoMes(mes, ano);
    const int dia = qMin(p.dia == 0 ? hoje.day() : p.dia, ultimo);
    return QDate(ano, mes, dia);
}

} // namespace DataEdit

using namespace DataEdit;

TEvDBDateEdit::TEvDBDateEdit(QWidget* parent) : QLineEdit(parent), m_botao(new QToolButton(this)) {
    m_botao->setObjectName(QStringLiteral("btnCalendario"));
    m_botao->setCursor(Qt::ArrowCursor);
    m_botao->setFocusPolicy(Qt::NoFocus);
    m_botao->setText(QStringLiteral("..."));
    m_botao->hide();
    connect(m_botao, &QToolButton::clicked, this, &TEvDBDateEdit::ShowCalendar);
    aplicaMascara();
}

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
    if (c.isNull())
        return;
    m_base = c;
    aplicaMascara();
    DataChange();
}

void TEvDBDateEdit::SetShowButton(bool on) {
    m_showButton = on;
    m_botao->setVisible(on);
    setTextMargins(0, 0, on ? height() : 0, 0);
    resizeEvent(nullptr);
}

void TEvDBDateEdit::resizeEvent(QResizeEvent* event) {
    if (event)
        QLineEdit::resizeEvent(event);
    const int lado = height();
    m_botao->setGeometry(width() - lado, 0, lado, lado);
}

void TEvDBDateEdit::SetDataSource(TClientDataSet* dataset, const QString& campo) {
    m_dataset = dataset;
    m_campo = campo;
    setProperty("DataField", campo);
    DataChange();
}

bool TEvDBDateEdit::emEdicao() const {
    return !m_dataset || m_dataset->State() == TDataSetState::dsEdit ||
           m_dataset->State() == TDataSetState::dsInsert;
}

QString TEvDBDateEdit::FormataData(const QDate& d) const {
    if (d.isNull())
        return {};
    return d.toString(m_century ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy"));
}

QDate TEvDBDateEdit::EnteredDate() const {
    const QString n = Normaliza(displayText(), m_overCentury, Hoje());
    if (Vazia(n))
        return {};
    const Partes p = LePartes(n);
    return Valida(p) ? QDate(p.ano, p.mes, p.dia) : QDate();
}

void TEvDBDateEdit::DataChange() {
    if (!m_dataset || m_campo.isEmpty() || !m_dataset->Active()) {
        setReadOnly(false);
        return;
    }
    TField* f = m_dataset->FindField(m_campo);
    setText(f && !f->IsNull() ? FormataData(f->AsDate()) : QString());
    setReadOnly(!emEdicao());
    if (hasFocus() && !emEdicao())
        selectAll();
}

void TEvDBDateEdit::entraEmEdicao() {
    if (m_dataset && m_dataset->Active() && m_dataset->State() == TDataSetState::dsBrowse &&
        !m_dataset->IsEmpty())
        m_dataset->Edit();
    setReadOnly(!emEdicao());
}

void TEvDBDateEdit::erroData() {
    if (OnDateError)
        OnDateError(*this);
    else
        QApplication::beep();
    selectAll();
    setFocus();
}

bool TEvDBDateEdit::UpdateData() {
    const QString n = Normaliza(displayText(), m_overCentury, Hoje());
    TField* f = m_dataset && m_dataset->Active() ? m_dataset->FindField(m_campo) : nullptr;
    if (Vazia(n)) {
        if (f && emEdicao())
            f->Clear();
        return true;
    }
    const Partes p = LePartes(n);
    if (!Valida(p) && !AssumeDefault) {
        erroData();
        return false;
    }
    if (f && emEdicao())
        f->setAsDate(Completa(p, Hoje()));
    return true;
}

void TEvDBDateEdit::keyPressEvent(QKeyEvent* event) {
    const QString t = event->text();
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
        entraEmEdicao();
        if (isReadOnly())
            return;
        // A pasted date may be written in any short form: it is laid into the mask's slots.
        const QString colado = QApplication::clipboard()->text().trimmed();
        const QString n = Normaliza(colado, m_overCentury, Hoje());
        if (Vazia(n)) {
            clear();
            return;
        }
        const Partes p = LePartes(n);
        const QString ano = m_century ? QStringLiteral("%1").arg(p.ano, 4, 10, QLatin1Char('0'))
                                      : QStringLiteral("%1").arg(p.ano % 100, 2, 10, QLatin1Char('0'));
        setText(QStringLiteral("%1/%2/%3")
                    .arg(p.dia, 2, 10, QLatin1Char('0'))
                    .arg(p.mes, 2, 10, QLatin1Char('0'))
                    .arg(ano));
        return;
    }
    const bool muda =
        event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
        event->matches(QKeySequence::Cut) ||
        (!t.isEmpty() && (t[0].isDigit() || t == QLatin1String("/") || t == QLatin1String(".")));
    if (muda)
        entraEmEdicao();
    if (t == QLatin1String(".")) {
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

void TEvDBDateEdit::focusOutEvent(QFocusEvent* event) {
    // Popups (the calendar, a context menu) do not count as leaving.
    if (event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    const QDate hoje = Hoje();
    const QString n = Normaliza(displayText(), m_overCentury, hoje);
    if (!Vazia(n)) {
        const Partes p = LePartes(n);
        if (Valida(p) || AssumeDefault) {
            setText(FormataData(Completa(p, hoje)));
        } else {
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
    if (m_dataset && !emEdicao())
        entraEmEdicao();
    if (!m_calendario) {
        m_calendario = new QCalendarWidget(this);
        m_calendario->setWindowFlags(Qt::Popup);
        m_calendario->setObjectName(QStringLiteral("TFrmDBDateEdCal"));
        m_calendario->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        m_calendario->setFirstDayOfWeek(Qt::Sunday);
        connect(m_calendario, &QCalendarWidget::activated, this, [this](const QDate& d) {
            entraEmEdicao();
            setText(FormataData(d));
            m_calendario->close();
            setFocus();
            selectAll();
        });
    }
    const QDate atual = EnteredDate();
    m_calendario->setSelectedDate(atual.isNull() ? Hoje() : atual);
    m_calendario->adjustSize();
    // Below the edit, or above it near the bottom of the screen; right-aligned near the right edge.
    const QPoint canto = mapToGlobal(QPoint(0, 0));
    const QRect tela = screen() ? screen()->availableGeometry() : QRect();
    const QSize tam = m_calendario->sizeHint();
    int x = canto.x() - 2;
    int y = canto.y() + height() - 3;
    if (tela.isValid() && tela.right() < canto.x() + tam.width())
        x = canto.x() + width() - tam.width() - 2;
    if (tela.isValid() && tela.bottom() < canto.y() + tam.height())
        y = canto.y() - tam.height() - 2;
    m_calendario->move(x, y);
    m_calendario->show();
}
