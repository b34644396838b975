/*
 * Drives TFrmBalanceteDetalha through its named widgets and checks the result both in its two
 * grids and in the table BALANCETE_DETALHA. Grid 1 holds the accounts that can still be detailed,
 * grid 2 those already in the table, and a move by button changes the table and both grids. SetUp
 * must fill the database and set the context before the dialog is built on them. Questions get the
 * answer set by respondeCom, and their texts gather in caixas.
 */
#include "trial_balance/view/BalanceteDetalha.h"
#include "VisaoFixture.h"

#include "core/data/FDQuery.h"
#include "support/QtApp.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace visao;

namespace {

// RO lists the tags 2, 3, 4, 5, 6, 22, 23, 25 and 99. On top of the base chart (111 gets tag 5):
//   211 FORNECEDORES A (6, CREDOR), 212 FORNECEDORES B (6, CREDOR), 213 ALUGUEIS (3, CREDOR, already
//   detailed), 621 RECEITA (1, not a tag of RO), 710 DEPOSITOS (99, EXTRA).
class BalanceteDetalhaTest : public VisaoFixture {
protected:
    void SetUp() override {
        AppTeste();
        DefineContextoTCE(&contexto);
        QString s;
        const struct {
            const char* conta;
            const char* titulo;
            int tag;
            const char* especific;
        } contas[] = {{"211", "fornecedores a", 6, "CREDOR"},
                      {"212", "fornecedores b", 6, "CREDOR"},
                      {"213", "alugueis", 3, "CREDOR"},
                      {"621", "receita", 1, "FONTE"},
                      {"710", "depositos", 99, "EXTRA"}};
        for (const auto& c : contas) {
            const QString balco = QString::fromLatin1(c.conta).leftJustified(15, '0');
            s += contaSql(balco, 3, "A", nullptr);
            s += QStringLiteral(
                     "UPDATE CONPLA_TCE SET TITCO = '%1', TAG = %2, ESPECIFIC = '%3' WHERE BALCO = '%4';\n")
                     .arg(QLatin1String(c.titulo))
                     .arg(c.tag)
                     .arg(QLatin1String(c.especific), balco);
        }
        s += QStringLiteral("UPDATE CONPLA_TCE SET TAG = 5 WHERE BALCO = '%1';\n"
                            "INSERT INTO BALANCETE_DETALHA (BALCO) VALUES ('213000000000000');\n")
                 .arg(k111);
        cria(QStringLiteral("2026"), s);
        respondeCom(mrYes);
        dialogo = std::make_unique<TFrmBalanceteDetalha>(*conexao, *cadCli);
        dialogo->show();
    }
    void TearDown() override {
        // The dialog was built on conexao and cadCli, so it goes before the fixture's own
        // clean-up.
        dialogo.reset();
        VisaoFixture::TearDown();
        DefineContextoTCE(nullptr);
    }

    QTableWidget* grade(int lado) {
        return dialogo->findChild<QTableWidget*>(QStringLiteral("DBGrid%1").arg(lado));
    }
    // Accounts of a list as shown, by their first three digits.
    QStringList contas(int lado) {
        QStringList r;
        QTableWidget* g = grade(lado);
        for (int i = 0; i < g->rowCount(); ++i)
            r << g->item(i, 0)->text().left(3);
        return r;
    }
    // Reads the table by its own query, independent of the grids, so a move that is shown but not
    // stored is caught. The ORDER BY makes the result comparable with a fixed list.
    QStringList detalhadas() {
        TFDQuery q(conexao.get());
        q.Open("SELECT BALCO FROM BALANCETE_DETALHA ORDER BY BALCO");
        QStringList r;
        for (; !q.Eof(); q.Next())
            r << q.Fields(0).AsString().left(3);
        return r;
    }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on without the
    // click.
    void clica(const char* botao) {
        auto* b = dialogo->findChild<QPushButton*>(QString::fromLatin1(botao));
        ASSERT_NE(b, nullptr);
        b->click();
    }

