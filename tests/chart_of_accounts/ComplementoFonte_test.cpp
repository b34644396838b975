/*
 * Checks which four-digit complement codes belong to a funding source, first through the two free
 * functions that compute the code list, then through the chart-of-accounts object that puts such
 * codes into an item model. PorFonte narrows the list by state, year, nature, function, account
 * and entity type, while PorFonteTipo sees just year, source and entity type. The first two tests
 * compare plain string lists and need no fixture. The last one reuses a single model for a chain
 * of loads, so each step starts from the rows the previous step left.
 */
#include "chart_of_accounts/ComplementoFonte.h"
#include "chart_of_accounts/PCASP.h"
#include "tests/chart_of_accounts/FakePCASPDataAccess.h"

#include "tests/chart_of_accounts/ImprimeQt.h"
#include <QStandardItemModel>

#include <gtest/gtest.h>

using complementofonte::PorFonte;
using complementofonte::PorFonteTipo;

// Table-driven: neighbouring rows often change one input, so a failure points to the rule behind
// it. For SP in 2024, source 1.500.0000 as an expense gives 1001 with function 12.361 but 1002
// with 10.301, and the rest of the list stays the same.
TEST(ComplementoFonte, ConjuntoPorFonteNaturezaContaEEntidade) {
    struct Caso {
        const char* uf;
        int ano;
        const char* fonte;
        // "D" rows are expenses and may carry a function; "R" rows are revenues and may carry an
        // account. Another letter, as in the "X" row, gives an empty list, without even "0000".
        const char* natureza;
        const char* funcao;
        const char* conta;
        // Widens some lists: the 2023 revenue row for 1.500.0000 gains 2111 and 2121 when this
        // goes from 1 to 8.
        int tipoEntidade;
        // In the order returned, which is not always ascending: source 1.800 in 2025 puts 2211
        // before 1111.
        QStringList esperado;
    };
    const Caso casos[] = {
        // before 2022: by the source alone
        {"SP", 2021, "1.410.0000", "R", "", "", 1, {"1111", "1121", "1123", "0000"}},
        {"SP", 2021, "1.420", "D", "", "", 1, {"2111", "2121", "2123", "0000"}},
        {"SP", 2021, "1.550", "D", "", "", 1, {"3110"}},
        {"SP", 2021, "1.970", "D", "", "", 1, {}},
        {"SP", 2021, "1.100", "D", "", "", 1, {"0000", "3110", "3120"}},
        // expenses
        {"SP", 2024, "1.500.0000", "D", "12.361", "", 1, {"0000", "1001", "1010"}},
        {"SP", 2024, "1.500.0000", "D", "10.301", "", 1, {"0000", "1002", "1010"}},
        {"SP", 2024, "1.500.0000", "D", "04.122", "", 8, {"0000", "1010", "1111", "1121", "2111", "2121"}},
        {"SP",
         2025,
         "2.722.0000",
         "D",
         "",
         "",
         1,
         {"2301", "2302", "2303", "2304", "2305", "2306", "2307", "2308", "2309"}},
        {"SP", 2026, "1.540", "D", "12", "", 1, {"0000", "1070", "1071", "1072"}},
        {"SP",
         2024,
         "1.749",
         "D",
         "",
         "",
         1,
         {"0000", "3101", "3201", "3202", "3110", "3111", "3120", "3121", "3210", "3211", "3220", "3221"}},
        {"SP", 2022, "1.749", "D", "", "", 1, {"0000", "3110", "3111", "3120", "3121"}},
        {"SP", 2025, "1.545", "D", "", "", 1, {"0000", "5001"}},
        {"SP", 2025, "1.800", "D", "", "", 1, {"0000", "2211", "1111", "1121"}},
        // revenues
        {"SP", 2023, "1.500.0000", "R", "", "1.7.1.1.51.1.1", 1, {"0000", "1001", "1002"}},
        {"SP", 2023, "1.500.0000", "R", "", "1.7.1.1.51.1.1", 8, {"0000", "1001", "1002", "2111", "2121"}},
        {"SP", 2024, "1.500.0000", "R", "", "1.7.1.1.51.1.1", 1, {"0000", "1001", "1002", "1010"}},
        {"SP", 2024, "1.700", "R", "", "1.7.1.9.99", 1, {"0000", "3101", "3110", "3111", "3120", "3121"}},
        {"SP", 2024, "1.621", "R", "", "1.7.2.9", 1, {"0000", "3201", "3210", "3211", "3220", "3221"}},
        {"SP", 2024, "1.540", "R", "", "1.7.5.1", 1, {"0000", "1070"}},
        {"MS", 2024, "1.660", "R", "", "1.9.2.2", 1, {"0000", "3110"}},
        {"SP", 2024, "1.660", "R", "", "1.9.2.2", 1, {"0000"}},
        // a source of two digits: "80" is no number of the lists, yet it begins as 800 to 809 do
        {"SP",
         2025,
         "1.80",
         "D",
         "",
         "",
         1,
         {"0000", "2211", "3110", "3111", "3120", "3121", "3130", "3140", "3210", "3211", "3220", "3221"}},
        {"SP", 2024, "1.718", "D", "12.361", "", 1, {"0000", "1001"}},
        // the education and health choice: the first rule that holds, and no other after it
        {"SP", 2024, "1.718", "R", "", "1.7.1.9.6.1", 1, {"0000", "1001"}},
        {"MS",
         2025,
         "1.602",
         "R",
         "",
         "1.9.2.2.01.1.1",
         1,
         {"0000", "3101", "3110", "3111", "3120", "3121", "3130", "3140"}},
        {"RN", 2025, "1.500", "R", "", "1.9.2.2.99", 1, {"0000", "1002", "1010"}},
        {"MS", 2025, "1.660", "R", "", "1.9.2.2", 1, {"0000"}}, // the MS rule of 2024 alone
        // precatórios: in revenue only for the natures that pay them
        {"SP", 2025, "1.545", "R", "", "1.7.1.5.1", 1, {"0000", "5001"}},
        {"SP", 2025, "1.545", "R", "", "1.1.1.2", 1, {"0000"}},
        // a state amendment by a pair of nature and source the source lists leave out
        {"SP",
         2023,
         "1.706",
         "R",
         "",
         "1.3.2.1.01.0",
         1,
         {"0000", "3110", "3111", "3120", "3121", "3210", "3211", "3220", "3221"}},
        {"SP", 2024, "1.500", "X", "", "", 1, {}},
        {"SP", 2024, " . ", "R", "", "", 1, {}},
    };
    for (const Caso& c : casos) {
        // The label leaves out the entity type, so the two 2023 rows for 1.500.0000 print the same
        // one; tell them apart by the expected list.
        SCOPED_TRACE(QString("%1 %2 %3 %4 %5 %6")
                         .arg(c.uf)
                         .arg(c.ano)
                         .arg(c.fonte, c.natureza, c.funcao, c.conta)
                         .toStdString());
        // List equality also compares positions, so a rule that adds the right codes in another
        // order fails here.
        EXPECT_EQ(PorFonte(c.uf, c.ano, c.fonte, c.natureza, c.funcao, c.conta, c.tipoEntidade), c.esperado);
    }
}

