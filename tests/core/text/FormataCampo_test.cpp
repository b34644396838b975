/*
 * Pins down how FormataCampo turns a value into the text of a field, given a type code and a
 * width. Tables of cases, one per code, feed a single parameterised test that sends each case
 * through the different overloads; a second one takes malformed dates and amounts and compares the
 * error text. The plain tests after them check sizes, sharing and reuse of memory. The last two
 * compare generated input with slow, plainly written versions of the same rules, so a change to a
 * rule has to be made both in the tables and there.
 */
#include "core/data/ConvertError.h"
#include "core/text/FormataCampo.h"

#include <gtest/gtest.h>

#include <QDate>

#include <random>

namespace {

struct Caso {
    const char* tipo;
    QString valor;
    // Width asked for; its meaning depends on the code, several codes ignore it, and zero or a
    // negative number is valid input.
    int tamanho;
    QString esperado;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Caso; failures
// then show the case in readable form.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.tipo << " \"" << c.valor.toStdString() << "\" " << c.tamanho;
}

class FormataCampoCasos : public testing::TestWithParam<Caso> {};

// Every overload must give the same text, so a case added to a table below covers them together.
TEST_P(FormataCampoCasos, FormataComoOLayoutPede) {
    const Caso& c = GetParam();
    EXPECT_EQ(FormataCampo(c.tipo, c.valor, c.tamanho), c.esperado);
    // The view overload must agree with the literal one.
    EXPECT_EQ(FormataCampo(QString::fromLatin1(c.tipo), c.valor, c.tamanho), c.esperado);
    // Into a string that held a longer text before, and into the value's own string.
    QString area(300, u'#');
    // The 300 marks are longer than the expected results, so a tail left over from the old text
    // would make the comparison fail.
    EXPECT_EQ(FormataCampo(area, c.tipo, c.valor, c.tamanho), c.esperado);
    // c is const, so a copy serves as both source and destination. A formatter that emptied the
    // destination before reading the value would fail here.
    QString proprio = c.valor;
    EXPECT_EQ(FormataCampo(proprio, c.tipo, proprio, c.tamanho), c.esperado);
    // With the type code read beforehand.
    EXPECT_EQ(FormataCampo(area, TipoDoCampo(c.tipo), c.valor, c.tamanho), c.esperado);
}

// Characters that code C leaves as they are: it has no plain letter for them. There are 18,
// matching the width used below, so nothing is cut or padded.
const QString kSemBase = QStringLiteral("ÅÆÐØÝÞßåæðøýþÿ€\t<>");

// Separators and the letter x are dropped first, then the text is cut on the right and filled with
// zeros on the left: "-12.345/6" leaves 123456, and width 8 gives "00123456". Commas and other
// letters stay and take up width, as in "01,5". A width of zero or less gives an empty text.
INSTANTIATE_TEST_SUITE_P(NumeroIdentificador, FormataCampoCasos,
                         testing::Values(Caso{"N", "-12.345/6", 8, "00123456"},
                                         Caso{"N", "123456789", 4, "1234"}, Caso{"N", "", 3, "000"},
                                         Caso{"I", "12x34X5", 6, "012345"},
                                         Caso{"I", "12.345.678/0001-90", 14, "12345678000190"},
                                         Caso{"N", "1 2 3 4 5 6", 4, "1234"}, Caso{"N", "1,5", 4, "01,5"},
                                         Caso{"N", "AB 12", 5, "0AB12"}, Caso{"N", "123", 0, ""},
                                         Caso{"I", "123", -2, ""}));

// The width is ignored: 0 and 99 give the same ten characters. Blank input becomes the zero date,
// while 30/12/1899 is an ordinary date and must not be taken for an empty one. Single-digit days
// and months, blanks around the date and one closing slash are accepted.
INSTANTIATE_TEST_SUITE_P(
    Data, FormataCampoCasos,
    testing::Values(Caso{"D", "", 10, "0000-00-00"}, Caso{"D", "   ", 10, "0000-00-00"},
                    Caso{"D", "\t\r\n", 10, "0000-00-00"}, Caso{"D", "31/12/2025", 10, "2025-12-31"},
                    Caso{"D", "31/12/2025", 0, "2025-12-31"}, Caso{"D", "31/12/2025", 99, "2025-12-31"},
                    Caso{"D", "1/2/2024", 10, "2024-02-01"}, Caso{"D", " 29/02/2024 ", 10, "2024-02-29"},
                    Caso{"D", "30/12/1899", 10, "1899-12-30"}, Caso{"D", "31/12/2025/", 10, "2025-12-31"},
                    Caso{"D", "01/01/0005", 10, "0005-01-01"}));

// Replacements are one for one, so the width counts the same before and after them: '&' and each
// line-break character become a blank, a backslash becomes a slash. "linha1", two blanks and "li"
// make up the 10. Shorter values are filled with blanks on the right.
INSTANTIATE_TEST_SUITE_P(TextoFixo, FormataCampoCasos,
                         testing::Values(Caso{"C", "Ação & Cia\\Ltda", 20, "Acao   Cia/Ltda     "},
                                         Caso{"C", "Åse", 3, "Åse"}, Caso{"C", "abcdef", 3, "abc"},
                                         Caso{"C", "", 4, "    "}, Caso{"C", "abc", 0, ""},
                                         Caso{"C", "linha1\r\nlinha2", 10, "linha1  li"},
                                         Caso{"C", "ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜàáâãäçèéêëìíîïñòóôõöùúûü", 48,
                                              "AAAAACEEEEIIIINOOOOOUUUUaaaaaceeeeiiiinooooouuuu"},
                                         Caso{"C", kSemBase, 18, kSemBase}));

// Characters code S keeps. The text ends in a quote, not a blank, because trailing blanks would be
// trimmed.
const QString kMantidosS = QStringLiteral("¢£¦§¨©ª«®¯°±²³´µ¹º»¼½¾×÷øÀÇÑÙàçñü!~ &<>\"'");
// Characters code S drops without leaving a blank, among them some accented letters: 'Å' goes
// while 'À' above stays.
const QString kDescartadosS =
    QStringLiteral("\u00A0¡¤¥¬\u00AD¶·¸¿ÅÆÐØÝÞßåæðýþÿ\u0001\u007F\u0080\u2013\u201C\u201D\u20AC\t");

// The value is cut to the width first, then characters are dropped, then trailing blanks are
// trimmed. The 300-character case shows the order: 250 characters hold 245 letters and 5 blanks,
// and the blanks go. A result with nothing left becomes one blank if the value was shorter than
// the width, so "€" gives "" at width 1 but " " at width 2.
INSTANTIATE_TEST_SUITE_P(
    TextoLivre, FormataCampoCasos,
    testing::Values(Caso{"S", "", 8, " "}, Caso{"S", "", 0, ""}, Caso{"S", "abc", 0, ""},
                    Caso{"S", "€", 1, ""}, Caso{"S", "€", 2, " "}, Caso{"S", "a\tb", 3, "ab"},
                    Caso{"S", "x–y", 5, "xy"}, Caso{"S", "“aspas” ‘x’", 20, "aspas x"},
                    Caso{"S", "a\r\nb", 4, "a  b"}, Caso{"S", "Ação <&> Cia.", 20, "Ação <&> Cia."},
                    Caso{"S", "abc   ", 10, "abc"}, Caso{"S", "   ", 10, " "}, Caso{"S", "\r\n", 2, " "},
                    Caso{"S", "  abc", 4, "  ab"}, Caso{"S", "abcdef", 3, "abc"},
                    Caso{"S", QString(245, 'a') + QString(10, ' ') + QString(45, 'b'), 250,
                         QString(245, 'a')},
                    Caso{"S", kMantidosS + kDescartadosS, 200, kMantidosS}));

// Dots are thousands separators and are simply removed, so "12.5" means 125; the comma starts the
// decimals. Rounding happens twice, to four places and then to two, with halves to the even digit:
// 0,01495 becomes 0.0150 and then 0.02, while 0,00501 becomes 0.0050 and then 0.00. An amount that
// rounds to zero loses its minus sign. The width does not cut: "100" at width 5 gives six
// characters.
INSTANTIATE_TEST_SUITE_P(
    Valor, FormataCampoCasos,
    testing::Values(
        Caso{"V", "", 17, "0.00"}, Caso{"V", "1.234,5", 17, "1234.50"}, Caso{"V", "12.5", 17, "125.00"},
        Caso{"V", "2,355", 17, "2.36"}, Caso{"V", "0,135", 17, "0.14"}, Caso{"V", "-0,125", 17, "-0.12"},
        Caso{"V", "0,125", 17, "0.12"}, Caso{"V", "2,345", 17, "2.34"}, Caso{"V", "-0,001", 17, "0.00"},
        Caso{"V", "-0,005", 17, "0.00"}, Caso{"V", "0,01495", 17, "0.02"}, Caso{"V", "0,00501", 17, "0.00"},
        Caso{"V", "0,0051", 17, "0.01"}, Caso{"V", "0,00015", 17, "0.00"}, Caso{"V", "100", 5, "100.00"},
        Caso{"V", "0", 5, "0.00"}, Caso{"V", "-0,5", 5, "-0.50"}, Caso{"V", " 12,3 ", 5, "12.30"},
        Caso{"V", "+5", 5, "5.00"}, Caso{"V", ",5", 5, "0.50"}, Caso{"V", "5,", 5, "5.00"},
        Caso{"V", "007,10", 5, "7.10"}, Caso{"V", "1,5E3", 5, "1500.00"}, Caso{"V", "1E-20", 5, "0.00"},
        Caso{"V", "2,5e-2", 5, "0.02"}, Caso{"V", "0,333333333333333", 17, "0.33"},
        Caso{"V", "-1.234.567,891", 17, "-1234567.89"},
        Caso{"V", "123456789012345,6789", 20, "123456789012345.68"},
        Caso{"V", "99999999999999999999,995", 20, "100000000000000000000.00"}));

// The width is not used; the layout is ten digits, a point and up to five decimals. Decimals are
// cut, not rounded: ,123456 gives .12345. Given decimals are not filled up ("12,5" ends in ".5");
// only a value without a comma gets ".00000", and only then is a long integer part cut to ten
// digits.
INSTANTIATE_TEST_SUITE_P(
    Decimal5, FormataCampoCasos,
    testing::Values(Caso{"V5", "12,5", 0, "0000000012.5"}, Caso{"V5", "3,141592", 0, "0000000003.14159"},
                    Caso{"V5", "7", 0, "0000000007.00000"}, Caso{"V5", "123456789012", 0, "1234567890.00000"},
                    Caso{"V5", "", 0, "0000000000.00000"}, Caso{"V5", ",5", 0, "0000000000.5"},
                    Caso{"V5", "5.", 0, "000000005..00000"},
                    Caso{"V5", "12345678901,123456", 0, "12345678901.12345"},
                    Caso{"V5", "1,5,6", 0, "0000000001.5.6"}));

// Dots and commas go, then zeros are added on the right until the text, not counting blanks at its
// ends, reaches the width. "12  " counts as 2, but one zero turns its blanks into inner ones and
// the count into 5, so a single zero is enough. Longer values are not cut.
INSTANTIATE_TEST_SUITE_P(NumeroSemSeparador, FormataCampoCasos,
                         testing::Values(Caso{"NDIR", "1,5", 4, "1500"},
                                         Caso{"NDIR", "1.234,56", 3, "123456"},
                                         Caso{"NDIR", "12  ", 4, "12  0"}, Caso{"NDIR", "   ", 2, "   00"},
                                         Caso{"NDIR", " 7", 3, " 700"}, Caso{"NDIR", "", 3, "000"},
                                         Caso{"NDIR", "12345", 3, "12345"}, Caso{"NDIR", "1,2", 0, "12"}));

// Codes must match exactly, including case, length and trailing blanks: "n", "V55" and "D " are
// not N, V5 and D. Values under unknown codes pass through whole, whatever the width.
INSTANTIATE_TEST_SUITE_P(SemRegra, FormataCampoCasos,
                         testing::Values(Caso{"T", "abc  & <x>", 2, "abc  & <x>"},
                                         Caso{"ND", "1.5", 6, "1.5"}, Caso{"n", "1-2", 4, "1-2"},
                                         Caso{"v", "1,5", 4, "1,5"}, Caso{"", "x", 3, "x"},
                                         Caso{"NDIRX", "1,5", 4, "1,5"}, Caso{"V55", "1,5", 4, "1,5"},
                                         Caso{"NN", "1", 4, "1"}, Caso{"D ", "xx", 4, "xx"}));

struct Invalido {
    const char* tipo;
    QString valor;
    // The complete expected text, including how the value is quoted back.
    QString mensagem;
};

class FormataCampoInvalido : public testing::TestWithParam<Invalido> {};

TEST_P(FormataCampoInvalido, LevantaErroDeConversao) {
    const Invalido& c = GetParam();
    // EXPECT_THROW would not let the message be compared, hence the explicit try; if nothing is
    // thrown, the failure shows the text that came back.
    try {
        const QString r = FormataCampo(c.tipo, c.valor, 10);
        ADD_FAILURE() << "no error, result \"" << r.toStdString() << '"';
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), c.mensagem);
    }
    // The form that writes into a given string must raise as well.
    QString area;
    EXPECT_THROW(FormataCampo(area, c.tipo, c.valor, 10), EConvertError);
}

