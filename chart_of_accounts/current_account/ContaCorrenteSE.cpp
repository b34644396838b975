/*
 * Holds one state's current-account columns as a single static table; the choosing is done by
 * Resolve when CamposContaCorrente is asked for "SE". The table has no exercise limits, so the
 * exercise is not converted, the band stays -1, and the single-cell lists and -1 exceptions apply
 * to any year. Mode "A" splits the row's list, mode "S" builds the text from that list unless an
 * exception supplies a literal, and mode "G" strips the aliases from what "S" gives, except for
 * type 0.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"

namespace contacorrente {

// One band for every exercise; the grouping text is the select text without its aliases.
const Tabela& TabelaSE() {
    // The literal select texts carry columns that the field lists lack, so a column change has to
    // be weighed in both places: type 1 adds IE, type 2 adds CONTA and IE, and types 13 to 16 add
    // NDOC_TIPO. Grouping follows the select text, so these extra columns are grouped too. For
    // type 1, "COALESCE(...) AS ISF, CONDIA_TCE.IE" groups as "COALESCE(...), CONDIA_TCE.IE"; for
    // type 2 the CASE keeps its body and loses just "AS CONTA_TIPO". Type 0 keeps the standard
    // select, but its semValor gives mode "G" an invalid QVariant.
    static const Tabela tabela{
        {},
        {Agrupamento::SelectSemAlias},
        {
            {0, {"UG, BALCO"}},
            {1, {"UG, BALCO, FONRO, ISF"}},
            {2, {"UG, BALCO, BANCO, AGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ISF"}},
            {3, {"UG, BALCO, FORN_IDENT, ISF"}},
            {4, {"UG, IE, BALCO, CODRE, FONRO, ISF"}},
            {5, {"UG, BALCO, CODRE, FONRO"}},
            {6, {"UG, BALCO, CODRE, FONRO"}},
            {7, {"UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONRO"}},
            {8,
             {"UG, IE, BALCO, NUMEROATO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "
              "DECRETO_TIPOALT, FONRO"}},
            {9, {"UG, BALCO, CODLO, NDOC"}},
            {10, {"UG, BALCO, CODLO, DATA_XML, NDOC, PKEMP"}},
            {11, {"UG, BALCO, CODLO, DATA_XML, NDOC, PKEMP, NUMLIQ"}},
            {12,
             {"UG, BALCO, CODLO, NDOC, ORDPGSEQ, DATA_XML, BANCO, AGENCIA, CONTA_XML, DVCONTA_XML, "
              "CONTA_TIPO, "
              "CONTA, FONRO, PKEMP, CDCATEC"}},
            {13, {"UG, BALCO, CODLO, DTREF, NDOC, ANO_DOC"}},
            {14, {"UG, BALCO, CODLO, DATA_XML, NDOC, ANO_DOC"}},
            {15, {"UG, BALCO, CODLO, DATA_XML, NDOC, ANO_DOC, PKEMP, NUMLIQ"}},
            {16,
             {"UG, BALCO, CODLO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, CONTA_XML, DVCONTA_XML, "
              "CONTA_TIPO, "
              "ORDPGSEQ, CONTA, PKEMP, CDCATEC"}},
            {17, {"UG, BALCO, CODLO, DATAE, NDOC, FORN_IDENT"}},
            {18, {"UG, BALCO, ORGAORECEBEDOR"}},
            {19, {"UG, BALCO, ORGAOCONCESSOR"}},
            {20, {"UG, BALCO, CODLO, ISF, NDOC"}},
            {21, {"UG, BALCO, ISF"}},
        },
        {
            {0, -1, padrao, semValor},
            {1, -1,
             literal("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONRO, COALESCE(CONDIA_TCE.ISF, "
                     "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF, CONDIA_TCE.IE ")},
            // accounts under 111110100 are of kind '0'
            {2, -1,
             literal("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, "
                     "CONDIA_TCE.CONTA_XML, "
                     "CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.CONTA, CASE   WHEN SUBSTRING(CONDIA_TCE.BALCO FROM "
                     "1 FOR 9) "
                     "= '111110100' THEN '0'   ELSE CONDIA_TCE.CONTA_TIPO END AS CONTA_TIPO, "
                     "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF, CONDIA_TCE.IE ")},
            {13, -1,
             literal("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.DTREF, CONDIA_TCE.NDOC, "
                     "CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC_TIPO ")},
            {14, -1,
             literal(
                 "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.DATA_XML, CONDIA_TCE.NDOC, "
                 "CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC_TIPO ")},
            {15, -1,
             literal(
                 "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.DATA_XML, CONDIA_TCE.NDOC, "
                 "CONDIA_TCE.ANO_DOC, CONDIA_TCE.PKEMP, CONDIA_TCE.NUMLIQ, CONDIA_TCE.NDOC_TIPO ")},
            {16, -1,
             literal(
                 "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, "
                 "CONDIA_TCE.DATA_XML, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.CONTA_XML, "
                 "CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.CONTA_TIPO, CONDIA_TCE.ORDPGSEQ, CONDIA_TCE.CONTA, "
                 "CONDIA_TCE.NDOC_TIPO, CONDIA_TCE.PKEMP, CONDIA_TCE.CDCATEC ")},
        },
    };
    // The table is built on the first call and later calls share it; its cells point at string
    // literals, so nothing has to be freed.
    return tabela;
}

} // namespace contacorrente
