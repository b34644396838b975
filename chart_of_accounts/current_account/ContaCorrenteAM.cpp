/*
 * Holds the AM layout as data: for each current-account type, the columns that make up its key and
 * the text that selects them. TabelaAM returns one static table with the band limit, the grouping
 * rule, the field lists and the select texts. The select texts are literals joined at compile time
 * from the macros, and some of their columns lie outside CONDIA_TCE. Field lists and select texts
 * are kept separately, so a change to a type's columns has to be considered in both.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"

namespace contacorrente {

namespace {

// Names and columns that the caller's query joins from DESFOR, DF_CONTR, DF_CONC and RECTAB.
#define DESFOR_NOME "DESFOR.NOME AS DESFOR_NOME"
// Types 31 and 32 select this name in place of CODRE, so their rows are grouped by the name and
// not by the code; types 15 and 30 select both.
#define RECTAB_NOME "RECTAB.NOMRE AS RECTAB_NOME"
// The row's CONTRATO wins and NUMCONTRATO is used only when it is null; either way the output
// column is called CONTRATO. An empty text is not null, so it would be kept. Used by types 13 and
// 14.
#define CONTRATO_OU_NUMERO "COALESCE(CONDIA_TCE.CONTRATO, CONDIA_TCE.NUMCONTRATO) AS CONTRATO"
// These are macros and not constants because only adjacent literals are joined by the compiler.
// DESFOR_NOME is expanded where CONVENIO is used, not here, so the #undef lines have to stay below
// the table.
#define CONVENIO "UG, ANO_CONV, NUMCONV, " DESFOR_NOME
// Shared by types 16, 26, 27 and 29, so a column added here reaches the select and grouping texts
// of all four. Type 16 appends CODIF after it.
#define FORNECEDOR "UG, FORN_TIPO, FORN_IDENT, " DESFOR_NOME
// the expense group and whether the allocation is one of the 8000 block
#define DESPESA_CLASSIFICADA                                                                                 \
    "CDFUNCAO, CDSUBFUNCAO, SUBSTRING(CONDIA_TCE.CDCATEC FROM 3 FOR 1) AS CATEC_GRUPO, ANO_DOC, NDOC, "      \
    "CASE WHEN FICHA_DES >= 8000 AND FICHA_DES < 9000 THEN '2' ELSE '1' END AS TIPO_RECURSO"

} // namespace

// Bands: up to 2024 | from 2025, chosen at the start of every call. The select texts name their
// own columns, not the field list's; the grouping text is the select text without its aliases.
const Tabela& TabelaAM() {
    // A type has two cells in the field lists where its columns differ between the bands, and then
    // two select texts, numbered 0 and 1; a select text that serves both bands has -1. Type 1 thus
    // selects UG, FONCODIGO in 2024 and UG, FONINDUSO, FONGRUPO, FONCODIGO in 2025. Type 19 adds
    // DESPESA_CLASSIFICADA: CATEC_GRUPO is the third character of CDCATEC, so '339030' gives '9',
    // and TIPO_RECURSO is '2' for FICHA_DES from 8000 to 8999 and '1' for 7999, 9000 or null.
    static const Tabela tabela{
        {2024},
        {Agrupamento::SelectSemAlias},
        {
            {0, {"UG, BALCO, CODLO, ISF"}},
            {1, {"UG, CODLO, FONCODIGO", "UG, CODLO, FONINDUSO, FONGRUPO, FONCODIGO"}},
            {2,
             {"FONCODIGO, BANCO, AGENCIA, CONTA", "FONINDUSO, FONGRUPO, FONCODIGO, BANCO, AGENCIA, CONTA"}},
            {3, {"BANCO, AGENCIA, CONTA"}},
            {4, {"CODLO, CDCATEC"}},
            {5, {"CODRE"}},
            {6, {"UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF"}},
            {7, {"UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, NUMLIC, LICIT"}},
            {8, {"UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, DATA_XML"}},
            {9, {"UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, DATA_XML"}},
            {10, {"UG, BALCO, FORN_TIPO, FORN_IDENT, CODIF"}},
            {11, {"UG, BALCO, FORN_TIPO, FORN_IDENT, CODIF"}},
            {12, {"UG, BALCO, FORN_TIPO, FORN_IDENT, CODLO, NDOC"}},
            {13, {"UG, BALCO, CONTRATO, ANO_CONTRATO, CONTRATO_ADIT, CONTRATO_ADIT_ANO, CODIF"}},
            {14, {"UG, BALCO, CONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_ADIT, CONTRATO_ADIT_ANO"}},
            {15, {"UG, BALCO, CODRE"}},
            {16, {"UG, BALCO, FORN_TIPO, FORN_IDENT, CODIF"}},
            {17,
             {"UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, FONCODIGO",
              "UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, FONINDUSO, FONGRUPO, FONCODIGO"}},
            {18, {"UG, BALCO, FORN_TIPO, FORN_IDENT, CODIF"}},
            {19,
             {"UG, BALCO, CODLO, FONCODIGO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, ANO_DOC, NDOC",
              "UG, BALCO, CODLO, FONINDUSO, FONGRUPO, FONCODIGO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, ANO_DOC, "
              "NDOC"}},
            {20, {"UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT"}},
            {21, {"UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT"}},
            {22, {"UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT"}},
            {23, {"UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT"}},
            {24, {"UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT"}},
            {25, {"UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT"}},
            {26, {"UG, BALCO, FORN_TIPO, FORN_IDENT"}},
            {27, {"UG, BALCO, FORN_TIPO, FORN_IDENT"}},
            {28, {"UG, BALCO, FORN_TIPO, FORN_IDENT, CODLO, NDOC"}},
            {29, {"UG, BALCO, FORN_TIPO, FORN_IDENT"}},
            {30, {"UG, BALCO, CODRE"}},
            {31, {"UG, BALCO, CODRE"}},
            {32, {"UG, BALCO, CODRE"}},
            {33, {"UG, BALCO, CODLO, CDPROGRAMA, CDPROJATIV, CDACAO"}},
        },
        {
            {0, -1, padrao, semValor},
            {1, 0, lista("UG, FONCODIGO")},
            {1, 1, lista("UG, FONINDUSO, FONGRUPO, FONCODIGO")},
            {2, 0, lista("UG, FONCODIGO, BANCO, AGENCIA, CONTA")},
            {2, 1, lista("UG, FONINDUSO, FONGRUPO, FONCODIGO, BANCO, AGENCIA, CONTA")},
            {3, -1, lista("UG, BANCO, AGENCIA, CONTA")},
            {4, -1, lista("UG, CDCATEC")},
            {5, -1, lista("UG, CODRE")},
            {6, -1, lista("UG, FORN_IDENT, FORN_TIPO, " DESFOR_NOME ", CODIF")},
            {7, -1, lista("UG, FORN_IDENT, FORN_TIPO, " DESFOR_NOME ", LICIT, NUMLIC, ANO_DOC, NDOC, CODIF")},
            {8, -1, lista("UG, FORN_IDENT, FORN_TIPO, " DESFOR_NOME ", CODIF, DATA_XML")},
            {9, -1, lista("UG, FORN_IDENT, FORN_TIPO, " DESFOR_NOME ", DATA_XML")},
            {10, -1, lista("UG, FORN_IDENT, FORN_TIPO, " DESFOR_NOME)},
            {11, -1, lista("UG, FORN_IDENT, FORN_TIPO, " DESFOR_NOME)},
            {12, -1, lista("UG, FORN_IDENT, FORN_TIPO, " DESFOR_NOME ", ANO_DOC, NDOC, CODIF, CODLO")},
            // the contract's supplier comes from the contract when the row has none
            {13, -1,
             lista("UG, " CONTRATO_OU_NUMERO ", ANO_CONTRATO, CONTRATO_ADIT, CONTRATO_ADIT_ANO, "
                   "COALESCE(CONDIA_TCE.FORN_IDENT, DF_CONTR.AUDESP_NUMERO) AS FORN_IDENT, "
                   "COALESCE(CONDIA_TCE.FORN_TIPO, DF_CONTR.CODTIP) AS FORN_TIPO, "
                   "COALESCE(DESFOR.NOME, DF_CONTR.NOME) AS DESFOR_NOME")},
            {14, -1,
             lista("UG, " CONTRATO_OU_NUMERO
                   ", ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_ADIT, CONTRATO_ADIT_ANO")},
            {15, -1, lista("UG, CODRE, " RECTAB_NOME)},
            {16, -1, lista(FORNECEDOR ", CODIF")},
            {17, 0, lista("UG, FORN_IDENT, CODIF, FONCODIGO")},
            {17, 1, lista("UG, FORN_IDENT, CODIF, FONINDUSO, FONGRUPO, FONCODIGO")},
            {18, -1, lista("UG, FORN_IDENT, CODIF")},
            {19, 0, lista("UG, FONCODIGO, " DESPESA_CLASSIFICADA)},
            {19, 1, lista("UG, FONINDUSO, FONGRUPO, FONCODIGO, " DESPESA_CLASSIFICADA)},
            {20, -1, lista(CONVENIO)},
            {21, -1, lista(CONVENIO)},
            // the grantor's name when the row names no supplier
            {22, -1, lista("UG, ANO_CONV, NUMCONV, COALESCE(DESFOR.NOME, DF_CONC.NOME) AS DESFOR_NOME")},
            {23, -1, lista(CONVENIO)},
            {24, -1, lista(CONVENIO)},
            {25, -1, lista(CONVENIO)},
            {26, -1, lista(FORNECEDOR)},
            {27, -1, lista(FORNECEDOR)},
            {28, -1, lista("UG, " DESFOR_NOME ", ANO_DOC, NDOC")},
            {29, -1, lista(FORNECEDOR)},
            {30, -1, lista("UG, CODRE, " RECTAB_NOME)},
            {31, -1, lista("UG, " RECTAB_NOME)},
            {32, -1, lista("UG, " RECTAB_NOME)},
            {33, -1, lista("UG, CDPROGRAMA, CDPROJATIV, CDACAO")},
        },
    };
    // The table is built on the first call and lives until the program ends, so the returned
    // reference stays valid.
    return tabela;
}

#undef DESFOR_NOME
#undef RECTAB_NOME
#undef CONTRATO_OU_NUMERO
#undef CONVENIO
#undef FORNECEDOR
#undef DESPESA_CLASSIFICADA

} // namespace contacorrente
