/*
 * Supplies the field lists and select texts for current-account rows, with the grouping derived
 * from the select instead of written out for each type. TabelaPI assembles the texts from macros
 * and constants, builds the table on the first call and returns the same object from then on.
 * Because the grouping follows the select, a column added to a select text also splits the groups,
 * even when the field list does not name it. The exercise matters only to types 2, 15, 16 and 20,
 * whose entries therefore cover the four bands. The shared pieces are macros where they must join
 * neighbouring string literals at compile time, which a constexpr pointer cannot do.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"

namespace contacorrente {

namespace {

// The source group as a number, 0 when the row has none.
#define FONGRUPO_INTEIRO "CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER) AS FONGRUPO"
// Up to 2022 the accounts under 111110100 are of kind '0' whatever the row says; from 2023 the
// kinds 5 and 6 are read as 1 and 2.
#define CONTA_TIPO_PELA_CONTA                                                                                \
    "CASE   WHEN SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 9) = '111110100' THEN '0'   ELSE "                    \
    "CONDIA_TCE.CONTA_TIPO END AS CONTA_TIPO"
// This one looks only at the row's kind, not at the account. For an account under 111110100 with
// kind '5', the texts up to 2022 give '0' and this one gives '1'. Kinds other than '5' and '6'
// pass through unchanged.
#define CONTA_TIPO_CONVERTIDO                                                                                \
    "CASE     WHEN CONDIA_TCE.CONTA_TIPO = '5' THEN '1'     WHEN CONDIA_TCE.CONTA_TIPO = '6' THEN '2'     "  \
    "ELSE CONDIA_TCE.CONTA_TIPO   END AS CONTA_TIPO"
// Ends with a comma and BANCO_DEPOIS starts with one, so exactly one CONTA_TIPO expression fits
// between the two. Dropping either comma would run two columns together. CONTA is read here
// although the field list of type 2 does not name it.
#define BANCO_ATE_CONTA "UG, FONINDUSO, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA, "
// FONGRUPO is cast and aliased in the select. The grouping repeats the expression without the
// alias, so rows with a null group and rows with group 0 fall together.
#define BANCO_DEPOIS ", ISF, FONRO, " FONGRUPO_INTEIRO ", TIPO_MOV, IE"
// Common start of the select texts of type 20. It has no trailing comma, so each use brings its
// own before the next column. Up to 2021 only IE follows; from 2022 FORN_IDENT and TIPO_RECURSO
// join it, in step with the longer field list.
#define LIQUIDACAO_20 "UG, BALCO, ISF, NDOC, ANO_DOC, CODLO, ANO_DOC, DATA_XML, NUMLIQ"

// Field list of types 11 and 14 in every band, but of type 15 only up to 2015; a change made for
// one of them reaches the others.
constexpr const char* liquidacao = "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NUMLIQ";
// Types 5 and 6 share this field list. Their select texts repeat the columns because there
// FONGRUPO has to be the cast expression.
constexpr const char* receita = "UG, FONINDUSO, BALCO, CODRE, FONRO, FONGRUPO";
// Used as select text, not as a field list: by type 14 in every band and by type 15 from 2016,
// when NDOC_TIPO enters that type's field list as well.
constexpr const char* liquidacaoTipada = "UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC, NDOC_TIPO, NUMLIQ";
// Select text of type 16 in bands 1 to 3, with no counterpart for band 0. It also reads
// FORN_IDENT, which the field list of type 16 leaves out, so payments that differ only in
// FORN_IDENT stay in separate groups.
constexpr const char* pagamentoDesde2016 =
    "UG, BALCO, CODLO, UO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, NUMLIQ, FONRO, FONGRUPO, "
    "ATO_DATA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, NDOC_TIPO, FORN_IDENT, CONTA, FONINDUSO";

} // namespace

// Bands: up to 2015 | 2016 to 2021 | 2022 | from 2023. Only types 2, 15, 16 and 20 change with
// the exercise, and only they read it. The grouping text is the select text without its aliases.
const Tabela& TabelaPI() {
    // The limits give band 0 up to 2015, band 1 for 2016 to 2021, band 2 for 2022 alone and band 3
    // from 2023. A type with a single list does not look at the exercise, and its text row uses
    // -1. Type 2 has to repeat its list with mesmo, since with a lone entry the change of
    // CONTA_TIPO in 2023 could not be chosen. When a limit is added, the lists with four entries
    // and the rows with band numbers must be extended together.
    static const Tabela tabela{
        {2015, 2021, 2022},
        {Agrupamento::SelectSemAlias},
        {
            {0, {"UG, BALCO"}},
            {1, {"UG, FONINDUSO, BALCO, FONRO, FONGRUPO, ISF"}},
            // one list in every band, but its texts change from 2023, so it reads the exercise
            {2,
             {"UG, FONINDUSO, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ISF, "
              "FONRO, "
              "FONGRUPO, TIPO_MOV",
              mesmo, mesmo, mesmo}},
            {3, {"UG, BALCO, FORN_TIPO, FORN_IDENT, ISF"}},
            {4, {"UG, FONINDUSO, IE, BALCO, CODRE, FONRO, FONGRUPO, ISF"}},
            {5, {receita}},
            {6, {receita}},
            {7,
             {"UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONRO, "
              "FONGRUPO, "
              "FONINDUSO"}},
            {8,
             {"UG, IE, BALCO, NUMEROATO, CDCATEC, CODLO, UO, FONINDUSO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, "
              "CDPROJATIV, FONRO, FONGRUPO, DECRETO_TIPOALT"}},
            {9, {"UG, BALCO, CODLO, UO, NDOC, ANO_DOC"}},
            {10, {"UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NDOCA, TIPO_MOV"}},
            {11, {liquidacao}},
            {12,
             {"UG, BALCO, CODLO, UO, NDOC, ANO_DOC, ORDPGSEQ, FONRO, FONGRUPO, VINGRUPO, VINCODIGO, "
              "DATA_XML, "
              "BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, FORN_IDENT, NUMLIQ, CONTA, "
              "FONINDUSO"}},
            {13, {"UG, BALCO, CODLO, UO, DTREF, ANO_DOC, NDOC, NUMLIQ"}},
            {14, {liquidacao}},
            {15,
             {liquidacao, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NDOC_TIPO, NUMLIQ", mesmo, mesmo}},
            {16,
             {"UG, BALCO, CODLO, UO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, "
              "DVCONTA_XML, "
              "CONTA_TIPO, ORDPGSEQ",
              "UG, BALCO, CODLO, UO, NDOC, NDOC_TIPO, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, NUMLIQ, "
              "FONRO, FONGRUPO, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, CONTA, FONINDUSO",
              mesmo, mesmo}},
            {17, {"UG, BALCO, CODLO, UO, DATA_XML, DATAE, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT"}},
            {18, {"UG, BALCO, ORGAORECEBEDOR"}},
            {19, {"UG, BALCO, ORGAOCONCESSOR"}},
            {20,
             {"UG, BALCO, ISF, ANO_DOC, DATA_XML, NUMLIQ", mesmo,
              "UG, BALCO, ISF, ANO_DOC, DATA_XML, NUMLIQ, TIPO_RECURSO, FORN_IDENT", mesmo}},
            {21, {"UG, BALCO, ISF"}},
        },
        {
            {0, -1, padrao, semValor},
            {1, -1, lista("UG, FONINDUSO, BALCO, FONRO, " FONGRUPO_INTEIRO ", ISF, IE")},
            {2, 0, lista(BANCO_ATE_CONTA CONTA_TIPO_PELA_CONTA BANCO_DEPOIS)},
            {2, 1, lista(BANCO_ATE_CONTA CONTA_TIPO_PELA_CONTA BANCO_DEPOIS)},
            {2, 2, lista(BANCO_ATE_CONTA CONTA_TIPO_PELA_CONTA BANCO_DEPOIS)},
            {2, 3, lista(BANCO_ATE_CONTA CONTA_TIPO_CONVERTIDO BANCO_DEPOIS)},
            {3, -1, lista("UG, BALCO, FORN_IDENT, ISF")},
            {4, -1, lista("UG, FONINDUSO, IE, BALCO, CODRE, FONRO, " FONGRUPO_INTEIRO ", ISF")},
            {5, -1, lista("UG, FONINDUSO, BALCO, CODRE, FONRO, " FONGRUPO_INTEIRO)},
            {6, -1, lista("UG, FONINDUSO, BALCO, CODRE, FONRO, " FONGRUPO_INTEIRO)},
            {8, -1,
             lista("UG, IE, BALCO, NUMEROATO, CDCATEC, CODLO, UO, FONINDUSO, CDFUNCAO, CDSUBFUNCAO, "
                   "CDPROGRAMA, "
                   "CDPROJATIV, FONRO, " FONGRUPO_INTEIRO ", DECRETO_TIPOALT")},
            {9, -1, lista("UG, BALCO, CODLO, UO, NDOC")},
            {10, -1, lista("UG, BALCO, CODLO, UO, DATA_XML, NDOC, NDOCA, TIPO_MOV")},
            {11, -1, lista("UG, BALCO, CODLO, UO, DATA_XML, NDOC, NUMLIQ, GRUPO")},
            {12, -1,
             lista("UG, BALCO, CODLO, UO, NDOC, ORDPGSEQ, FONRO, " FONGRUPO_INTEIRO ", VINGRUPO, VINCODIGO, "
                   "DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, FORN_IDENT, "
                   "NUMLIQ, "
                   "CONTA, FONINDUSO, GRUPO")},
            {13, -1, lista("UG, BALCO, CODLO, UO, DTREF, NDOC, ANO_DOC, NDOC_TIPO, NUMLIQ")},
            {14, -1, lista(liquidacaoTipada)},
            {15, 0, lista("UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC")},
            {15, 1, lista(liquidacaoTipada)},
            {15, 2, lista(liquidacaoTipada)},
            {15, 3, lista(liquidacaoTipada)},
            {16, 1, lista(pagamentoDesde2016)},
            {16, 2, lista(pagamentoDesde2016)},
            {16, 3, lista(pagamentoDesde2016)},
            {17, -1, lista("UG, BALCO, CODLO, UO, DATA_XML, DATAE, NDOC, FORN_IDENT")},
            {20, 0, lista(LIQUIDACAO_20 ", IE")},
            {20, 1, lista(LIQUIDACAO_20 ", IE")},
            // the grouping puts the entry's IE before the supplier, the select after it
            {20, 2, lista(LIQUIDACAO_20 ", FORN_IDENT, IE, TIPO_RECURSO"),
             lista(LIQUIDACAO_20 ", IE, FORN_IDENT, TIPO_RECURSO")},
            {20, 3, lista(LIQUIDACAO_20 ", FORN_IDENT, IE, TIPO_RECURSO"),
             lista(LIQUIDACAO_20 ", IE, FORN_IDENT, TIPO_RECURSO")},
        },
        {},
        true,
    };
    // Callers get a reference to the static table, so nothing is rebuilt or copied by this return.
    return tabela;
}

#undef FONGRUPO_INTEIRO
#undef CONTA_TIPO_PELA_CONTA
#undef CONTA_TIPO_CONVERTIDO
#undef BANCO_ATE_CONTA
#undef BANCO_DEPOIS
#undef LIQUIDACAO_20

} // namespace contacorrente
