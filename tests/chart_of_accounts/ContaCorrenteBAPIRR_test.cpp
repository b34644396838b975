/*
 * Checks the current-account entries of BA, PI and RR against tables that give the expected list,
 * select and grouping for some exercises and one type. Each table runs through Confere row by row,
 * and a type whose answer changes with the year has rows on both sides of the change. Separate
 * tests pass an exercise that is not a year and so pin down when it is converted: BA converts it
 * in all the questions tried, PI for the types that change whatever the mode, RR for such types
 * only in modes "A", "S" and "G".
 */
#include "core/data/ConvertError.h"
#include "tests/chart_of_accounts/ConfereContaCorrente.h"

using conferecc::Caso;
using conferecc::Confere;
using contacorrente::CamposContaCorrente;

namespace {

// Thirteen columns that serve as list and as select text alike in three BA rows: type 4 in 2016
// and types 7 and 27 in 2015. The first literal must end in a comma and a blank, since adjacent
// literals are joined as they stand and CDPROJATIV would otherwise run into FONGRUPO.
const char* const dotacaoBA =
    "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "
    "FONGRUPO, VINGRUPO, VINCODIGO";

} // namespace

// No grouping text in any band: every case expects no value in mode "G".
TEST(ContaCorrenteBA, CadaTipoNasFaixas) {
    // 2015 and 2016 are the two sides of a band edge, and columns move between type numbers across
    // it: in 2016 type 1 has the columns type 0 had in 2015, and type 3 those of type 1. Type 8
    // has a second edge, with 14 columns in 2013, 16 in 2014 and 2015, and 7 in 2016. Type 99
    // answers the same in the four exercises tried. Bracketed [ISF] and plain ISF are distinct
    // expectations, as types 1 and 9 in 2016 show.
    const Caso casos[] = {
        {"2013 2015", 0, "UG, BALCO, ISF", "UG, BALCO, [ISF]", nullptr},
        {"2016 2030", 0, nullptr, nullptr, nullptr},
        {"2013 2015", 1, "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO",
         "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO", nullptr},
        {"2016", 1, "UG, BALCO, ISF", "UG, BALCO, [ISF]", nullptr},
        {"2013 2016", 2, "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML",
         "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML", nullptr},
        {"2015", 3, "UG, BALCO, FORN_TIPO, FORN_IDENT", "UG, BALCO, FORN_TIPO, FORN_IDENT", nullptr},
        {"2016", 3, "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO", "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO",
         nullptr},
        {"2015", 4, "UG, BALCO, CODRE", "UG, BALCO, CODRE", nullptr},
        {"2016", 4, dotacaoBA, dotacaoBA, nullptr},
        {"2013 2016", 5, "UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO",
         "UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO", nullptr},
        {"2015", 6, "UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO, MES",
         "UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO, MES", nullptr},
        {"2016", 6, "UG, BALCO, FORN_TIPO, FORN_IDENT", "UG, BALCO, FORN_TIPO, FORN_IDENT", nullptr},
        {"2015", 7, dotacaoBA, dotacaoBA, nullptr},
        {"2016", 7, "UG, BALCO, FORN_TIPO, FORN_IDENT", "UG, BALCO, FORN_TIPO, FORN_IDENT", nullptr},
        // the act columns only from 2014
        {"2013 2000", 8,
         "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, "
         "VINGRUPO, "
         "VINCODIGO, DATA_XML",
         "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, "
         "VINGRUPO, "
         "VINCODIGO, DATA_XML",
         nullptr},
        {"2014 2015", 8,
         "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, "
         "VINGRUPO, "
         "VINCODIGO, DATA_XML, NUMEROATO, TIPOATO",
         "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, "
         "VINGRUPO, "
         "VINCODIGO, DATA_XML, NUMEROATO, TIPOATO",
         nullptr},
        {"2016", 8, "UG, BALCO, CODLO, UO, UE, NDOC, ANO_DOC", "UG, BALCO, CODLO, UO, UE, NDOC, ANO_DOC",
         nullptr},
        {"2015", 9, nullptr, nullptr, nullptr},
        // the row's own indicator, without the chart account's
        {"2016", 9, "UG, BALCO, FONGRUPO, ISF", "UG, BALCO, FONGRUPO, ISF", nullptr},
        {"2015", 10, nullptr, nullptr, nullptr},
        {"2016", 10, "UG, BALCO, FONGRUPO", "UG, BALCO, FONGRUPO", nullptr},
        {"2016", 11, "UG, BALCO, FONGRUPO", "UG, BALCO, FONGRUPO", nullptr},
        {"2013 2015 2016", 12, nullptr, nullptr, nullptr},
        {"2013 2015 2016", 13, nullptr, nullptr, nullptr},
        {"2015", 14, nullptr, nullptr, nullptr},
        {"2016", 14, "UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET",
         "UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET", nullptr},
        {"2013 2015 2016", 15, nullptr, nullptr, nullptr},
        {"2013 2015 2016", 16, nullptr, nullptr, nullptr},
        {"2015", 17, nullptr, nullptr, nullptr},
        {"2016", 17, "UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO",
         "UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO", nullptr},
        {"2016", 18, "UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO",
         "UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO", nullptr},
        {"2013 2015", 19,
         "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT, AD_PERIODO",
         "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT, AD_PERIODO", nullptr},
        {"2016", 19, nullptr, nullptr, nullptr},
        {"2015", 20, "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT",
         "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT", nullptr},
        {"2015", 21, "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT",
         "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT", nullptr},
        {"2015", 22, "UG, BALCO, ANO_CONV, NUMCONV, DATA_XML, FORN_TIPO, FORN_IDENT",
         "UG, BALCO, ANO_CONV, NUMCONV, DATA_XML, FORN_TIPO, FORN_IDENT", nullptr},
        {"2015", 23, "UG, BALCO, ANO_CONV, NUMCONV, DATA_XML, FORN_TIPO, FORN_IDENT",
         "UG, BALCO, ANO_CONV, NUMCONV, DATA_XML, FORN_TIPO, FORN_IDENT", nullptr},
        {"2015", 24, "UG, BALCO, ANO_CONV, NUMCONV, DATA_XML, FORN_TIPO, FORN_IDENT",
         "UG, BALCO, ANO_CONV, NUMCONV, DATA_XML, FORN_TIPO, FORN_IDENT", nullptr},
        {"2016", 24, nullptr, nullptr, nullptr},
        {"2015", 25, "UG, BALCO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, FORN_IDENT",
         "UG, BALCO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, FORN_IDENT", nullptr},
        {"2013 2015 2016", 26, nullptr, nullptr, nullptr},
        {"2015", 27, dotacaoBA, dotacaoBA, nullptr},
        {"2015", 28, "UG, BALCO, CODLO, UO, UE, NDOC, ANO_DOC", "UG, BALCO, CODLO, UO, UE, NDOC, ANO_DOC",
         nullptr},
        {"2015", 29, "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC",
         "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC", nullptr},
        {"2015", 30, "UG, BALCO, ORGAORECEBEDOR", "UG, BALCO, ORGAORECEBEDOR", nullptr},
        {"2015", 31,
         "UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO",
         "UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO", nullptr},
        {"2015", 32, "UG, BALCO, ORGAOCONCESSOR", "UG, BALCO, ORGAOCONCESSOR", nullptr},
        {"2015", 33, "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, ORGAOCONCESSOR, ORGAORECEBEDOR, MES",
         "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, ORGAOCONCESSOR, ORGAORECEBEDOR, MES", nullptr},
        {"2015", 34,
         "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, ORGAOCONCESSOR, ORGAORECEBEDOR, MES, ANO_DOC, "
         "CODCONTRIBUICAO",
         "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, ORGAOCONCESSOR, ORGAORECEBEDOR, MES, ANO_DOC, "
         "CODCONTRIBUICAO",
         nullptr},
        {"2013 2015", 35,
         "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, FORN_IDENT, "
         "DATA_XML",
         "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, FORN_IDENT, "
         "DATA_XML",
         nullptr},
        {"2016", 35, nullptr, nullptr, nullptr},
        {"2013 2015 2016 2030", 99, "UG, BALCO, FICHA_DES", "UG, BALCO, FICHA_DES", nullptr},
        {"2015 2016", -1, nullptr, nullptr, nullptr},
    };
    // The state is passed beside the row, because a row carries only exercises, type and expected
    // texts. With another state the same rows would be held against the wrong entries.
    for (const Caso& c : casos)
        Confere("BA", c);
}

