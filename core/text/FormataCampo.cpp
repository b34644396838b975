#include "core/text/FormataCampo.h"

#include "core/data/ConvertError.h"
#include "core/text/BrConvert.h"
#include "core/text/OitoUnidades.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

template <typename Char> TipoCampo classify(const Char* s, qsizetype n) {
    const auto at = [s](qsizetype i) {
        return static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(s[i]));
    };
    switch (n) {
    case 1:
        switch (at(0)) {
        case u'I':
            return TipoCampo::I;
        case u'N':
            return TipoCampo::N;
        case u'D':
            return TipoCampo::D;
        case u'C':
            return TipoCampo::C;
        case u'S':
            return TipoCampo::S;
        case u'V':
            return TipoCampo::V;
        default:
            return TipoCampo::Outro;
        }
    case 2:
        return at(0) == u'V' && at(1) == u'5' ? TipoCampo::V5 : TipoCampo::Outro;
    case 4:
        return at(0) == u'N' && at(1) == u'D' && at(2) == u'I' && at(3) == u'R' ? TipoCampo::NDIR
                                                                                : TipoCampo::Outro;
    default:
        return TipoCampo::Outro;
    }
}

// Trim of the run time: characters up to code 32.
bool isTrimmed(QChar c) {
    return c.unicode() <= 32;
}

// `out` made n characters long; no allocation once it has held as many.
QChar* comprimento(QString& out, qsizetype n) {
    out.resize(n);
    return out.data();
}

void formataNumero(const QString& valor, int tamanho, QString& out) {
    if (tamanho <= 0) {
        out.truncate(0);
        return;
    }
    // Blank, '-', '.', '/', 'X' and 'x', as bits of the ASCII table.
    constexpr quint64 kLow = (1ull << ' ') | (1ull << '-') | (1ull << '.') | (1ull << '/');
    constexpr quint64 kHigh = (1ull << ('X' - 64)) | (1ull << ('x' - 64));
    const auto keptChar = [](char16_t c) -> qsizetype {
        const quint64 bits = c < 64 ? kLow : kHigh;
        return !(c < 128 && ((bits >> (c & 63)) & 1));
    };
    // The first `tamanho` kept characters go to the front in one pass, then move behind the zeros.
    // Without branches on the characters (separators and digits alternate unpredictably): every
    // character is stored and only the kept ones advance, so a dropped one is overwritten by the
    // next; the store stays inside the text because it happens only while fewer than `tamanho` are
    // kept.
    const char16_t* const u = QStringView(valor).utf16();
    QChar* const p = comprimento(out, tamanho);
    qsizetype kept = 0;
    for (qsizetype i = 0; i < valor.size() && kept < tamanho; ++i) {
        p[kept] = QChar(u[i]);
        kept += keptChar(u[i]);
    }
    if (kept < tamanho) {
        std::memmove(p + (tamanho - kept), p, size_t(kept) * sizeof(QChar));
        std::fill_n(p, tamanho - kept, QChar(u'0'));
    }
}

// Accented Latin-1 letters and their base letter for "C"; 0 keeps the character.
constexpr std::array<char16_t, 64> makeFoldC() {
    std::array<char16_t, 64> t{};
    const auto set = [&t](int from, int to, char16_t base) {
        for (int c = from; c <= to; ++c)
            t[c - 192] = base;
    };
    set(192, 196, u'A');
    set(199, 199, u'C');
    set(200, 203, u'E');
    set(204, 207, u'I');
    set(209, 209, u'N');
    set(210, 214, u'O');
    set(217, 220, u'U');
    set(224, 228, u'a');
    set(231, 231, u'c');
    set(232, 235, u'e');
    set(236, 239, u'i');
    set(241, 241, u'n');
    set(242, 246, u'o');
    set(249, 252, u'u');
    return t;
}
constexpr auto kFoldC = makeFoldC();

void formataTexto(const QString& valor, int tamanho, QString& result) {
    if (tamanho <= 0) {
        result.truncate(0);
        return;
    }
    QChar* out = comprimento(result, tamanho);
    const qsizetype n = qMin<qsizetype>(valor.size(), tamanho);
    std::fill(out + n, out + tamanho, QChar(u' '));
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = valor[i].unicode();
        char16_t r = c;
        if (c == u'\n' || c == u'\r' || c == u'&')
            r = u' ';
        else if (c == u'\\')
            r = u'/';
        else if (c >= 192 && c < 256 && kFoldC[c - 192])
            r = kFoldC[c - 192];
        out[i] = QChar(r);
    }
}

