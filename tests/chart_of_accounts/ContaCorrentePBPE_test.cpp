/*
 * Checks which current-account columns come back for the states PB and PE, around the exercise
 * years where an answer changes. Each call passes state, exercise, account type and mode, and
 * yields a QVariant: a column list in mode A, select text in S, one SQL expression in G, or an
 * invalid value where no entry applies. Full texts are compared character by character, blanks
 * included, while the long CASE texts are matched at their ends. The tests share no state, so
 * their order does not matter.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"
#include "core/data/ConvertError.h"
#include "tests/chart_of_accounts/ImprimeQt.h"

#include <gtest/gtest.h>

using contacorrente::CamposContaCorrente;

TEST(ContaCorrentePB, ListasEChavesPorExercicio) {
    EXPECT_EQ(CamposContaCorrente("PB", "2021", 4, "A").toStringList(),
              QStringList({"UG", "BALCO", "CODRE", "VINCODIGO_TCE"}));
    EXPECT_EQ(CamposContaCorrente("PB", "2022", 4, "A").toStringList(),
              QStringList({"UG", "BALCO", "CODRE", "FONCODIGO"}));
    // The A list swaps its last column in 2022, yet one select text serves both years, so neither
    // answer can be derived from the other.
    const QString select4 = "CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODRE, VINCODIGO.VINCODIGO_TCE";
    EXPECT_EQ(CamposContaCorrente("PB", "2021", 4, "S").toString(), select4);
    EXPECT_EQ(CamposContaCorrente("PB", "2022", 4, "S").toString(), select4);
    EXPECT_EQ(CamposContaCorrente("PB", "2016", 4, "G").toString(), "REPLACE(CONDIA_TCE.CODRE,'.','') ");
    EXPECT_TRUE(CamposContaCorrente("PB", "2017", 4, "G")
                    .toString()
                    .startsWith("case  when CONDIA_TCE.CODRE like '95%'"));
    EXPECT_TRUE(CamposContaCorrente("PB", "2017", 4, "G")
                    .toString()
                    .endsWith("|| VINCODIGO.VINCODIGO_TCE || VINCODIGO.VINCODIGO_TCE"));
    EXPECT_EQ(CamposContaCorrente("PB", "2010", 0, "G").toString(), "'Sem conta corrente'");
    EXPECT_EQ(CamposContaCorrente("PB", "2021", 3, "G").toString(),
              "COALESCE(VINCODIGO.VINCODIGO_TCE, '00')");
    EXPECT_EQ(CamposContaCorrente("PB", "2022", 3, "G").toString(), "CONDIA_TCE.FONCODIGO");
    EXPECT_EQ(CamposContaCorrente("PB", "2024", 2, "S").toString(),
              "CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODLO, CONDIA_TCE.NDOC ");
    EXPECT_EQ(CamposContaCorrente("PB", "2024", 9, "G").toString(),
              "COALESCE(RIGHT('00000'||CONDIA_TCE.CODLO,5),'XXXXX')||CONDIA_TCE.NDOC||CONDIA_TCE.ANO_DOC ");
    EXPECT_FALSE(CamposContaCorrente("PB", "2024", 11, "A").isValid());
    // only the entries whose answer changes with the exercise convert it
    EXPECT_THROW(CamposContaCorrente("PB", "x", 4, "A"), EConvertError);
    EXPECT_THROW(CamposContaCorrente("PB", "x", 3, "G"), EConvertError);
    // Conversion depends on the mode as well as the type: type 3 throws in G, whose text differs
    // between 2021 and 2022, but still returns its A list for the same unreadable year.
    EXPECT_NO_THROW(CamposContaCorrente("PB", "x", 3, "A"));
    EXPECT_NO_THROW(CamposContaCorrente("PB", "x", 7, "G"));
}

TEST(ContaCorrentePE, FonteDoTribunalDesde2021) {
    // Type 7 has two borders, 2014/2015 and 2020/2021, and a year on each side catches a
    // comparison that is off by one.
    EXPECT_EQ(CamposContaCorrente("PE", "2014", 7, "G").toString(), "VINCODIGO.VINCODIGO_TCE ");
    EXPECT_EQ(CamposContaCorrente("PE", "2015", 7, "G").toString(),
              "(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO) ");
    EXPECT_EQ(CamposContaCorrente("PE", "2020", 7, "G").toString(),
              "(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO) ");
    EXPECT_EQ(CamposContaCorrente("PE", "2021", 7, "G").toString(), "(CONDIA_TCE.FONRO) ");
    EXPECT_EQ(CamposContaCorrente("PE", "2020", 7, "A").toStringList(),
              QStringList({"UG", "BALCO", "VINGRUPO", "VINCODIGO"}));
    EXPECT_EQ(CamposContaCorrente("PE", "2021", 7, "A").toStringList(),
              QStringList({"UG", "BALCO", "FONRO"}));
    // Up to 2017 a long code loses its front: '1112500199' gets '000' appended and RIGHT keeps
    // '12500199000'. From 2018 it is first cut to '11125001', giving '11125001000'. Dots count
    // towards the 11 characters, because REPLACE runs last.
    EXPECT_EQ(
        CamposContaCorrente("PE", "2017", 3, "G").toString(),
        "REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)), '.', '')");
    EXPECT_EQ(CamposContaCorrente("PE", "2018", 3, "G").toString(),
              "REPLACE((RIGHT(substring(CONDIA_TCE.CODRE from 1 for 8)||'000',11)||(CONDIA_TCE.VINGRUPO||"
              "CONDIA_TCE.VINCODIGO)), '.', '')");
    EXPECT_EQ(
        CamposContaCorrente("PE", "2021", 5, "S").toString(),
        "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
        "CONDIA_TCE.FONRO ");
    EXPECT_EQ(
        CamposContaCorrente("PE", "2020", 5, "S").toString(),
        "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
        "CONDIA_TCE.CDCATEC, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO");
    EXPECT_TRUE(CamposContaCorrente("PE", "2024", 0, "G").toString().endsWith("ELSE '99' END  AS ISF "));
    EXPECT_FALSE(CamposContaCorrente("PE", "2024", 8, "A").isValid());
    EXPECT_THROW(CamposContaCorrente("PE", "x", 2, "S"), EConvertError);
    EXPECT_NO_THROW(CamposContaCorrente("PE", "x", 6, "G"));
}