// The first three calls pass an exercise that cannot be converted together with a type or mode
// whose answer would not need the year. They show that BA converts the exercise before it looks at
// type or mode.
TEST(ContaCorrenteBA, ExercicioLidoEmTodaPergunta) {
    // Type 2 has the same list in 2013 and in 2016, so the year would make no difference to the
    // answer, and the exception comes all the same.
    EXPECT_THROW(CamposContaCorrente("BA", "abc", 2, "A"), EConvertError);
    // Type 26 has no value in 2013, 2015 or 2016, yet the call throws. A caller with an unreadable
    // exercise gets an exception here, not an invalid QVariant.
    EXPECT_THROW(CamposContaCorrente("BA", "abc", 26, "S"), EConvertError);
    // An empty exercise is unreadable too and is not taken as year 0. Type 99 does not change with
    // the year and BA has no grouping text, so without the conversion this call would simply give
    // no value.
    EXPECT_THROW(CamposContaCorrente("BA", "", 99, "G"), EConvertError);
    // With a readable year a lower-case mode gives no value and no exception. Type 2 does have a
    // list in 2016 under "A", so it is the mode, compared exactly, that decides.
    EXPECT_FALSE(CamposContaCorrente("BA", "2016", 2, "a").isValid());
}

// The edges differ by type: 15 and 16 change between 2015 and 2016, 20 between 2021 and 2022, and
// 2 between 2022 and 2023. The years next to each edge are in the rows, so an edge moved by one
// year makes a row fail.
TEST(ContaCorrentePI, CadaTipoNasFaixas) {
    // List and select need not name the same columns: type 3 lists FORN_TIPO without selecting it,
    // type 1 selects IE without listing it, and type 20 selects ANO_DOC twice. "~" stands where no
    // separate grouping text is written; type 20 from 2022 writes one, as its order differs from
    // the select. Type 0 has nullptr there, so it has a select but no grouping value. [FONGRUPO
    // integer] and plain FONGRUPO are distinct as well: type 6 expects the first, type 7 the
    // second.
    const Caso casos[] = {
        // the entries that do not change never read the exercise, so a text that is not a year does
        {"2015 2023 abc", 0, "UG, BALCO", "UG, BALCO", nullptr},
        {"2015 2023 abc", 1, "UG, FONINDUSO, BALCO, FONRO, FONGRUPO, ISF",
         "UG, FONINDUSO, BALCO, FONRO, [FONGRUPO integer], [ISF], IE", "~"},
        // the account kind: '0' under 111110100 up to 2022, kinds 5 and 6 mapped from 2023
        {"2015 2016 2021 2022", 2,
         "UG, FONINDUSO, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ISF, FONRO, "
         "FONGRUPO, "
         "TIPO_MOV",
         "UG, FONINDUSO, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA, [CONTA_TIPO by "
         "account], "
         "[ISF], FONRO, [FONGRUPO integer], TIPO_MOV, IE",
         "~"},
        {"2023 2030", 2,
         "UG, FONINDUSO, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ISF, FONRO, "
         "FONGRUPO, "
         "TIPO_MOV",
         "UG, FONINDUSO, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA, [CONTA_TIPO "
         "mapped], [ISF], "
         "FONRO, [FONGRUPO integer], TIPO_MOV, IE",
         "~"},
        {"2015 2023 abc", 3, "UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", "UG, BALCO, FORN_IDENT, [ISF]", "~"},
        {"2015 2023", 4, "UG, FONINDUSO, IE, BALCO, CODRE, FONRO, FONGRUPO, ISF",
         "UG, FONINDUSO, IE, BALCO, CODRE, FONRO, [FONGRUPO integer], [ISF]", "~"},
        {"2015 2023", 5, "UG, FONINDUSO, BALCO, CODRE, FONRO, FONGRUPO",
         "UG, FONINDUSO, BALCO, CODRE, FONRO, [FONGRUPO integer]", "~"},
        {"2015 2023", 6, "UG, FONINDUSO, BALCO, CODRE, FONRO, FONGRUPO",
         "UG, FONINDUSO, BALCO, CODRE, FONRO, [FONGRUPO integer]", "~"},
        {"2015 2023", 7,
         "UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONRO, FONGRUPO, "
         "FONINDUSO",
         "UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONRO, FONGRUPO, "
         "FONINDUSO",
         "~"},
        {"2015 2023", 8,
         "UG, IE, BALCO, NUMEROATO, CDCATEC, CODLO, UO, FONINDUSO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, "
         "CDPROJATIV, "
         "FONRO, FONGRUPO, DECRETO_TIPOALT",
         "UG, IE, BALCO, NUMEROATO, CDCATEC, CODLO, UO, FONINDUSO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, "
         "CDPROJATIV, "
         "FONRO, [FONGRUPO integer], DECRETO_TIPOALT",
         "~"},
        {"2015 2023", 9, "UG, BALCO, CODLO, UO, NDOC, ANO_DOC", "UG, BALCO, CODLO, UO, NDOC", "~"},
        {"2015 2023", 10, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NDOCA, TIPO_MOV",
         "UG, BALCO, CODLO, UO, DATA_XML, NDOC, NDOCA, TIPO_MOV", "~"},
        {"2015 2023", 11, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NUMLIQ",
         "UG, BALCO, CODLO, UO, DATA_XML, NDOC, NUMLIQ, GRUPO", "~"},
        {"2015 2023", 12,
         "UG, BALCO, CODLO, UO, NDOC, ANO_DOC, ORDPGSEQ, FONRO, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML, "
         "BANCO, "
         "AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, FORN_IDENT, NUMLIQ, CONTA, FONINDUSO",
         "UG, BALCO, CODLO, UO, NDOC, ORDPGSEQ, FONRO, [FONGRUPO integer], VINGRUPO, VINCODIGO, DATA_XML, "
         "BANCO, "
         "AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, FORN_IDENT, NUMLIQ, CONTA, FONINDUSO, "
         "GRUPO",
         "~"},
        {"2015 2023", 13, "UG, BALCO, CODLO, UO, DTREF, ANO_DOC, NDOC, NUMLIQ",
         "UG, BALCO, CODLO, UO, DTREF, NDOC, ANO_DOC, NDOC_TIPO, NUMLIQ", "~"},
        {"2015 2023", 14, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NUMLIQ",
         "UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC, NDOC_TIPO, NUMLIQ", "~"},
        {"2015 2001", 15, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NUMLIQ",
         "UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC", "~"},
        {"2016 2022 2023", 15, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NDOC_TIPO, NUMLIQ",
         "UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC, NDOC_TIPO, NUMLIQ", "~"},
        {"2015", 16,
         "UG, BALCO, CODLO, UO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, "
         "CONTA_TIPO, ORDPGSEQ",
         "UG, BALCO, CODLO, UO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, "
         "CONTA_TIPO, ORDPGSEQ",
         "~"},
        {"2016 2022 2023", 16,
         "UG, BALCO, CODLO, UO, NDOC, NDOC_TIPO, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, NUMLIQ, "
         "FONRO, "
         "FONGRUPO, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, CONTA, FONINDUSO",
         "UG, BALCO, CODLO, UO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, NUMLIQ, FONRO, FONGRUPO, "
         "ATO_DATA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, NDOC_TIPO, FORN_IDENT, CONTA, FONINDUSO",
         "~"},
        {"2015 2023", 17, "UG, BALCO, CODLO, UO, DATA_XML, DATAE, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT",
         "UG, BALCO, CODLO, UO, DATA_XML, DATAE, NDOC, FORN_IDENT", "~"},
        {"2015 2023", 18, "UG, BALCO, ORGAORECEBEDOR", "UG, BALCO, ORGAORECEBEDOR", "~"},
        {"2015 2023", 19, "UG, BALCO, ORGAOCONCESSOR", "UG, BALCO, ORGAOCONCESSOR", "~"},
        {"2015 2021", 20, "UG, BALCO, ISF, ANO_DOC, DATA_XML, NUMLIQ",
         "UG, BALCO, [ISF], NDOC, ANO_DOC, CODLO, ANO_DOC, DATA_XML, NUMLIQ, IE", "~"},
        // the grouping puts IE before the supplier, the select after it
        {"2022 2023", 20, "UG, BALCO, ISF, ANO_DOC, DATA_XML, NUMLIQ, TIPO_RECURSO, FORN_IDENT",
         "UG, BALCO, [ISF], NDOC, ANO_DOC, CODLO, ANO_DOC, DATA_XML, NUMLIQ, FORN_IDENT, IE, TIPO_RECURSO",
         "UG, BALCO, [ISF], NDOC, ANO_DOC, CODLO, ANO_DOC, DATA_XML, NUMLIQ, IE, FORN_IDENT, TIPO_RECURSO"},
        {"2015 2023 abc", 21, "UG, BALCO, ISF", "UG, BALCO, [ISF]", "~"},
        {"2015 2023 abc", 22, nullptr, nullptr, nullptr},
        {"2023", -1, nullptr, nullptr, nullptr},
    };
    // One row stands for several questions: "2015 2023 abc" puts the same type under three
    // exercises and wants one answer for them.
    for (const Caso& c : casos)
        Confere("PI", c);
}