TEST(ComplementoFonte, ConjuntoPorFonteETipo) {
    // For 2021 the result is empty, without "0000", although PorFonte still finds codes for some
    // sources of that year.
    EXPECT_EQ(PorFonteTipo(2021, "1.500", 1), QStringList());
    EXPECT_EQ(PorFonteTipo(2025, "1.722", 1), QStringList({"0000"})); // Propag only after 2025
    // Only the first three codes are compared; the rest of the list is not checked here.
    EXPECT_EQ(PorFonteTipo(2026, "1.722", 1).mid(0, 3), QStringList({"0000", "2301", "2302"}));
    EXPECT_EQ(PorFonteTipo(2023, "1.500", 1), QStringList({"0000", "1001", "1002"}));
    // With no nature or function to narrow it, the list holds 24 codes, against six for the 2024
    // expense row of entity type 8 above.
    EXPECT_EQ(PorFonteTipo(2024, "1.500", 8),
              QStringList({"0000", "1010", "1001", "1002", "1111", "1121", "1122", "1123",
                           "1124", "1125", "1131", "1132", "1141", "1151", "2111", "2121",
                           "2122", "2123", "2124", "2125", "2131", "2132", "2141", "2151"}));
    EXPECT_EQ(PorFonteTipo(2025, "1.80", 1), QStringList({"0000", "2211", "3110", "3111", "3120", "3121",
                                                          "3130", "3140", "3210", "3211", "3220", "3221"}));
    // 545 is not in this operation's exclusion lists
    EXPECT_EQ(PorFonteTipo(2024, "1.545", 1),
              QStringList({"0000", "3110", "3111", "3120", "3121", "3210", "3211", "3220", "3221"}));
}

