/*
 * Answers one request about a current-account type of MG: type and exercise choose a row of a
 * static table, the exercise also chooses a band in it, and the mode chooses the list to return.
 * Modes "A" and "AP" pass the list to Campos, while "S", "G", "TCES" and "TCEG" go through
 * TextoMG, which has Item turn each entry into SQL. Missing lists fall back on others, grouping on
 * select and select on the field list, so CamposContaCorrenteMG has to resolve them in that order.
 * An invalid QVariant means there is no value.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"

#include <QStringList>
#include <array>
#include <cstring>
#include <vector>

// MG answers, besides the field list and its select and grouping texts, the court layout's own
// select and grouping texts ("TCES", "TCEG"), in which the source of funds is one computed column
// built from the service's funding-source expression, and a short list of type 17 ("AP"). Its
// lists are therefore kept as item lists: a plain name N stands for CONDIA_TCE.N, a bracketed item
// for one of the expressions below, each with a select and a grouping form.

namespace contacorrente {

namespace {

// Bands: up to 2020 | 2021 to 2022 | from 2023.
using Celulas = std::array<const char*, 3>;

// In a select or grouping cell: the entry has no text in that mode.
constexpr const char* semTexto = "-";

// The rows below fill these members by position, so their order is part of the table: a member
// inserted in the middle would shift the lists of the rows into other modes. Members left out at
// the end of a row, or given as {}, are null in all three bands.
struct LinhaMG {
    int tipo;
    // Compared with the exercise and not with the band, so it can split a band: 2024 and 2025 both
    // fall in the third, yet type 29 has a row for each.
    int desde;           // first exercise of the row; a later row of a type comes before the earlier one
    Celulas campos;      // "A"; nada: no entry in that band
    Celulas select = {}; // "S"; null: the field list
    // The fallbacks chain: with select and grupo both null, the grouping text is made from campos.
    Celulas grupo = {};  // "G"; null: the select list
    Celulas tces = {};   // "TCES"; nada: no value
    Celulas tceg = {};   // "TCEG"; null: the TCES list
    Celulas ap = {};     // "AP"; nada: no value
};

// One list for all three bands: the later cells defer to the first, which is where Celula ends.
Celulas todas(const char* lista) {
    return {lista, mesmo, mesmo};
}

// A null cell and mesmo differ. For 2023 the select cell of type 22 is mesmo and gives the text of
// 2021, UG, BALCO, ISF; that of type 17 is null and gives its field list for 2023, which still has
// CONTA.
const std::vector<LinhaMG>& LinhasMG() {
    // Entries must be separated by exactly a comma and one blank, because TextoMG splits on that,
    // and a bracketed entry must match a name in Item letter for letter.
    static const std::vector<LinhaMG> linhas = {
        {0, 0, todas("UG, BALCO, ISF"), {}, todas(semTexto)},
        {11,
         0,
         {"UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONCODIGO, "
          "VINGRUPO, "
          "VINCODIGO",
          mesmo,
          "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONINDUSO, "
          "FONGRUPO, "
          "FONCODIGO, FONRO, VINGRUPO, VINCODIGO"},
         {},
         {},
         {"UG, BALCO, CDCATEC, [TABUNIDADE.CODTCE], CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, "
          "[FONTERECURSO]",
          mesmo,
          "UG, BALCO, CDCATEC, [TABUNIDADE.CODTCE], CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, "
          "[FONTERECURSO], FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
        {12,
         0,
         {"UG, BALCO, CODRE, FONCODIGO, VINGRUPO, VINCODIGO", mesmo,
          "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO"},
         {},
         {},
         {"UG, BALCO, CODRE, [FONTERECURSO]", mesmo,
          "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, [FONTERECURSO]"}},
        {13,
         0,
         todas("UG, BALCO, CDPROGRAMA, CDPROJATIV, CDACAO"),
         {},
         {},
         todas("UG, BALCO, CDPROGRAMA, CDPROJATIV, CDACAO")},
        {14,
         0,
         {"UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONCODIGO, "
          "VINGRUPO, "
          "VINCODIGO, NDOC, ANO_DOC",
          mesmo,
          "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONINDUSO, "
          "FONGRUPO, "
          "FONCODIGO, FONRO, VINGRUPO, VINCODIGO, NDOC, ANO_DOC"},
         {"UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, [CDACAO 0000], "
          "FONCODIGO, "
          "VINGRUPO, VINCODIGO, NDOC, ANO_DOC",
          mesmo,
          "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, [CDACAO 0000], "
          "FONINDUSO, "
          "FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, NDOC, ANO_DOC"},
         {"UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, [CDACAO 0000], "
          "VINGRUPO, "
          "VINCODIGO, FONCODIGO, NDOC, ANO_DOC",
          mesmo,
          "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, [CDACAO 0000], "
          "VINGRUPO, "
          "VINCODIGO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NDOC, ANO_DOC"},
         {"UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, [CDACAO 0000], "
          "[FONTERECURSO], "
          "NDOC, ANO_DOC",
          mesmo,
          "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, [CDACAO 0000], "
          "FONINDUSO, "
          "FONGRUPO, FONCODIGO, VINGRUPO, FONRO, [FONTERECURSO], NDOC, ANO_DOC"}},
        {15, 0, todas("UG, BALCO, ISF"), todas("UG, BALCO, ISF, IE"), {}, todas("UG, BALCO, ISF, IE")},
        {16,
         0,
         {"UG, BALCO, ISF, FONCODIGO, VINGRUPO, VINCODIGO", mesmo,
          "UG, BALCO, ISF, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO"},
         {"UG, BALCO, ISF, VINGRUPO, VINCODIGO, FONCODIGO", mesmo,
          "UG, BALCO, ISF, VINGRUPO, VINCODIGO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"},
         {"UG, BALCO, ISF, FONCODIGO, VINCODIGO, VINGRUPO", mesmo,
          "UG, BALCO, ISF, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINCODIGO, VINGRUPO"},
         // a liability's source counts only where it is financial
         {"UG, BALCO, ISF, [FONTERECURSO]", "UG, BALCO, ISF, [FONTERECURSO financial]",
          "UG, BALCO, ISF, [FONTERECURSO financial], FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, [FONRO "
          "restricted]"}},
        {17,
         0,
         {"UG, BALCO, ISF, FONCODIGO, VINGRUPO, VINCODIGO, CONTA", mesmo,
          "UG, BALCO, ISF, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, CONTA"},
         {nullptr, "UG, BALCO, ISF, FONCODIGO, VINGRUPO, VINCODIGO", nullptr},
         {},
         {"UG, BALCO, ISF, [FONTERECURSO], CONTA", "UG, BALCO, ISF, [FONTERECURSO]",
          "UG, BALCO, ISF, [FONTERECURSO], FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, [FONRO restricted]"},
         {},
         {nada, nada, "UG, BALCO, ISF, CONTA"}},
        {18,
         0,
         {"UG, BALCO, FONCODIGO, VINGRUPO, VINCODIGO", mesmo,
          "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO"},
         {},
         {},
         {"UG, BALCO, [FONTERECURSO]", mesmo,
          "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, FONRO, [FONTERECURSO]"}},
        {19,
         0,
         todas("UG, BALCO, FORN_IDENT, FORN_TIPO"),
         todas("UG, BALCO, FORN_IDENT"),
         {},
         todas("UG, BALCO, FORN_IDENT")},
        {20,
         0,
         {"UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONCODIGO, "
          "VINGRUPO, "
          "VINCODIGO, FORN_IDENT, FORN_TIPO, ANO_DOC",
          mesmo,
          "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONINDUSO, "
          "FONGRUPO, "
          "FONCODIGO, FONRO, VINGRUPO, VINCODIGO, FORN_IDENT, FORN_TIPO, ANO_DOC, TIPO_RECURSO"},
         {nullptr,
          "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, [CDACAO blank], "
          "FONCODIGO, "
          "VINGRUPO, VINCODIGO, FORN_IDENT, FORN_TIPO, ANO_DOC",
          "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, [CDACAO blank], "
          "FONINDUSO, "
          "FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, FORN_IDENT, FORN_TIPO, ANO_DOC, TIPO_RECURSO"},
         {},
         // the resource type: '10000' for the year's own commitments, '2' and the year for earlier ones
         {"UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, [FONTERECURSO], "
          "FORN_IDENT, FORN_TIPO, [TIPORECURSO computed]",
          "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, [CDACAO blank], "
          "[FONTERECURSO], FORN_IDENT, FORN_TIPO, [TIPORECURSO computed]",
          "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, [CDACAO blank], "
          "[FONTERECURSO], FORN_IDENT, FORN_TIPO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, FONRO, ANO_DOC, "
          "[TIPORECURSO computed]"},
         // grouped by the document year the resource type is computed from
         {"UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, [FONTERECURSO], "
          "FORN_IDENT, FORN_TIPO, ANO_DOC",
          "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, [CDACAO blank], "
          "[FONTERECURSO], FORN_IDENT, FORN_TIPO, ANO_DOC",
          "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, [CDACAO blank], "
          "[FONTERECURSO], FORN_IDENT, FORN_TIPO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, FONRO, ANO_DOC, "
          "TIPO_RECURSO"}},
        {21,
         0,
         {"UG, BALCO, FONCODIGO, VINGRUPO, FORN_IDENT, FORN_TIPO", mesmo,
          "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, FORN_IDENT, FORN_TIPO"},
         {"UG, BALCO, FORN_IDENT, FORN_TIPO, FONCODIGO, VINGRUPO", mesmo,
          "UG, BALCO, FORN_IDENT, FORN_TIPO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO"},
         {},
         {"UG, BALCO, FORN_IDENT, FORN_TIPO, [FONTERECURSO]", mesmo,
          "UG, BALCO, FORN_IDENT, FORN_TIPO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, [FONTERECURSO]"}},
        {22,
         0,
         todas("UG, BALCO, ISF, CONTA"),
         {nullptr, "UG, BALCO, ISF", mesmo},
         {},
         {"UG, BALCO, ISF, CONTA", "UG, BALCO, ISF", mesmo}},
        {23, 0, todas("UG, BALCO, CODRE"), {}, {}, todas("UG, BALCO, CODRE")},
        {24, 0, todas("UG, BALCO, CODLO"), {}, {}, todas("UG, BALCO, CODLO")},
        {25, 0, todas("UG, BALCO, CODRE, ISF"), {}, {}, todas("UG, BALCO, CODRE, ISF")},
        {26,
         0,
         todas("UG, BALCO, FORN_TIPO, FORN_IDENT, ISF"),
         {},
         {},
         todas("UG, BALCO, FORN_TIPO, FORN_IDENT, ISF")},
        {27,
         0,
         {"UG, BALCO, CODLO, FONCODIGO, VINGRUPO, ISF", mesmo,
          "UG, BALCO, CODLO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, ISF"},
         {},
         {},
         {"UG, BALCO, CODLO, [FONTERECURSO], ISF", mesmo,
          "UG, BALCO, CODLO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, [FONTERECURSO], ISF"}},
        {28,
         0,
         {"UG, BALCO, CONTA, FONCODIGO, VINGRUPO", mesmo,
          "UG, BALCO, CONTA, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO"},
         {nullptr, "UG, BALCO, FONCODIGO, VINGRUPO",
          "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO"},
         {},
         {"UG, BALCO, CONTA, [FONTERECURSO]", "UG, BALCO, [FONTERECURSO]",
          "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, [FONTERECURSO]"}},
        // from 2025 the consolidated debt carries its process, reference date and act
        {29,
         2025,
         {nada, nada,
          "UG, BALCO, DIVIDACONSOLIDADA, PROCESSO, DTREF, NUMEROATO, ATO_DATA, FONINDUSO, FONGRUPO, "
          "FONCODIGO, "
          "FONRO, VINGRUPO, ISF"},
         {},
         {},
         {nada, nada,
          "UG, BALCO, PROCESSO, DTREF, NUMEROATO, ATO_DATA, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, "
          "[FONTERECURSO], ISF"}},
        {29,
         0,
         {nada, "UG, BALCO, FONCODIGO, VINGRUPO, ISF",
          "UG, BALCO, DIVIDACONSOLIDADA, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, ISF"},
         {},
         {},
         {nada, "UG, BALCO, [FONTERECURSO], ISF",
          "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, [FONTERECURSO], ISF"}},
        {30,
         0,
         {nada,
          "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONCODIGO, "
          "VINGRUPO, "
          "VINCODIGO, TIPO_MOV",
          "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONINDUSO, "
          "FONGRUPO, "
          "FONCODIGO, FONRO, VINGRUPO, VINCODIGO, TIPO_MOV"},
         {nullptr,
          "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONCODIGO, "
          "VINGRUPO, "
          "VINCODIGO, [TIPO_MOV AS TIPOEMP_RPPS]",
          "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONINDUSO, "
          "FONGRUPO, "
          "FONCODIGO, FONRO, VINGRUPO, VINCODIGO, [TIPO_MOV AS TIPOEMP_RPPS]"},
         {},
         {nada,
          "UG, BALCO, CDCATEC, [TABUNIDADE.CODTCE], CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, "
          "[FONTERECURSO], [TIPO_MOV AS TIPOEMP_RPPS]",
          "UG, BALCO, CDCATEC, [TABUNIDADE.CODTCE], CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, "
          "[FONTERECURSO], FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, [TIPO_MOV AS TIPOEMP_RPPS]"}},
        {31,
         0,
         {nada, "UG, BALCO, CODRE, FONCODIGO, VINGRUPO, VINCODIGO, COMPFR_STN",
          "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, COMPFR_STN"},
         {},
         {},
         {nada, "UG, BALCO, CODRE, NUMCONTRATO, ano_contrato, contrato, [FONTERECURSO], COMPFR_STN",
          "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, [FONRO restricted], NUMCONTRATO, "
          "ano_contrato, contrato, [FONTERECURSO], COMPFR_STN"}},
        {32,
         0,
         {nada, nada, "UG, BALCO, ISF, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, CONTA"},
         {nullptr, nullptr, "UG, BALCO, ISF, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO"},
         {},
         {nada, nada,
          "UG, BALCO, ISF, [FONTERECURSO], FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, [FONRO restricted]"}},
    };
    // The vector is const and lives until the program ends, so the row and cell pointers taken
    // from it stay valid.
    return linhas;
}

// Finds the text for band faixa, 0 to 2, by stepping back while a cell says mesmo. A null cell
// ends the search and is returned as null, so the caller can apply its fallback. For {list, mesmo,
// mesmo} and band 2 it reads cells 2, 1 and 0 and returns the list.
const char* Celula(const Celulas& celulas, int faixa) {
    for (int i = faixa; i >= 0; --i) {
        const char* celula = celulas[size_t(i)];
        // Null is tested first because strcmp must not be given a null pointer. Comparing the
        // content means the result does not depend on the address of mesmo.
        if (!celula || std::strcmp(celula, mesmo) != 0)
            return celula;
    }
    // Reached only if the cells down to the first all say mesmo.
    return nada;
}

// One item in its select form (`alias` true) or its grouping form.
QString Item(const QString& item, const QString& filtroFonte, bool alias) {
    // A computed select column needs a name for the reader of the query, while a grouping
    // expression cannot carry one.
    const auto comAlias = [&](const QString& expressao, const char* nome) {
        return alias ? expressao + QStringLiteral(" AS ") + QLatin1String(nome) : expressao;
    };
    // ISF and FONRO look like plain names but are computed. Here the row's own indicator comes
    // first and the chart account's is used when it is null, so the query has to include
    // CONPLA_TCE.
    if (item == QLatin1String("ISF"))
        return comAlias(QStringLiteral("COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"),
                        "ISF");
    // Null becomes 0 in both forms, so rows with null and rows with 0 fall in one group.
    if (item == QLatin1String("FONRO"))
        return comAlias(QStringLiteral("COALESCE(CONDIA_TCE.FONRO,0)"), "FONRO");
    // For example 3110 stays 3110, while 1500 and null both become 0. The grouping text repeats
    // the whole CASE, so the codes outside the list are summed together.
    if (item == QLatin1String("[FONRO restricted]"))
        // only the amendment and own-revenue sources keep their code
        return comAlias(
            QStringLiteral("CASE WHEN COALESCE(CONDIA_TCE.FONRO,0) not IN "
                           "(3110,3120,3210,3220,7000,7001) THEN 0 ELSE COALESCE(CONDIA_TCE.FONRO,0) end"),
            "FONRO");
    // Only null becomes '0000' here; an empty text is kept as it is.
    if (item == QLatin1String("[CDACAO 0000]"))
        return comAlias(QStringLiteral("COALESCE(CONDIA_TCE.CDACAO, '0000')"), "CDACAO");
    // NULLIF first turns an empty text into null, so empty and null both end as '0000'.
    if (item == QLatin1String("[CDACAO blank]"))
        return comAlias(QStringLiteral("COALESCE(NULLIF(CONDIA_TCE.CDACAO, ''), '0000')"), "CDACAO");
    // Only the output name changes; the grouping form is the bare column.
    if (item == QLatin1String("[TIPO_MOV AS TIPOEMP_RPPS]"))
        return comAlias(QStringLiteral("CONDIA_TCE.TIPO_MOV"), "TIPOEMP_RPPS");
    // This column comes from TABUNIDADE, which the query must therefore include. It takes the
    // place of CODLO in the court layout of types 11 and 30.
    if (item == QLatin1String("[TABUNIDADE.CODTCE]"))
        return QStringLiteral("TABUNIDADE.CODTCE");
    // The caller's text is inserted unchanged, so it must be a complete SQL expression that is
    // also valid in a GROUP BY. Only the TCES and TCEG lists contain it; in the other modes
    // filtroFonte has no effect.
    if (item == QLatin1String("[FONTERECURSO]"))
        return comAlias(filtroFonte, "FONTERECURSO");
    // An indicator other than 'F', or one that is null in both tables, gives NULL, so those rows
    // are not split by source.
    if (item == QLatin1String("[FONTERECURSO financial]"))
        // blanks around the expression: it may end without one, and "ELSE" must stay a word
        return comAlias(
            QStringLiteral("CASE WHEN COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' "
                           "THEN ") +
                filtroFonte + QStringLiteral(" ELSE NULL END"),
            "FONTERECURSO");
    // The alias is part of the text in both forms, so this entry may stand only in a select list;
    // that is why type 20 has a TCEG list of its own. With MEXER at 2023, a document of 2023 or
    // one without a year gives '10000', and one of 2021 gives '22021'.
    if (item == QLatin1String("[TIPORECURSO computed]"))
        return QStringLiteral(
            "CASE WHEN ((CONDIA_TCE.ANO_DOC = (SELECT FIRST 1 CADCLI.MEXER FROM CADCLI)) OR "
            "(CONDIA_TCE.ANO_DOC IS NULL)) THEN '10000' ELSE '2'||CONDIA_TCE.ANO_DOC END AS "
            "TIPORECURSO");
    // No row holds this entry: CamposContaCorrenteMG puts it in for type 20. Its alias is fixed as
    // well, so it too is for select texts only.
    if (item == QLatin1String("[TIPO_RECURSO TIPORECURSO]"))
        return QStringLiteral("CONDIA_TCE.TIPO_RECURSO TIPORECURSO");
    // Whatever matched nothing above is taken as a column name without a check, so a mistyped
    // bracketed entry would go into the SQL as it stands.
    return QStringLiteral("CONDIA_TCE.") + item;
}

// Keeps the order of the list, which is the column order of the query. With alias true, "UG,
// FONRO" becomes CONDIA_TCE.UG, COALESCE(CONDIA_TCE.FONRO,0) AS FONRO.
QString TextoMG(const char* lista, const QString& filtroFonte, bool alias) {
    QStringList expressoes;
    // The split comes before the entries are replaced, so commas inside an expression or inside
    // filtroFonte do no harm.
    for (const QString& item : QString::fromLatin1(lista).split(QStringLiteral(", ")))
        expressoes.append(Item(item, filtroFonte, alias));
    return expressoes.join(QStringLiteral(", "));
}

} // namespace

// The mode is compared exactly, including case. An unknown mode, an unknown type and a type
// without a field list in the band all give an invalid QVariant.
QVariant CamposContaCorrenteMG(const QString& exercicio, const QString& filtroFonte, int tipo,
                               const QString& modo) {
    const int ano = Ano(exercicio);
    // 2020 gives 0, 2021 and 2022 give 1, 2023 and later give 2. The result indexes Celulas
    // directly, so a new band needs a fourth cell there too.
    const int faixa = ano <= 2020 ? 0 : ano <= 2022 ? 1 : 2;
    const LinhaMG* linha = nullptr;
    for (const LinhaMG& l : LinhasMG()) {
        // The first fit wins. Type 29 in 2025 takes the row dated 2025; in 2024 it passes over
        // that one and takes the general row. With the two swapped, the row with desde 0 would
        // match first and hide the other.
        if (l.tipo == tipo && ano >= l.desde) {
            linha = &l;
            break;
        }
    }
    if (!linha)
        return {};
    // The field list decides whether the type exists in the band, whatever the mode: type 32 in
    // 2022 ends here, before its other lists are read.
    const char* campos = Celula(linha->campos, faixa);
    if (!campos)
        return {};
    if (modo == QLatin1String("A"))
        return Campos(campos);
    if (modo == QLatin1String("AP")) {
        // There is no fallback for this list. Only type 17 has one, and only from 2023.
        const char* ap = Celula(linha->ap, faixa);
        return ap ? QVariant(Campos(ap)) : QVariant();
    }

    // Resolved ahead of both "S" and "G" because the grouping text may fall back on it.
    const char* select = Celula(linha->select, faixa);
    if (!select)
        select = campos;
    if (modo == QLatin1String("S"))
        return TextoMG(select, filtroFonte, true);
    if (modo == QLatin1String("G")) {
        const char* grupo = Celula(linha->grupo, faixa);
        // By now select is already resolved, so type 19 is grouped by UG, BALCO, FORN_IDENT,
        // without the FORN_TIPO of its field list.
        if (!grupo)
            grupo = select;
        // Type 0 ends here, having a select text but no grouping text. The test must come before
        // TextoMG, which would turn the marker into a column name.
        if (std::strcmp(grupo, semTexto) == 0)
            return {};
        return TextoMG(grupo, filtroFonte, false);
    }

    const bool tces = modo == QLatin1String("TCES");
    if (!tces && modo != QLatin1String("TCEG"))
        return {};
    // Both layout modes depend on this list: where it is null, as for type 0, "TCEG" has no value
    // either.
    const char* layout = Celula(linha->tces, faixa);
    if (!layout)
        return {};
    if (tces) {
        QString lista = QString::fromLatin1(layout);
        // The entry is swapped in the list's text, before TextoMG splits it. The grouping side
        // needs no such step, since the third TCEG cell of type 20 names both ANO_DOC and
        // TIPO_RECURSO and so covers either form.
        if (tipo == 20 && ano >= 2024)
            // from 2024 the resource type is the row's own
            lista.replace(QStringLiteral("[TIPORECURSO computed]"),
                          QStringLiteral("[TIPO_RECURSO TIPORECURSO]"));
        // The temporary byte array lives until the end of this statement, so the pointer is valid
        // throughout the call.
        return TextoMG(lista.toLatin1().constData(), filtroFonte, true);
    }
    const char* tceg = Celula(linha->tceg, faixa);
    // Type 20 is the only row with its own list here; the others reuse the TCES list, with the
    // aliases dropped.
    return TextoMG(tceg ? tceg : layout, filtroFonte, false);
}

} // namespace contacorrente