// Fixes the order of decisions in PI: the type first, then the exercise if the type changes with
// it, and the mode last.
TEST(ContaCorrentePI, SoOsTiposQueMudamLeemOExercicio) {
    // These are the types with more than one row in the PI table. A type that starts to change
    // with the year belongs in both places, and its rows can then no longer include "abc".
    for (int tipo : {2, 15, 16, 20}) {
        // "X" is no known mode and still has to throw, which shows that the year is converted
        // before the mode is looked at.
        for (const char* modo : {"A", "S", "G", "X"}) {
            // EXPECT_THROW reports its call as written, with the variable names, so the trace is
            // what tells which type and mode failed.
            SCOPED_TRACE(std::to_string(tipo) + " " + modo);
            EXPECT_THROW(CamposContaCorrente("PI", "abc", tipo, modo), EConvertError);
        }
    }
    // The same type and mode with a readable year give no value, so the exceptions above come from
    // the exercise and not from mode "X".
    EXPECT_FALSE(CamposContaCorrente("PI", "2023", 2, "X").isValid());
    // Type 3 answers the same in each exercise tried, so "abc" is not converted and the unknown
    // mode alone decides: no value, no exception.
    EXPECT_FALSE(CamposContaCorrente("PI", "abc", 3, "X").isValid());
}

