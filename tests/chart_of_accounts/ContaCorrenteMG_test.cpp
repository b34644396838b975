/*
 * Checks the MG current-account entries in six modes: the list, its select and grouping texts, the
 * court layout's select and grouping, and a short list. The expected lists are kept in a short
 * notation, one table row per type with three year bands. The main test picks the band, resolves
 * its marks with banda, and expands the items with texto and item into the text to compare.
 * Further tests cover years that depart from the bands, texts written out in full, unreadable
 * exercises, and the same question asked through TPCASP.
 */
#include "chart_of_accounts/PCASP.h"
#include "chart_of_accounts/current_account/ContasCorrentes.h"
#include "core/data/ConvertError.h"
#include "tests/chart_of_accounts/FakePCASPDataAccess.h"

#include "tests/chart_of_accounts/ImprimeQt.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using contacorrente::CamposContaCorrente;

namespace {

// The blanks on both sides are part of the value. They turn up as doubled blanks in the expected
// texts, as in "THEN  FONTE(MG)  ELSE", and so show that the expression is copied without
// trimming.
const QString fonte = " FONTE(MG) ";

// Passes fonte on each call, so that a text naming the funding source can be compared with what
// item builds. Tests that need an unreadable year or another expression call CamposContaCorrente
// directly.
QVariant mg(int ano, int tipo, const QString& modo) {
    return CamposContaCorrente("MG", QString::number(ano), tipo, modo, fonte);
}

// The court's notation of one item, in a select text (`alias`) or a grouping text.
QString item(const QString& i, bool alias) {
    // A grouping takes no alias, so an item built here gives its bare expression when alias is
    // false: ISF ends in "AS ISF" in a select and stops at the closing parenthesis in a grouping.
    const auto a = [&](const QString& expressao, const QString& nome) {
        return alias ? expressao + " AS " + nome : expressao;
    };
    // ISF and FONRO look like plain names in the lists but expand to COALESCE expressions, so this
    // notation has no way to ask for the bare column of either.
    if (i == "ISF")
        return a("COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)", "ISF");
    if (i == "FONRO")
        return a("COALESCE(CONDIA_TCE.FONRO,0)", "FONRO");
    // With this expression 3110 is kept, 500 becomes 0, and null becomes 0 through the inner
    // COALESCE. Its spelling, lower-case "not" and "end" included, is compared literally.
    if (i == "[FONRO restricted]")
        return a("CASE WHEN COALESCE(CONDIA_TCE.FONRO,0) not IN (3110,3120,3210,3220,7000,7001) THEN 0 ELSE "
                 "COALESCE(CONDIA_TCE.FONRO,0) end",
                 "FONRO");
    if (i == "[CDACAO 0000]")
        return a("COALESCE(CONDIA_TCE.CDACAO, '0000')", "CDACAO");
    // NULLIF first turns an empty text into null, so both null and '' end as '0000'. The variant
    // above replaces null only and lets '' through.
    if (i == "[CDACAO blank]")
        return a("COALESCE(NULLIF(CONDIA_TCE.CDACAO, ''), '0000')", "CDACAO");
    // The alias differs from the column: the select renames TIPO_MOV to TIPOEMP_RPPS, and the
    // grouping uses TIPO_MOV alone.
    if (i == "[TIPOEMP_RPPS]")
        return a("CONDIA_TCE.TIPO_MOV", "TIPOEMP_RPPS");
    // Comes from TABUNIDADE and has no alias in either kind of text. Without this branch the last
    // line would put CONDIA_TCE in front of it.
    if (i == "[CODTCE]")
        return "TABUNIDADE.CODTCE";
    if (i == "[FONTERECURSO]")
        return a(fonte, "FONTERECURSO");
    // Gives the source only where the indicator is 'F' and null otherwise. In the table it belongs
    // to type 16 from 2021 on; type 17 keeps the unconditional form.
    if (i == "[FONTERECURSO financial]")
        return a("CASE WHEN COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN " +
                     fonte + " ELSE NULL END",
                 "FONTERECURSO");
    // Carries its AS whatever alias says, so it fits a select only, and type 20 has TCEG lists of
    // its own without it. An ANO_DOC that is null or equal to MEXER gives '10000', while 2021
    // would otherwise give '22021'.
    if (i == "[TIPORECURSO computed]")
        return "CASE WHEN ((CONDIA_TCE.ANO_DOC = (SELECT FIRST 1 CADCLI.MEXER FROM CADCLI)) OR "
               "(CONDIA_TCE.ANO_DOC "
               "IS NULL)) THEN '10000' ELSE '2'||CONDIA_TCE.ANO_DOC END AS TIPORECURSO";
    // Other names are taken as columns and keep their case, which type 31 needs for ano_contrato
    // and contrato. A misspelt bracket name also ends up here and would show as a failed
    // comparison.
    return "CONDIA_TCE." + i;
}

// Splits the short list before expanding it, so the commas inside a COALESCE do no harm. An empty
// list would still give one nameless item, "CONDIA_TCE.", so the main test checks for "" before it
// calls this.
QString texto(const QString& lista, bool alias) {
    QStringList partes;
    for (const QString& i : lista.split(", "))
        partes << item(i, alias);
    return partes.join(", ");
}

// Lists by band (up to 2020, 2021-2022, from 2023); "=" the band on the left, "" no value,
// "*" the list the mode is derived from (S from A, G from S, TCEG from TCES).
using Bandas = std::array<QString, 3>;
// The defaults fit a type without a court layout: S and G follow from the list, and TCES and TCEG
// have no value. Type 0 relies on this but sets g to "", as it has a select and no grouping.
struct Tipo {
    int tipo;
    Bandas a;
    Bandas s = {"*", "*", "*"};
    Bandas g = {"*", "*", "*"};
    Bandas tces = {"", "", ""};
    Bandas tceg = {"*", "*", "*"};
};

// Follows "=" to the left until a band holds a text. For type 22, s is {"*", "UG, BALCO, ISF",
// "="}, so band 2 steps back to band 1. The first band must not hold "=", since the loop stops
// there and would return the sign itself. A "*" is returned as it is, and the caller resolves it.
QString banda(const Bandas& b, int i) {
    while (i > 0 && b[size_t(i)] == "=")
        --i;
    return b[size_t(i)];
}

// None of these fragments starts or ends with a separator, so a row has to add ", " at each join.
// Their order matters too: changing it here changes the expectation of each row built on them.
const QString DOT_ANT = "CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV";
// FONCODIGO comes first here. Where a text has VINGRUPO, VINCODIGO, FONCODIGO instead, as the
// grouping of type 14 does, the row writes the names out.
const QString FON_ANT = "FONCODIGO, VINGRUPO, VINCODIGO";
const QString FON_NOVA = "FONINDUSO, FONGRUPO, FONCODIGO, FONRO";
// Differs from the older list by [CODTCE] in the place of CODLO. The court layouts of types 11 and
// 30 are built on it.
const QString UNI = "UG, BALCO, CDCATEC, [CODTCE], CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO";

// Built on the first call, when the constants above already have their values, and shared by
// reference afterwards. A "" in the first bands means that the type does not exist yet: types 29,
// 30 and 31 start in 2021 and type 32 in 2023.
const std::vector<Tipo>& tiposMG() {
    static const std::vector<Tipo> t = {
        {0, {"UG, BALCO, ISF", "=", "="}, {"*", "*", "*"}, {"", "", ""}},
        {11,
         {"UG, BALCO, " + DOT_ANT + ", CDACAO, " + FON_ANT, "=",
          "UG, BALCO, " + DOT_ANT + ", CDACAO, " + FON_NOVA + ", VINGRUPO, VINCODIGO"},
         {"*", "*", "*"},
         {"*", "*", "*"},
         {UNI + ", [FONTERECURSO]", "=", UNI + ", [FONTERECURSO], " + FON_NOVA}},
        {12,
         {"UG, BALCO, CODRE, " + FON_ANT, "=", "UG, BALCO, CODRE, " + FON_NOVA + ", VINGRUPO, VINCODIGO"},
         {"*", "*", "*"},
         {"*", "*", "*"},
         {"UG, BALCO, CODRE, [FONTERECURSO]", "=", "UG, BALCO, CODRE, " + FON_NOVA + ", [FONTERECURSO]"}},
        {13,
         {"UG, BALCO, CDPROGRAMA, CDPROJATIV, CDACAO", "=", "="},
         {"*", "*", "*"},
         {"*", "*", "*"},
         {"UG, BALCO, CDPROGRAMA, CDPROJATIV, CDACAO", "=", "="}},
        {14,
         {"UG, BALCO, " + DOT_ANT + ", CDACAO, " + FON_ANT + ", NDOC, ANO_DOC", "=",
          "UG, BALCO, " + DOT_ANT + ", CDACAO, " + FON_NOVA + ", VINGRUPO, VINCODIGO, NDOC, ANO_DOC"},
         {"UG, BALCO, " + DOT_ANT + ", [CDACAO 0000], " + FON_ANT + ", NDOC, ANO_DOC", "=",
          "UG, BALCO, " + DOT_ANT + ", [CDACAO 0000], " + FON_NOVA + ", VINGRUPO, VINCODIGO, NDOC, ANO_DOC"},
         {"UG, BALCO, " + DOT_ANT + ", [CDACAO 0000], VINGRUPO, VINCODIGO, FONCODIGO, NDOC, ANO_DOC", "=",
          "UG, BALCO, " + DOT_ANT + ", [CDACAO 0000], VINGRUPO, VINCODIGO, " + FON_NOVA + ", NDOC, ANO_DOC"},
         {"UG, BALCO, " + DOT_ANT + ", [CDACAO 0000], [FONTERECURSO], NDOC, ANO_DOC", "=",
          "UG, BALCO, " + DOT_ANT +
              ", [CDACAO 0000], FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, FONRO, [FONTERECURSO], NDOC, "
              "ANO_DOC"}},
        {15,
         {"UG, BALCO, ISF", "=", "="},
         {"UG, BALCO, ISF, IE", "=", "="},
         {"*", "*", "*"},
         {"UG, BALCO, ISF, IE", "=", "="}},
        {16,
         {"UG, BALCO, ISF, " + FON_ANT, "=", "UG, BALCO, ISF, " + FON_NOVA + ", VINGRUPO, VINCODIGO"},
         {"UG, BALCO, ISF, VINGRUPO, VINCODIGO, FONCODIGO", "=",
          "UG, BALCO, ISF, VINGRUPO, VINCODIGO, " + FON_NOVA},
         {"UG, BALCO, ISF, FONCODIGO, VINCODIGO, VINGRUPO", "=",
          "UG, BALCO, ISF, " + FON_NOVA + ", VINCODIGO, VINGRUPO"},
         {"UG, BALCO, ISF, [FONTERECURSO]", "UG, BALCO, ISF, [FONTERECURSO financial]",
          "UG, BALCO, ISF, [FONTERECURSO financial], FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, [FONRO "
          "restricted]"}},
        {17,
         {"UG, BALCO, ISF, " + FON_ANT + ", CONTA", "=",
          "UG, BALCO, ISF, " + FON_NOVA + ", VINGRUPO, VINCODIGO, CONTA"},
         {"*", "UG, BALCO, ISF, " + FON_ANT, "*"},
         {"*", "*", "*"},
         {"UG, BALCO, ISF, [FONTERECURSO], CONTA", "UG, BALCO, ISF, [FONTERECURSO]",
          "UG, BALCO, ISF, [FONTERECURSO], FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, [FONRO restricted]"}},
        {18,
         {"UG, BALCO, " + FON_ANT, "=", "UG, BALCO, " + FON_NOVA + ", VINGRUPO, VINCODIGO"},
         {"*", "*", "*"},
         {"*", "*", "*"},
         {"UG, BALCO, [FONTERECURSO]", "=",
          "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, FONRO, [FONTERECURSO]"}},
        {19,
         {"UG, BALCO, FORN_IDENT, FORN_TIPO", "=", "="},
         {"UG, BALCO, FORN_IDENT", "=", "="},
         {"*", "*", "*"},
         {"UG, BALCO, FORN_IDENT", "=", "="}},
        {20,
         {"UG, BALCO, " + DOT_ANT + ", CDACAO, " + FON_ANT + ", FORN_IDENT, FORN_TIPO, ANO_DOC", "=",
          "UG, BALCO, " + DOT_ANT + ", CDACAO, " + FON_NOVA +
              ", VINGRUPO, VINCODIGO, FORN_IDENT, FORN_TIPO, ANO_DOC, TIPO_RECURSO"},
         {"*", "UG, BALCO, " + DOT_ANT + ", [CDACAO blank], " + FON_ANT + ", FORN_IDENT, FORN_TIPO, ANO_DOC",
          "UG, BALCO, " + DOT_ANT + ", [CDACAO blank], " + FON_NOVA +
              ", VINGRUPO, VINCODIGO, FORN_IDENT, FORN_TIPO, ANO_DOC, TIPO_RECURSO"},
         {"*", "*", "*"},
         {"UG, BALCO, " + DOT_ANT + ", CDACAO, [FONTERECURSO], FORN_IDENT, FORN_TIPO, [TIPORECURSO computed]",
          "UG, BALCO, " + DOT_ANT +
              ", [CDACAO blank], [FONTERECURSO], FORN_IDENT, FORN_TIPO, [TIPORECURSO computed]",
          "UG, BALCO, " + DOT_ANT +
              ", [CDACAO blank], [FONTERECURSO], FORN_IDENT, FORN_TIPO, FONINDUSO, FONGRUPO, FONCODIGO, "
              "VINGRUPO, "
              "FONRO, ANO_DOC, [TIPORECURSO computed]"},
         {"UG, BALCO, " + DOT_ANT + ", CDACAO, [FONTERECURSO], FORN_IDENT, FORN_TIPO, ANO_DOC",
          "UG, BALCO, " + DOT_ANT + ", [CDACAO blank], [FONTERECURSO], FORN_IDENT, FORN_TIPO, ANO_DOC",
          "UG, BALCO, " + DOT_ANT +
              ", [CDACAO blank], [FONTERECURSO], FORN_IDENT, FORN_TIPO, FONINDUSO, FONGRUPO, FONCODIGO, "
              "VINGRUPO, "
              "FONRO, ANO_DOC, TIPO_RECURSO"}},
        {21,
         {"UG, BALCO, FONCODIGO, VINGRUPO, FORN_IDENT, FORN_TIPO", "=",
          "UG, BALCO, " + FON_NOVA + ", VINGRUPO, FORN_IDENT, FORN_TIPO"},
         {"UG, BALCO, FORN_IDENT, FORN_TIPO, FONCODIGO, VINGRUPO", "=",
          "UG, BALCO, FORN_IDENT, FORN_TIPO, " + FON_NOVA + ", VINGRUPO"},
         {"*", "*", "*"},
         {"UG, BALCO, FORN_IDENT, FORN_TIPO, [FONTERECURSO]", "=",
          "UG, BALCO, FORN_IDENT, FORN_TIPO, " + FON_NOVA + ", [FONTERECURSO]"}},
        {22,
         {"UG, BALCO, ISF, CONTA", "=", "="},
         {"*", "UG, BALCO, ISF", "="},
         {"*", "*", "*"},
         {"UG, BALCO, ISF, CONTA", "UG, BALCO, ISF", "="}},
        {23,
         {"UG, BALCO, CODRE", "=", "="},
         {"*", "*", "*"},
         {"*", "*", "*"},
         {"UG, BALCO, CODRE", "=", "="}},
        {24,
         {"UG, BALCO, CODLO", "=", "="},
         {"*", "*", "*"},
         {"*", "*", "*"},
         {"UG, BALCO, CODLO", "=", "="}},
        {25,
         {"UG, BALCO, CODRE, ISF", "=", "="},
         {"*", "*", "*"},
         {"*", "*", "*"},
         {"UG, BALCO, CODRE, ISF", "=", "="}},
        {26,
         {"UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", "=", "="},
         {"*", "*", "*"},
         {"*", "*", "*"},
         {"UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", "=", "="}},
        {27,
         {"UG, BALCO, CODLO, FONCODIGO, VINGRUPO, ISF", "=",
          "UG, BALCO, CODLO, " + FON_NOVA + ", VINGRUPO, ISF"},
         {"*", "*", "*"},
         {"*", "*", "*"},
         {"UG, BALCO, CODLO, [FONTERECURSO], ISF", "=",
          "UG, BALCO, CODLO, " + FON_NOVA + ", VINGRUPO, [FONTERECURSO], ISF"}},
        {28,
         {"UG, BALCO, CONTA, FONCODIGO, VINGRUPO", "=", "UG, BALCO, CONTA, " + FON_NOVA + ", VINGRUPO"},
         {"*", "UG, BALCO, FONCODIGO, VINGRUPO", "UG, BALCO, " + FON_NOVA + ", VINGRUPO"},
         {"*", "*", "*"},
         {"UG, BALCO, CONTA, [FONTERECURSO]", "UG, BALCO, [FONTERECURSO]",
          "UG, BALCO, " + FON_NOVA + ", VINGRUPO, [FONTERECURSO]"}},
        {29,
         {"", "UG, BALCO, FONCODIGO, VINGRUPO, ISF",
          "UG, BALCO, DIVIDACONSOLIDADA, " + FON_NOVA + ", VINGRUPO, ISF"},
         {"*", "*", "*"},
         {"*", "*", "*"},
         {"", "UG, BALCO, [FONTERECURSO], ISF",
          "UG, BALCO, " + FON_NOVA + ", VINGRUPO, [FONTERECURSO], ISF"}},
        {30,
         {"", "UG, BALCO, " + DOT_ANT + ", CDACAO, " + FON_ANT + ", TIPO_MOV",
          "UG, BALCO, " + DOT_ANT + ", CDACAO, " + FON_NOVA + ", VINGRUPO, VINCODIGO, TIPO_MOV"},
         {"*", "UG, BALCO, " + DOT_ANT + ", CDACAO, " + FON_ANT + ", [TIPOEMP_RPPS]",
          "UG, BALCO, " + DOT_ANT + ", CDACAO, " + FON_NOVA + ", VINGRUPO, VINCODIGO, [TIPOEMP_RPPS]"},
         {"*", "*", "*"},
         {"", UNI + ", [FONTERECURSO], [TIPOEMP_RPPS]",
          UNI + ", [FONTERECURSO], " + FON_NOVA + ", VINGRUPO, [TIPOEMP_RPPS]"}},
        {31,
         {"", "UG, BALCO, CODRE, " + FON_ANT + ", COMPFR_STN",
          "UG, BALCO, CODRE, " + FON_NOVA + ", VINGRUPO, VINCODIGO, COMPFR_STN"},
         {"*", "*", "*"},
         {"*", "*", "*"},
         {"", "UG, BALCO, CODRE, NUMCONTRATO, ano_contrato, contrato, [FONTERECURSO], COMPFR_STN",
          "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, [FONRO restricted], NUMCONTRATO, "
          "ano_contrato, contrato, [FONTERECURSO], COMPFR_STN"}},
        {32,
         {"", "", "UG, BALCO, ISF, " + FON_NOVA + ", VINGRUPO, VINCODIGO, CONTA"},
         {"*", "*", "UG, BALCO, ISF, " + FON_NOVA + ", VINGRUPO, VINCODIGO"},
         {"*", "*", "*"},
         {"", "",
          "UG, BALCO, ISF, [FONTERECURSO], FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, [FONRO restricted]"}},
    };
    return t;
}

} // namespace

