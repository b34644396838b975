/*
 * Lists the fields that identify current-account rows for a few types, under rules that do not
 * vary with the exercise. TabelaPR builds the table once; grouping is off by default, and types 0
 * and 3 turn it on in their own text rows.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"

namespace contacorrente {

// One band for every exercise; only types 0 and 3 have a grouping text.
const Tabela& TabelaPR() {
    // Type 0 selects VINGRUPO and VINCODIGO although its field list omits them, and its grouping
    // is that select without aliases, so one account with two earmarks gives two rows. The alias
    // has to go because GROUP BY accepts the COALESCE expression but not "AS ISF" after it.
    static const Tabela tabela{
        {},
        {Agrupamento::Nenhum},
        {
            {0, {"UG, BALCO, ISF"}},
            {2,
             {"UG, BALCO, BANCO, AGENCIA, CONTA, DVAGENCIA, CONTA_XML, DVCONTA_XML, FONGRUPO, VINGRUPO, "
              "VINCODIGO"}},
            {3, {"UG, BALCO, FORN_TIPO, FORN_IDENT, VINGRUPO, VINCODIGO, ISF"}},
            {9,
             {"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, "
              "VINGRUPO, "
              "VINCODIGO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC, LICIT, NUMLIC, REGIMEDESPESA, FORN_TIPO, "
              "FORN_IDENT"}},
            {14, {"UG, BALCO, UO, UE, DATA_XML, ANO_DOC, NDOC"}},
            {15, {"UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC"}},
        },
        {
            // the account carries its earmark in the select text
            {0, -1,
             literal("CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, "
                     "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "),
             selectSemAlias},
            {3, -1, padrao, selectSemAlias},
        },
    };
    // The static table outlives the call, so the reference can be kept.
    return tabela;
}

} // namespace contacorrente
