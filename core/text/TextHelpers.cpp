/*
 * Cleans up texts, builds LIKE filters and rounds and formats numbers without keeping state
 * between calls. Rounding works on decimal digits: a double is split into its shortest digits and
 * an exponent, rounded there, and put together again as a double by Arredonda or as text by
 * FormataValorFixo, so the two agree. Accents are folded in two ways: TiraAcentos maps
 * Windows-1252 bytes through a table built at compile time and also blanks punctuation, while
 * RemoveAcentos works on UTF-16 and touches letters only.
 */
#include "core/text/TextHelpers.h"

#include "core/data/ConvertError.h"
#include "core/data/Win1252.h"
#include "core/text/BrConvert.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Byte-to-byte table of TiraAcentos over Windows-1252.
constexpr std::array<unsigned char, 256> makeTiraAcentosTable() {
    // The table starts as the identity, so a byte that no set call lists passes through unchanged.
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    // The casts to unsigned char keep bytes above 0x7F from becoming negative indexes. In the
    // lists below, a hex escape swallows every hex digit after it, so a plain digit or a letter
    // from a to f must not directly follow one.
    const auto set = [&t](const char* from, char to) {
        for (const char* p = from; *p; ++p)
            t[static_cast<unsigned char>(*p)] = static_cast<unsigned char>(to);
    };
    // Punctuation and symbols that become blanks (Latin-1 bytes written as escapes).
    set("*?!#\xB4\xA8^~\"><\xA7\xA2\xAC\xA3\xB3\xB2\xB9',`@\x0C", ' ');
    set("&", 'E');
    set("\x87", 'c'); // double dagger
    set("\xE2\xE3\xE1\xE0\xE4\xAA", 'a');
    set("\xEA\xE9\xE8\xEB", 'e');
    set("\xEE\xED\xEC\xEF", 'i');
    set("\xF4\xF5\xF3\xF2\xF6\xBA\xB0", 'o');
    set("\xFB\xFA\xF9\xFC", 'u');
    set("\xE7", 'c');
    set("\xC0\xC2\xC3\xC1\xC4", 'A');
    set("\xCA\xC9\xC8\xCB", 'E');
    set("\xCD\xCC\xCF", 'I');
    set("\xD4\xD5\xD3\xD2\xD6", 'O');
    set("\xDB\xDA\xD9\xDC", 'U');
    set("\xC7", 'C');
    return t;
}
constexpr auto kTiraAcentos = makeTiraAcentosTable();

// Trim of the run time: every character up to code 32 at both ends.
QStringView trimControl(QStringView s) {
    // The kept range is [b, e); in a text of blanks b reaches e and the result is empty. The view
    // still points into the caller's characters.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.sliced(b, e - b);
}

// A double as 0.<digits> x 10^exp with the shortest digits that read back as the same double.
struct DigitsValue {
    bool negative = false;
    std::string digits; // no leading zeros; empty for zero
    int exponent = 0;
};

// Needs a finite value; both callers deal with infinities and NaN beforehand. 123.45 is printed as
// 1.2345e+02, giving digits "12345" and exponent 3, one more than printed because the point moves
// in front of the first digit.
DigitsValue toDecimal(double value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    DigitsValue d;
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits += *p;
    int exp10 = 0;
    // std::from_chars rejects a leading plus sign, so it is stepped over; a minus is left for it
    // to read.
    std::from_chars(p + 1 + (p[1] == '+'), res.ptr, exp10);
    d.exponent = exp10 + 1;
    // Zero loses its single digit here and then its sign, so -0.0 becomes plain zero.
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.negative = false;
    return d;
}

// Rounds to the decimals, halves away from zero.
DigitsValue roundDecimal(DigitsValue d, int decimals) {
    // Number of digits that survive. For 2.345 at two decimals, digits "2345" with exponent 1 keep
    // 3; the next digit, 5, rounds up to "235". Past the following test, keep is below the digit
    // count, so digits[keep] exists.
    const int keep = d.exponent + decimals;
    if (keep >= static_cast<int>(d.digits.size()))
        return d;
    // The value is under a tenth of the last decimal, as 0.0009 at two decimals, and cannot round
    // up.
    if (keep < 0) {
        d.digits.clear();
    } else {
        const bool up = d.digits[keep] >= '5';
        d.digits.resize(keep);
        if (up) {
            // Carries through nines: 9.995 at two decimals keeps "999", which turns into "000",
            // gains a leading 1 and raises the exponent, giving 10. With keep at 0, as for 0.005,
            // the loop is skipped and the inserted 1 gives 0.01.
            int i = keep - 1;
            for (; i >= 0 && d.digits[i] == '9'; --i)
                d.digits[i] = '0';
            if (i >= 0) {
                ++d.digits[i];
            } else {
                d.digits.insert(d.digits.begin(), '1');
                ++d.exponent;
            }
        }
        while (!d.digits.empty() && d.digits.back() == '0')
            d.digits.pop_back();
    }
    // Keeps -0.004 at two decimals from showing as "-0,00".
    if (d.digits.empty())
        d.negative = false;
    return d;
}