// The message quotes the value as it stands after the thousands dots are removed, so "1.2,3,4"
// appears as '12,3,4', while blanks are quoted untouched. Forty nines give the same error as text
// that is not a number.
INSTANTIATE_TEST_SUITE_P(
    ValorMalFormado, FormataCampoInvalido,
    testing::Values(Invalido{"V", "abc", "'abc' is not a valid floating point value"},
                    Invalido{"V", "1.2,3,4", "'12,3,4' is not a valid floating point value"},
                    Invalido{"V", "-", "'-' is not a valid floating point value"},
                    Invalido{"V", "   ", "'   ' is not a valid floating point value"},
                    Invalido{"V", "1 2", "'1 2' is not a valid floating point value"},
                    Invalido{"V", "12a", "'12a' is not a valid floating point value"},
                    Invalido{"V", "--1", "'--1' is not a valid floating point value"},
                    Invalido{"V", "1,5E", "'1,5E' is not a valid floating point value"},
                    Invalido{"V", "1e+", "'1e+' is not a valid floating point value"},
                    Invalido{"V", "0x10", "'0x10' is not a valid floating point value"},
                    Invalido{"V", "R$ 10", "'R$ 10' is not a valid floating point value"},
                    Invalido{"V", "NaN", "'NaN' is not a valid floating point value"},
                    Invalido{"V", QString(40, '9'),
                             "'" + QString(40, '9') + "' is not a valid floating point value"}));

