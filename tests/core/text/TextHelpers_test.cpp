/*
 * Fixes the exact results of the free text, number and date helpers, mostly through tables of
 * input and expected output. The cases share no state and can run in any order. Several helpers
 * look interchangeable but differ on edge input, such as cutting or not cutting long text, or
 * accepting or rejecting an empty string, and the tables record those differences. Input that
 * cannot be converted is expected to raise EConvertError rather than give a default.
 */
#include "core/data/ConvertError.h"
#include "core/text/BrConvert.h"
#include "core/text/HelperInteger.h"
#include "core/text/HelperString.h"
#include "core/text/TextHelpers.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Punctuation on the list becomes one blank per character instead of disappearing, so "#1" after a
// blank gives two blanks in a row. The ampersand turns into "E", while the full stop, hyphen,
// slash, colon and semicolon stay.
TEST(TiraAcentos, DobraAcentosETiraPontuacao) {
    const struct {
        QString entrada, esperado;
    } casos[] = {
        {"Conceição & Cia. #1", "Conceicao E Cia.  1"},
        {"áàâãäéèêëíìîïóòôõöúùûüç", "aaaaaeeeeiiiiooooouuuuc"},
        // Î is not in the list and stays.
        {"ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇ", "AAAAAEEEEIIÎIOOOOOUUUUC"},
        {"*?!#´¨^~\"><§¢¬£³²¹',`@\f", QString(23, u' ')},
        {"ªº°‡", "aooc"},
        {"ÑñÅÿ€.-/;:", "ÑñÅÿ€.-/;:"},
        {"Ωx", " x"}, // outside the code page: "?" and then a blank
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TiraAcentos(QStringView(c.entrada)), c.esperado) << c.entrada.toStdString();
}

TEST(TiraAcentos, AceitaBytesWindows1252) {
    // In Windows-1252 the bytes E7, E3 and 87 are ç, ã and ‡, and the last one folds to "c" just
    // as it does in the text overload.
    EXPECT_EQ(TiraAcentos(QByteArrayView("Se\xE7\xE3o \x87")), QStringLiteral("Secao c"));
}