QString formataNdir(const QString& valor, int tamanho) {
    QString result = valor;
    result.removeIf([](QChar c) { return c == u'.' || c == u','; });
    qsizetype lead = 0, trail = result.size();
    while (lead < trail && isTrimmed(result[lead]))
        ++lead;
    while (trail > lead && isTrimmed(result[trail - 1]))
        --trail;
    if (trail - lead >= tamanho)
        return result;
    // Once a "0" is appended, trailing blanks sit inside the trimmed text.
    const qsizetype zeros = qMax<qsizetype>(1, tamanho - (result.size() - lead));
    result.append(QString(zeros, u'0'));
    return result;
}

// Printable ASCII and the Latin-1 characters the court's validator accepts in free text.
constexpr std::array<bool, 256> makeAllowedS() {
    std::array<bool, 256> t{};
    const auto set = [&t](int from, int to) {
        for (int c = from; c <= to; ++c)
            t[c] = true;
    };
    set(32, 126);
    set(162, 163);
    set(166, 171);
    set(174, 181);
    set(185, 190);
    set(192, 196);
    set(199, 207);
    set(209, 215);
    set(217, 220);
    set(224, 228);
    set(231, 239);
    set(241, 252);
    return t;
}
constexpr auto kAllowedS = makeAllowedS();

void formataLivre(const QString& valor, int tamanho, QString& result) {
    if (tamanho <= 0) {
        result.truncate(0);
        return;
    }
    const qsizetype n = qMin<qsizetype>(valor.size(), tamanho);
    QChar* out = comprimento(result, n);
    qsizetype len = 0;
    qsizetype lastNonBlank = 0; // length up to the last character that is not a blank
    // Without branches on the characters, as for numbers: each is stored and the allowed ones
    // advance (len never passes i, so the store stays inside the text).
    const char16_t* const u = QStringView(valor).utf16();
    for (qsizetype i = 0; i < n; ++i) {
#if defined(__SSE2__)
        // Runs of printable ASCII, all allowed and kept as they are, eight at a time.
        // The eight are stored every time (len never passes i, so they fit) and those before the
        // first that is not plain are kept.
        while (i + 8 <= n) {
            using namespace OitoUnidades;
            const __m128i v = le(u + i);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + len), v);
            const int plain = antesDoPrimeiro(mascara(fora(v, 0x20, 0x7E)));
            // The last of them that is not a blank ends the text so far (two mask bits per unit).
            const int notBlank = ~mascara(iguais(v, u' ')) & int((1u << (2 * plain)) - 1);
            if (notBlank != 0)
                lastNonBlank = len + (31 - __builtin_clz(unsigned(notBlank))) / 2 + 1;
            len += plain;
            i += plain;
            if (plain < 8)
                break;
        }
        if (i == n)
            break;
#endif
        char16_t c = u[i];
        if (c == u'\n' || c == u'\r')
            c = u' ';
        const bool allowed = c < 256 && kAllowedS[c];
        out[len] = QChar(c);
        len += allowed;
        lastNonBlank = allowed && c != u' ' ? len : lastNonBlank;
    }
    // The padding blanks count too: a text of blanks keeps one of them.
    const bool anyLeft = len > 0 || valor.size() < tamanho;
    if (lastNonBlank == 0 && anyLeft)
        *comprimento(result, 1) = u' ';
    else
        result.truncate(lastNonBlank);
}

void escreveLatin1(const char* s, qsizetype n, QString& out) {
    QChar* p = comprimento(out, n);
    for (qsizetype i = 0; i < n; ++i)
        p[i] = QLatin1Char(s[i]);
}