// Besides days missing from the calendar, these are other orders, separators, trailing text and
// five-digit years. "00/00/0000" is an error too: only a blank value stands for the zero date.
INSTANTIATE_TEST_SUITE_P(DataMalFormada, FormataCampoInvalido,
                         testing::Values(Invalido{"D", "29/02/2025", "'29/02/2025' is not a valid date"},
                                         Invalido{"D", "31/04/2024", "'31/04/2024' is not a valid date"},
                                         Invalido{"D", "2025-12-31", "'2025-12-31' is not a valid date"},
                                         Invalido{"D", "31/12/2025 10:05:00",
                                                  "'31/12/2025 10:05:00' is not a valid date"},
                                         Invalido{"D", "abc", "'abc' is not a valid date"},
                                         Invalido{"D", "31/12/2025x", "'31/12/2025x' is not a valid date"},
                                         Invalido{"D", "00/00/0000", "'00/00/0000' is not a valid date"},
                                         Invalido{"D", "12/13/2025", "'12/13/2025' is not a valid date"},
                                         Invalido{"D", "31.12.2025", "'31.12.2025' is not a valid date"},
                                         Invalido{"D", "01/01/12345", "'01/01/12345' is not a valid date"}));

TEST(FormataCampo, TextoFixoTemSempreOTamanho) {
    // The last value consists of characters that are replaced, to show that a replacement does not
    // change the length.
    const QString valores[] = {"", "a", "Ação & Cia", QString(100, u'x'), "\r\n&\\"};
    for (const QString& v : valores)
        for (int w : {1, 2, 16, 50})
            EXPECT_EQ(FormataCampo("C", v, w).size(), w) << v.toStdString() << " " << w;
}

