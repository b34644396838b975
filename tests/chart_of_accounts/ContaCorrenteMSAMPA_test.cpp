/*
 * Checks what CamposContaCorrente answers for the states MS, AM and PA: the list of field names,
 * the select text and the grouping text of each account type. Most expectations sit in tables
 * whose rows are handed one by one to Confere together with the state. Direct calls cover what the
 * tables leave out: the extra mode A2, unknown modes, and exercises that are not numbers. The
 * three states fail differently, so each has its own tests: MS can answer with an empty text, AM
 * and PA with no value, and PA accepts an exercise that is not a year.
 */
#include "core/data/ConvertError.h"
#include "tests/chart_of_accounts/ConfereContaCorrente.h"

using conferecc::Caso;
using conferecc::Confere;
using contacorrente::CamposContaCorrente;

// The answers change between 2023 and 2024, so rows stand on both sides of that border as well as
// far from it. Type 14 shows the change: in 2023 it is just UG and BALCO, in 2024 it has eight
// names. Types -1 and 99 also turn around there, from the plain account to the empty text.
TEST(ContaCorrenteMS, CadaTipoNasDuasFaixas) {
    // Each row gives the exercises to ask for, the type, the field names, the selected columns and
    // the grouping. Order matters: type 12 has the same six names in its list and its select, with
    // the last two swapped. Square brackets mark a column that is more than a plain name. An empty
    // string and nullptr are different expectations: the first is a text without content, the
    // second no answer at all.
    const Caso casos[] = {
        // up to 2023 every type number is the account alone
        {"2023 2010", 0, "UG, BALCO", "UG, BALCO", "="},
        {"2023 2010", 1, "UG, BALCO", "UG, BALCO", "="},
        {"2023", 14, "UG, BALCO", "UG, BALCO", "="},
        {"2023", 19, "UG, BALCO", "UG, BALCO", "="},
        {"2023", 20, "UG, BALCO", "UG, BALCO", "="},
        {"2023", 99, "UG, BALCO", "UG, BALCO", "="},
        {"2023", -1, "UG, BALCO", "UG, BALCO", "="},
        // from 2024
        {"2024 2031", 0, "UG, BALCO", "UG, BALCO", "="},
        {"2024", 1, "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, TIPO_MOV",
         "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, TIPO_MOV", "="},
        {"2024", 2, "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO", "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO",
         "="},
        {"2024", 3, "UG, BALCO, UE, CDPROJATIV, CDCATEC, FONINDUSO, FONGRUPO, FONCODIGO",
         "UG, BALCO, UE, CDPROJATIV, CDCATEC, FONINDUSO, FONGRUPO, FONCODIGO", "="},
        {"2024", 4, "UG, BALCO, TIPO_RECURSO, FONGRUPO", "UG, BALCO, TIPO_RECURSO, FONGRUPO", "="},
        {"2024", 5,
         "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, FONINDUSO, FONGRUPO, FONCODIGO",
         "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, FONINDUSO, FONGRUPO, FONCODIGO", "="},
        {"2024", 6, "UG, BALCO, FORN_TIPO, FORN_IDENT", "UG, BALCO, FORN_TIPO, FORN_IDENT", "="},
        {"2024", 7, "UG, BALCO, UE, ANO_DOC, NDOC, FONINDUSO, FONGRUPO, FONCODIGO",
         "UG, BALCO, UE, ANO_DOC, NDOC, FONINDUSO, FONGRUPO, FONCODIGO", "="},
        {"2024", 8, "UG, BALCO, TIPO_MOV, FONINDUSO, FONGRUPO, FONCODIGO",
         "UG, BALCO, TIPO_MOV, FONINDUSO, FONGRUPO, FONCODIGO", "="},
        {"2024", 9, "UG, BALCO, ORGAO_TIPO, FONINDUSO, FONGRUPO, FONCODIGO",
         "UG, BALCO, ORGAO_TIPO, FONINDUSO, FONGRUPO, FONCODIGO", "="},
        {"2024", 10, "UG, BALCO, DIVIDA_ANO, DIVIDA, ORIGEM, NATUREZA, FORN_TIPO, FORN_IDENT",
         "UG, BALCO, DIVIDA_ANO, DIVIDA, ORIGEM, NATUREZA, FORN_TIPO, FORN_IDENT", "="},
        {"2024", 11, "UG, BALCO, ATO_ANO, NUMEROATO, ANO_CONTRATO, NUMCONTRATO, CODCONTRIBUICAO",
         "UG, BALCO, ATO_ANO, NUMEROATO, ANO_CONTRATO, NUMCONTRATO, CODCONTRIBUICAO", "="},
        // the texts put the creditor's number before its kind, unlike the lists
        {"2024", 12, "UG, BALCO, ANO_DOC, PROCESSO, FORN_TIPO, FORN_IDENT",
         "UG, BALCO, ANO_DOC, PROCESSO, FORN_IDENT, FORN_TIPO", "="},
        {"2024", 13,
         "UG, BALCO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, FORN_IDENT, CDFUNCAO, CDSUBFUNCAO, CDCATEC, "
         "FONINDUSO, "
         "FONGRUPO, FONCODIGO",
         "UG, BALCO, ANO_CONTRATO, NUMCONTRATO, FORN_IDENT, FORN_TIPO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, "
         "FONINDUSO, "
         "FONGRUPO, FONCODIGO",
         "="},
        // eight names with FORN_IDENT fifth and seventh; nine selected columns
        {"2024", 14, "UG, BALCO, ANO_CONTRATO, NUMCONTRATO, FORN_IDENT, FORN_TIPO, FORN_IDENT, TIPOATO",
         "UG, BALCO, ANO_CONTRATO, ANO_CONV, NUMCONTRATO, NUMCONV, FORN_IDENT, FORN_TIPO, TIPOATO", "="},
        {"2024", 15, "UG, BALCO, ATO_ANO, NUMEROATO", "UG, BALCO, ATO_ANO, NUMEROATO", "="},
        // the supplier's name is selected, never grouped by
        {"2024", 16, "UG, BALCO, EXERC_COMPET, FORN_IDENT, FORN_TIPO",
         "UG, BALCO, EXERC_COMPET, FORN_IDENT, FORN_TIPO, [NOME]",
         "UG, BALCO, EXERC_COMPET, FORN_IDENT, FORN_TIPO"},
        {"2024", 17, "UG, BALCO, CDPROJATIV", "UG, BALCO, CDPROJATIV", "="},
        {"2024", 18, "UG, BALCO, FORN_IDENT, FORN_TIPO, FONINDUSO, FONGRUPO, FONCODIGO",
         "UG, BALCO, FORN_IDENT, FORN_TIPO, FONINDUSO, FONGRUPO, FONCODIGO", "="},
        {"2024", 19,
         "UG, BALCO, ANO_DOC, FORN_IDENT, FORN_TIPO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FONINDUSO, FONGRUPO, "
         "FONCODIGO",
         "UG, BALCO, ANO_DOC, FORN_IDENT, FORN_TIPO, [NOME without AS], CDFUNCAO, CDSUBFUNCAO, CDCATEC, "
         "FONINDUSO, "
         "FONGRUPO, FONCODIGO",
         "UG, BALCO, ANO_DOC, FORN_IDENT, FORN_TIPO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FONINDUSO, FONGRUPO, "
         "FONCODIGO"},
        // no entry from 2024: the empty text in every mode, the field list included
        {"2024 2030", 20, "", "", ""},
        {"2024", 99, "", "", ""},
        {"2024", -1, "", "", ""},
    };
    // The rows share no state, so a new type or exercise needs a new row and no other code.
    for (const Caso& c : casos)
        Confere("MS", c);
}

