/*
 * Scrambles text under a key into a binary, a hex or a 128 form and turns it back. The object
 * holds one key and one value in its text, Bin and Hex forms; a setter takes one form and derives
 * the other two through the conversions. Bin and Hex share one path: the text is reversed and
 * passed through xorWithKey, and decoding undoes the two steps in the opposite order. The 128 form
 * stands apart: it chains each character to the output value before it, from a random start, and
 * is not stored in the object.
 */
#include "core/data/EvCriptografa.h"

#include "core/data/ConvertError.h"

#include <QRandomGenerator>
#include <QtGlobal>

#include <algorithm>

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// -1 for a character that is not a hexadecimal digit, as the suite's own reader counts it.
int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

void appendHex(QString& out, unsigned v) {
    // At least two digits; more when the value does not fit in a byte.
    QString digits;
    // The body runs once even for zero, so 0 gives "0" and, after the padding below, "00"; 0x1AB
    // gives "1AB".
    do {
        digits.prepend(QLatin1Char(kHexDigits[v & 0xF]));
        v >>= 4;
    } while (v != 0);
    if (digits.size() < 2)
        digits.prepend(QLatin1Char('0'));
    out += digits;
}

// A strict hexadecimal integer, as the run time's StrToInt reads "$" + digits.
unsigned parseHex(QStringView digits) {
    if (digits.isEmpty())
        throw EConvertError::invalidInteger(QLatin1Char('$') + digits.toString());
    unsigned v = 0;
    // Cripto128ToText passes one or two digits, so v stays within a byte: "1A" gives 1 * 16 + 10 =
    // 26.
    for (QChar c : digits) {
        const int d = hexValue(c);
        if (d < 0)
            throw EConvertError::invalidInteger(QLatin1Char('$') + digits.toString());
        v = v * 16 + unsigned(d);
    }
    return v;
}

// Blank as the suite's trim sees it: nothing but characters up to the space.
bool isBlank(QStringView s) {
    // An empty view counts as blank too, since all_of is true for no elements.
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() <= u' '; });
}

} // namespace

QString chaveCriptografia(ChaveCriptografia qual) {
    switch (qual) {
    case ChaveCriptografia::Padrao:
        return qEnvironmentVariable("VORM_CHAVE_PADRAO");
    case ChaveCriptografia::Passagem:
        return qEnvironmentVariable("VORM_CHAVE_PASSAGEM");
    case ChaveCriptografia::LogAuditoria:
        return qEnvironmentVariable("VORM_CHAVE_LOG");
    }
    return {};
}

// The key is read once, here: a later change of the environment does not reach an existing object.
TEvCriptografa::TEvCriptografa() : FKey(chaveCriptografia(ChaveCriptografia::Padrao)) {}

TEvCriptografa::TEvCriptografa(const QString& key) : FKey(key) {}

void TEvCriptografa::SetKey(const QString& value) {
    if (value == FKey)
        return;
    FKey = value;
    // The stored forms were made under the old key, so they are dropped, not converted.
    FText.clear();
    FCriptoBin.clear();
    FCriptoHex.clear();
}

void TEvCriptografa::SetText(const QString& value) {
    if (value == FText)
        return;
    FText = value;
    FCriptoBin = TextToCriptoBin(FText);
    FCriptoHex = TextToCriptoHex(FText);
}

void TEvCriptografa::SetCriptoBin(const QString& value) {
    if (value == FCriptoBin)
        return;
    FCriptoBin = value;
    FText = CriptoBinToText(FCriptoBin);
    FCriptoHex = TextToCriptoHex(FText);
}

void TEvCriptografa::SetCriptoHex(const QString& value) {
    if (value == FCriptoHex)
        return;
    // The given spelling is kept: lower-case digits stay so here, while Bin is rebuilt from the
    // decoded text.
    FCriptoHex = value;
    FText = CriptoHexToText(FCriptoHex);
    FCriptoBin = TextToCriptoBin(FText);
}