// The usual form "dd/mm/yyyy" of a valid date, read without the general date reader; anything else
// (other forms, invalid dates) is left to it.
bool leDataComum(QStringView s, int& y, int& m, int& day) {
    if (s.size() != 10 || s[2] != u'/' || s[5] != u'/')
        return false;
    const auto digit = [&s](qsizetype i) { return int(s[i].unicode()) - '0'; };
    for (const qsizetype i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (unsigned(digit(i)) > 9)
            return false;
    day = digit(0) * 10 + digit(1);
    m = digit(3) * 10 + digit(4);
    y = digit(6) * 1000 + digit(7) * 100 + digit(8) * 10 + digit(9);
    if (y < 1 || m < 1 || m > 12 || day < 1)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return day <= kDays[m - 1] + (m == 2 && leap);
}

void formataData(const QString& valor, QString& out) {
    qsizetype i = 0;
    while (i < valor.size() && isTrimmed(valor[i]))
        ++i;
    if (i == valor.size()) {
        escreveLatin1("0000-00-00", 10, out);
        return;
    }
    int y = 0, m = 0, day = 0;
    if (!leDataComum(valor, y, m, day) && !BrConvert::TryStrToDate(valor, y, m, day))
        throw EConvertError::invalidDate(valor);
    char buf[10];
    buf[0] = char('0' + y / 1000);
    buf[1] = char('0' + y / 100 % 10);
    buf[2] = char('0' + y / 10 % 10);
    buf[3] = char('0' + y % 10);
    buf[4] = '-';
    buf[5] = char('0' + m / 10);
    buf[6] = char('0' + m % 10);
    buf[7] = '-';
    buf[8] = char('0' + day / 10);
    buf[9] = char('0' + day % 10);
    escreveLatin1(buf, 10, out);
}

using Int128 = __int128;

// The text of "V" read with "," as decimal separator and every "." skipped, as an exact amount
// in ten-thousandths, halves to the even neighbour. Grammar of the run time's float reading:
// blanks, sign, digits with one ",", optional exponent, blanks.
bool leValor4(QStringView s, Int128& amount) {
    constexpr int kMaxStored = 40;
    char digits[kMaxStored];
    int stored = 0;
    bool sticky = false; // a non-zero digit beyond the stored ones
    int decExp = 0;      // value = 0.<digits> x 10^decExp
    bool seenDigit = false, seenNonZero = false, seenComma = false, negative = false;

    qsizetype i = 0;
    const qsizetype n = s.size();
    const auto skipDots = [&] {
        while (i < n && s[i] == u'.')
            ++i;
    };
    const auto skipBlanks = [&] {
        while (i < n && (s[i] == u' ' || s[i] == u'.'))
            ++i;
    };
    skipBlanks();
    if (i < n && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c == u'.')
            continue;
        if (c == u',') {
            if (seenComma)
                return false;
            seenComma = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            break;
        seenDigit = true;
        if (c == u'0' && !seenNonZero) {
            if (seenComma)
                --decExp;
            continue;
        }
        seenNonZero = true;
        if (stored < kMaxStored)
            digits[stored++] = char(c - u'0');
        else if (c != u'0')
            sticky = true;
        if (!seenComma)
            ++decExp;
    }
    if (!seenDigit)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        skipDots();
        bool expNegative = false;
        if (i < n && (s[i] == u'-' || s[i] == u'+')) {
            expNegative = s[i] == u'-';
            ++i;
        }
        int exp10 = 0;
        bool expDigit = false;
        for (; i < n; ++i) {
            const char16_t c = s[i].unicode();
            if (c == u'.')
                continue;
            if (c < u'0' || c > u'9')
                break;
            expDigit = true;
            if (exp10 < 100000)
                exp10 = exp10 * 10 + (c - u'0');
        }
        if (!expDigit)
            return false;
        decExp += expNegative ? -exp10 : exp10;
    }
    skipBlanks();
    if (i != n)
        return false;

    amount = 0;
    if (stored == 0)
        return true;
    // Integer digits of value x 10^4; beyond 34 of them the amount does not fit.
    const int intDigits = decExp + 4;
    if (intDigits > 34)
        return false;
    // Up to 19 digits (every real amount) in 64 bits, the rest in the wide type.
    quint64 q64 = 0;
    int k = 0;
    for (; k < intDigits && k < 19; ++k)
        q64 = q64 * 10 + quint64(k < stored ? digits[k] : 0);
    Int128 q = q64;
    for (; k < intDigits; ++k)
        q = q * 10 + (k < stored ? digits[k] : 0);
    int roundDigit = 0;
    bool rest = sticky;
    if (intDigits >= 0) {
        roundDigit = intDigits < stored ? digits[intDigits] : 0;
        for (int k = intDigits + 1; k < stored && !rest; ++k)
            rest = digits[k] != 0;
    } else {
        rest = true; // the value is below a twentieth of the last place: rounds down
    }
    if (roundDigit > 5 || (roundDigit == 5 && (rest || (q & 1))))
        ++q;
    amount = negative ? -q : q;
    return true;
}

// The usual amounts ("1.234,56", "-0,5", "1234"): a sign, digits and dots, one comma with at most
// four decimals, and at most 19 digits once in ten-thousandths (so that they fit 64 bits); exact, so
// no rounding. Anything else is left to the full reading.
bool leValorComum(QStringView s, Int128& amount) {
    const char16_t* const u = s.utf16();
    const qsizetype n = s.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (u[i] == u'-' || u[i] == u'+')) {
        negative = u[i] == u'-';
        ++i;
    }
    quint64 v = 0;
    int digits = 0;
    int decimals = -1; // before the comma
    for (; i < n; ++i) {
        const char16_t c = u[i];
        if (c >= u'0' && c <= u'9') {
            if (++digits > 19 || (decimals >= 0 && ++decimals > 4))
                return false;
            v = v * 10 + quint64(c - u'0');
        } else if (c == u',' && decimals < 0) {
            decimals = 0;
        } else if (c != u'.') {
            return false;
        }
    }
    if (digits == 0 || digits + 4 - std::max(decimals, 0) > 19)
        return false;
    for (int k = std::max(decimals, 0); k < 4; ++k)
        v *= 10;
    amount = negative ? -Int128(v) : Int128(v);
    return true;
}

