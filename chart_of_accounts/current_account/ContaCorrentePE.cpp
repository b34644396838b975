/*
 * Gives the field lists and SQL texts that identify and group current-account rows, with keys
 * whose earmark part depends on the exercise. TabelaPE builds the table once and returns the same
 * constant object afterwards. The exercise picks a band, the band picks the earmark column, and
 * the field list and the grouping text have to move to the new column together: from 2021 both
 * name FONRO. Between 2015 and 2020 the key joins VINGRUPO and VINCODIGO taken from the row
 * itself, so only the texts up to 2014 depend on the caller's query joining VINCODIGO.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"

namespace contacorrente {

// Bands: up to 2014 | 2015 to 2017 | 2018 to 2020 | from 2021. From 2021 the court's source FONRO
// takes the earmark's place. Every grouping text is one key; its earmark part is read from the
// table VINCODIGO up to 2014, and the surplus indicator maps 'F' to '1', 'P' to '2', else '99'.
const Tabela& TabelaPE() {
    static const Tabela tabela{
        {2014, 2017, 2020},
        {},
        {
            {0, {"UG, BALCO, ISF"}},
            {1, {"UG, BALCO, ISF"}},
            {2,
             {"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, VINGRUPO, VINCODIGO", mesmo, mesmo,
              "UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FONRO"}},
            {3, {"UG, BALCO, CODRE, VINGRUPO, VINCODIGO", mesmo, mesmo, "UG, BALCO, CODRE, FONRO"}},
            {4,
             {"UG, BALCO, ANO_DOC, CDFUNCAO, CDSUBFUNCAO, CDCATEC, VINGRUPO, VINCODIGO", mesmo, mesmo,
              "UG, BALCO, ANO_DOC, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FONRO"}},
            {5,
             {"UG, BALCO, ANO_DOC, CDFUNCAO, CDSUBFUNCAO, CDCATEC, VINGRUPO, VINCODIGO", mesmo, mesmo,
              "UG, BALCO, ANO_DOC, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FONRO"}},
            {6, {"UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, ISF"}},
            {7, {"UG, BALCO, VINGRUPO, VINCODIGO", mesmo, mesmo, "UG, BALCO, FONRO"}},
        },
        {
            {0, -1, padrao,
             literal(
                 "CONDIA_TCE.UG||CONDIA_TCE.BALCO||CASE   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFIC"
                 "ADOR_SUP_FINAN) = 'F' THEN '1'   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SU"
                 "P_FINAN) = 'P' THEN '2' ELSE '99' END  AS ISF ")},
            {1, -1, padrao,
             literal(
                 "CASE   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1'   "
                 "WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99'"
                 " END")},
            {2, 0, padrao,
             literal(
                 "REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 "
                 "for 9)||VINCODIGO.VINCODIGO_TCE),'.','') ")},
            {2, 1, padrao,
             literal(
                 "REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 "
                 "for 9)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)),'.','') ")},
            {2, 2, padrao,
             literal(
                 "REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 "
                 "for 9)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)),'.','') ")},
            {2, 3, padrao,
             literal(
                 "REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 "
                 "for 9)||(CONDIA_TCE.FONRO)),'.','') ")},
            {3, 0, padrao,
             literal("REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)|| VINCODIGO.VINCODIGO_TCE), '.', '')")},
            {3, 1, padrao,
             literal(
                 "REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)), "
                 "'.', '')")},
            {3, 2, padrao,
             literal(
                 "REPLACE((RIGHT(substring(CONDIA_TCE.CODRE from 1 for 8)||'000',11)||(CONDIA_TCE.VINGRUPO||"
                 "CONDIA_TCE.VINCODIGO)), '.', '')")},
            {3, 3, padrao,
             literal(
                 "REPLACE((RIGHT(substring(CONDIA_TCE.CODRE from 1 for 8)||'000',11)||(CONDIA_TCE.FONRO)), '"
                 ".', '')")},
            {4, 0, padrao,
             literal(
                 "REPLACE((CONDIA_TCE.ANO_DOC||CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA"
                 "_TCE.CDCATEC from 1 for 9)||VINCODIGO.VINCODIGO_TCE),'.','') ")},
            {4, 1, padrao,
             literal(
                 "REPLACE((CONDIA_TCE.ANO_DOC||CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA"
                 "_TCE.CDCATEC from 1 for 9)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)),'.','') ")},
            {4, 2, padrao,
             literal(
                 "REPLACE((CONDIA_TCE.ANO_DOC||CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA"
                 "_TCE.CDCATEC from 1 for 9)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)),'.','') ")},
            {4, 3, padrao,
             literal(
                 "REPLACE((CONDIA_TCE.ANO_DOC||CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA"
                 "_TCE.CDCATEC from 1 for 9)||(CONDIA_TCE.FONRO)),'.','') ")},
            {5, 0, padrao,
             literal(
                 "REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 "
                 "for 9)||VINCODIGO.VINCODIGO_TCE||CONDIA_TCE.ANO_DOC),'.','') ")},
            {5, 1, padrao,
             literal(
                 "REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 "
                 "for 9)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)||CONDIA_TCE.ANO_DOC),'.','') ")},
            {5, 2, padrao,
             literal(
                 "REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 "
                 "for 9)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)||CONDIA_TCE.ANO_DOC),'.','') ")},
            {5, 3,
             literal(
                 "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBF"
                 "UNCAO, CONDIA_TCE.FONRO "),
             literal(
                 "REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 "
                 "for 9)||(CONDIA_TCE.FONRO)||CONDIA_TCE.ANO_DOC),'.','') ")},
            {6, -1, padrao,
             literal(
                 "REPLACE(( RIGHT(('000'||CONDIA_TCE.BANCO),3)    || RIGHT(('000000'||CONDIA_TCE.AGENCIA),5)"
                 " || RIGHT(('0'||CONDIA_TCE.DVAGENCIA),1) ||  RIGHT(('00000000000'||CONDIA_TCE.CONTA_XML),1"
                 "1) || RIGHT(('0'||CONDIA_TCE.DVCONTA_XML),1) || CASE   WHEN coalesce(CONDIA_TCE.ISF, CONPL"
                 "A_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1'   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.I"
                 "DENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END),'.','') ")},
            {7, 0, padrao, literal("VINCODIGO.VINCODIGO_TCE ")},
            {7, 1, padrao, literal("(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO) ")},
            {7, 2, padrao, literal("(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO) ")},
            {7, 3, padrao, literal("(CONDIA_TCE.FONRO) ")},
        },
        {},
        true,
    };
    // Type 6 is the one key here with padded bank parts: bank '1', agency '1234', digit '5',
    // account '98765', digit '4' and ISF 'F' give '001', '01234', '5', '00000098765', '4' and '1',
    // or '0010123450000009876541'. RIGHT also drops leading characters from a value wider than its
    // slot. ISF comes from the row first and from CONPLA_TCE only when the row has null; if both
    // are null the comparisons fail and the result is '99', which makes the key one character
    // longer.
    return tabela;
}

} // namespace contacorrente