TEST(FormataCampo, SemRegraDevolveOMesmoTexto) {
    // Built at run time rather than from a literal, so that there is an allocated block for the
    // result to share.
    const QString valor = QString::fromLatin1("qualquer & coisa");
    const QString r = FormataCampo("T", valor, 3);
    EXPECT_TRUE(r.isSharedWith(valor)); // no copy for the codes that pass values through
}

// A writer formats value after value into one string: once it has grown, no value reallocates it.
TEST(FormataCampo, AreaReaproveitadaNaoRealoca) {
    QString area;
    // Grows the string to 64 characters, longer than the results below, so none of them needs more
    // room.
    FormataCampo(area, "C", QString(64, u'x'), 64);
    const QChar* memoria = area.constData();
    const struct {
        const char* tipo;
        const char* valor;
        int tamanho;
    } valores[] = {{"N", "12.345.678/0001-90", 14}, {"I", "7", 6},       {"C", "Ação", 16},
                   {"S", "Lopes & Filhos", 255},    {"S", "   ", 10},    {"D", "31/01/2026", 10},
                   {"D", "", 10},                   {"V", "1.234,5", 17}, {"N", "", 0}};
    // Includes an empty result, which must keep the block too, and a width of 255 with a short
    // text: reserving by width instead of by need would move the block.
    for (const auto& v : valores) {
        FormataCampo(area, v.tipo, QString::fromUtf8(v.valor), v.tamanho);
        EXPECT_EQ(area.constData(), memoria) << v.tipo << " " << v.valor;
    }
}