// The expected texts form a chain, each mode falling back on the one before. Type 22 in 2021 lists
// UG, BALCO, ISF, CONTA; its select has its own entry without CONTA, and the grouping marked "*"
// then follows the select and lacks CONTA too.
TEST(ContaCorrenteMG, CadaTipoDeCadaFaixaEmTodosOsModos) {
    // 2024 and 2025 only where the notes say so: type 20 and type 29 are checked apart
    for (int ano : {2014, 2020, 2021, 2022, 2023}) {
        // 2014 and 2020 give band 0, 2021 and 2022 band 1, and 2023 band 2, so both sides of each
        // edge are asked.
        const int faixa = ano <= 2020 ? 0 : ano <= 2022 ? 1 : 2;
        for (const Tipo& t : tiposMG()) {
            SCOPED_TRACE(std::to_string(ano) + " tipo " + std::to_string(t.tipo));
            const QString a = banda(t.a, faixa);
            // Without a list the type does not exist in this band, and none of the six modes may
            // have a value. The rest of the chain starts from the list, so it is passed over.
            if (a.isEmpty()) {
                for (const char* modo : {"A", "S", "G", "TCES", "TCEG", "AP"})
                    EXPECT_FALSE(mg(ano, t.tipo, modo).isValid()) << modo;
                continue;
            }
            EXPECT_EQ(mg(ano, t.tipo, "A").toStringList(), a.split(", "));
            // banda has to run first, since the text it finds may itself be "*", which then stands
            // for the list.
            QString s = banda(t.s, faixa);
            if (s == "*")
                s = a;
            EXPECT_EQ(mg(ano, t.tipo, "S").toString(), texto(s, true));
            // A "*" here means the select and not the list. Type 15 shows the difference: IE is
            // absent from its list, added by its select, and therefore expected in its grouping.
            QString g = banda(t.g, faixa);
            if (g.isEmpty())
                EXPECT_FALSE(mg(ano, t.tipo, "G").isValid());
            else
                EXPECT_EQ(mg(ano, t.tipo, "G").toString(), texto(g == "*" ? s : g, false));
            // The court layout has lists of its own and does not fall back on A or S. An empty one
            // rules out TCES and TCEG together, as for type 0.
            const QString tces = banda(t.tces, faixa);
            if (tces.isEmpty()) {
                EXPECT_FALSE(mg(ano, t.tipo, "TCES").isValid());
                EXPECT_FALSE(mg(ano, t.tipo, "TCEG").isValid());
            } else {
                EXPECT_EQ(mg(ano, t.tipo, "TCES").toString(), texto(tces, true));
                // Only type 20 sets this apart. For the others the TCES list is expanded a second
                // time without aliases.
                const QString tceg = banda(t.tceg, faixa);
                EXPECT_EQ(mg(ano, t.tipo, "TCEG").toString(), texto(tceg == "*" ? tces : tceg, false));
            }
        }
    }
}