int clampDecimals(int casas) {
    return casas < 0 ? 0 : (casas > 18 ? 18 : casas);
}

} // namespace

// Works byte for byte, so the length does not change.
QString TiraAcentos(QByteArrayView ansiText) {
    QByteArray out(ansiText.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < ansiText.size(); ++i)
        out[i] = static_cast<char>(kTiraAcentos[static_cast<unsigned char>(ansiText[i])]);
    return Win1252::decode(out);
}

QString TiraAcentos(QStringView text) {
    return TiraAcentos(QByteArrayView(Win1252::encode(text)));
}

// Each word between semicolons becomes a prefix match. An empty word gives the pattern '%', which
// matches every non-null value.
QString MontaFiltroLike(const QString& campo, const QString& palavras) {
    QString result = QStringLiteral("(");
    const auto words = QStringView(palavras).split(u';');
    for (qsizetype w = 0; w < words.size(); ++w) {
        if (w > 0)
            result += QLatin1String(" OR ");
        QString pattern;
        bool escaped = false;
        for (QChar c : trimControl(words[w])) {
            const char16_t u = c.unicode();
            // Only a to z are raised; accented letters stay as typed.
            if (u >= u'a' && u <= u'z')
                c = QChar(u - 32);
            // Typed wildcards match themselves, so a code like "1_2" filters what it says.
            if (u == u'%' || u == u'_' || u == u'\\') {
                pattern += u'\\';
                escaped = true;
            }
            // A doubled quote stays inside the SQL literal: D'AVILA becomes 'D''AVILA%'.
            if (u == u'\'')
                pattern += u'\'';
            pattern += c;
        }
        // Added after the escaping, so this one remains a wildcard.
        pattern += u'%';
        result += QLatin1String(" (Upper(") + campo + QLatin1String(") like '") + pattern + u'\'';
        // Tells the database about the backslash only when one was added: 1_2 gives like '1\_2%'
        // ESCAPE '\'.
        if (escaped)
            result += QLatin1String(" ESCAPE '\\'");
        result += u')';
    }
    result += u')';
    return result;
}

int UltimoDiaMes(int mes, int ano) {
    if (mes < 0)
        throw EConvertError::invalidDateEncode();
    // The day before the first of the next month.
    const int year = ano + mes / 12;
    // Month 12 of 2023 becomes January 2024, whose previous day is the 31st; month 2 of 2024
    // becomes March, giving 29.
    const int month = mes % 12 + 1;
    // January of year 1 is refused because the day before it lies outside the supported years.
    if (year < 1 || year > 9999 || (year == 1 && month == 1))
        throw EConvertError::invalidDateEncode();
    return QDate(year, month, 1).addDays(-1).day();
}

QString JuntaLinhas(const QString& texto, const QString& separador) {
    QString result;
    result.reserve(texto.size());
    for (QChar c : texto) {
        if (c == u'\n' || c == u'\r') {
            // CR and LF each count as a break. With a blank as separator the trim removes the one
            // added for the CR, so a CR LF pair leaves a single blank. Text after the last break
            // is not trimmed.
            result = trimControl(result).toString() + separador;
        } else {
            result += c;
        }
    }
    return result;
}