// Free text and numbers are read several characters at a time where they are plain: generated values
// with the characters that matter at every position and widths around them, against the rules
// written out one character at a time.
TEST(FormataCampo, TextoLivreENumeroEmQualquerPosicao) {
    // Free text: line breaks become blanks; '\t', U+0001, DEL and the euro sign are dropped.
    const auto livre = [](const QString& valor, int tamanho) {
        if (tamanho <= 0)
            return QString();
        QString r;
        // The cut comes before the dropping, so dropped characters still use up width.
        for (QChar c : valor.left(tamanho)) {
            if (c == u'\n' || c == u'\r')
                c = u' ';
            if (c != u'\t' && c != QChar(0x01) && c != QChar(0x7F) && c != QChar(0x20AC))
                r += c;
        }
        // Decides between one blank and an empty text when nothing is left: "€" at width 1 fills
        // the width and gives "", at width 2 it gives " ".
        const bool algo = !r.isEmpty() || valor.size() < tamanho;
        while (r.endsWith(u' '))
            r.chop(1);
        return r.isEmpty() && algo ? QStringLiteral(" ") : r;
    };
    // Numbers: blanks, '.', '/', '-', 'x' and 'X' dropped, the first `tamanho` kept behind zeros.
    const auto numero = [](const QString& valor, int tamanho) {
        if (tamanho <= 0)
            return QString();
        QString r;
        // Collecting stops at the width, which also keeps the count of leading zeros below from
        // going negative.
        for (QChar c : valor)
            if (!QStringLiteral(" ./-xX").contains(c) && r.size() < tamanho)
                r += c;
        return QString(tamanho - r.size(), u'0') + r;
    };
    // Both alphabets mix ordinary characters with the ones the rules treat specially; the 'a'
    // among the numbers checks that other letters are kept.
    const QString livres = QString::fromUtf8("aZ~ é\n\r\t\x01\x7F€");
    const QString numeros = QStringLiteral("0123456789./- xXa");
    // The fixed seed makes a failing case come up again on the next run.
    std::mt19937 gerador(31);
    for (int caso = 0; caso < 3000; ++caso) {
        const int n = int(gerador() % 40);
        QString s, d;
        for (int i = 0; i < n; ++i) {
            // Mostly plain runs, so that the runs are long enough to be taken together.
            s += gerador() % 4 ? QChar(char16_t(u'a' + gerador() % 3)) : livres[gerador() % livres.size()];
            d += gerador() % 3 ? QChar(char16_t(u'0' + gerador() % 10)) : numeros[gerador() % numeros.size()];
        }
        // Widths run from 0 to 44 and lengths from 0 to 39, so cutting, exact fits, filling and
        // the zero width can all occur.
        const int tamanho = int(gerador() % 45);
        SCOPED_TRACE(testing::Message() << '"' << s.toStdString() << "\" / \"" << d.toStdString() << "\" "
                                        << tamanho);
        EXPECT_EQ(FormataCampo("S", s, tamanho), livre(s, tamanho));
        EXPECT_EQ(FormataCampo("N", d, tamanho), numero(d, tamanho));
    }
}