TEST(ContaCorrenteMG, TiposSemEntradaNaoTemValor) {
    // One year from each band. The check of unknown modes further down uses type 16, which has a
    // list and a court layout in these three years, so a missing value there is due to the mode
    // alone.
    for (int ano : {2019, 2022, 2025}) {
        // The filled types are 0 and 11 to 32, and these numbers lie below, between and above
        // them.
        for (int tipo : {-1, 1, 5, 10, 33, 34, 99}) {
            for (const char* modo : {"A", "S", "G", "TCES", "TCEG", "AP"})
                EXPECT_FALSE(mg(ano, tipo, modo).isValid()) << ano << " " << tipo << " " << modo;
        }
        // modes compared exactly
        for (const char* modo : {"a", "tces", "TCE", "", "L"})
            EXPECT_FALSE(mg(ano, 16, modo).isValid()) << modo;
    }
}

TEST(ContaCorrenteMG, NotasDaTabela) {
    // the short list of type 17 exists from 2023 only, and for no other type
    EXPECT_FALSE(mg(2022, 17, "AP").isValid());
    // Four names, against the ten that mode "A" lists for type 17 in 2023: the source and VIN
    // columns are left out.
    EXPECT_EQ(mg(2023, 17, "AP").toStringList(), QStringList({"UG", "BALCO", "ISF", "CONTA"}));
    EXPECT_FALSE(mg(2023, 16, "AP").isValid());

    // type 20: from 2024 the court layout selects the row's own resource type; the grouping keeps
    const QString tces2023 = mg(2023, 20, "TCES").toString();
    const QString tces2024 = mg(2024, 20, "TCES").toString();
    EXPECT_TRUE(tces2023.endsWith("THEN '10000' ELSE '2'||CONDIA_TCE.ANO_DOC END AS TIPORECURSO"));
    EXPECT_TRUE(tces2024.endsWith(", CONDIA_TCE.ANO_DOC, CONDIA_TCE.TIPO_RECURSO TIPORECURSO"));
    // Cuts the last item off both texts and compares what remains, which ends in ANO_DOC in each.
    // This shows that the resource type is the only thing that changes between the two years.
    EXPECT_EQ(tces2023.left(tces2023.lastIndexOf(", CASE WHEN ((")),
              tces2024.left(tces2024.lastIndexOf(", CONDIA_TCE.TIPO_RECURSO")));
    // The other modes must be equal across the two years, so the change of 2024 has to stay within
    // TCES.
    for (const char* modo : {"A", "S", "G", "TCEG"})
        EXPECT_EQ(mg(2023, 20, modo), mg(2024, 20, modo)) << modo;
    EXPECT_TRUE(mg(2024, 20, "TCEG").toString().endsWith("CONDIA_TCE.ANO_DOC, CONDIA_TCE.TIPO_RECURSO"));

    // type 29 from 2025: the debt's process, date and act; the court layout without the debt column
    const QStringList lista29{"UG",       "BALCO",     "DIVIDACONSOLIDADA", "PROCESSO",  "DTREF", "NUMEROATO",
                              "ATO_DATA", "FONINDUSO", "FONGRUPO",          "FONCODIGO", "FONRO", "VINGRUPO",
                              "ISF"};
    // Thirteen names, four more than the nine of 2024 checked below: PROCESSO, DTREF, NUMEROATO
    // and ATO_DATA, placed right after the debt column.
    EXPECT_EQ(mg(2025, 29, "A").toStringList(), lista29);
    EXPECT_EQ(
        mg(2025, 29, "S").toString(),
        texto("UG, BALCO, DIVIDACONSOLIDADA, PROCESSO, DTREF, NUMEROATO, ATO_DATA, FONINDUSO, FONGRUPO, "
              "FONCODIGO, FONRO, VINGRUPO, ISF",
              true));
    // One list serves both court modes, because none of its items carries a built-in alias; only
    // the alias argument differs between the two checks.
    const QString tces29 =
        "UG, BALCO, PROCESSO, DTREF, NUMEROATO, ATO_DATA, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, "
        "VINGRUPO, [FONTERECURSO], ISF";
    EXPECT_EQ(mg(2025, 29, "TCES").toString(), texto(tces29, true));
    EXPECT_EQ(mg(2025, 29, "TCEG").toString(), texto(tces29, false));
    EXPECT_EQ(mg(2024, 29, "A").toStringList().size(), 9);
    EXPECT_FALSE(mg(2024, 29, "TCES").toString().contains("PROCESSO"));
}

