/*
 * Supplies the banded current-account table that Resolve reads for "SP" and "GO", with a few
 * reused lists named ahead of it. Resolve takes the cell of the exercise's band and walks left
 * over mesmo cells: 2019 exceeds 2013 and 2017 but not 2019, so it is band 2. Neither the table
 * nor its exceptions give a grouping relation, so mode "G" has no value for any type. CA_COMPLETO
 * stays in the field lists but is dropped from the standard select text, whereas literal select
 * texts pass unchanged.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"

namespace contacorrente {

namespace {

// Serves type 27 up to 2019; from 2020 that row spells out its own list, with CA_COMPLETO and
// CONVENIO_TIPO added. Names stand bare because SelectPadrao puts the CONDIA_TCE prefix on each
// one.
constexpr const char* dotacao =
    "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "
    "FONGRUPO, VINGRUPO, VINCODIGO";
// Shared by types 10, 11, 15, 16, 17 and 29, so an edit changes all six. Types 14 and 28 look
// alike but keep their own lists: 14 lacks CODLO, 28 lacks DATA_XML.
constexpr const char* documento = "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC";
// First cell of types 22, 23 and 24. Exercise 2020 starts at cell 3, finds "=" there and in cells
// 2 and 1, and ends here.
constexpr const char* convenioAte2020 = "UG, BALCO, ANO_CONV, NUMCONV, DATA_XML, FORN_TIPO, FORN_IDENT";
// Cell 4 of types 22 to 24, carried into 2026 and later by mesmo. Mode "A" returns its eleven
// names, mode "S" ten, since foraDoSelect removes CA_COMPLETO.
constexpr const char* convenioDesde2021 = "UG, BALCO, ANO_CONV, NUMCONV, FONGRUPO, VINGRUPO, VINCODIGO, "
                                          "CA_COMPLETO, DATA_XML, FORN_TIPO, FORN_IDENT";
// Select text of type 30 in bands 3, 4 and 5, entered once per band because a -1 exception would
// also replace the select of the earlier bands, whose list has neither BALCOC nor DATA_XML. It
// bypasses SelectPadrao, so each column carries its own prefix. NATCONTRAPARTIDA is selected here
// but is not in the field list of mode "A".
constexpr const char* orgaoRecebedorDesde2020 = "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.ORGAORECEBEDOR, "
                                                "CONDIA_TCE.BALCOC, CONDIA_TCE.NATCONTRAPARTIDA, "
                                                "CONDIA_TCE.DATA_XML ";

} // namespace

// The standard chart's table, for SP, GO and every state on the standard chart. Only the types
// whose list changes look at the exercise. Bands: up to 2013 | 2014-2017 | 2018-2019 | 2020 |
// 2021-2025 | from 2026.
const Tabela& TabelaSPGO() {
    // The closing true delays converting the exercise until the type is known. Type 13 has one
    // cell, so "abc" as exercise raises nothing there, while type 2 has six cells and raises
    // EConvertError. A banded row has one cell per limit plus one for the last band; a shorter row
    // would extend its last cell to the later bands.
    static const Tabela tabela{
        {2013, 2017, 2019, 2020, 2025},
        {},
        {
            {0, {"UG, BALCO, ISF"}},
            {1, {"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO"}},
            {2,
             {"UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML", mesmo,
              "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, FONGRUPO, VINGRUPO, VINCODIGO, "
              "CA_COMPLETO",
              mesmo, mesmo, mesmo}},
            {3, {"UG, BALCO, FORN_TIPO, FORN_IDENT"}},
            {4, {"UG, BALCO, CODRE"}},
            {5, {"UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO"}},
            {6, {"UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO, MES"}},
            {7,
             {"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, "
              "VINGRUPO, VINCODIGO, CA_COMPLETO"}},
            // from 2014 the complete earmark stands before VINCODIGO
            {8,
             {"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, "
              "VINGRUPO, VINCODIGO, DATA_XML",
              "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, "
              "VINGRUPO, CA_COMPLETO, VINCODIGO, DATA_XML, NUMEROATO, TIPOATO",
              mesmo, mesmo, mesmo,
              "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, "
              "VINGRUPO, CA_COMPLETO, VINCODIGO, DATA_XML, NUMEROATO, ATO_ANO, LEI_NUMERO, LEI_ANO"}},
            {9,
             {"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, "
              "VINGRUPO, VINCODIGO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC, LICIT, NUMLIC, REGIMEDESPESA, "
              "FORN_TIPO, "
              "FORN_IDENT",
              mesmo, mesmo,
              "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, "
              "VINGRUPO, VINCODIGO, CA_COMPLETO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC, LICIT, NUMLIC, "
              "REGIMEDESPESA, CONVENIO_TIPO, CONTRATO_TIPO, FORN_TIPO, FORN_IDENT",
              mesmo, mesmo}},
            {10, {documento}},
            {11, {documento}},
            {12, {"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO, GRUPO_DES, MES"}},
            {13, {"UG, BALCO"}},
            {14, {"UG, BALCO, UO, UE, DATA_XML, ANO_DOC, NDOC"}},
            {15, {documento}},
            {16, {documento}},
            {17, {documento}},
            {18, {"UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO, DATA_XML"}},
            {19, {"UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT, AD_PERIODO"}},
            {20, {"UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT"}},
            {21, {"UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT"}},
            {22, {convenioAte2020, mesmo, mesmo, mesmo, convenioDesde2021, mesmo}},
            {23, {convenioAte2020, mesmo, mesmo, mesmo, convenioDesde2021, mesmo}},
            {24, {convenioAte2020, mesmo, mesmo, mesmo, convenioDesde2021, mesmo}},
            {25, {"UG, BALCO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, FORN_IDENT"}},
            {26,
             {"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, "
              "VINGRUPO, VINCODIGO, CA_COMPLETO, PROCESSO, DATA_XML"}},
            {27,
             {dotacao, mesmo, mesmo,
              "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, "
              "VINGRUPO, VINCODIGO, CA_COMPLETO, CONVENIO_TIPO",
              mesmo, mesmo}},
            {28, {"UG, BALCO, CODLO, UO, UE, NDOC, ANO_DOC"}},
            {29, {documento}},
            {30,
             {"UG, BALCO, ORGAORECEBEDOR", mesmo, mesmo, "UG, BALCO, ORGAORECEBEDOR, BALCOC, DATA_XML", mesmo,
              mesmo}},
            {31,
             {"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO, "
              "CA_COMPLETO"}},
            {32, {"UG, BALCO, ORGAOCONCESSOR"}},
            {33,
             {"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO, ORGAOCONCESSOR, ORGAORECEBEDOR, MES"}},
            {34,
             {"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO, ORGAOCONCESSOR, ORGAORECEBEDOR, MES, "
              "ANO_DOC, "
              "CODCONTRIBUICAO"}},
            {35,
             {"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, "
              "FORN_IDENT, DATA_XML"}},
            {36, {"UG, BALCO, BALCOC, DATA_XML"}},
            {37, {"UG, BALCO, FORN_TIPO, FORN_IDENT, CONTR_GESTAO, ANO_CONTR_GESTAO, NDOC, ANO_DOC"}},
            {38,
             {"UG, BALCO, FORN_TIPO, FORN_IDENT, CONTR_GESTAO, ANO_CONTR_GESTAO, NDOC, ANO_DOC, DATA_XML"}},
        },
        {
            // the counterpart's nature is selected after the counterpart account
            {30, 3, literal(orgaoRecebedorDesde2020)},
            {30, 4, literal(orgaoRecebedorDesde2020)},
            {30, 5, literal(orgaoRecebedorDesde2020)},
            {36, -1,
             literal("CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.BALCOC, CONDIA_TCE.NATCONTRAPARTIDA, "
                     "CONDIA_TCE.DATA_XML ")},
            {38, -1,
             literal(
                 "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, "
                 "CONDIA_TCE.CONTR_GESTAO, CONDIA_TCE.ANO_CONTR_GESTAO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, "
                 "CONDIA_TCE.ANO_DOC, CONDIA_TCE.DATA_XML ")},
        },
        {"CA_COMPLETO"},
        true,
    };
    // Callers share this one instance through a const reference, so they cannot alter it for one
    // another.
    return tabela;
}

} // namespace contacorrente