// Mode A2 has fields of its own for type 14 from 2024. Other questions outside the table get an
// empty text or no value, depending on the side of the 2024 border.
TEST(ContaCorrenteMS, ModoA2EOutrosModos) {
    // Against the mode A list of the same type, ANO_CONV and NUMCONV stand where ANO_CONTRATO and
    // NUMCONTRATO were. FORN_IDENT is expected twice, in the fifth and seventh places; the
    // comparison covers order and length, so dropping the repeat would fail.
    const QStringList a2 = {"UG",         "BALCO",     "ANO_CONV",   "NUMCONV",
                            "FORN_IDENT", "FORN_TIPO", "FORN_IDENT", "TIPOATO"};
    // The sequence is compared as a list, not as joined text, so the answer must convert to
    // exactly these eight strings.
    EXPECT_EQ(CamposContaCorrente("MS", "2024", 14, "A2").toStringList(), a2);
    // A later exercise must give the same list, which shows that the rule runs on from 2024 and is
    // not tied to that single year.
    EXPECT_EQ(CamposContaCorrente("MS", "2027", 14, "A2").toStringList(), a2);

    // One question whose answer holds no fields. The flag tells apart two results that look alike
    // once turned into a string: a valid but empty text, and an invalid QVariant.
    struct Pergunta {
        const char* ano;
        int tipo;
        const char* modo;
        bool textoVazio; // false: no value at all
    };
    // Type 13 is the neighbour of 14 and shows that A2 does not spill over to it. In 2023 even
    // type 14 has no A2 answer. The small g in 2023 shows that modes are case-sensitive: type 0
    // has a grouping text there, yet this question must give no value.
    const Pergunta perguntas[] = {
        {"2024", 0, "A2", true},   {"2024", 13, "A2", true}, {"2024", 99, "A2", true},
        {"2024", 0, "X", true},    {"2024", 14, "X", true},  {"2024", 99, "a", true},
        {"2023", 14, "A2", false}, {"2023", 0, "X", false},  {"2023", 0, "g", false},
    };
    // The expected outcome follows the exercise: rows of 2024 expect the empty text, rows of 2023
    // an invalid value.
    for (const Pergunta& p : perguntas) {
        // All rows fail at the same source lines, so the trace adds exercise, type and mode to the
        // message, for example "2024 13 A2".
        SCOPED_TRACE(std::string(p.ano) + " " + std::to_string(p.tipo) + " " + p.modo);
        // The QVariant is kept as it is, because validity and type have to be examined before it
        // is converted to a string.
        const QVariant v = CamposContaCorrente("MS", p.ano, p.tipo, p.modo);
        // An ASSERT leaves the test function at the first mismatch, so the rows after it are not
        // tried. For the 2023 rows this is the whole check, since an invalid value has nothing
        // more to compare.
        ASSERT_EQ(v.isValid(), p.textoVazio);
        if (p.textoVazio) {
            // The stored type has to be checked on its own: toString() also gives an empty string
            // for an invalid value or an empty list, so the comparison below could not tell them
            // apart.
            EXPECT_EQ(v.typeId(), QMetaType::QString);
            EXPECT_EQ(v.toString(), QString(""));
        }
    }
}

