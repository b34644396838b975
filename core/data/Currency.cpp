/*
 * Does exact decimal arithmetic on 64-bit integers that carry a power-of-ten scale. Text enters
 * through Decimal::parse, changes of scale go through rescaled, and digitsWithPoint writes the
 * digits back out for both text forms. Comparison and Currency rounding also rest on rescaled, so
 * its rounding rule decides their results.
 */
#include "core/data/Currency.h"

#include <stdexcept>

qint64 pow10i(int n) {
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

Decimal Decimal::rescaled(int newScale) const {
    if (newScale == scale)
        return *this;
    if (newScale > scale)
        return Decimal(unscaled * pow10i(newScale - scale), newScale);
    // Reducing 12345 at scale 3 to scale 2 divides by 10, giving 1234 remainder 5; twice 5 reaches
    // 10, so the result is 1235. The sign comes from unscaled because q may be 0, as when -0.5
    // becomes -1.
    const qint64 div = pow10i(scale - newScale);
    qint64 q = unscaled / div;
    const qint64 r = unscaled % div;
    if (2 * (r < 0 ? -r : r) >= div)
        q += unscaled < 0 ? -1 : 1;
    return Decimal(q, newScale);
}

static QString digitsWithPoint(qint64 v, int scale, QChar sep, bool trimZeros) {
    const bool neg = v < 0;
    // Work on the unsigned magnitude so the most negative value does not overflow.
    quint64 mag = neg ? quint64(0) - quint64(v) : quint64(v);
    QString digits = QString::number(mag);
    if (scale > 0) {
        // Pads so that at least one digit stands before the separator: 5 at scale 4 becomes
        // "00005", then "0,0005".
        if (digits.size() <= scale)
            digits = QString(scale - digits.size() + 1, QLatin1Char('0')) + digits;
        QString intPart = digits.left(digits.size() - scale);
        QString frac = digits.mid(digits.size() - scale);
        if (trimZeros) {
            qsizetype end = frac.size();
            while (end > 0 && frac[end - 1] == QLatin1Char('0'))
                --end;
            frac.truncate(end);
        }
        digits = frac.isEmpty() ? intPart : intPart + sep + frac;
    }
    if (neg && mag != 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

QString Decimal::toText() const { return digitsWithPoint(unscaled, scale, QLatin1Char(','), true); }
QString Decimal::toPlain() const { return digitsWithPoint(unscaled, scale, QLatin1Char('.'), false); }
double Decimal::toDouble() const { return double(unscaled) / double(pow10i(scale)); }

Decimal Decimal::parse(QStringView text) {
    QStringView t = text.trimmed();
    bool neg = false;
    if (!t.isEmpty() && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+'))) {
        neg = t[0] == QLatin1Char('-');
        t = t.mid(1);
    }
    if (t.isEmpty())
        throw std::invalid_argument("invalid number");
    qint64 v = 0;
    // -1 means no separator seen yet; from then on it counts decimals, so "1,50" gives 150 at
    // scale 2.
    int scale = -1;
    bool anyDigit = false;
    for (QChar c : t) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (scale >= 0)
                throw std::invalid_argument("invalid number");
            scale = 0;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw std::invalid_argument("invalid number");
        // Tested before the multiplication, leaving room for any next digit up to 9.
        if (v > (std::numeric_limits<qint64>::max() - 9) / 10)
            throw std::invalid_argument("number out of range");
        v = v * 10 + (c.unicode() - '0');
        anyDigit = true;
        if (scale >= 0)
            ++scale;
    }
    if (!anyDigit)
        throw std::invalid_argument("invalid number");
    return Decimal(neg ? -v : v, scale < 0 ? 0 : scale);
}

bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    // Taking the larger scale means neither side is rounded, so 1.5 equals 1.50.
    const int s = std::max(a.scale, b.scale);
    return a.rescaled(s).unscaled <=> b.rescaled(s).unscaled;
}

Currency Currency::rounded(int decimals) const { return fromDecimal(toDecimal().rescaled(decimals)); }