TEST(ContaCorrenteMG, TextosPorExtenso) {
    // written out from the court's notation, blanks included, so that the notation itself is checked
    EXPECT_EQ(
        mg(2021, 16, "TCES").toString(),
        "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS "
        "ISF, "
        "CASE WHEN COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN  FONTE(MG)  ELSE "
        "NULL END AS FONTERECURSO");
    // In the grouping the restricted FONRO and the source expression stand bare, without the names
    // that the select gives them.
    EXPECT_EQ(mg(2023, 31, "TCEG").toString(),
              "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, "
              "CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, CASE WHEN COALESCE(CONDIA_TCE.FONRO,0) not IN "
              "(3110,3120,3210,3220,7000,7001) THEN 0 ELSE COALESCE(CONDIA_TCE.FONRO,0) end, "
              "CONDIA_TCE.NUMCONTRATO, "
              "CONDIA_TCE.ano_contrato, CONDIA_TCE.contrato,  FONTE(MG) , CONDIA_TCE.COMPFR_STN");
    // CODTCE has no AS even in a select. The doubled blanks around FONTE(MG) are its own blanks
    // next to those of the separator and of AS.
    EXPECT_EQ(mg(2022, 30, "TCES").toString(),
              "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, TABUNIDADE.CODTCE, CONDIA_TCE.CDFUNCAO, "
              "CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO,  "
              "FONTE(MG)  AS "
              "FONTERECURSO, CONDIA_TCE.TIPO_MOV AS TIPOEMP_RPPS");
    // VINGRUPO and VINCODIGO come before FONCODIGO here, while the select of the same type and
    // year has FONCODIGO first, so a grouping derived from the select would fail this check.
    EXPECT_EQ(
        mg(2020, 14, "G").toString(),
        "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
        "CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, COALESCE(CONDIA_TCE.CDACAO, "
        "'0000'), CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.NDOC, "
        "CONDIA_TCE.ANO_DOC");
    EXPECT_EQ(
        mg(2023, 18, "S").toString(),
        "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, "
        "COALESCE(CONDIA_TCE.FONRO,0) AS FONRO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO");
    // 2010 lies before the years of the main loop and is answered like the first band.
    EXPECT_EQ(mg(2010, 0, "S").toString(), "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, "
                                           "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF");
    // an empty funding-source expression is copied as it is
    EXPECT_EQ(CamposContaCorrente("MG", "2019", 18, "TCEG", QString()).toString(),
              "CONDIA_TCE.UG, CONDIA_TCE.BALCO, ");
}

