/*
 * Reads integers and day/month/year dates from text character by character, with a fixed separator
 * instead of the locale's. The Try forms return false on failure and write their outputs only on
 * success; the other forms call them and turn false into an EConvertError carrying the text. A
 * date goes once, left to right, through a scanner whose position is its only changing state.
 */
#include "core/text/BrConvert.h"

#include "core/data/ConvertError.h"

namespace BrConvert {

namespace {

// Fixed like the regional settings the module runs under.
constexpr char16_t kDateSeparator = u'/';
constexpr int kTwoDigitYearCenturyWindow = 50;

class DateScanner {
public:
    explicit DateScanner(QStringView text) : m_text(text) {}

    void skipBlanks() {
        while (m_pos < m_text.size() && m_text[m_pos] == u' ')
            ++m_pos;
    }
    // Up to four digits, as the run time reads date parts.
    bool number(int& value, int& length) {
        skipBlanks();
        value = 0;
        length = 0;
        // The value ends the loop, not the length: after "2024" a fifth digit stays unread, while
        // leading zeros cost nothing, so "00012" gives 12 with length 5.
        while (m_pos < m_text.size() && value < 1000) {
            const char16_t c = m_text[m_pos].unicode();
            if (c < u'0' || c > u'9')
                break;
            value = value * 10 + (c - u'0');
            ++length;
            ++m_pos;
        }
        return length > 0;
    }
    bool character(char16_t ch) {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == ch) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace

bool TryStrToInt(QStringView text, int& value) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return false;
    long long n = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        n = n * 10 + (c - u'0');
        // Tested at every digit so that n cannot overflow. 2147483648 passes here because it is
        // valid after a minus sign; the later test rejects it when positive.
        if (n > 2147483648LL)
            return false;
    }
    if (negative)
        n = -n;
    if (n > 2147483647LL)
        return false;
    value = static_cast<int>(n);
    return true;
}

int StrToInt(QStringView text) {
    int value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError::invalidInteger(text.toString());
    return value;
}

bool TryStrToDate(QStringView text, int& year, int& month, int& day) {
    DateScanner scan(text);
    int n1, n2, n3, l1, l2, l3;
    if (!(scan.number(n1, l1) && scan.character(kDateSeparator) && scan.number(n2, l2)))
        return false;
    int y;
    if (scan.character(kDateSeparator)) {
        if (!scan.number(n3, l3))
            return false;
        y = n3;
        // In 2030 the window starts at 1980: "80" becomes 1980, while "79" gives 1979, falls
        // before the start and moves to 2079. The typed length decides, so "0079" stays year 79.
        if (l3 <= 2) {
            const int windowStart = QDate::currentDate().year() - kTwoDigitYearCenturyWindow;
            y += windowStart / 100 * 100;
            if (y < windowStart)
                y += 100;
        }
    } else {
        y = QDate::currentDate().year();
    }
    // One more separator may follow the year, as in "1/2/2030/"; when the year was left out, none
    // can remain here.
    scan.character(kDateSeparator);
    scan.skipBlanks();
    if (!scan.atEnd())
        return false;
    if (y < 1 || y > 9999 || !QDate::isValid(y, n2, n1))
        return false;
    year = y;
    month = n2;
    day = n1;
    return true;
}

bool TryStrToDate(QStringView text, QDate& value) {
    int year, month, day;
    if (!TryStrToDate(text, year, month, day))
        return false;
    value = QDate(year, month, day);
    return true;
}

QDate StrToDate(QStringView text) {
    QDate value;
    if (!TryStrToDate(text, value))
        throw EConvertError::invalidDate(text.toString());
    return value;
}

} // namespace BrConvert