// Words are split at ";", trimmed, upper-cased and matched as prefixes, so "111;2 " gives '111%'
// OR '2%'. Upper-casing touches ASCII letters only, which is why "ção" becomes "çãO". Quotes are
// doubled, and the ESCAPE clause appears only for words that contain a wildcard. An empty word,
// even one after a trailing ";", becomes '%' and matches any non-null value.
TEST(MontaFiltroLike, UmaCondicaoPorPalavra) {
    const struct {
        QString campo, palavras, esperado;
    } casos[] = {
        {"BALCO", "111;2 ", "( (Upper(BALCO) like '111%') OR  (Upper(BALCO) like '2%'))"},
        {"ISF", "p; f", "( (Upper(ISF) like 'P%') OR  (Upper(ISF) like 'F%'))"},
        {"F", "", "( (Upper(F) like '%'))"},
        {"F", "a;", "( (Upper(F) like 'A%') OR  (Upper(F) like '%'))"},
        {"F", "d'agua", "( (Upper(F) like 'D''AGUA%'))"},
        {"F", "ção", "( (Upper(F) like 'çãO%'))"},
        // Wildcards typed by the user match themselves.
        {"F", "1_2;5%", "( (Upper(F) like '1\\_2%' ESCAPE '\\') OR  (Upper(F) like '5\\%%' ESCAPE '\\'))"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MontaFiltroLike(c.campo, c.palavras), c.esperado) << c.palavras.toStdString();
}

// Months above 12 run on into the next year: month 14 of 2023 is February 2024, hence 29. Month 0
// is accepted too, but negative months and the year 10000 raise.
TEST(UltimoDiaMes, FimDeMesEAnosBissextos) {
    const struct {
        int mes, ano, dia;
    } casos[] = {{2, 2024, 29},  {2, 2025, 28}, {2, 2100, 28},  {2, 2000, 29},
                 {1, 2025, 31},  {4, 2024, 30}, {6, 2025, 30},  {11, 2025, 30},
                 {12, 2025, 31}, {0, 2025, 31}, {13, 2025, 31}, {14, 2023, 29}};
    for (const auto& c : casos)
        EXPECT_EQ(UltimoDiaMes(c.mes, c.ano), c.dia) << c.mes << "/" << c.ano;
    EXPECT_THROW(UltimoDiaMes(-1, 2025), EConvertError);
    EXPECT_THROW(UltimoDiaMes(-12, 2025), EConvertError);
    EXPECT_THROW(UltimoDiaMes(1, 10000), EConvertError);
}

// CR and LF each count as a break, so CRLF with ";" gives two separators, whereas with a blank
// separator only one blank remains. Blanks around the text before the break are dropped; those of
// the last line stay.
TEST(JuntaLinhas, SeparadorNoLugarDasQuebras) {
    EXPECT_EQ(JuntaLinhas("a\r\nb", " "), "a b");
    EXPECT_EQ(JuntaLinhas("a\r\nb", ";"), "a;;b");
    EXPECT_EQ(JuntaLinhas(" x \n y ", "|"), "x| y ");
    EXPECT_EQ(JuntaLinhas("", "-"), "");
}

// Rounding works on the decimal reading of the number, not its binary value: 1.005 is stored
// slightly below that figure and still gives 1.01. Negative places behave like 0, and 1e300 must
// come through without overflowing.
TEST(Arredonda, MetadesParaLongeDoZeroNoValorDecimal) {
    const struct {
        int casas;
        double valor, esperado;
    } casos[] = {{2, 2.345, 2.35},    {2, 0.125, 0.13},     {2, -0.125, -0.13},
                 {0, 2.5, 3.0},       {0, -2.5, -3.0},      {2, 1.005, 1.01},
                 {2, 1234.5, 1234.5}, {2, 9.995, 10.0},     {3, 0.0004, 0.0},
                 {2, 0.1 + 0.2, 0.3}, {4, 1.23456, 1.2346}, {2, 123456789.125, 123456789.13},
                 {-1, 2.5, 3.0},      {2, 1e300, 1e300}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Arredonda(c.casas, c.valor), c.esperado) << c.casas << " " << c.valor;
    // A separate check is needed because EXPECT_DOUBLE_EQ treats -0.0 and 0.0 as equal.
    EXPECT_FALSE(std::signbit(Arredonda(2, -0.001)));
}

// Follows the same half-away-from-zero rule as Arredonda. A negative value that rounds to zero
// loses its minus sign, and 1e15 is written out in full, with neither exponent nor thousands
// separators.
TEST(FormataValorFixo, VirgulaDecimalSemAgrupamento) {
    const struct {
        int casas;
        double valor;
        QString esperado;
    } casos[] = {{2, 1234.5, "1234,50"},
                 {0, 2.5, "3"},
                 {2, 2.345, "2,35"},
                 {3, -0.0004, "0,000"},
                 {2, -12.3456, "-12,35"},
                 {4, 1e-5, "0,0000"},
                 {2, 1e15, "1000000000000000,00"},
                 {1, 0.05, "0,1"},
                 {2, 0.0, "0,00"}};
    for (const auto& c : casos)
        EXPECT_EQ(FormataValorFixo(c.casas, c.valor), c.esperado) << c.casas << " " << c.valor;
}

// 30/12/1899 is day zero of a TDateTime, so it counts as empty in day-first and month-first order,
// with or without separators.
TEST(DataVazia, FormasVaziasEZeradas) {
    for (const char* t : {"", "   ", " 30/12/1899 ", "\t//\r", "  /  /    ", "30.12.1899", "12.30.1899",
                          "12/30/1899", "30121899", "12301899", "00/00/0000", "00.00.0000", "00000000"})
        EXPECT_TRUE(DataVazia(QString::fromUtf8(t))) << t;
    // Just the listed shapes are empty: the day after day zero is a real date, and "/ /" fails
    // although "//" between control characters passes.
    for (const char* t : {"01/01/2000", "31/12/1899", "0", "/ /"})
        EXPECT_FALSE(DataVazia(QString::fromUtf8(t))) << t;
}

TEST(TextosSimples, DigitosEspacosPontosEnter) {
    EXPECT_EQ(SomenteNumeros(u"12.345.678/0001-90"), "12345678000190");
    EXPECT_EQ(SomenteNumeros(u"abc"), "");
    EXPECT_TRUE(SoEspacos(u""));
    EXPECT_TRUE(SoEspacos(u"   "));
    EXPECT_FALSE(SoEspacos(QString(300, u' ') + "x"));
    // Only the blank itself counts here, unlike THelperString::Trim, which also removes tabs and
    // line ends.
    EXPECT_FALSE(SoEspacos(u" \t "));
    EXPECT_EQ(RemovePontos("1.234.567,8"), "1234567,8");
    EXPECT_EQ(Enter(), "\r");
}

// The text is read as an integer and written back before padding, so "+12" loses its sign and "-5"
// in 4 places becomes "00-5", with zeros ahead of the minus.
TEST(ZerosEsquerda, PreencheSemCortar) {
    const struct {
        QString numero;
        int tamanho;
        QString esperado;
    } casos[] = {{"007", 5, "00007"}, {"123456", 4, "123456"}, {"-5", 4, "00-5"},
                 {"0", 3, "000"},     {"+12", 3, "012"},       {"42", 0, "42"}};
    for (const auto& c : casos)
        EXPECT_EQ(ZerosEsquerda(c.numero, c.tamanho), c.esperado) << c.numero.toStdString();
    for (const char* t : {"", " 7", "7 ", "abc", "1.5", "99999999999", "-"})
        EXPECT_THROW(ZerosEsquerda(QString::fromUtf8(t), 4), EConvertError) << t;
}

// Both variants pad raw text without parsing it, so an empty string is valid. CopiaZerosEsquerda
// also cuts to the size, keeping the leftmost characters.
TEST(ZerosEsquerda, CopiaCortaEPreencheNaoCorta) {
    EXPECT_EQ(CopiaZerosEsquerda(u"123456", 4), "1234");
    EXPECT_EQ(CopiaZerosEsquerda(u"7", 2), "07");
    EXPECT_EQ(CopiaZerosEsquerda(u"", 3), "000");
    EXPECT_EQ(CopiaZerosEsquerda(u"1", 0), "");
    EXPECT_EQ(PreencheZerosEsquerda("123456", 4), "123456");
    EXPECT_EQ(PreencheZerosEsquerda("7", 3), "007");
    EXPECT_EQ(PreencheZerosEsquerda("", 2), "00");
}

TEST(RemoveAcentos, TodasAsLetrasDaTabela) {
    EXPECT_EQ(RemoveAcentos("áâãàäåÁÂÃÀÄÅéêèëÉÊÈËíîìïÍÎÌÏóôõòöÓÔÕÒÖúûùüÚÛÙÜçÇñÑýÿÝ"),
              "aaaaaaAAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcCnNyyY");
    // Unlike TiraAcentos, this one leaves punctuation and ordinal signs alone; Ÿ stays although ÿ
    // is converted.
    EXPECT_EQ(RemoveAcentos("a&b#c'ªº°Ÿ"), "a&b#c'ªº°Ÿ");
}

TEST(DataValida, ZeroENuloSaoInvalidos) {
    EXPECT_FALSE(DataValida(QDateTime()));
    EXPECT_FALSE(DataValida(QDateTime(QDate(1899, 12, 30), QTime(0, 0))));
    // Noon on day zero is valid, so the time of day takes part in the test.
    EXPECT_TRUE(DataValida(QDateTime(QDate(1899, 12, 30), QTime(12, 0))));
    EXPECT_TRUE(DataValida(QDateTime(QDate(2024, 2, 29), QTime(0, 0))));
}

TEST(HelperString, SemMascaraInteiroTrim) {
    EXPECT_EQ(THelperString::SemMascara("12.345.678/0001-90"), "12345678000190");
    EXPECT_EQ(THelperString::ToInteger(u"42"), 42);
    // Written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(THelperString::ToInteger(u"-2147483648"), -2147483647 - 1);
    for (const char* t : {"", " 42", "42 ", "4a", "2147483648", "(1)"})
        EXPECT_THROW(THelperString::ToInteger(QString::fromUtf8(t)), EConvertError) << t;
    EXPECT_EQ(THelperString::Trim("\t a b \r\n"), "a b");
    EXPECT_EQ(THelperString::Trim("   "), "");
    EXPECT_EQ(THelperInteger::ToString(-42), "-42");
}

TEST(BrConvert, MensagemDoErroDeConversao) {
    try {
        BrConvert::StrToInt(u"x1");
        // Reached only when nothing was thrown; the try block is used because EXPECT_THROW cannot
        // inspect the message.
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'x1' is not a valid integer value");
    }
    EXPECT_EQ(BrConvert::StrToDate(u"5/3/2024"), QDate(2024, 3, 5));
}

} // namespace