TEST(ContaCorrenteMG, ExercicioConvertidoAntesDeTudo) {
    // MG has no answer for type 99 or for mode "X", so a look at either before the conversion
    // would give no value instead of the exception.
    EXPECT_THROW(CamposContaCorrente("MG", "20x3", 99, "X", fonte), EConvertError);
    EXPECT_THROW(CamposContaCorrente("MG", "", 0, "A", fonte), EConvertError);
}

// The service hands its own MG funding-source expression to the court-layout texts.
TEST(ContaCorrenteMG, PeloServicoComAExpressaoDaFonte) {
    auto dados = std::make_shared<FakePCASPDataAccess>();
    dados->estados.insert("MG", "NNN");
    TPCASP pcasp("MG", "2023", dados, -1);
    // Only type and mode are passed, as state and year were given to the constructor. The text
    // ends in the service's own expression, with its mixed case and outer blanks kept, in the
    // place where fonte appears in the other tests.
    EXPECT_EQ(pcasp.CamposContaCorrente(12, "TCEG").toString(),
              "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, "
              "CONDIA_TCE.FONCODIGO, COALESCE(CONDIA_TCE.FONRO,0), "
              " CONDIA_TCE.fonINDUSO||CONDIA_TCE.fonGRUPO||CONDIA_TCE.foncodigo ");
}