double Arredonda(int casas, double valor) {
    if (!std::isfinite(valor))
        return valor;
    const DigitsValue d = roundDecimal(toDecimal(valor), clampDecimals(casas));
    if (d.digits.empty())
        return 0.0;
    // Reading the rounded digits back as text gives the double nearest to that decimal, without
    // the error that scaling by a power of ten would add: 2.345 goes through "0.235e1" to 2.35.
    const std::string text = (d.negative ? "-0." : "0.") + d.digits + 'e' + std::to_string(d.exponent);
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

QString Enter() {
    return QStringLiteral("\r");
}

bool DataVazia(QStringView data) {
    // Compared whole after trimming. "/  /" is what trimming leaves of an unfilled date field, and
    // 30/12/1899 is the zero date, listed in both day and month orders.
    static const char16_t* const kEmpty[] = {u"/  /",       u"//",         u"30.12.1899", u"12.30.1899",
                                             u"30/12/1899", u"12/30/1899", u"30121899",   u"12301899",
                                             u"00/00/0000", u"00.00.0000", u"00000000"};
    const QStringView t = trimControl(data);
    if (t.isEmpty())
        return true;
    for (const char16_t* e : kEmpty)
        if (t == QStringView(e))
            return true;
    return false;
}

// Signs and separators go too: "-1.234,5" gives "12345".
QString SomenteNumeros(QStringView texto) {
    QString result;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            result += c;
    return result;
}

bool SoEspacos(QStringView texto) {
    for (QChar c : texto)
        if (c != u' ')
            return false;
    return true;
}

// Going through an integer drops the text's own leading zeros before filling: "007" at width 2
// gives "07".
QString ZerosEsquerda(QStringView numero, int tamanho) {
    return PreencheZerosEsquerda(QString::number(BrConvert::StrToInt(numero)), tamanho);
}

// Cuts from the right, unlike PreencheZerosEsquerda: "12345" at width 3 gives "123", and "12" at
// width 4 gives "0012".
QString CopiaZerosEsquerda(QStringView texto, int tamanho) {
    if (tamanho <= 0)
        return {};
    const qsizetype kept = qMin<qsizetype>(texto.size(), tamanho);
    QString result(tamanho - kept, u'0');
    result += texto.first(kept);
    return result;
}

QString RemovePontos(QString texto) {
    return texto.remove(u'.');
}

QString FormataValorFixo(int casas, double valor) {
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Clamped here as well because casas also sets how many decimals are written below.
    casas = clampDecimals(casas);
    const DigitsValue d = roundDecimal(toDecimal(valor), casas);
    const int n = static_cast<int>(d.digits.size());
    // Positions outside the stored digits read as 0, which restores trimmed zeros. 1234.5 at two
    // decimals gives "1234,50"; 0.05 has digits "5" and exponent -1, so its decimals are read at
    // positions -1 and 0, giving "0,05".
    const auto digitAt = [&](int i) { return i >= 0 && i < n ? QLatin1Char(d.digits[i]) : QLatin1Char('0'); };
    QString result;
    if (d.negative)
        result += u'-';
    if (d.exponent <= 0)
        result += u'0';
    for (int i = 0; i < d.exponent; ++i)
        result += digitAt(i);
    if (casas > 0) {
        result += u',';
        for (int i = 0; i < casas; ++i)
            result += digitAt(d.exponent + i);
    }
    return result;
}

// Changes its own copy of the text. Only precomposed letters are matched; a separate combining
// accent stays.
QString RemoveAcentos(QString texto) {
    for (QChar& c : texto) {
        switch (c.unicode()) {
        case u'á':
        case u'â':
        case u'ã':
        case u'à':
        case u'ä':
        case u'å':
            c = u'a';
            break;
        case u'Á':
        case u'Â':
        case u'Ã':
        case u'À':
        case u'Ä':
        case u'Å':
            c = u'A';
            break;
        case u'é':
        case u'ê':
        case u'è':
        case u'ë':
            c = u'e';
            break;
        case u'É':
        case u'Ê':
        case u'È':
        case u'Ë':
            c = u'E';
            break;
        case u'í':
        case u'î':
        case u'ì':
        case u'ï':
            c = u'i';
            break;
        case u'Í':
        case u'Î':
        case u'Ì':
        case u'Ï':
            c = u'I';
            break;
        case u'ó':
        case u'ô':
        case u'õ':
        case u'ò':
        case u'ö':
            c = u'o';
            break;
        case u'Ó':
        case u'Ô':
        case u'Õ':
        case u'Ò':
        case u'Ö':
            c = u'O';
            break;
        case u'ú':
        case u'û':
        case u'ù':
        case u'ü':
            c = u'u';
            break;
        case u'Ú':
        case u'Û':
        case u'Ù':
        case u'Ü':
            c = u'U';
            break;
        case u'ç':
            c = u'c';
            break;
        case u'Ç':
            c = u'C';
            break;
        case u'ñ':
            c = u'n';
            break;
        case u'Ñ':
            c = u'N';
            break;
        case u'ý':
        case u'ÿ':
            c = u'y';
            break;
        case u'Ý':
            c = u'Y';
            break;
        default:
            break;
        }
    }
    return texto;
}

QString PreencheZerosEsquerda(const QString& texto, int tamanho) {
    // Also covers zero and negative widths, so the fill count below is positive.
    if (texto.size() >= tamanho)
        return texto;
    return QString(tamanho - texto.size(), u'0') + texto;
}

bool DataValida(const QDateTime& valor) {
    if (!valor.isValid())
        return false;
    // Only midnight counts as zero; 08:00 on that same day is valid.
    return !(valor.date() == QDate(1899, 12, 30) && valor.time() == QTime(0, 0));
}
