/*
 * Holds the BA layout as data: the key columns of each current-account type in three bands of
 * exercises. The lists used by several types are named constants, and TabelaBA places them in the
 * cells of one static table. A type number means something only together with its exercise, since
 * the same number can stand for other columns from 2016 on.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"

namespace contacorrente {

namespace {

// Shared across the renumbering: types 7 and 27 until 2015, type 4 from 2016. A change here alters
// all of them.
constexpr const char* dotacao =
    "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "
    "FONGRUPO, VINGRUPO, VINCODIGO";
// Types 20 and 21 until 2015. Type 19 spells out the same columns because it adds AD_PERIODO.
constexpr const char* documento = "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT";
// Types 22, 23 and 24, until 2015 only.
constexpr const char* convenio = "UG, BALCO, ANO_CONV, NUMCONV, DATA_XML, FORN_TIPO, FORN_IDENT";
// Type 5, and from 2016 also types 17 and 18.
constexpr const char* receita = "UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO";

} // namespace

// Bands: up to 2013 | 2014 and 2015 | from 2016, chosen at the start of every call. The first two
// differ only in type 8, whose act columns the court asked for from 2014; from 2016 the court
// numbers the types anew. No grouping text.
const Tabela& TabelaBA() {
    // In a row, mesmo repeats the band before and nada means the type has no columns in that band.
    // Type 3 shows the renumbering: in 2015 it is keyed by FORN_TIPO and FORN_IDENT, in 2016 by
    // FONGRUPO, VINGRUPO and VINCODIGO, while the supplier columns are found under types 6 and 7.
    // Likewise the columns of type 28 in 2015 are those of type 8 in 2016.
    static const Tabela tabela{
        {2013, 2015},
        {Agrupamento::Nenhum},
        {
            {0, {"UG, BALCO, ISF", mesmo, nada}},
            {1, {"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO", mesmo, "UG, BALCO, ISF"}},
            {2, {"UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML"}},
            {3, {"UG, BALCO, FORN_TIPO, FORN_IDENT", mesmo, "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO"}},
            {4, {"UG, BALCO, CODRE", mesmo, dotacao}},
            {5, {receita}},
            {6,
             {"UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO, MES", mesmo,
              "UG, BALCO, FORN_TIPO, FORN_IDENT"}},
            {7, {dotacao, mesmo, "UG, BALCO, FORN_TIPO, FORN_IDENT"}},
            {8,
             {"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, "
              "VINGRUPO, VINCODIGO, DATA_XML",
              "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, "
              "VINGRUPO, VINCODIGO, DATA_XML, NUMEROATO, TIPOATO",
              "UG, BALCO, CODLO, UO, UE, NDOC, ANO_DOC"}},
            {9, {nada, nada, "UG, BALCO, FONGRUPO, ISF"}},
            {10, {nada, nada, "UG, BALCO, FONGRUPO"}},
            {11, {nada, nada, "UG, BALCO, FONGRUPO"}},
            {14, {nada, nada, "UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET"}},
            {17, {nada, nada, receita}},
            {18, {nada, nada, receita}},
            {19,
             {"UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT, AD_PERIODO", mesmo,
              nada}},
            {20, {documento, mesmo, nada}},
            {21, {documento, mesmo, nada}},
            {22, {convenio, mesmo, nada}},
            {23, {convenio, mesmo, nada}},
            {24, {convenio, mesmo, nada}},
            {25, {"UG, BALCO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, FORN_IDENT", mesmo, nada}},
            {27, {dotacao, mesmo, nada}},
            {28, {"UG, BALCO, CODLO, UO, UE, NDOC, ANO_DOC", mesmo, nada}},
            {29, {"UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC", mesmo, nada}},
            {30, {"UG, BALCO, ORGAORECEBEDOR", mesmo, nada}},
            {31,
             {"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO",
              mesmo, nada}},
            {32, {"UG, BALCO, ORGAOCONCESSOR", mesmo, nada}},
            {33,
             {"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, ORGAOCONCESSOR, ORGAORECEBEDOR, MES", mesmo, nada}},
            {34,
             {"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, ORGAOCONCESSOR, ORGAORECEBEDOR, MES, ANO_DOC, "
              "CODCONTRIBUICAO",
              mesmo, nada}},
            {35,
             {"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, FORN_IDENT, "
              "DATA_XML",
              mesmo, nada}},
            {99, {"UG, BALCO, FICHA_DES"}},
        },
        {
            // the row's own surplus indicator, without the chart account's
            {9, 2, literal("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.ISF")},
        },
    };
    // Static, so the reference outlives the call.
    return tabela;
}

} // namespace contacorrente