    ContextoEstado contexto;
    std::unique_ptr<TFrmBalanceteDetalha> dialogo;
};

TEST_F(BalanceteDetalhaTest, ListsTheCourtTagsAccountsOnBothSides) {
    // 621 is in neither list, as tag 1 is not one of RO's, and so its FONTE is missing from the
    // combo; CREDOR appears there once though three accounts have it.
    EXPECT_EQ(contas(1), QStringList({"111", "211", "212", "710"}));
    EXPECT_EQ(contas(2), QStringList({"213"}));
    EXPECT_EQ(grade(2)->item(0, 1)->text(), "ALUGUEIS");
    auto* grupos = dialogo->findChild<QComboBox*>("ComboBox1");
    QStringList itens;
    for (int i = 0; i < grupos->count(); ++i)
        itens << grupos->itemText(i);
    itens.sort();
    EXPECT_EQ(itens, QStringList({"CC 1.2-3", "CREDOR", "EXTRA"}));
}

TEST_F(BalanceteDetalhaTest, SingleMovesTakeTheCurrentRow) {
    // Row 1 is 211. After the move grid 2 reads 211, 213, so its row 1 is 213, and that one goes
    // back. Single moves ask nothing, hence the empty caixas.
    grade(1)->setCurrentCell(1, 0);
    clica("SpeedButton4");
    EXPECT_EQ(detalhadas(), QStringList({"211", "213"}));
    EXPECT_EQ(contas(1), QStringList({"111", "212", "710"}));
    EXPECT_EQ(contas(2), QStringList({"211", "213"}));
    grade(2)->setCurrentCell(1, 0);
    clica("SpeedButton3");
    EXPECT_EQ(detalhadas(), QStringList({"211"}));
    EXPECT_EQ(contas(1), QStringList({"111", "212", "213", "710"}));
    EXPECT_TRUE(caixas.isEmpty());
}

TEST_F(BalanceteDetalhaTest, BulkMovesTakeTheRowsFromTheCurrentOneAsFiltered) {
    struct Caso {
        const char* filtroConta;
        int linha;
        int resposta;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"", 2, mrNo, {"213"}},
        {"", 2, mrYes, {"212", "213", "710"}},
        {"21", 0, mrYes, {"211", "212", "213"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.filtroConta) + " " + std::to_string(c.linha));
        // Gives each case a fresh database and dialog. SetUp also resets the answer to mrYes, so
        // respondeCom must follow it. The filter is typed before the row is set, since rows count
        // in the filtered list: with 21 typed, row 0 is 211, and the move takes 211 and 212 but
        // not 710.
        TearDown();
        SetUp();
        respondeCom(c.resposta);
        QTest::keyClicks(dialogo->findChild<QLineEdit*>("EdConta1"), c.filtroConta);
        grade(1)->setCurrentCell(c.linha, 0);
        clica("SpeedButton1");
        EXPECT_EQ(caixas, QStringList{"Adicionar todas as contas para detalhamento?"});
        EXPECT_EQ(detalhadas(), c.esperado);
    }
}

TEST_F(BalanceteDetalhaTest, RemovingAllAsksFirst) {
    grade(1)->setCurrentCell(0, 0);
    clica("SpeedButton1");
    ASSERT_EQ(detalhadas(), QStringList({"111", "211", "212", "213", "710"}));
    caixas.clear();
    // The removal starts at the current row: row 3 of 111, 211, 212, 213, 710 is 213, so 213 and
    // 710 leave and the first three stay.
    grade(2)->setCurrentCell(3, 0);
    clica("SpeedButton2");
    EXPECT_EQ(caixas, QStringList{"Deseja retirar detalhamento de todas as contas?"});
    EXPECT_EQ(detalhadas(), QStringList({"111", "211", "212"}));
    EXPECT_EQ(contas(1), QStringList({"213", "710"}));
}

TEST_F(BalanceteDetalhaTest, FiltersAndOrder) {
    QTest::keyClicks(dialogo->findChild<QLineEdit*>("EdNome1"), "forn");
    EXPECT_EQ(dialogo->findChild<QLineEdit*>("EdNome1")->text(), "FORN");
    EXPECT_EQ(contas(1), QStringList({"211", "212"}));
    auto* grupo = dialogo->findChild<QComboBox*>("ComboBox1");
    const int extra = grupo->findText("EXTRA");
    // setCurrentIndex alone does not emit activated, which Qt keeps for the user's choice, hence
    // the explicit emit. A new filter replaces the one before: EXTRA shows 710 although its title
    // lacks FORN, and the 1 typed next shows 111 although it is not EXTRA. The account filter
    // matches the beginning, as 211 also contains a 1.
    grupo->setCurrentIndex(extra);
    emit grupo->activated(extra);
    EXPECT_EQ(contas(1), QStringList({"710"}));
    QTest::keyClicks(dialogo->findChild<QLineEdit*>("EdConta1"), "1");
    EXPECT_EQ(contas(1), QStringList({"111"}));
    QTest::keyClick(dialogo->findChild<QLineEdit*>("EdConta1"), Qt::Key_Backspace);
    EXPECT_EQ(contas(1), QStringList({"111", "211", "212", "710"}));
    // Ordered by title: CAIXA, DEPOSITOS, FORNECEDORES A, FORNECEDORES B.
    emit grade(1)->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(contas(1), QStringList({"111", "710", "211", "212"}));
}

} // namespace