// In MS the exercise must convert to a number before anything else is decided. The three calls use
// different types and modes to show that none of them avoids the conversion.
TEST(ContaCorrenteMS, ExercicioQueNaoEAnoFalhaEmQualquerPergunta) {
    // Type 0 with mode A is an ordinary question in both ranges, so the exercise alone causes this
    // error.
    EXPECT_THROW(CamposContaCorrente("MS", "abc", 0, "A"), EConvertError);
    // With an exercise from 2024, type 99 and mode X would give the empty text. The exception
    // shows that the exercise is converted before that shortcut is taken; an empty exercise is not
    // read as zero or as an early year.
    EXPECT_THROW(CamposContaCorrente("MS", "", 99, "X"), EConvertError);
    // The whole text has to be a number. Reading just the leading digits would take this for 2024
    // and return the A2 list.
    EXPECT_THROW(CamposContaCorrente("MS", "2024a", 14, "A2"), EConvertError);
}

// In AM the border lies between 2024 and 2025 and touches types 1, 2, 17 and 19. Up to 2024 they
// carry FONCODIGO alone; from 2025 FONINDUSO and FONGRUPO come before it. The other types have one
// row for both exercises.
TEST(ContaCorrenteAM, CadaTipoNasDuasFaixas) {
    // List and select are separate expectations here and often differ. Type 2 has no UG in its
    // list but selects it first; type 10 lists BALCO and CODIF but selects neither; type 28
    // selects the bracketed DESFOR_NOME in place of FORN_TIPO and FORN_IDENT. One therefore can't
    // be derived from the other. Types 34 and -1 lie just outside the range and expect nullptr,
    // where MS from 2024 expects an empty text.
    const Caso casos[] = {
        // the only entry that selects BALCO, and the only one without a grouping text
        {"2024 2025", 0, "UG, BALCO, CODLO, ISF", "UG, BALCO, CODLO, [ISF]", nullptr},
        // the selects never hold CODLO
        {"2024 2010", 1, "UG, CODLO, FONCODIGO", "UG, FONCODIGO", "~"},
        {"2025 2030", 1, "UG, CODLO, FONINDUSO, FONGRUPO, FONCODIGO", "UG, FONINDUSO, FONGRUPO, FONCODIGO",
         "~"},
        {"2024", 2, "FONCODIGO, BANCO, AGENCIA, CONTA", "UG, FONCODIGO, BANCO, AGENCIA, CONTA", "~"},
        {"2025", 2, "FONINDUSO, FONGRUPO, FONCODIGO, BANCO, AGENCIA, CONTA",
         "UG, FONINDUSO, FONGRUPO, FONCODIGO, BANCO, AGENCIA, CONTA", "~"},
        {"2024 2025", 3, "BANCO, AGENCIA, CONTA", "UG, BANCO, AGENCIA, CONTA", "~"},
        {"2024 2025", 4, "CODLO, CDCATEC", "UG, CDCATEC", "~"},
        {"2024 2025", 5, "CODRE", "UG, CODRE", "~"},
        {"2024 2025", 6, "UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF",
         "UG, FORN_IDENT, FORN_TIPO, [DESFOR_NOME], CODIF", "~"},
        {"2024 2025", 7, "UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, NUMLIC, LICIT",
         "UG, FORN_IDENT, FORN_TIPO, [DESFOR_NOME], LICIT, NUMLIC, ANO_DOC, NDOC, CODIF", "~"},
        {"2024 2025", 8, "UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, DATA_XML",
         "UG, FORN_IDENT, FORN_TIPO, [DESFOR_NOME], CODIF, DATA_XML", "~"},
        {"2024 2025", 9, "UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, DATA_XML",
         "UG, FORN_IDENT, FORN_TIPO, [DESFOR_NOME], DATA_XML", "~"},
        {"2024 2025", 10, "UG, BALCO, FORN_TIPO, FORN_IDENT, CODIF",
         "UG, FORN_IDENT, FORN_TIPO, [DESFOR_NOME]", "~"},
        {"2024 2025", 11, "UG, BALCO, FORN_TIPO, FORN_IDENT, CODIF",
         "UG, FORN_IDENT, FORN_TIPO, [DESFOR_NOME]", "~"},
        {"2024 2025", 12, "UG, BALCO, FORN_TIPO, FORN_IDENT, CODLO, NDOC",
         "UG, FORN_IDENT, FORN_TIPO, [DESFOR_NOME], ANO_DOC, NDOC, CODIF, CODLO", "~"},
        {"2024 2025", 13, "UG, BALCO, CONTRATO, ANO_CONTRATO, CONTRATO_ADIT, CONTRATO_ADIT_ANO, CODIF",
         "UG, [CONTRATO or NUMCONTRATO], ANO_CONTRATO, CONTRATO_ADIT, CONTRATO_ADIT_ANO, [FORN_IDENT via "
         "DF_CONTR], "
         "[FORN_TIPO via DF_CONTR], [DESFOR_NOME via DF_CONTR]",
         "~"},
        {"2024 2025", 14,
         "UG, BALCO, CONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_ADIT, CONTRATO_ADIT_ANO",
         "UG, [CONTRATO or NUMCONTRATO], ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_ADIT, CONTRATO_ADIT_ANO", "~"},
        {"2024 2025", 15, "UG, BALCO, CODRE", "UG, CODRE, [RECTAB_NOME]", "~"},
        {"2024 2025", 16, "UG, BALCO, FORN_TIPO, FORN_IDENT, CODIF",
         "UG, FORN_TIPO, FORN_IDENT, [DESFOR_NOME], CODIF", "~"},
        {"2024", 17, "UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, FONCODIGO",
         "UG, FORN_IDENT, CODIF, FONCODIGO", "~"},
        {"2025", 17, "UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, FONINDUSO, FONGRUPO, FONCODIGO",
         "UG, FORN_IDENT, CODIF, FONINDUSO, FONGRUPO, FONCODIGO", "~"},
        {"2024 2025", 18, "UG, BALCO, FORN_TIPO, FORN_IDENT, CODIF", "UG, FORN_IDENT, CODIF", "~"},
        {"2024", 19, "UG, BALCO, CODLO, FONCODIGO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, ANO_DOC, NDOC",
         "UG, FONCODIGO, CDFUNCAO, CDSUBFUNCAO, [CATEC_GRUPO], ANO_DOC, NDOC, [TIPO_RECURSO by FICHA_DES]",
         "~"},
        {"2025", 19,
         "UG, BALCO, CODLO, FONINDUSO, FONGRUPO, FONCODIGO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, ANO_DOC, NDOC",
         "UG, FONINDUSO, FONGRUPO, FONCODIGO, CDFUNCAO, CDSUBFUNCAO, [CATEC_GRUPO], ANO_DOC, NDOC, "
         "[TIPO_RECURSO by FICHA_DES]",
         "~"},
        {"2024 2025", 20, "UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT",
         "UG, ANO_CONV, NUMCONV, [DESFOR_NOME]", "~"},
        {"2024 2025", 21, "UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT",
         "UG, ANO_CONV, NUMCONV, [DESFOR_NOME]", "~"},
        {"2024 2025", 22, "UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT",
         "UG, ANO_CONV, NUMCONV, [DESFOR_NOME via DF_CONC]", "~"},
        {"2024 2025", 23, "UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT",
         "UG, ANO_CONV, NUMCONV, [DESFOR_NOME]", "~"},
        {"2024 2025", 24, "UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT",
         "UG, ANO_CONV, NUMCONV, [DESFOR_NOME]", "~"},
        {"2024 2025", 25, "UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT",
         "UG, ANO_CONV, NUMCONV, [DESFOR_NOME]", "~"},
        {"2024 2025", 26, "UG, BALCO, FORN_TIPO, FORN_IDENT", "UG, FORN_TIPO, FORN_IDENT, [DESFOR_NOME]",
         "~"},
        {"2024 2025", 27, "UG, BALCO, FORN_TIPO, FORN_IDENT", "UG, FORN_TIPO, FORN_IDENT, [DESFOR_NOME]",
         "~"},
        {"2024 2025", 28, "UG, BALCO, FORN_TIPO, FORN_IDENT, CODLO, NDOC", "UG, [DESFOR_NOME], ANO_DOC, NDOC",
         "~"},
        {"2024 2025", 29, "UG, BALCO, FORN_TIPO, FORN_IDENT", "UG, FORN_TIPO, FORN_IDENT, [DESFOR_NOME]",
         "~"},
        {"2024 2025", 30, "UG, BALCO, CODRE", "UG, CODRE, [RECTAB_NOME]", "~"},
        {"2024 2025", 31, "UG, BALCO, CODRE", "UG, [RECTAB_NOME]", "~"},
        {"2024 2025", 32, "UG, BALCO, CODRE", "UG, [RECTAB_NOME]", "~"},
        {"2024 2025", 33, "UG, BALCO, CODLO, CDPROGRAMA, CDPROJATIV, CDACAO",
         "UG, CDPROGRAMA, CDPROJATIV, CDACAO", "~"},
        {"2024 2025", 34, nullptr, nullptr, nullptr},
        {"2024 2025", -1, nullptr, nullptr, nullptr},
    };
    // The state is passed here and not held in the rows, so a row copied from another state's
    // table would be checked against AM.
    for (const Caso& c : casos)
        Confere("AM", c);
}