// A false result does not tell whether the model changed: a blank source keeps the old rows, a
// lone "0000" is loaded, and an empty set clears the model.
TEST(ComplementoFonte, CarregaAListaDoUsuario) {
    auto dados = std::make_shared<FakePCASPDataAccess>();
    TPCASP pcasp("SP", "2024", dados, -1);
    QStandardItemModel lista;
    // A marker row: it shows whether a call left the model alone or replaced its content. The
    // model owns the item.
    lista.appendRow(new QStandardItem("de antes"));

    // a blank source leaves the list as it was
    EXPECT_FALSE(pcasp.CarregaComplementoFonte(&lista, " . ", "D", "12", "", 1));
    ASSERT_EQ(lista.rowCount(), 1);

    EXPECT_TRUE(pcasp.CarregaComplementoFonte(&lista, "1.500.0000", "D", "12.361", "", 1));
    // Three rows, not four: the load replaces the marker instead of appending to it. The assertion
    // stops the test here because item() returns null for a missing row.
    ASSERT_EQ(lista.rowCount(), 3);
    EXPECT_EQ(lista.item(0)->text(), "0000-Não se Aplica");
    // The text keeps all four digits, while the user role holds the code without leading zeros, so
    // "0000" is stored as "0".
    EXPECT_EQ(lista.item(0)->data(Qt::UserRole).toString(), "0");
    EXPECT_EQ(lista.item(1)->text(),
              "1001-Identificação das despesas com manutenção e desenvolvimento do ensino");
    EXPECT_EQ(lista.item(1)->data(Qt::UserRole).toString(), "1001");

    // the revenue rules write 3211 their own way
    EXPECT_TRUE(pcasp.CarregaComplementoFonte(&lista, "1.621", "R", "", "1.7.2.9", 1));
    // Row 3 because the codes load in list order: 0000, 3201, 3210, 3211.
    EXPECT_EQ(lista.item(3)->text(), "3211-Transf.Estados Emenda Parlam. individual - Calamidade Pública");
    EXPECT_TRUE(pcasp.CarregaComplementoFonteTipo(&lista, "1.621", 1));
    // findItems matches the whole text exactly by default, so the spaces around the last hyphen
    // are enough to tell the two wordings apart.
    EXPECT_TRUE(lista.findItems("3211-Transf.Estados Emenda Parlam. individual-Calamidade Pública").size() ==
                1);

    // only "0000": loaded, but not a real choice
    EXPECT_FALSE(pcasp.CarregaComplementoFonteTipo(&lista, "1.550", 1));
    ASSERT_EQ(lista.rowCount(), 1);
    EXPECT_EQ(lista.item(0)->data(Qt::UserRole).toString(), "0");

    TPCASP antigo("SP", "2021", dados, -1);
    EXPECT_FALSE(antigo.CarregaComplementoFonte(&lista, "1.970", "D", "", "", 1));
    EXPECT_EQ(lista.rowCount(), 0); // emptied
    EXPECT_TRUE(antigo.CarregaComplementoFonte(&lista, "1.410", "R", "", "", 1));
    // For this source and year "0000" comes last in the list, so the first row is 1111.
    EXPECT_EQ(lista.item(0)->text(), "1111-Plano Previdênciario - Poder Executivo");
}