// Dates and amounts in their usual forms are read by a short way: every day of years around the leap
// rules, valid or not, and generated amounts, against the calendar and the amount written out in cents.
TEST(FormataCampo, DatasEValoresComunsComoOsDemais) {
    // 1900 and 2100 are not leap years although divisible by 4, 2000 is one, and year 0 must be
    // refused. The loops go one step past both ends of months and days.
    for (const int ano : {0, 1, 1900, 2000, 2023, 2024, 2100, 9999})
        for (int mes = 0; mes <= 13; ++mes)
            for (int dia = 0; dia <= 32; ++dia) {
                const QString texto = QStringLiteral("%1/%2/%3")
                                          .arg(dia, 2, 10, QLatin1Char('0'))
                                          .arg(mes, 2, 10, QLatin1Char('0'))
                                          .arg(ano, 4, 10, QLatin1Char('0'));
                SCOPED_TRACE(texto.toStdString());
                // QDate is the independent calendar here: what it accepts must be formatted, and
                // the rest must raise.
                if (ano >= 1 && QDate::isValid(ano, mes, dia))
                    EXPECT_EQ(FormataCampo("D", texto, 10), QDate(ano, mes, dia).toString(u"yyyy-MM-dd"));
                else
                    EXPECT_THROW(FormataCampo("D", texto, 10), EConvertError);
            }

    std::mt19937_64 gerador(5);
    for (int caso = 0; caso < 5000; ++caso) {
        // Up to 20 digits before the comma and 6 after it make 26, too many for 64 bits, hence the
        // 128-bit sums.
        const int inteiros = 1 + int(gerador() % 20), decimais = int(gerador() % 7);
        QString texto = gerador() % 4 == 0 ? QStringLiteral("-") : QString();
        // Holds the digits without sign or comma; the sign lives only in texto, so the rounding
        // below works on non-negative numbers.
        __int128 numero = 0;
        for (int i = 0; i < inteiros; ++i) {
            const int d = int(gerador() % 10);
            numero = numero * 10 + d;
            texto += QChar(char16_t(u'0' + d));
            // A dot may follow when the digits still to come are a multiple of three, as in
            // "12.345"; the random half leaves some dots out, which must not change the amount.
            if ((inteiros - 1 - i) % 3 == 0 && i + 1 < inteiros && gerador() % 2)
                texto += u'.';
        }
        // Now and then a comma is written with no decimals after it, a form that is also valid.
        if (decimais > 0 || gerador() % 5 == 0)
            texto += u',';
        for (int i = 0; i < decimais; ++i) {
            const int d = int(gerador() % 10);
            numero = numero * 10 + d;
            texto += QChar(char16_t(u'0' + d));
        }
        // As the amount type holds it, in ten-thousandths, then in cents; halves to the even
        // neighbour each time.
        const auto arredonda = [](__int128 n, __int128 por) {
            __int128 q = n / por;
            const __int128 resto = n % por;
            // An exact half goes up only from an odd quotient: 150 by 100 gives 2, and 250 by 100
            // gives 2 as well.
            if (2 * resto > por || (2 * resto == por && (q & 1)))
                ++q;
            return q;
        };
        __int128 escala = 1;
        for (int i = 0; i < decimais; ++i)
            escala *= 10;
        // Brings the number to ten-thousandths, rounding only when there are more than four
        // decimals. For 0,01495 the number is 1495 and the scale 100000: 1495 by 10 is a half
        // above 149, giving 150, and the next line turns that into 2 cents.
        const __int128 dezMilesimos = decimais > 4 ? arredonda(numero, escala / 10000) : numero * (10000 / escala);
        __int128 centavos = arredonda(dezMilesimos, 100);
        QString esperado;
        // Builds the text from the right, with at least three digits so that small amounts get
        // their zeros: 5 cents grows as "5", "05", ".05", "0.05".
        for (int k = 0; k < 3 || centavos > 0; ++k) {
            if (k == 2)
                esperado.prepend(u'.');
            esperado.prepend(QChar(char16_t(u'0' + int(centavos % 10))));
            centavos /= 10;
        }
        // The sign is added only if something other than zero is left after rounding.
        if (texto.startsWith(u'-') && esperado != QLatin1String("0.00"))
            esperado.prepend(u'-');
        SCOPED_TRACE(texto.toStdString());
        EXPECT_EQ(FormataCampo("V", texto, 17), esperado);
    }
}

} // namespace
