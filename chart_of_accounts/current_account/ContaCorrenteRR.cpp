/*
 * Provides the identifying fields and SQL texts of current-account rows, split at exercise 2019,
 * when the single source group gives way to four source columns in the types that vary. TabelaRR
 * joins macros and constants into one table that is built on first use and shared afterwards. The
 * grouping is derived from the select, so a change to a select text changes the groups too.
 * CamposContaCorrenteRR is the way in for a lookup: it checks the mode first and only then passes
 * the table, type, mode and exercise to Resolve.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"

namespace contacorrente {

namespace {

// Up to 2018 the source group is read from the funding-source row the caller joins as FONGRUPO:
// the court's group, else its own, an empty text counting as none, else 0.
#define FONGRUPO_DA_FONTE                                                                                    \
    "CAST(COALESCE(NULLIF(FONGRUPO.FONGRUPOTCE, ''), NULLIF(FONGRUPO.FONGRUPO, ''), 0) AS INTEGER) AS "      \
    "FONGRUPO"
// Ends in a comma and a space, so a source column must follow. Type 7 uses it in both field lists
// and in the select text up to 2018, which keeps the three in the same order.
#define DOTACAO "UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "
// Same columns as DOTACAO with NUMEROATO after BALCO, used by type 8. It also needs a column after
// it.
#define ATO_DOTACAO                                                                                          \
    "UG, BALCO, NUMEROATO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "
// Only the select texts of type 12 use this start. The field lists of that type write their
// columns out because they also hold ANO_DOC between NDOC and ORDPGSEQ.
#define PAGAMENTO "UG, BALCO, CODLO, UO, NDOC, ORDPGSEQ, "
// Unlike the pieces above, this one has no trailing comma, because up to 2018 it closes the text
// of type 12. What follows it from 2019, NUMLIQ and FORN_IDENT, brings its own comma.
#define PAGAMENTO_BANCO                                                                                      \
    "VINGRUPO, VINCODIGO, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO"

// Field list of types 5 and 6 up to 2018. It names FONGRUPO plainly, while the select text of that
// band computes the value from the joined source row and gives it this name as an alias.
constexpr const char* receitaAte2018 = "UG, BALCO, CODRE, FONGRUPO";
// From 2019 types 5 and 6 have no text row of their own, so this list is all the table states for
// them in that band.
constexpr const char* receitaDesde2019 = "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO";

} // namespace

// Bands: up to 2018 | from 2019. Only the types whose list changes read the exercise. The grouping
// text is the select text without its aliases.
const Tabela& TabelaRR() {
    // The single limit puts 2018 in band 0 and 2019 in band 1. The computed source group appears
    // only in band 0 rows: an empty FONGRUPOTCE with FONGRUPO '3' gives 3, and two empty texts
    // give 0. Since the grouping repeats that expression without its alias, sources with no group
    // at all fall in with group 0. Type 12 is the one type with a text row in each band, because
    // its select leaves out ANO_DOC in both. A new type that varies needs two lists here, and a
    // text row for band 0 if it reads FONGRUPO.
    static const Tabela tabela{
        {2018},
        {Agrupamento::SelectSemAlias},
        {
            {0, {"UG, BALCO"}},
            {1, {"UG, BALCO, FONGRUPO, ISF", "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, ISF"}},
            {2,
             {"UG, FONINDUSO, FONGRUPO, FONCODIGO, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, "
              "CONTA_TIPO, ISF"}},
            {3, {"UG, BALCO, FORN_TIPO, FORN_IDENT, ISF"}},
            {4,
             {"UG, BALCO, CODRE, FONGRUPO, ISF",
              "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, ISF"}},
            {5, {receitaAte2018, receitaDesde2019}},
            {6, {receitaAte2018, receitaDesde2019}},
            {7, {DOTACAO "FONGRUPO", DOTACAO "FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
            {8,
             {ATO_DOTACAO "FONGRUPO, DECRETO_TIPOALT", ATO_DOTACAO "FONINDUSO, FONGRUPO, FONCODIGO, FONRO, "
                                                                   "DECRETO_TIPOALT"}},
            {9, {"UG, BALCO, CODLO, UO, NDOC, ANO_DOC"}},
            {10, {"UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, ANO_DOC"}},
            {11, {"UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NUMLIQ"}},
            {12,
             {"UG, BALCO, CODLO, UO, NDOC, ANO_DOC, ORDPGSEQ, FONGRUPO, " PAGAMENTO_BANCO,
              "UG, BALCO, CODLO, UO, NDOC, ANO_DOC, ORDPGSEQ, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, "
              "" PAGAMENTO_BANCO ", NUMLIQ, FORN_IDENT"}},
            {13, {"UG, BALCO, CODLO, UO, DTREF, ANO_DOC, NDOC, NDOC_TIPO"}},
            {14, {"UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC"}},
            {15,
             {"UG, BALCO, CODLO, UO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, FORN_IDENT, "
              "FONINDUSO, "
              "FONGRUPO, FONCODIGO, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, NDOC_TIPO"}},
            {16, {"UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NUMLIQ, NDOC_TIPO"}},
            {17, {"UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT, ANO_DOC"}},
            {18, {"UG, BALCO, ORGAORECEBEDOR"}},
            {19, {"UG, BALCO, ORGAOCONCESSOR"}},
            {20, {"UG, BALCO, ISF"}},
            {21, {"UG, BALCO, ISF"}},
        },
        {
            {0, -1, padrao, semValor},
            {1, 0, lista("UG, BALCO, " FONGRUPO_DA_FONTE ", ISF")},
            {2, -1,
             lista("UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, "
                   "DVCONTA_XML, "
                   "CONTA_TIPO, ISF")},
            {3, -1, lista("UG, BALCO, FORN_IDENT, ISF")},
            {4, 0, lista("UG, BALCO, CODRE, " FONGRUPO_DA_FONTE ", ISF")},
            {5, 0, lista("UG, BALCO, CODRE, " FONGRUPO_DA_FONTE)},
            {6, 0, lista("UG, BALCO, CODRE, " FONGRUPO_DA_FONTE)},
            {7, 0, lista(DOTACAO FONGRUPO_DA_FONTE)},
            {8, 0, lista(ATO_DOTACAO FONGRUPO_DA_FONTE ", DECRETO_TIPOALT")},
            {9, -1, lista("UG, BALCO, CODLO, UO, NDOC")},
            {10, -1, lista("UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC")},
            {11, -1, lista("UG, BALCO, CODLO, UO, DATA_XML, NDOC, NUMLIQ")},
            {12, 0, lista(PAGAMENTO FONGRUPO_DA_FONTE ", " PAGAMENTO_BANCO)},
            {12, 1,
             lista(PAGAMENTO "FONINDUSO, FONGRUPO, FONCODIGO, FONRO, " PAGAMENTO_BANCO
                             ", NUMLIQ, FORN_IDENT")},
            {13, -1, lista("UG, BALCO, CODLO, UO, DTREF, NDOC, ANO_DOC, NDOC_TIPO")},
            {14, -1, lista("UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC, TPEM_NDOC")},
            // grouped with the source's use after its code
            {15, -1, padrao,
             lista("UG, BALCO, CODLO, UO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, FORN_IDENT, "
                   "FONGRUPO, "
                   "FONCODIGO, FONINDUSO, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, NDOC_TIPO")},
            {16, -1, lista("UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC, NUMLIQ, NDOC_TIPO")},
            {17, -1, lista("UG, BALCO, CODLO, UO, DATA_XML, NDOC, FORN_IDENT, ANO_DOC")},
        },
        {},
        true,
    };
    // One static object serves every call, including those made through CamposContaCorrenteRR.
    return tabela;
}

#undef FONGRUPO_DA_FONTE
#undef DOTACAO
#undef ATO_DOTACAO
#undef PAGAMENTO
#undef PAGAMENTO_BANCO

// The types that read the exercise do so only when the mode is one the table answers, so another
// mode never fails on an exercise that is not a year.
QVariant CamposContaCorrenteRR(int tipo, const QString& modo, const QString& exercicio) {
    // The comparison is exact and case-sensitive, so "a" or an empty mode returns an invalid
    // QVariant without the table or the exercise being looked at. With mode "X" and exercise "abc"
    // the function ends here. A mode added to the lookup later must be added to this test too, or
    // it will give no value for this table.
    if (modo != QLatin1String("A") && modo != QLatin1String("S") && modo != QLatin1String("G"))
        return {};
    // The type is not checked before this call, and the exercise is still text, so an unlisted
    // type such as 22 and the reading of the year are both left to Resolve.
    return Resolve(TabelaRR(), tipo, modo, exercicio);
}

} // namespace contacorrente
