/*
 * Checks the field list, select text and grouping text that CamposContaCorrente answers for AC, PR
 * and SE. Each row of the table goes to confere, which asks modes "A", "S" and "G" under three
 * exercises and compares the answers with the row. Texts are compared character by character, so a
 * blank or a missing blank is part of the expectation.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"
#include "tests/chart_of_accounts/ImprimeQt.h"

#include <gtest/gtest.h>

using contacorrente::CamposContaCorrente;

namespace {

// A null pointer and an empty string are different expectations: null wants an invalid QVariant,
// while "" wants a valid one that holds an empty text, as AC type 0 has in both s and g.
struct Caso {
    const char* uf;
    int tipo;
    const char* a; // nullptr = no value
    const char* s;
    const char* g;
};

// The three states with one band answer the same in every exercise, also one that is not a year.
void confere(const Caso& c) {
    // "abc" cannot be converted to a year, so the same answer for it shows that these entries do
    // not read the exercise.
    for (const char* exercicio : {"2015", "2024", "abc"}) {
        SCOPED_TRACE(std::string(c.uf) + " tipo " + std::to_string(c.tipo) + " " + exercicio);
        const QVariant a = CamposContaCorrente(c.uf, exercicio, c.tipo, "A");
        const QVariant s = CamposContaCorrente(c.uf, exercicio, c.tipo, "S");
        const QVariant g = CamposContaCorrente(c.uf, exercicio, c.tipo, "G");
        // Validity comes first, as the comparison below means nothing without it. A failed ASSERT
        // leaves confere only: the rest of this row is skipped, and the loop in the test goes on
        // with the next row.
        ASSERT_EQ(a.isValid(), c.a != nullptr);
        if (c.a) {
            // The expected list is cut at comma plus blank and compared as a list, so order, count
            // and repeats must match.
            EXPECT_EQ(a.toStringList(), QString(c.a).split(", "));
        }
        ASSERT_EQ(s.isValid(), c.s != nullptr);
        if (c.s) {
            EXPECT_EQ(s.toString(), c.s);
        }
        // Select and grouping are judged apart: PR type 14 and SE type 0 have a select text but no
        // grouping value.
        ASSERT_EQ(g.isValid(), c.g != nullptr);
        if (c.g) {
            EXPECT_EQ(g.toString(), c.g);
        }
    }
}

} // namespace

TEST(ContaCorrenteACPRSE, EntradasDosTresEstados) {
    // The three columns of a row cannot be derived from one another. PR type 0 has no blank after
    // its first comma, ends its select with one, and selects VINGRUPO and VINCODIGO, which its
    // list of three lacks. SE type 2 lists eight fields and selects ten expressions, CONTA and IE
    // being the extra ones.
    const Caso casos[] = {
        {"AC", 0, "UG, BALCO", "", ""},
        {"AC", 1, "UG, BALCO, FORN_TIPO, FORN_IDENT",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT"},
        {"AC", 9, "UG, BALCO, CONTRATO, ANO_CONTRATO",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTRATO, CONDIA_TCE.ANO_CONTRATO",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTRATO, CONDIA_TCE.ANO_CONTRATO"},
        {"AC", 10, nullptr, nullptr, nullptr},
        {"PR", 0, "UG, BALCO, ISF",
         "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, "
         "COALESCE(CONDIA_TCE.ISF, "
         "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ",
         "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, "
         "COALESCE(CONDIA_TCE.ISF, "
         "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"},
        {"PR", 1, nullptr, nullptr, nullptr},
        {"PR", 3, "UG, BALCO, FORN_TIPO, FORN_IDENT, VINGRUPO, VINCODIGO, ISF",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.VINGRUPO, "
         "CONDIA_TCE.VINCODIGO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.VINGRUPO, "
         "CONDIA_TCE.VINCODIGO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"},
        {"PR", 14, "UG, BALCO, UO, UE, DATA_XML, ANO_DOC, NDOC",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.UO, CONDIA_TCE.UE, CONDIA_TCE.DATA_XML, "
         "CONDIA_TCE.ANO_DOC, "
         "CONDIA_TCE.NDOC",
         nullptr},
        {"SE", 0, "UG, BALCO", "CONDIA_TCE.UG, CONDIA_TCE.BALCO", nullptr},
        {"SE", 4, "UG, IE, BALCO, CODRE, FONRO, ISF",
         "CONDIA_TCE.UG, CONDIA_TCE.IE, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONRO, "
         "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF",
         "CONDIA_TCE.UG, CONDIA_TCE.IE, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONRO, "
         "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"},
        // the account kind is '0' under 111110100; CAST-like "AS" inside the CASE stays
        {"SE", 2, "UG, BALCO, BANCO, AGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ISF",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.CONTA_XML, "
         "CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.CONTA, CASE   WHEN SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 9) = "
         "'111110100' THEN '0'   ELSE CONDIA_TCE.CONTA_TIPO END AS CONTA_TIPO, COALESCE(CONDIA_TCE.ISF, "
         "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF, CONDIA_TCE.IE ",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.CONTA_XML, "
         "CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.CONTA, CASE   WHEN SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 9) = "
         "'111110100' THEN '0'   ELSE CONDIA_TCE.CONTA_TIPO END, COALESCE(CONDIA_TCE.ISF, "
         "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN), CONDIA_TCE.IE "},
        {"SE", 13, "UG, BALCO, CODLO, DTREF, NDOC, ANO_DOC",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.DTREF, CONDIA_TCE.NDOC, "
         "CONDIA_TCE.ANO_DOC, "
         "CONDIA_TCE.NDOC_TIPO ",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.DTREF, CONDIA_TCE.NDOC, "
         "CONDIA_TCE.ANO_DOC, "
         "CONDIA_TCE.NDOC_TIPO "},
        {"SE", 22, nullptr, nullptr, nullptr},
    };
    for (const Caso& c : casos)
        confere(c);
}