void formataValor(const QString& valor, QString& out) {
    Int128 amount4 = 0;
    if (!valor.isEmpty() && !leValorComum(valor, amount4) && !leValor4(valor, amount4)) {
        QString shown = valor;
        shown.remove(u'.');
        throw EConvertError::invalidFloat(shown);
    }
    const bool negative = amount4 < 0;
    const Int128 mag = negative ? -amount4 : amount4;
    char buf[48];
    int p = sizeof buf;
    // Ten-thousandths to cents, halves to the even neighbour; then the digits from the right.
    // Amounts that fit 64 bits (every real one) skip the wide arithmetic.
    bool zero = true;
    const auto centavos = [&](auto m) {
        auto cents = m / 100;
        const int rem = int(m % 100);
        if (rem > 50 || (rem == 50 && (cents & 1)))
            ++cents;
        zero = cents == 0;
        for (int k = 0; k < 3 || cents > 0; ++k) {
            if (k == 2)
                buf[--p] = '.';
            buf[--p] = char('0' + int(cents % 10));
            cents /= 10;
        }
    };
    if (mag <= Int128(UINT64_MAX))
        centavos(quint64(mag));
    else
        centavos(mag);
    if (negative && !zero) // never "-0.00"
        buf[--p] = '-';
    escreveLatin1(buf + p, qsizetype(sizeof buf) - p, out);
}

QString formataDecimal5(const QString& valor) {
    QString text = valor;
    text.replace(u',', u'.');
    const qsizetype n = text.size();
    qsizetype dot = -1;
    for (qsizetype i = 0; i + 1 < n; ++i)
        if (text[i] == u'.') {
            dot = i;
            break;
        }
    QString result;
    if (dot >= 0) {
        const QStringView intPart = QStringView(text).first(dot);
        const QStringView decimals = QStringView(text).sliced(dot + 1, qMin<qsizetype>(5, n - dot - 1));
        result.reserve(qMax<qsizetype>(10, dot) + 1 + decimals.size());
        if (intPart.size() < 10)
            result.fill(u'0', 10 - intPart.size());
        result += intPart;
        result += u'.';
        result += decimals;
    } else {
        const QStringView intPart = QStringView(text).first(qMin<qsizetype>(10, n));
        result.reserve(16);
        result.fill(u'0', 10 - intPart.size());
        result += intPart;
        result += QLatin1String(".00000");
    }
    return result;
}

void formata(TipoCampo codigo, const QString& valor, int tamanho, QString& out) {
    switch (codigo) {
    case TipoCampo::I:
    case TipoCampo::N:
        return formataNumero(valor, tamanho, out);
    case TipoCampo::D:
        return formataData(valor, out);
    case TipoCampo::C:
        return formataTexto(valor, tamanho, out);
    case TipoCampo::NDIR:
        out = formataNdir(valor, tamanho);
        return;
    case TipoCampo::S:
        return formataLivre(valor, tamanho, out);
    case TipoCampo::V:
        return formataValor(valor, out);
    case TipoCampo::V5:
        out = formataDecimal5(valor);
        return;
    case TipoCampo::Outro:
        break;
    }
    out = valor;
}

} // namespace

QString FormataCampo(QStringView tipo, const QString& valor, int tamanho) {
    QString out;
    formata(classify(tipo.utf16(), tipo.size()), valor, tamanho, out);
    return out;
}

QString FormataCampo(const char* tipo, const QString& valor, int tamanho) {
    QString out;
    formata(TipoDoCampo(tipo), valor, tamanho, out);
    return out;
}

const QString& FormataCampo(QString& destino, const char* tipo, const QString& valor, int tamanho) {
    return FormataCampo(destino, TipoDoCampo(tipo), valor, tamanho);
}

TipoCampo TipoDoCampo(const char* tipo) {
    // The codes are at most four letters: no need to measure a longer text to the end.
    qsizetype n = 0;
    while (n < 5 && tipo[n])
        ++n;
    return classify(tipo, n);
}

const QString& FormataCampo(QString& destino, TipoCampo tipo, const QString& valor, int tamanho) {
    if (&destino == &valor) {
        const QString copia = valor; // the text is read while `destino` is written
        formata(tipo, copia, tamanho, destino);
    } else {
        formata(tipo, valor, tamanho, destino);
    }
    return destino;
}
