/*
 * Describes, for each current-account type and exercise band, which fields identify a balance row
 * and which SQL texts select and group those rows. The first call to TabelaPB builds one constant
 * table and later calls return the same object. Its band years turn an exercise into an index, the
 * field lists say what identifies a row, and the text rows override the select or grouping SQL
 * where the default does not fit. SQL used by more than one band sits in the constants above the
 * function, so editing a constant changes each band that names it.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"

namespace contacorrente {

namespace {

// Texts that several bands share.
constexpr const char* select4 = "CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODRE, VINCODIGO.VINCODIGO_TCE";
// Adjacent literals are joined with nothing between them, and some breaks fall inside a name:
// CDSUBFUNC and AO form CDSUBFUNCAO. A space or comma added at such a break would corrupt the
// column name. Type 6 uses this text in its three bands, while its grouping text changes after
// 2016.
constexpr const char* select6 =
    "CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNC"
    "AO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDCATEC, VINCODIGO.VINCODIGO_"
    "TCE ";
// A row whose earmark has no court code gets '00' instead of null, so such rows share one key.
// Type 3 uses it up to 2021; from 2022 the key is FONCODIGO.
constexpr const char* codigoTce3 = "COALESCE(VINCODIGO.VINCODIGO_TCE, '00')";
// Codes starting with 95 are looked up in RECORC_DEDUCOES, where the dots go first and eight
// characters are kept: '1.7.1.8.01.2.1' gives '17180121'. Other codes take COD_TCE from RECDIS,
// and without a match there the code itself is cut to eight characters before the dots go, so
// '1.7.1.8.01' gives '1718'. The earmark part stands after the case ends and therefore follows
// either branch.
constexpr const char* receita4 =
    "case  when CONDIA_TCE.CODRE like '95%' then (select first 1                               "
    "         left(replace(D.CODRE, '.', ''), 8)                                         from R"
    "ECORC_DEDUCOES D                                         where D.COD_TCE = CONDIA_TCE.CODR"
    "E)  else coalesce((select first 1 RECDIS.COD_TCE                 from RECDIS              "
    "   inner join RECTAB on RECDIS.CODRE = RECTAB.CODRE                 where RECTAB.CODRENUME"
    "RO = CONDIA_TCE.CODRE), (replace(left(CONDIA_TCE.CODRE, 8), '.', ''))) end || VINCODIGO.VI"
    "NCODIGO_TCE || VINCODIGO.VINCODIGO_TCE";
// Hyphens are removed before padding, so agency '1234-5' becomes '012345' and account '98765-4'
// becomes '0000000987654'. BANCO is used as stored. The kind of account becomes one digit:
// '111115001' gives 3, and a value not listed, null included, gives 1. The row's own ISF wins over
// the one in CONPLA_TCE.
constexpr const char* banco5 =
    "DESCON.BANCO||RIGHT('000000'||replace(DESCON.AGENCIA, '-', ''),6)||RIGHT('0000000000000'||"
    "replace(CONDIA_TCE.CONTA, '-', ''),13)||CASE DESCON_DETALHE.BALCO_TCE WHEN '111115000' THE"
    "N 2 WHEN '111115001' THEN 3 WHEN '111115002' THEN 4 WHEN '111115003' THEN 5 WHEN '11111500"
    "4' THEN 6 WHEN '111115099' THEN 7 ELSE 1 END|| COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIF"
    "ICADOR_SUP_FINAN) ";
// CODLO is filled with zeros on the right and the other codes on the left: '0201', '4', '122',
// '12', '2001' and '3.3.90.30.00' give '02010', '04', '122', '0012', '2001' and '339030'. CDCATEC
// is cut to nine characters while it still has its dots, because REPLACE works on the finished
// string; removing them earlier would let more digits into the key. A null CODLO reads as 'XXXXX'.
constexpr const char* dotacao6 =
    "REPLACE(COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('00'||CONDIA_TCE.CDFUNC"
    "AO,2)||RIGHT('000'||CONDIA_TCE.CDSUBFUNCAO,3)||RIGHT('0000'||CONDIA_TCE.CDPROGRAMA,4)||RIG"
    "HT('0000'||CONDIA_TCE.CDPROJATIV,4)||LEFT(CONDIA_TCE.CDCATEC,9),'.','')||VINCODIGO.VINCODI"
    "GO_TCE";

} // namespace

// Bands: up to 2016 | 2017 to 2021 | from 2022; only the entries that change look at the exercise.
// Every grouping text is one key without the entity and the account; the keys pad their parts to
// fixed widths and read the court's earmark code from VINCODIGO, the bank and agency from DESCON
// and the kind of account from DESCON_DETALHE, which the caller's query joins under those names.
const Tabela& TabelaPB() {
    // The second number of a text row is the band it serves: 2016 falls in band 0, 2017 and 2021
    // in band 1, 2022 in band 2, and -1 fits every band. Inserting a limit year would shift the
    // later indexes and call for another entry in the lists that vary. For type 4 the change of
    // 2022 touches only the field list, as bands 1 and 2 share receita4. Type 9 pads CODLO on the
    // left, unlike types 2, 6 and 8: '201' becomes '00201' there and '20100' in the others.
    static const Tabela tabela{
        {2016, 2021},
        {},
        {
            {0, {"UG, BALCO"}},
            {1, {"UG, BALCO, ISF"}},
            {2, {"UG, BALCO, CODLO, NDOC, ANO_DOC"}},
            {3, {"UG, BALCO, VINGRUPO, VINCODIGO"}},
            {4, {"UG, BALCO, CODRE, VINCODIGO_TCE", mesmo, "UG, BALCO, CODRE, FONCODIGO"}},
            {5, {"UG, BALCO, CONTA, ISF"}},
            {6, {"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, VINCODIGO_TCE"}},
            {7, {"UG, BALCO, FORN_IDENT, ISF"}},
            {8, {"UG, BALCO, CODLO, NDOC, NUMLIQ, ISF"}},
            {9, {"UG, BALCO, CODLO, NDOC, ANO_DOC"}},
            {10, {"UG, BALCO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET"}},
        },
        {
            {0, -1, padrao, literal("'Sem conta corrente'")},
            {1, -1, padrao, literal("COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")},
            {2, -1, literal("CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODLO, CONDIA_TCE.NDOC "),
             literal(
                 "COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('0000000'||CONDIA_TCE.NDOC,7)")},
            {3, 0, padrao, literal(codigoTce3)},
            {3, 1, padrao, literal(codigoTce3)},
            {3, 2, padrao, literal("CONDIA_TCE.FONCODIGO")},
            {4, 0, literal(select4), literal("REPLACE(CONDIA_TCE.CODRE,'.','') ")},
            {4, 1, literal(select4), literal(receita4)},
            {4, 2, literal(select4), literal(receita4)},
            {5, 0, padrao,
             literal(
                 "RIGHT('0000000000000'||CONDIA_TCE.CONTA,13)||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFIC"
                 "ADOR_SUP_FINAN) ")},
            {5, 1, padrao, literal(banco5)},
            {5, 2, padrao, literal(banco5)},
            {6, 0, literal(select6),
             literal(
                 "REPLACE(COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('00'||CONDIA_TCE.CDFUNC"
                 "AO,2)||RIGHT('000'||CONDIA_TCE.CDSUBFUNCAO,3)||RIGHT('0000'||CONDIA_TCE.CDPROGRAMA,4)||RIG"
                 "HT('0000'||CONDIA_TCE.CDPROJATIV,4)||CONDIA_TCE.CDCATEC,'.','') ")},
            {6, 1, literal(select6), literal(dotacao6)},
            {6, 2, literal(select6), literal(dotacao6)},
            {7, -1, padrao,
             literal(
                 "COALESCE(RIGHT('00000000000000'||CONDIA_TCE.FORN_IDENT,14), '00000000000000')||COALESCE(CO"
                 "NDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) ")},
            {8, -1,
             literal(
                 "CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODLO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, COND"
                 "IA_TCE.NUMLIQ,COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "),
             literal(
                 "CONDIA_TCE.ANO_DOC||COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('0000000'||"
                 "CONDIA_TCE.NDOC,7)||RIGHT('0000000'||CONDIA_TCE.NUMLIQ,7)||COALESCE(CONDIA_TCE.ISF, CONPLA"
                 "_TCE.IDENTIFICADOR_SUP_FINAN)")},
            {9, -1, padrao,
             literal("COALESCE(RIGHT('00000'||CONDIA_TCE.CODLO,5),'XXXXX')||CONDIA_TCE.NDOC||CONDIA_TCE.ANO_"
                     "DOC ")},
            {10, -1, padrao,
             literal("CONDIA_TCE.EXERC_COMPET||CONDIA_TCE.CDPROGRAMA||CONDIA_TCE.CDPROJATIV ")},
        },
        {},
        true,
    };
    // The table is a function static, so the reference stays valid after the call and callers
    // share one object they cannot change.
    return tabela;
}

} // namespace contacorrente