QString TEvCriptografa::xorWithKey(QStringView s) const {
    // The callers return early on an empty key, which would make p % L divide by zero. With key
    // "AB", position 1 uses 'B' (66 + 1 = 67) and position 2 uses 'A' (65 + 2 = 67).
    const qsizetype L = FKey.size();
    QString out(s.size(), Qt::Uninitialized);
    for (qsizetype p = 1; p <= s.size(); ++p) {
        // Position p takes key character (p mod L) + 1, counted from 1: the walk starts at the second.
        const unsigned m = (unsigned(FKey[p % L].unicode()) + unsigned(p)) & 0xFF;
        out[p - 1] = QChar(char16_t(s[p - 1].unicode() ^ m));
    }
    return out;
}

QString TEvCriptografa::TextToCriptoBin(QStringView SText) const {
    if (FKey.isEmpty())
        return {};
    QString reversed(SText.size(), Qt::Uninitialized);
    // With key "AB", "ab" turns into "ba", then 0x62 ^ 0x43 = 0x21 and 0x61 ^ 0x43 = 0x22, so its
    // Hex form is "2122".
    std::reverse_copy(SText.begin(), SText.end(), reversed.begin());
    return xorWithKey(reversed);
}

QString TEvCriptografa::CriptoBinToText(QStringView SText) const {
    if (FKey.isEmpty())
        return {};
    QString out = xorWithKey(SText);
    std::reverse(out.begin(), out.end());
    return out;
}

QString TEvCriptografa::TextToCriptoHex(QStringView SText) const {
    const QString bin = TextToCriptoBin(SText);
    QString out;
    out.reserve(bin.size() * 2);
    for (QChar c : bin) {
        out += QLatin1Char(kHexDigits[(c.unicode() >> 4) & 0xF]);
        out += QLatin1Char(kHexDigits[c.unicode() & 0xF]);
    }
    return out;
}

QString TEvCriptografa::CriptoHexToText(QStringView SText) const {
    if (FKey.isEmpty())
        return {};
    QString bin;
    bin.reserve(SText.size() / 2);
    // An odd last digit is ignored. The pair "G1" gives 16 * -1 + 1 = -15, which becomes 241.
    for (qsizetype i = 0; i + 1 < SText.size(); i += 2) {
        // A non-digit counts -1; the mathematical modulo keeps such pairs within one byte.
        const int v = 16 * hexValue(SText[i]) + hexValue(SText[i + 1]);
        bin += QChar(char16_t(((v % 256) + 256) % 256));
    }
    return CriptoBinToText(bin);
}

QString TEvCriptografa::TextToCripto128(QStringView SText) const {
    if (isBlank(SText) || isBlank(FKey))
        return {};
    const qsizetype L = FKey.size();
    unsigned v = QRandomGenerator::global()->bounded(256u);
    QString out;
    out.reserve(2 + 2 * SText.size());
    appendHex(out, v);
    for (qsizetype n = 0; n < SText.size(); ++n) {
        // The key walk starts at the first character here, unlike in xorWithKey. With v = 16, 'A'
        // (65) and key character 'K' (75), the result is 81 ^ 75 = 26, written "1A", and 26 feeds
        // the next step.
        v = ((v + SText[n].unicode()) % 255) ^ FKey[n % L].unicode();
        appendHex(out, v);
    }
    return out;
}

QString TEvCriptografa::Cripto128ToText(QStringView SText) const {
    if (isBlank(SText) || isBlank(FKey))
        return {};
    if (SText.size() <= 2)
        throw EConvertError::invalidInteger(QLatin1Char('$') + SText.mid(2).toString());
    const qsizetype L = FKey.size();
    int prev = int(parseHex(SText.first(2)));
    QString out;
    out.reserve(SText.size() / 2);
    qsizetype k = 0;
    for (qsizetype i = 2; i < SText.size(); i += 2, ++k) {
        const int b = int(parseHex(SText.mid(i, 2)));
        const int c = b ^ FKey[k % L].unicode();
        // Undoes the sum modulo 255: prev = 16 and c = 81 give 65, while prev = 200 and c = 45
        // give 45 - 200 + 255 = 100.
        out += QChar(char16_t(prev < c ? c - prev : c - prev + 255));
        // The chain runs on the scrambled value, not on the decoded character, just as v does in
        // TextToCripto128.
        prev = b;
    }
    return out;
}
