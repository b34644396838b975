/*
 * Compares the current-account answers for state RO with a table of expected column lists, then
 * checks the fallback given to states that have no table of their own. The expected list is picked
 * by account type and by one of four year bands; the select text is either built from that list or
 * taken from a second table of exceptions. A sweep over years and types asks for modes A, S and G
 * and compares each answer with those tables. Smaller tests cover literal texts, unknown modes and
 * exercises that are not numbers. The tables are constants, so the tests can run in any order.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"
#include "core/data/ConvertError.h"

#include "tests/chart_of_accounts/ImprimeQt.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

using contacorrente::CamposContaCorrente;

namespace {

// Used for the plain lists' select text; the exceptions below spell the fallback out themselves
// because their blanks differ and the comparison is exact.
const char* const ISF = "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF";

// The select text a plain field list gets: each column with its table, the surplus indicator
// falling back to the chart account's.
QString selectDe(const QString& lista) {
    QStringList partes;
    // The separator is a comma plus one blank, so the lists must be written just that way. "UG,
    // ISF" becomes "CONDIA_TCE.UG, " followed by the COALESCE text, which already carries its own
    // table names and alias and must not get the prefix.
    for (const QString& c : lista.split(", "))
        partes << (c == "ISF" ? QString(ISF) : "CONDIA_TCE." + c);
    return partes.join(", ");
}

// The RO field lists band by band (up to 2016, 2017-2020, 2021-2023, from 2024); "" = no value.
const QString VINC = "UG, BALCO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, ISF";
// Order matters, since lists are compared element by element. The 2021-2023 lists put FONINDUSO
// first and therefore write the four columns out instead of using this constant.
const QString FONTES = "FONGRUPO, FONCODIGO, FONINDUSO, FONRO";
const QString DOTACAO = "CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC";
const QString CONVENIO = "UG, BALCO, FORN_TIPO, FORN_IDENT, PROCESSO, ANO_CONV, NUMCONV, DTREF";
// Keyed by account type, with the array index being the band number from faixaRO. The shared
// pieces above must stay defined before this map, because constants in one source file are
// initialised in the order they appear. A type with no entry, such as 21 or 31, counts the same as
// four empty strings: no answer in any band. The table cannot express a border inside a band, so
// types 25 and 28, which begin in 2025, are corrected in the sweep.
const std::map<int, std::array<QString, 4>> listasRO = {
    {0, {"UG, BALCO, ISF", "UG, BALCO, ISF", "UG, BALCO, ISF", "UG, BALCO, ISF"}},
    {1,
     {VINC, "UG, BALCO, ISF", "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, CODRE",
      "UG, BALCO, " + FONTES}},
    {2,
     {"UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, ISF",
      "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, ISF",
      "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "UG, BALCO, BANCO, AGENCIA, CONTA, " + FONTES}},
    {3,
     {"UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", VINC,
      "UG, BALCO, CODLO, CDCATEC, CDPROJATIV, FONINDUSO, FONGRUPO, FONCODIGO, FONRO",
      "UG, BALCO, FORN_TIPO, FORN_IDENT, " + FONTES}},
    {4, {"UG, BALCO, CODRE, ISF", "UG, BALCO, CODRE, ISF", "UG, BALCO, DESALD", "UG, BALCO, CODRE"}},
    {5,
     {"", "", "UG, BALCO, BANCO, AGENCIA, CONTA, FONINDUSO, FONGRUPO, FONCODIGO, FONRO",
      "UG, BALCO, CODRE, " + FONTES + ", MES"}},
    {6,
     {"", "UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", "UG, BALCO, FORN_TIPO, FORN_IDENT",
      "UG, BALCO, CODRE, " + FONTES}},
    {7, {"", "", "UG, BALCO, NDOC, ANO_DOC", "UG, BALCO, " + DOTACAO + ", " + FONTES}},
    {8,
     {"", "", "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, TIPO_MOV",
      "UG, BALCO, " + DOTACAO + ", " + FONTES +
          ", TIPOATO, TIPO_MOV, DATA_XML, DECRETO, DTREF, TIPO, ATO_DATA, NDOC, DECRETO_DATA"}},
    {9,
     {"", VINC, "UG, BALCO",
      "UG, BALCO, ANO_DOC, NDOC, TPEM_NDOC, " + DOTACAO + ", " + FONTES +
          ", FORN_TIPO, FORN_IDENT, DATA_XML, MES, EXERC_COMPET, REGIMEDESPESA"}},
    {10, {"", VINC, "UG, BALCO, DIVIDA", ""}},
    {11, {"", VINC, "UG, BALCO, DIVIDA", "UG, BALCO, NDOC, DATA_XML, ANO_DOC"}},
    {12,
     {"", "", "UG, BALCO, ATO_DATA, NUMEROATO, FORN_TIPO, FORN_IDENT",
      "UG, BALCO, ANO_DOC, PROCESSO, " + DOTACAO + ", " + FONTES + ", DATA_XML"}},
    {13, {"", VINC, "UG, BALCO", "UG, BALCO, " + DOTACAO + ", " + FONTES}},
    {14, {"", "", "UG, BALCO, CONTRATO, CONVENIO, FORN_TIPO, FORN_IDENT", "UG, BALCO, NDOC, ANO_DOC"}},
    {15, {"", "", "UG, BALCO", "UG, BALCO, NDOC, NUMLIQ, ANO_DOC, DATA_XML, VENCIMENTO"}},
    {16, {"", "", "UG, BALCO, ANO_DOC, FORN_TIPO, FORN_IDENT", ""}},
    {17,
     {"", "", "UG, BALCO, CDPROJATIV",
      "UG, BALCO, NDOC, ANO_DOC, " + FONTES + ", NUMLIQ, EXERC_COMPET, DATA_XML, VENCIMENTO"}},
    {18, {"", "", "", "UG, BALCO, NDOC, ANO_DOC, " + FONTES + ", DATA_XML"}},
    {19, {"", "", "", "UG, BALCO, NDOC, ANO_DOC, NUMLIQ, EXERC_COMPET, DTREF, VENCIMENTO, DATA_XML"}},
    {20, {"", "", "", "UG, BALCO, NDOC, ANO_DOC, " + FONTES + ", DATA_XML"}},
    {24, {"", "", "", CONVENIO}},
    {25, {"", "", "", CONVENIO}}, // from 2025
    {26, {"", "", "", CONVENIO}},
    {27, {"", "", "", "UG, BALCO, PROCESSO, ANO_CONV, NUMCONV, DTREF"}},
    {28, // from 2025
     {"", "", "",
      "UG, BALCO, CONTRATO_PNCP, NUMEROATO, ATO_ANO, TIPO_MOV, NUMCONTRATO, ANO_CONTRATO, PROCESSO, "
      "FORN_TIPO, "
      "FORN_IDENT"}},
    {29, {"", "", "", "UG, BALCO, CODLO"}},
    {30, {"", "", "", "UG, BALCO, CODLO"}},
    {32,
     {"", "", "",
      "UG, BALCO, FORN_TIPO, FORN_IDENT, " + FONTES +
          ", ANO_DOC, PROCESSO, ANO_CONTRATO, NUMCONTRATO, DATA_XML"}},
    {34,
     {"", "", "",
      "UG, BALCO, FORN_TIPO, FORN_IDENT, TIPO_RECURSO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, TIPO_MOV, " + FONTES +
          ", EXERC_COMPET"}},
    {35, {"", "", "", "UG, BALCO, FORN_TIPO, FORN_IDENT, " + FONTES}},
    {36,
     {"", "", "",
      "UG, BALCO, TIPO_MOV, EXERC_COMPET, MES, ESTORNO, CODCONTRIBUICAO, " + FONTES + ", DIVIDACONSOLIDADA"}},
    {38, {"", "", "", "UG, BALCO, EXERC_COMPET, MES, ESTORNO, TIPO_MOV, CODCONTRIBUICAO, CODRE"}},
    {39,
     {"", "", "",
      "UG, BALCO, NDOC, ANO_DOC, " + FONTES + ", NUMLIQ, EXERC_COMPET, DTREF, VENCIMENTO, DATA_XML"}},
    {40, {"", "", "", "UG, BALCO, " + FONTES + ", DIVIDACONSOLIDADA"}},
    {41, {"", "", "", "UG, BALCO, TIPO_MOV, FORN_IDENT, FORN_TIPO, " + FONTES + ", DIVIDACONSOLIDADA"}},
    {42, {"", "", "", "UG, BALCO, CODRE, " + FONTES}},
    {43, {"", "", "", "UG, BALCO, EXERC_COMPET, MES, ESTORNO, TIPO_MOV, CODRE, " + FONTES}},
};

// Stands in for the built text wherever the list is VINC: type 1 up to 2016, and types 3, 9, 10,
// 11 and 13 in 2017-2020. It replaces a null FONCODIGO with '00' and a null FONRO with 0, which
// selectDe would not do. The uneven blanks, such as the missing one before AS, are part of the
// expected text.
const QString FONTE_ANTIGA =
    "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO, COALESCE(CONDIA_TCE.FONCODIGO,'00')AS FONCODIGO,"
    "COALESCE(CONDIA_TCE.FONRO,0)AS FONRO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, "
    "COALESCE(CONDIA_TCE.ISF,CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ";
// Start of three exceptions in the 2021-2023 band. It selects ISF although the A lists of those
// types leave it out, so the select returns a column the list does not name. Each user appends its
// own ending, and the leading blank belongs to the text.
const QString ISF_2021 =
    " CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF,  "
    "CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO";
// (band, type) -> select text that departs from the standard one
const std::map<std::pair<int, int>, QString> selectsRO = {
    {{0, 1}, FONTE_ANTIGA},
    {{1, 3}, FONTE_ANTIGA},
    {{1, 9}, FONTE_ANTIGA},
    {{1, 10}, FONTE_ANTIGA},
    {{1, 11}, FONTE_ANTIGA},
    {{1, 13}, FONTE_ANTIGA},
    {{2, 1}, ISF_2021 + ",  CONDIA_TCE.CODRE"},
    {{2, 2}, ISF_2021 + " "},
    {{2, 3},
     " CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, COALESCE(CONDIA_TCE.ISF, "
     "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF,  CONDIA_TCE.CDCATEC, CONDIA_TCE.CDPROJATIV,  "
     "CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO "},
    {{2, 8}, ISF_2021 + ",  CONDIA_TCE.TIPO_MOV "},
    {{2, 14},
     " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTRATO, CONDIA_TCE.ANO_CONTRATO AS ANO_CONTRATO_TCE,  "
     "CONDIA_TCE.CONVENIO, CONDIA_TCE.ANO_CONV AS ANO_CONVENIO_TCE, CONDIA_TCE.FORN_TIPO, "
     "CONDIA_TCE.FORN_IDENT "},
    {{3, 28},
     " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTRATO_PNCP,  CONDIA_TCE.ATO_ANO,  "
     "CONDIA_TCE.NUMEROATO, "
     "CONDIA_TCE.TIPO_MOV, CONDIA_TCE.NUMCONTRATO, CONDIA_TCE.ANO_CONTRATO, CONDIA_TCE.PROCESSO, "
     "CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT"},
};

// Both ends of a band are inclusive: 2016 gives 0, 2017 and 2020 give 1, 2021 and 2023 give 2,
// 2024 gives 3. Earlier years fall into band 0 and later ones into band 3, so the result is always
// a valid index into the four-element arrays.
int faixaRO(int ano) {
    return ano <= 2016 ? 0 : ano <= 2020 ? 1 : ano <= 2023 ? 2 : 3;
}

} // namespace

TEST(ContaCorrenteRO, CadaTipoDeCadaFaixaNosTresModos) {
    // Takes the years on either side of each band border, 2025 for the two types that start then,
    // and 2010 and 2030 to show that the outer bands stay open.
    for (int ano : {2010, 2016, 2017, 2020, 2021, 2023, 2024, 2025, 2030}) {
        const int faixa = faixaRO(ano);
        const QString exercicio = QString::number(ano);
        // Runs past both ends of the table, whose keys go from 0 to 43, so that unknown types are
        // checked too.
        for (int tipo = -1; tipo <= 45; ++tipo) {
            SCOPED_TRACE(QString("%1 tipo %2").arg(ano).arg(tipo).toStdString());
            // The count test has to come first, because at() throws on a missing key.
            QString lista = listasRO.count(tipo) ? listasRO.at(tipo)[size_t(faixa)] : QString();
            // Clearing the list turns 2024 into a year without an answer for these types, and also
            // keeps the exception stored for type 28 from being looked up before 2025.
            if ((tipo == 25 || tipo == 28) && ano < 2025)
                lista.clear();
            const QVariant a = CamposContaCorrente("RO", exercicio, tipo, "A");
            const QVariant s = CamposContaCorrente("RO", exercicio, tipo, "S");
            const QVariant g = CamposContaCorrente("RO", exercicio, tipo, "G");
            // Must end the pass here: splitting an empty string gives a list with one empty
            // element, which would then be compared with an invalid answer.
            if (lista.isEmpty()) {
                EXPECT_FALSE(a.isValid());
                EXPECT_FALSE(s.isValid());
                EXPECT_FALSE(g.isValid());
                continue;
            }
            EXPECT_EQ(a.toStringList(), lista.split(", "));
            // Looked up by band and type, in that order. Most slots have no exception, and
            // selectDe then builds the text from the same list that mode A was checked against.
            const auto especial = selectsRO.find({faixa, tipo});
            const QString select = especial != selectsRO.end() ? especial->second : selectDe(lista);
            EXPECT_EQ(s.toString(), select);
            // a grouping text only from 2024, and never for the account alone
            if (faixa < 3 || tipo == 0)
                EXPECT_FALSE(g.isValid());
            else
                EXPECT_EQ(g.toString(), select);
        }
    }
}

// These expectations are typed out rather than built by selectDe, so a mistake in that helper
// cannot hide an equal mistake in the answers.
TEST(ContaCorrenteRO, TextosEscritosPorExtenso) {
    EXPECT_EQ(CamposContaCorrente("RO", "2024", 1, "G").toString(),
              "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, "
              "CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONRO");
    EXPECT_EQ(CamposContaCorrente("RO", "2016", 0, "S").toString(),
              "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "
              "AS ISF");
    EXPECT_EQ(CamposContaCorrente("RO", "2021", 5, "A").toStringList(),
              QStringList({"UG", "BALCO", "BANCO", "AGENCIA", "CONTA", "FONINDUSO", "FONGRUPO", "FONCODIGO",
                           "FONRO"}));
}

TEST(ContaCorrenteRO, ModoDesconhecidoEExercicioInvalido) {
    // The mode is matched whole and by case: neither a lower-case letter nor a trailing blank is
    // accepted, and the result is an invalid value rather than an exception.
    for (const char* modo : {"a", "s", "", "L", "A "})
        EXPECT_FALSE(CamposContaCorrente("RO", "2024", 1, modo).isValid()) << modo;
    // the exercise is converted before the type is looked at
    EXPECT_THROW(CamposContaCorrente("RO", "20x4", 999, "A"), EConvertError);
    // An empty exercise fails like any other text that is not a number, even for type 0, whose
    // columns are the same in all four bands.
    EXPECT_THROW(CamposContaCorrente("RO", "", 0, "S"), EConvertError);
}

TEST(ContaCorrente, EstadoSemTabelaRespondeOPadrao) {
    const QStringList padraoA{"UG", "BALCO", "ISF"};
    const QString padraoS = "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, "
                            "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ";
    // Mode G joins the columns into one string with || and drops the AS ISF alias that the select
    // text carries.
    const QString padraoG =
        "CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)";
    // The lower-case "ro" gets the standard answer, which shows that the state code is matched by
    // case. The exercise that is not a year must not throw here, since this answer depends on
    // neither exercise nor type.
    for (const char* uf : {"RJ", "", "XX", "ro"}) {
        for (int tipo : {-1, 0, 7, 99}) {
            for (const char* exercicio : {"2016", "2025", "nao e ano"}) {
                SCOPED_TRACE(std::string(uf) + " " + exercicio + " " + std::to_string(tipo));
                EXPECT_EQ(CamposContaCorrente(uf, exercicio, tipo, "A").toStringList(), padraoA);
                EXPECT_EQ(CamposContaCorrente(uf, exercicio, tipo, "S").toString(), padraoS);
                EXPECT_EQ(CamposContaCorrente(uf, exercicio, tipo, "G").toString(), padraoG);
                EXPECT_FALSE(CamposContaCorrente(uf, exercicio, tipo, "a").isValid());
            }
        }
    }
}
