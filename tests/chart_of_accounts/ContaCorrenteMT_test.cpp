/*
 * Checks the MT answers of CamposContaCorrente for two numberings of account types, one for the
 * exercise "2015" and one for every other exercise text. A table holds the expected field list of
 * each type; the expected select text is built from that list by selectMT, unless a second table
 * has it written out. One test walks through all combinations of exercise and type, gaps included.
 * The other compares a few results with literal texts, so that the helper that builds expectations
 * is not the sole witness. The shared strings are initialised from top to bottom and must stay
 * above the tables that use them.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"

#include "tests/chart_of_accounts/ImprimeQt.h"

#include <gtest/gtest.h>

#include <map>

using contacorrente::CamposContaCorrente;

namespace {

// In SQL, joining a NULL to a text normally gives NULL, so COALESCE keeps the nature when there is
// no sub-item: CDCATEC 'X' without SUBDESDOBRO becomes 'X.00'. The alias gives the joined column
// the plain name again.
const QString NATUREZA = "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC";

// The select text of a list by the state's rule: the nature and its sub-item as one column.
QString selectMT(const QString& lista) {
    // Holds one entry per column, not per name, so it can end up shorter than the field list.
    QStringList partes;
    // The separator is a comma with exactly one blank. A list written without the blank would stay
    // together as one field and get a single prefix.
    const QStringList campos = lista.split(", ");
    // Runs by index because the nature may use up two names in one step.
    for (int i = 0; i < campos.size(); ++i) {
        // "UG, CDCATEC, SUBDESDOBRO, FONRO" gives three columns: UG, the joined nature, FONRO.
        if (campos[i] == "CDCATEC") {
            partes << NATUREZA;
            // The bound is tested first because CDCATEC may be the last name. SUBDESDOBRO is
            // skipped when it follows directly; in type 64 the next name is DIVIDACONSOLIDADA,
            // which must keep its own column.
            if (i + 1 < campos.size() && campos[i + 1] == "SUBDESDOBRO")
                ++i;
        } else if (campos[i] == "ISF") {
            // The value in CONDIA_TCE wins, and the one in CONPLA_TCE fills in when it is NULL. A
            // query using this text therefore needs both tables.
            partes << "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF";
        } else {
            // Everything else is the bare column with its table in front, which keeps names that
            // exist in several joined tables unambiguous.
            partes << "CONDIA_TCE." + campos[i];
        }
    }
    // Puts nothing after the last column. Some of the written-out texts further down end in a
    // blank and so could not come from here.
    return partes.join(", ");
}

// Four names, FONRO included. Types 24 and 82 spell out the first three instead, because their
// lists lack FONRO although their written select texts have it outside 2015; using this constant
// there would change the expected list.
const QString FONTES = "FONINDUSO, FONGRUPO, FONCODIGO, FONRO";
// CDCATEC and SUBDESDOBRO must stay next to each other in this order, or selectMT would produce
// two columns. The seven names therefore give six columns.
const QString DOT = "CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO";
// Has no separator at either end; the lists that use it add their own. It starts at NUMCONTRATO,
// while the written select texts of types 16, 66 and 81 put a CONTRATO column before it.
const QString CONTRATO =
    "NUMCONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_XML, CONTRATO_ADIT, CONTRATO_ADIT_ANO";
// Shared by types 40 and 70. It has 20 names: two for the account, seven from DOT, four from
// FONTES and seven of its own. The select has 19 columns, since the nature and its sub-item merge.
const QString ALTERACAO = "UG, BALCO, " + DOT + ", " + FONTES +
                          ", NUMEROATO, DECRETO, DECRETO_TIPOALT, TIPOATO, DECRETO_DATA, TIPO_RECURSO, "
                          "TIPO_ALTERACAO_LOA";

// Type -> list of every exercise but 2015, list of 2015 ("=" the same, "" none).
const std::map<int, std::pair<QString, QString>> listasMT = {
    {0, {"UG, BALCO, ISF", "="}},
    {1, {"UG, BALCO, BANCO, AGENCIA, CONTA_XML, CONTA_TIPO", "="}},
    {2, {"UG, BALCO, BANCO, AGENCIA, CONTA_XML, CONTA_TIPO, " + FONTES, "="}},
    {3, {"UG, BALCO, FORN_TIPO, FORN_IDENT", "="}},
    {4, {"UG, BALCO, FORN_TIPO, FORN_IDENT, " + FONTES, "="}},
    {5, {"UG, BALCO, FORN_TIPO, FORN_IDENT, MES, EXERC_COMPET", "="}},
    {6,
     {"UG, BALCO, " + FONTES + ", ORGAORECEBEDOR, ORGAOCONCESSOR, FORN_TIPO, FORN_IDENT",
      "UG, BALCO, " + FONTES + ", ORGAORECEBEDOR, ORGAOCONCESSOR"}},
    {7, {"UG, BALCO, " + FONTES + ", GRUPO_DES, MES, EXERC_COMPET", "="}},
    {8, {"UG, BALCO, " + FONTES, "="}},
    {9, {"UG, BALCO, " + FONTES + ", GRUPO_DES", "="}},
    {10,
     {"UG, BALCO, " + DOT + ", " + FONTES + ", DECRETO_TIPOALT",
      "UG, BALCO, " + FONTES + ", GRUPO_DES, MES, EXERC_COMPET"}},
    {11, {"UG, BALCO, " + DOT + ", " + FONTES, "UG, BALCO, " + DOT}},
    {12, {"UG, BALCO, CODLO, NDOC, ANO_DOC", "UG, BALCO, NDOC, ANO_DOC, FORN_TIPO, FORN_IDENT"}},
    {13, {"UG, BALCO, CODRE", "="}},
    {14, {"UG, BALCO, CODRE, " + FONTES + ", MES", "UG, BALCO, CODRE, " + FONTES}},
    {15, {"UG, BALCO, GRUPO_PAT, CHAPA_PAT", "="}},
    {16,
     {"UG, BALCO, " + CONTRATO,
      "UG, BALCO, NUMCONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_ADIT, CONTRATO_ADIT_ANO"}},
    {17, {"UG, BALCO, NUMCONV, ANO_CONV, CONVENIO_ADIT, CONVENIO_ADIT_ANO", "="}},
    {18, {"UG, BALCO, DOC_FIN, DOC_FIN_TIPO, ORDPGSEQ", "="}},
    {19, {"UG, BALCO, CODLO, NDOC, ANO_DOC", "="}},
    {20, {"UG, BALCO, CODLO, NDOC, ANO_DOC, EXERC_COMPET, MES", "="}},
    {21, {"UG, BALCO, GRUPO_PAT, CHAPA_PAT", "="}},
    {22, {"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET", "="}},
    {23, {"UG, BALCO, OBRA_NUMERO, OBRA_ANO", "="}},
    {24,
     {"UG, BALCO, NDOC, ANO_DOC, " + DOT + ", FONINDUSO, FONGRUPO, FONCODIGO, FORN_TIPO, FORN_IDENT",
      "UG, BALCO, NDOC, ANO_DOC, " + DOT + ", FORN_TIPO, FORN_IDENT"}},
    {25,
     {"UG, BALCO, NDOC, ANO_DOC, " + DOT + ", " + FONTES + ", FORN_TIPO, FORN_IDENT",
      "UG, BALCO, NDOC, ANO_DOC, " + DOT + ", FORN_TIPO, FORN_IDENT"}},
    {26,
     {"UG, BALCO, MES, EXERC_COMPET, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FORN_TIPO, FORN_IDENT, " + FONTES,
      "UG, BALCO, MES, EXERC_COMPET, " + DOT + ", FORN_TIPO, FORN_IDENT, " + FONTES}},
    {27, {"UG, BALCO, FORN_TIPO, FORN_IDENT, " + FONTES, "="}},
    {28, {"UG, BALCO, CODDIVIDA_FUNDADA, PROCESSO", ""}},
    {29, {"UG, BALCO, CODDIVIDA_FUNDADA", ""}},
    {30, {"UG, BALCO, " + DOT + ", " + FONTES + ", NUMEROATO, DECRETO, DECRETO_TIPOALT", ""}},
    {31, {"UG, BALCO, " + DOT + ", " + FONTES, ""}},
    {32, {"UG, BALCO, " + DOT + ", " + FONTES + ", NDOC, ANO_DOC, FORN_TIPO, FORN_IDENT", ""}},
    {33, {"UG, BALCO, NDOC, ANO_DOC", ""}},
    {34, {"UG, BALCO, MES, EXERC_COMPET, " + DOT + ", FORN_TIPO, FORN_IDENT, " + FONTES, ""}},
    {37, {"UG, BALCO", ""}},
    {40, {ALTERACAO, ""}},
    {41, {"UG, BALCO, CODRE, " + FONTES + ", MES, NDOC_TIPO", ""}},
    {42, {"UG, BALCO, CODRE, " + FONTES, ""}},
    {43, {"UG, BALCO, CODRE", ""}},
    {44, {"UG, BALCO, CODRE", ""}},
    {47, {"UG, BALCO, " + FONTES, ""}},
    {48, {"UG, BALCO, CODLO, NDOC, ANO_DOC, " + FONTES, ""}},
    {49, {"UG, BALCO, CODLO, NDOC, ANO_DOC, " + FONTES, ""}},
    {50, {"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, EXERC_COMPET, NUMEROATO", ""}},
    {55,
     {"UG, BALCO, BANCO, AGENCIA, CONTA_XML, CONTA_TIPO, " + FONTES + ", TIPO_MOV, FORN_TIPO, FORN_IDENT",
      ""}},
    {56, {"UG, BALCO, " + FONTES + ", TIPO_MOV", ""}},
    {57, {"UG, BALCO, CODLO, NDOC, ANO_DOC, " + FONTES, ""}},
    {58, {"UG, BALCO, CODRE", ""}},
    {59, {"UG, BALCO, CODRE", ""}},
    {60, {"UG, BALCO, CODRE", ""}},
    {61, {"UG, BALCO, CODRE", ""}},
    {62, {"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, " + FONTES + ", TIPO_MSC", ""}},
    {63, {"UG, BALCO, " + FONTES + ", CDCATEC, DIVIDACONSOLIDADA", ""}},
    {64, {"UG, BALCO, CDCATEC, DIVIDACONSOLIDADA", ""}},
    {65, {"UG, BALCO, CODLO, NDOC, ANO_DOC", ""}},
    {66,
     {"UG, BALCO, " + CONTRATO + ", FORN_TIPO, FORN_IDENT, CDFUNCAO, CDSUBFUNCAO, CDCATEC, " + FONTES +
          ", TIPO_MSC",
      ""}},
    {68, {"UG, BALCO, " + FONTES, ""}},
    {69, {"UG, BALCO, " + FONTES + ", ORGAORECEBEDOR, ORGAOCONCESSOR, FORN_TIPO, FORN_IDENT", ""}},
    {70, {ALTERACAO, ""}},
    {71, {"UG, BALCO, " + DOT + ", " + FONTES, ""}},
    {72, {"UG, BALCO, " + DOT + ", " + FONTES + ", NDOC, ANO_DOC, FORN_TIPO, FORN_IDENT", ""}},
    {73, {"UG, BALCO, " + FONTES + ", CDCATEC, DIVIDACONSOLIDADA", ""}},
    {74, {"UG, BALCO, FORN_TIPO, FORN_IDENT, " + FONTES, ""}},
    {75, {"UG, BALCO, NDOC, ANO_DOC, " + DOT + ", " + FONTES + ", FORN_TIPO, FORN_IDENT", ""}},
    {76, {"UG, BALCO, " + FONTES + ", TIPO_MOV", ""}},
    {77, {"UG, BALCO, CODLO, NDOC, ANO_DOC, " + FONTES, ""}},
    {78, {"UG, BALCO, CODRE, " + FONTES + ", MES, NDOC_TIPO", ""}},
    {79, {"UG, BALCO, CODRE, " + FONTES, ""}},
    {80,
     {"UG, BALCO, BANCO, AGENCIA, CONTA_XML, CONTA_TIPO, " + FONTES + ", TIPO_MOV, FORN_TIPO, FORN_IDENT",
      ""}},
    {81,
     {"UG, BALCO, " + CONTRATO + ", FORN_TIPO, FORN_IDENT, CDFUNCAO, CDSUBFUNCAO, CDCATEC, " + FONTES +
          ", TIPO_MSC",
      ""}},
    {82,
     {"UG, BALCO, NDOC, ANO_DOC, " + DOT + ", FONINDUSO, FONGRUPO, FONCODIGO, FORN_TIPO, FORN_IDENT", ""}},
    {83, {"UG, BALCO, " + DOT + ", " + FONTES + ", DECRETO_TIPOALT", ""}},
};

// Select texts written out by the court, (2015?, type) -> text.
const QString REPASSE = "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, "
                        "CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO, ORGAORECEBEDOR, ORGAOCONCESSOR";
// Selects CODRE, which the list of type 15 does not name, and ends in a blank that the exact
// comparison requires. Type 21 has the same list but no written text, so it follows the rule and
// gets no CODRE.
const QString BEM =
    "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.GRUPO_PAT, CONDIA_TCE.CHAPA_PAT ";
// Used for types 66 and 81. Their list has CDCATEC without SUBDESDOBRO, yet the select still joins
// the sub-item, as the general rule does. What sets this text apart from the rule is the extra
// CONTRATO column.
const QString CONTRATO_CREDOR =
    "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTRATO, CONDIA_TCE.NUMCONTRATO, CONDIA_TCE.ANO_CONTRATO, "
    "CONDIA_TCE.CONTRATO_TIPO, CONDIA_TCE.CONTRATO_XML, CONDIA_TCE.CONTRATO_ADIT, "
    "CONDIA_TCE.CONTRATO_ADIT_ANO, "
    "CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
    "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC, CONDIA_TCE.FONINDUSO, "
    "CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO, CONDIA_TCE.TIPO_MSC";
// A common beginning that ends in ", " so that the next columns can be attached directly. Two
// details differ from the rule and are compared literally: there is no blank before
// CONDIA_TCE.CDPROGRAMA, and the joined nature has no alias.
const QString EMPENHO =
    "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CODLO, "
    "CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO,CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, "
    "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00'), ";
// Turns a missing FONINDUSO into 0 while the other three columns stay as stored. The blank at the
// end is part of the expected text.
const QString USO_ZERO = "COALESCE(CONDIA_TCE.FONINDUSO, 0) AS FONINDUSO, CONDIA_TCE.FONGRUPO, "
                         "CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO ";
// Serves types 48, 49, 57 and 77, which share one list. It takes over the trailing blank of
// USO_ZERO and must be defined after it, since it copies that string at start-up.
const QString DOC_FONTE =
    "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, " + USO_ZERO;
// For types 4 and 27 in 2015: FORN_TIPO is in the list but not selected, so eight names give seven
// columns. In other exercises both types follow the rule and select it.
const QString CREDOR_FONTE = "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FONINDUSO, "
                             "CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO";
// The key holds whether the exercise is 2015 and then the type, because a number may need a
// written text in one numbering and not in the other. Type 12 has an entry just for 2015, and type
// 24 has a different one on each side. A key that is absent means the rule in selectMT applies, so
// an exception left out here shows up as a mismatch.
const std::map<std::pair<bool, int>, QString> selectsMT = {
    {{false, 6}, REPASSE + ", CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT"},
    {{false, 69}, REPASSE + ", CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT"},
    {{false, 15}, BEM},
    {{false, 16},
     "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTRATO, CONDIA_TCE.NUMCONTRATO, CONDIA_TCE.ANO_CONTRATO, "
     "CONDIA_TCE.CONTRATO_TIPO, CONDIA_TCE.CONTRATO_XML, CONDIA_TCE.CONTRATO_ADIT, "
     "CONDIA_TCE.CONTRATO_ADIT_ANO "},
    {{false, 66}, CONTRATO_CREDOR},
    {{false, 81}, CONTRATO_CREDOR},
    {{false, 24},
     EMPENHO + "CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO, "
               "CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT "},
    {{false, 82},
     EMPENHO + "CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO, "
               "CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT "},
    {{false, 47}, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, " + USO_ZERO},
    {{false, 48}, DOC_FONTE},
    {{false, 49}, DOC_FONTE},
    {{false, 57}, DOC_FONTE},
    {{false, 77}, DOC_FONTE},
    {{true, 3}, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT"},
    {{true, 4}, CREDOR_FONTE},
    {{true, 5},
     "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.MES, CONDIA_TCE.EXERC_COMPET"},
    {{true, 27}, CREDOR_FONTE},
    {{true, 6}, REPASSE},
    {{true, 12},
     "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.FORN_IDENT, "
     "CONDIA_TCE.FORN_TIPO "},
    {{true, 15}, BEM},
    {{true, 24}, EMPENHO + "CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT "},
};

} // namespace

// Tries seven exercise texts with 87 types each. "15", the empty text and "x" belong with the
// ordinary exercises and must not throw, unlike in states that convert the exercise to a number.
TEST(ContaCorrenteMT, CadaTipoDasDuasNumeracoes) {
    // the exercise is compared as text: only "2015" takes the 2015 numbering
    for (const char* exercicio : {"2014", "2015", "2016", "2025", "15", "", "x"}) {
        // Chooses the column of listasMT and is also the first half of the key into selectsMT, so
        // both expectations follow the same numbering.
        const bool em2015 = QString(exercicio) == "2015";
        // Goes one below the first type and two past the last, 83. Gaps in the numbering such as
        // 35, 36 and 45 are visited too and must give no value.
        for (int tipo = -1; tipo <= 85; ++tipo) {
            // Hundreds of combinations share the same assertions, so the exercise and the type are
            // needed to find the failing one.
            SCOPED_TRACE(std::string(exercicio) + " tipo " + std::to_string(tipo));
            // Stays empty when the type is not in the table, which the code below treats as no
            // answer.
            QString lista;
            // For 2015, type 0 has "=" and takes the first list, type 6 takes its own shorter one,
            // and type 28 has "" and stays without a list. Other exercises take the first list
            // directly.
            if (const auto l = listasMT.find(tipo); l != listasMT.end())
                lista =
                    em2015 ? (l->second.second == "=" ? l->second.first : l->second.second) : l->second.first;
            // Both modes are asked before the list is examined, because a type without a list must
            // lack the select text as well.
            const QVariant a = CamposContaCorrente("MT", exercicio, tipo, "A");
            const QVariant s = CamposContaCorrente("MT", exercicio, tipo, "S");
            // no grouping text anywhere, and no other mode
            EXPECT_FALSE(CamposContaCorrente("MT", exercicio, tipo, "G").isValid());
            // Modes are case-sensitive: the small letter must give no value even for types that
            // have a list.
            EXPECT_FALSE(CamposContaCorrente("MT", exercicio, tipo, "a").isValid());
            // An unknown type and a type that does not exist in 2015 arrive here alike, as an
            // empty list. Validity is checked because converting an invalid value would merely
            // give an empty result.
            if (lista.isEmpty()) {
                EXPECT_FALSE(a.isValid());
                EXPECT_FALSE(s.isValid());
                // Needed because splitting an empty string gives a list with one empty name, which
                // an invalid answer would not match.
                continue;
            }
            // Compares names, order and number at once, so an extra, missing or moved field fails.
            EXPECT_EQ(a.toStringList(), lista.split(", "));
            // A written text takes precedence over the rule, which is applied just when the pair
            // has no entry.
            const auto escrito = selectsMT.find({em2015, tipo});
            // Compared character by character, including blanks at the end and after commas.
            // Tidying up the SQL layout would fail here even if the query meant the same.
            EXPECT_EQ(s.toString(), escrito != selectsMT.end() ? escrito->second : selectMT(lista));
        }
    }
}

// Expectations here are literals and do not pass through selectMT or the shared strings. A mistake
// in those could change both the expected and the accepted texts of the big test, but not these.
TEST(ContaCorrenteMT, TextosPorExtenso) {
    // the nature and its sub-item make one column: 13 names, 12 columns
    EXPECT_EQ(CamposContaCorrente("MT", "2016", 11, "A").toStringList().size(), 13);
    // CDCATEC and SUBDESDOBRO appear as one column between CDPROJATIV and FONINDUSO; the other
    // eleven names keep their places.
    EXPECT_EQ(
        CamposContaCorrente("MT", "2016", 11, "S").toString(),
        "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
        "CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, "
        "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, "
        "'00') AS CDCATEC, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, "
        "CONDIA_TCE.FONRO");
    // the nature alone gets the same column
    EXPECT_EQ(
        CamposContaCorrente("MT", "2016", 64, "S").toString(),
        "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS "
        "CDCATEC, CONDIA_TCE.DIVIDACONSOLIDADA");
    // Covers the third branch of the rule: ISF is read from two tables and keeps its name through
    // the alias.
    EXPECT_EQ(CamposContaCorrente("MT", "2016", 0, "S").toString(),
              "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "
              "AS ISF");
    // a contract: 18 names, 19 columns beginning with the contract
    EXPECT_EQ(CamposContaCorrente("MT", "2016", 66, "A").toStringList().size(), 18);
    // Looks at just the beginning, where CONTRATO comes before NUMCONTRATO although the list does
    // not name it. The full text of type 66 is compared in the test above.
    EXPECT_TRUE(
        CamposContaCorrente("MT", "2016", 66, "S")
            .toString()
            .startsWith("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTRATO, CONDIA_TCE.NUMCONTRATO, "));
    // Type 10 shows that a number can mean different fields in the two numberings: nine names in
    // 2015, but 14 in other exercises, where the list holds DOT and ends in DECRETO_TIPOALT.
    EXPECT_EQ(CamposContaCorrente("MT", "2015", 10, "A").toStringList(),
              QStringList({"UG", "BALCO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO", "GRUPO_DES", "MES",
                           "EXERC_COMPET"}));
    // Type 28 does not exist in the 2015 numbering and must not fall back to the list of the other
    // exercises.
    EXPECT_FALSE(CamposContaCorrente("MT", "2015", 28, "A").isValid());
    // The same type one exercise later does have fields, so the missing value above depends on the
    // exercise and not on the type.
    EXPECT_EQ(CamposContaCorrente("MT", "2016", 28, "A").toStringList(),
              QStringList({"UG", "BALCO", "CODDIVIDA_FUNDADA", "PROCESSO"}));
}