// RR has a single edge, between 2018 and 2019, and seven types change there: 1, 4, 5, 6, 7, 8 and
// 12. From 2019 FONINDUSO, FONGRUPO, FONCODIGO and FONRO take the place of the lone FONGRUPO, and
// type 12 also gains NUMLIQ and FORN_IDENT at its end.
TEST(ContaCorrenteRR, CadaTipoNasDuasFaixas) {
    // Order and repeats count. Type 10 lists ANO_DOC before and after NDOC but selects it once,
    // and type 17 lists it before NDOC and again at the end. Type 15 is the one type with a
    // grouping text written out: FONINDUSO comes after FONCODIGO there and before FONGRUPO in the
    // select. "abc" appears only with types that have a single row, such as 0, 2 and 10, because a
    // type with two bands would throw on it.
    const Caso casos[] = {
        {"2018 2019 abc", 0, "UG, BALCO", "UG, BALCO", nullptr},
        // up to 2018 the group comes from the funding-source row
        {"2018 2000", 1, "UG, BALCO, FONGRUPO, ISF", "UG, BALCO, [FONGRUPO of the source table], [ISF]", "~"},
        {"2019 2030", 1, "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, ISF",
         "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, [ISF]", "~"},
        // BALCO second in the texts, fifth in the list
        {"2018 2019 abc", 2,
         "UG, FONINDUSO, FONGRUPO, FONCODIGO, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, "
         "CONTA_TIPO, ISF",
         "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, "
         "CONTA_TIPO, "
         "[ISF]",
         "~"},
        {"2018 2019 abc", 3, "UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", "UG, BALCO, FORN_IDENT, [ISF]", "~"},
        {"2018", 4, "UG, BALCO, CODRE, FONGRUPO, ISF",
         "UG, BALCO, CODRE, [FONGRUPO of the source table], [ISF]", "~"},
        {"2019", 4, "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, ISF",
         "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, [ISF]", "~"},
        {"2018", 5, "UG, BALCO, CODRE, FONGRUPO", "UG, BALCO, CODRE, [FONGRUPO of the source table]", "~"},
        {"2019", 5, "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO",
         "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "~"},
        {"2018", 6, "UG, BALCO, CODRE, FONGRUPO", "UG, BALCO, CODRE, [FONGRUPO of the source table]", "~"},
        {"2019", 6, "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO",
         "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "~"},
        {"2018", 7, "UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO",
         "UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "
         "[FONGRUPO of the source table]",
         "~"},
        {"2019", 7,
         "UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONINDUSO, FONGRUPO, "
         "FONCODIGO, FONRO",
         "UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONINDUSO, FONGRUPO, "
         "FONCODIGO, FONRO",
         "~"},
        {"2018", 8,
         "UG, BALCO, NUMEROATO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, "
         "DECRETO_TIPOALT",
         "UG, BALCO, NUMEROATO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "
         "[FONGRUPO of the source table], DECRETO_TIPOALT",
         "~"},
        {"2019", 8,
         "UG, BALCO, NUMEROATO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "
         "FONINDUSO, "
         "FONGRUPO, FONCODIGO, FONRO, DECRETO_TIPOALT",
         "UG, BALCO, NUMEROATO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "
         "FONINDUSO, "
         "FONGRUPO, FONCODIGO, FONRO, DECRETO_TIPOALT",
         "~"},
        {"2018 2019", 9, "UG, BALCO, CODLO, UO, NDOC, ANO_DOC", "UG, BALCO, CODLO, UO, NDOC", "~"},
        // ANO_DOC twice in the list, once in the texts
        {"2018 2019 abc", 10, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, ANO_DOC",
         "UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC", "~"},
        {"2018 2019", 11, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NUMLIQ",
         "UG, BALCO, CODLO, UO, DATA_XML, NDOC, NUMLIQ", "~"},
        {"2018", 12,
         "UG, BALCO, CODLO, UO, NDOC, ANO_DOC, ORDPGSEQ, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML, BANCO, "
         "AGENCIA, "
         "DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO",
         "UG, BALCO, CODLO, UO, NDOC, ORDPGSEQ, [FONGRUPO of the source table], VINGRUPO, VINCODIGO, "
         "DATA_XML, "
         "BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO",
         "~"},
        {"2019", 12,
         "UG, BALCO, CODLO, UO, NDOC, ANO_DOC, ORDPGSEQ, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, "
         "VINCODIGO, "
         "DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, NUMLIQ, FORN_IDENT",
         "UG, BALCO, CODLO, UO, NDOC, ORDPGSEQ, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, "
         "DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, NUMLIQ, FORN_IDENT",
         "~"},
        {"2018 2019", 13, "UG, BALCO, CODLO, UO, DTREF, ANO_DOC, NDOC, NDOC_TIPO",
         "UG, BALCO, CODLO, UO, DTREF, NDOC, ANO_DOC, NDOC_TIPO", "~"},
        {"2018 2019", 14, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC",
         "UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC, TPEM_NDOC", "~"},
        // grouped with the source's use after its code
        {"2018 2019", 15,
         "UG, BALCO, CODLO, UO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, FORN_IDENT, FONINDUSO, "
         "FONGRUPO, "
         "FONCODIGO, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, NDOC_TIPO",
         "UG, BALCO, CODLO, UO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, FORN_IDENT, FONINDUSO, "
         "FONGRUPO, "
         "FONCODIGO, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, NDOC_TIPO",
         "UG, BALCO, CODLO, UO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, FORN_IDENT, FONGRUPO, "
         "FONCODIGO, "
         "FONINDUSO, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, NDOC_TIPO"},
        {"2018 2019", 16, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NUMLIQ, NDOC_TIPO",
         "UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC, NUMLIQ, NDOC_TIPO", "~"},
        {"2018 2019", 17, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT, ANO_DOC",
         "UG, BALCO, CODLO, UO, DATA_XML, NDOC, FORN_IDENT, ANO_DOC", "~"},
        {"2018 2019", 18, "UG, BALCO, ORGAORECEBEDOR", "UG, BALCO, ORGAORECEBEDOR", "~"},
        {"2018 2019", 19, "UG, BALCO, ORGAOCONCESSOR", "UG, BALCO, ORGAOCONCESSOR", "~"},
        {"2018 2019", 20, "UG, BALCO, ISF", "UG, BALCO, [ISF]", "~"},
        {"2018 2019 abc", 21, "UG, BALCO, ISF", "UG, BALCO, [ISF]", "~"},
        {"2018 2019 abc", 22, nullptr, nullptr, nullptr},
        {"2019", -1, nullptr, nullptr, nullptr},
    };
    for (const Caso& c : casos)
        Confere("RR", c);
}

// For the seven types that change, the mode is settled first and the year converted after it. With
// the two steps swapped, the last two checks would meet an exception instead of no value.
TEST(ContaCorrenteRR, OExercicioSoELidoNosModosDaTabela) {
    // The same set as the types with two rows in the RR table, so a type that gains or loses its
    // second band has to be changed in both places.
    for (int tipo : {1, 4, 5, 6, 7, 8, 12}) {
        // The trace stays in force for the loop and for the two checks after it, so a failure in
        // either names its type.
        SCOPED_TRACE(tipo);
        // Unlike the PI loop, this one holds known modes only, since in RR an unknown mode does
        // not get as far as the conversion.
        for (const char* modo : {"A", "S", "G"})
            EXPECT_THROW(CamposContaCorrente("RR", "abc", tipo, modo), EConvertError);
        // "X" with an unreadable exercise gives no value, where PI type 2 throws for the same
        // exercise and mode.
        EXPECT_FALSE(CamposContaCorrente("RR", "abc", tipo, "X").isValid());
        // "A2" begins like a known mode and is still unknown, so the mode is compared whole and
        // not by its first letter.
        EXPECT_FALSE(CamposContaCorrente("RR", "abc", tipo, "A2").isValid());
    }
}