// Unknown modes and bad exercises end differently: the first gives an invalid value, the second
// throws. Callers have to handle both.
TEST(ContaCorrenteAM, OutroModoNadaEExercicioQueNaoEAnoFalha) {
    // Type 1 does have a list in mode A, so the missing value comes from the small letter alone.
    EXPECT_FALSE(CamposContaCorrente("AM", "2025", 1, "a").isValid());
    // A2 belongs to MS. AM treats it like an unknown mode and gives no value, not the empty text
    // MS gives for its other types.
    EXPECT_FALSE(CamposContaCorrente("AM", "2025", 1, "A2").isValid());
    // the exercise is read before the type is looked up
    EXPECT_THROW(CamposContaCorrente("AM", "abc", 5, "A"), EConvertError);
    // Neither the type nor the mode has an answer in AM, so with a readable exercise this would
    // quietly give no value. The exception shows that the exercise is converted first.
    EXPECT_THROW(CamposContaCorrente("AM", "abc", 34, "X"), EConvertError);
}

// PA does not need a numeric exercise: several rows include "abc" and expect the same fields as
// for 2025. A change that converts the exercise for all states at the start would break these
// rows.
TEST(ContaCorrentePA, CadaTipoEmQualquerExercicio) {
    // Lists usually end in EVTCE and HISTOTCE, which the select leaves out: type 2 has seven names
    // and five columns. In types 4 and 13 SUBDESDOBRO is also merged into CDCATEC, so the 14 names
    // of type 4 become 11 columns. The two empty names of type 7 count as list entries and must
    // not be trimmed. No row expects a grouping text. Type 16 is a gap inside the range and, like
    // 19 and -1, has no answer at all.
    const Caso casos[] = {
        {"2015 2025 abc", 0, "UG, BALCO, EVTCE, HISTOTCE", "UG, BALCO", nullptr},
        {"2015 2025 abc", 1, "UG, BALCO, ISF, EVTCE, HISTOTCE", "UG, BALCO, [ISF]", nullptr},
        {"2025", 2, "UG, BALCO, BANCO, AGENCIA, CONTA_XML, EVTCE, HISTOTCE",
         "UG, BALCO, BANCO, AGENCIA, CONTA_XML", nullptr},
        {"2025", 3, "UG, BALCO, BANCO, AGENCIA, CONTA_XML, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE",
         "UG, BALCO, BANCO, AGENCIA, CONTA_XML, FONINDUSO, FONGRUPO, FONCODIGO", nullptr},
        // the expense code joined to its sub-element under the name CDCATEC
        {"2025 abc", 4,
         "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, "
         "FONGRUPO, "
         "FONCODIGO, EVTCE, HISTOTCE",
         "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, [CDCATEC with SUBDESDOBRO], "
         "FONINDUSO, "
         "FONGRUPO, FONCODIGO",
         nullptr},
        {"2025", 5, "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE",
         "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO", nullptr},
        // no event and history codes: the whole list is selected
        {"2025", 6, "UG, BALCO, FORN_TIPO, FORN_IDENT", "UG, BALCO, FORN_TIPO, FORN_IDENT", nullptr},
        // six names, the last two empty
        {"2015 2025 abc", 7, "UG, BALCO, FORN_TIPO, FORN_IDENT, , ", "UG, BALCO, FORN_IDENT", nullptr},
        {"2025", 8,
         "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONINDUSO, "
         "FONGRUPO, "
         "FONCODIGO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC, LICIT, NUMLIC, REGIMEDESPESA, FORN_TIPO, "
         "FORN_IDENT, EVTCE, "
         "HISTOTCE",
         "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONINDUSO, "
         "FONGRUPO, "
         "FONCODIGO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC, LICIT, NUMLIC, REGIMEDESPESA, FORN_TIPO, FORN_IDENT",
         nullptr},
        {"2025", 9, "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, ISF, EVTCE, HISTOTCE",
         "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, [ISF]", nullptr},
        {"2025", 10, "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE",
         "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO", nullptr},
        {"2025", 11, "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE",
         "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO", nullptr},
        {"2025", 12, "UG, BALCO, EVTCE, HISTOTCE", "UG, BALCO", nullptr},
        {"2025", 13,
         "UG, BALCO, MES, EXERC_COMPET, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, "
         "SUBDESDOBRO, "
         "FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE",
         "UG, BALCO, MES, EXERC_COMPET, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "
         "[CDCATEC with SUBDESDOBRO], FONINDUSO, FONGRUPO, FONCODIGO",
         nullptr},
        {"2025", 14,
         "UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET, EVTCE, HISTOTCE",
         "UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET", nullptr},
        {"2025", 15, "UG, BALCO, ISF, EVTCE, HISTOTCE", "UG, BALCO, [ISF]", nullptr},
        {"2025 abc", 16, nullptr, nullptr, nullptr},
        {"2025", 17, "UG, BALCO, ISF, EVTCE, HISTOTCE", "UG, BALCO, [ISF]", nullptr},
        {"2025", 18, "UG, BALCO, ISF, EVTCE, HISTOTCE", "UG, BALCO, [ISF]", nullptr},
        {"2025", 19, nullptr, nullptr, nullptr},
        {"2025", -1, nullptr, nullptr, nullptr},
    };
    // Rows with several exercises expect one result for all of them, so a rule for a single
    // exercise would need the row split, as in the AM table.
    for (const Caso& c : casos)
        Confere("PA", c);
    // Type 0 is answered in mode A, so the invalid value here is due to the mode. PA shares this
    // with AM: A2 gives no value.
    EXPECT_FALSE(CamposContaCorrente("PA", "2025", 0, "A2").isValid());
}
