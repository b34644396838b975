#pragma once
#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>

// Exact decimal value: an integer scaled by 10^scale. NUMERIC/DECIMAL columns keep their own scale;
// money (Currency) is always scale 4, as the accounting suite stores it.
struct Decimal {
    qint64 unscaled = 0;
    int scale = 0;

    Decimal() = default;
    Decimal(qint64 v, int s) : unscaled(v), scale(s) {}

    // Same value at another scale; reducing the scale rounds halves away from zero.
    Decimal rescaled(int newScale) const;
    // Brazilian rendering for the "as text" rule: decimal comma, no grouping, no trailing zeros.
    QString toText() const;
    // Plain rendering with a decimal point and exactly `scale` decimals.
    QString toPlain() const;
    double toDouble() const;
    bool isZero() const { return unscaled == 0; }

    // Parses "[-]digits[.digits]" or with a comma; throws std::invalid_argument on malformed text.
    static Decimal parse(QStringView text);
    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
};

qint64 pow10i(int n);

// Money: 64-bit integer scaled by 10^4; sums and differences stay exact.
class Currency {
public:
    static constexpr qint64 kScale = 10000;
    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw) {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    static Currency fromDecimal(const Decimal& d) { return fromRaw(d.rescaled(4).unscaled); }
    static constexpr Currency fromInt(qint64 units) { return fromRaw(units * kScale); }
    // Text with "," or "." as decimal separator; throws std::invalid_argument when malformed.
    static Currency parse(QStringView text) { return fromDecimal(Decimal::parse(text)); }

    constexpr qint64 raw() const { return m_raw; }
    Decimal toDecimal() const { return Decimal(m_raw, 4); }
    double toDouble() const { return double(m_raw) / kScale; }
    // Rounds to `decimals` (0..4), halves away from zero.
    Currency rounded(int decimals) const;
    QString toText() const { return toDecimal().toText(); }

    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    Currency& operator+=(Currency o) {
        m_raw += o.m_raw;
        return *this;
    }
    Currency& operator-=(Currency o) {
        m_raw -= o.m_raw;
        return *this;
    }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    qint64 m_raw = 0;
};

Q_DECLARE_METATYPE(Decimal)
Q_DECLARE_METATYPE(Currency)
