/*
 * The check works on the digits alone, and an event filter on one edit box repeats it whenever
 * that box loses the focus. The filter first stores the box's text as the current number, which
 * refreshes the validity flag, and then acts on that flag.
 */
#include "core/ui/EvCheckCPF.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

TEvCheckCPF::TEvCheckCPF(QObject* parent) : QObject(parent) {}

bool TEvCheckCPF::IsValid(const QString& texto) {
    QList<int> d;
    for (QChar c : texto) {
        if (c.isDigit() && c.unicode() < 128)
            d.append(c.unicode() - '0');
        else if (c != QLatin1Char(' ') && c != QLatin1Char('-') && c != QLatin1Char('.') &&
                 c != QLatin1Char('/') && c != QLatin1Char('_'))
            return false;
    }
    if (d.isEmpty())
        return true;
    // Eleven equal digits need their own test because they satisfy the arithmetic: for 11111111111
    // both sums are 45, and 45 % 11 gives the expected 1.
    if (d.size() != 11 || d.count(d[0]) == 11)
        return false;
    // Ascending weights 1..9 over the nine digits before each check digit; 10 counts as 0.
    auto digito = [&](int inicio, int extra, bool comExtra) {
        int soma = 0;
        for (int i = 0; i < (comExtra ? 8 : 9); ++i)
            soma += (i + 1) * d[inicio + i];
        if (comExtra)
            soma += 9 * extra;
        const int r = soma % 11;
        return r == 10 ? 0 : r;
    };
    // For 123456789 the first sum is 285, remainder 10, so the digit is 0. The second starts one
    // digit later: 2 to 9 give 240, plus 9 * 0, remainder 9, hence 12345678909.
    const int c1 = digito(0, 0, false);
    const int c2 = digito(1, c1, true);
    return d[9] == c1 && d[10] == c2;
}

void TEvCheckCPF::setCPF(const QString& cpf) {
    if (cpf == m_cpf)
        return;
    m_cpf = cpf;
    m_valid = IsValid(m_cpf);
}

void TEvCheckCPF::setAssociate(QLineEdit* edit) {
    if (m_associate)
        m_associate->removeEventFilter(this);
    m_associate = edit;
    if (edit)
        edit->installEventFilter(this);
}

bool TEvCheckCPF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_associate && event->type() == QEvent::FocusOut) {
        setCPF(m_associate->text());
        if (!m_valid) {
            if (OnError)
                OnError(*this);
            else
                QApplication::beep();
            QLineEdit* edit = m_associate;
            edit->selectAll();
            // The focus is moving away right now; take it back once the move has finished.
            QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
        }
    }
    return QObject::eventFilter(watched, event);
}
