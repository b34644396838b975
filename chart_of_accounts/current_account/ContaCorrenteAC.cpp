#include "chart_of_accounts/current_account/ContasCorrentes.h"

namespace contacorrente {

// One band for every exercise; the grouping text is the select text.
const Tabela& TabelaAC() {
    static const Tabela tabela{
        {},
        {Agrupamento::IgualSelect},
        {
            {0, {"UG, BALCO"}},
            {1, {"UG, BALCO, FORN_TIPO, FORN_IDENT"}},
            {2, {"UG, BALCO, CODRE"}},
            {3, {"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO"}},
            // the creditor's number before its kind
            {4,
             {"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, "
              "FONGRUPO, "
              "FORN_IDENT, FORN_TIPO"}},
            {5,
             {"UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, FONGRUPO, VINGRUPO, VINCODIGO"}},
            {6, {"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO"}},
            {7,
             {"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, "
              "FONGRUPO, "
              "FORN_IDENT, FORN_TIPO"}},
            {8, {"UG, BALCO, CONTRATO, ANO_CONTRATO"}},
            {9, {"UG, BALCO, CONTRATO, ANO_CONTRATO"}},
        },
        {
            // the account alone: an empty text, not an absent one
            {0, -1, literal(""), literal("")},
        },
    };
    return tabela;
}

} // namespace contacorrente
