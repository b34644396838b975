/*
 * Supplies one static table that gives, for each account type, its field list and, for three
 * types, a select text written by hand. The table holds data only: the lookup by type and mode is
 * left to the code that receives it. It is built on the first call, and later calls return the
 * same object.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"

namespace contacorrente {

namespace {

// The expense code with its sub-element, "00" when it has none.
#define CDCATEC_COM_SUBDESDOBRO "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC"

// Shared by types 1, 15, 17 and 18, so an edit here changes all four.
constexpr const char* comIsf = "UG, BALCO, ISF, EVTCE, HISTOTCE";
// Shared by types 10 and 11. Type 9 has the same source fields plus ISF and keeps its own list.
constexpr const char* fontes = "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE";

} // namespace

// One band for every exercise, which is never read; no grouping text. The court's event and
// history codes close most lists but are never selected.
const Tabela& TabelaPA() {
    // There is no row for type 16. The written texts for 4 and 13 join the nature and its
    // sub-element into one column, and the one for 7 keeps just the creditor's number, without its
    // type or the empty names. These texts already omit the two names given in the last block, so
    // a change to a list of these types has to be repeated in its text by hand.
    static const Tabela tabela{
        {},
        {Agrupamento::Nenhum},
        {
            {0, {"UG, BALCO, EVTCE, HISTOTCE"}},
            {1, {comIsf}},
            {2, {"UG, BALCO, BANCO, AGENCIA, CONTA_XML, EVTCE, HISTOTCE"}},
            {3, {"UG, BALCO, BANCO, AGENCIA, CONTA_XML, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE"}},
            {4,
             {"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, "
              "FONINDUSO, "
              "FONGRUPO, FONCODIGO, EVTCE, HISTOTCE"}},
            {5, {"UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE"}},
            {6, {"UG, BALCO, FORN_TIPO, FORN_IDENT"}},
            // the list ends in two empty names
            {7, {"UG, BALCO, FORN_TIPO, FORN_IDENT, , "}},
            {8,
             {"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONINDUSO, "
              "FONGRUPO, FONCODIGO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC, LICIT, NUMLIC, REGIMEDESPESA, "
              "FORN_TIPO, "
              "FORN_IDENT, EVTCE, HISTOTCE"}},
            {9, {"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, ISF, EVTCE, HISTOTCE"}},
            {10, {fontes}},
            {11, {fontes}},
            {12, {"UG, BALCO, EVTCE, HISTOTCE"}},
            {13,
             {"UG, BALCO, MES, EXERC_COMPET, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, "
              "SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE"}},
            {14, {"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET, EVTCE, HISTOTCE"}},
            {15, {comIsf}},
            {17, {comIsf}},
            {18, {comIsf}},
        },
        {
            {4, -1,
             lista("UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, " CDCATEC_COM_SUBDESDOBRO
                   ", FONINDUSO, FONGRUPO, FONCODIGO")},
            {7, -1, lista("UG, BALCO, FORN_IDENT")},
            {13, -1,
             lista("UG, BALCO, MES, EXERC_COMPET, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "
                   "" CDCATEC_COM_SUBDESDOBRO ", FONINDUSO, FONGRUPO, FONCODIGO")},
        },
        {"EVTCE", "HISTOTCE"},
    };
    return tabela;
}

#undef CDCATEC_COM_SUBDESDOBRO

} // namespace contacorrente
