/*
 * Runs CarregaLayoutRelatorio against stored layout rows and checks which title, footer and
 * messages a small report ends up with, then drives the TFRelatorioImp chooser on screen. One
 * temporary database serves the suite; SetUp empties its tables and builds a fresh report before a
 * test starts. Two hooks stand in for the user: messages land in pedidos, offered names in
 * oferecidos, and escolha is the answer handed back. A loading test therefore writes rows with
 * grava, sets escolha if a choice is expected, loads, and then reads the report, store->Carregado
 * and those records.
 */
#include "core/DM.h"
#include "core/Dialogo.h"
#include "core/data/FDConnection.h"
#include "core/data/WorkFolder.h"
#include "core/report/LayoutRelatorio.h"
#include "core/report/Relatorio.h"
#include "support/MensagensSimples.h"
#include "support/QtApp.h"
#include "tools/banco/TempDatabase.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class LayoutGravadoTest : public ::testing::Test {
protected:
    // Suite-level setup is static, which is why banco is a static pointer; the tests share it and
    // open their own connection in SetUp.
    static void SetUpTestSuite() { banco = new TempDatabase(); }
    static void TearDownTestSuite() {
        delete banco;
        banco = nullptr;
    }
    void SetUp() override {
        AppTeste();
        // The version number 42 stored here comes back as the last part of the footer stamp
        // expected in CarimboDoRodape.
        banco->exec("DELETE FROM RB_RELATORIOS; DELETE FROM CONFIG_VORM; DELETE FROM VERSAO;"
                    "INSERT INTO VERSAO (NROSCRIPT) VALUES (42);");
        conexao = banco->connect();
        store = std::make_unique<TdmRelatorios>(*conexao);
        r.Nome = "RELATORIO";
        r.AdicionaBanda(TTipoBanda::Cabecalho, "Cabecalho", 20).Elementos = {titulo()};
        r.AdicionaBanda(TTipoBanda::Rodape, "Rodape", 6);
        // Called only once the bands are complete, because this is the state the tests expect back
        // when no stored layout applies.
        r.GuardaPadrao();
        // Answering mrOk at once keeps a message from waiting for a user, and the copy in pedidos
        // lets a test check its wording.
        DefineRespondeDialogo(SeparaMensagens([this](const TPedidoDialogo& p) {
            pedidos.push_back(p);
            return int(mrOk);
        }));
        // oferecidos changes only when the loader asks for a choice, so an empty list afterwards
        // shows that no question was put.
        DefineEscolheLayout([this](const QStringList& nomes) {
            oferecidos = nomes;
            return escolha;
        });
    }
    void TearDown() override {
        // Both hooks capture this fixture, so they are removed before it is destroyed. The store
        // goes before the connection it was built on.
        DefineRespondeDialogo({});
        DefineEscolheLayout({});
        store.reset();
        conexao.reset();
    }
    static TElemento titulo() {
        TElemento e;
        e.Nome = "Tit2";
        e.Texto = "BALANCETE MENSAL";
        return e;
    }
    // The defaults make a row that is offered: the owner matches and PADRAO is "S". The owner is
    // stored in capitals while the tests ask for "DmBalanceteAUDESP", so the lookup has to match
    // without regard to case. COMPONENTE repeats the report's Nome from SetUp.
    void grava(int pk, const QString& nome, const QByteArray& layout,
               const QString& formulario = "DMBALANCETEAUDESP", const QString& padrao = "S") {
        TFDQuery q(conexao.get());
        q.ExecSQL("INSERT INTO RB_RELATORIOS (PK_RB_RELATORIOS, PASTA, NOME, LAYOUT, FORMULARIO, PADRAO, "
                  "COMPONENTE, MODIFICADO) VALUES (:PK, 0, :NOME, :LAYOUT, :F, :P, 'RELATORIO', 46000.5)",
                  {pk, nome, layout, formulario, padrao});
    }
    // Uses the fixed key 1; SetUp empties the table, so a test starts without the parameter.
    void parametro(const QString& valor) {
        TFDQuery q(conexao.get());
        q.ExecSQL("INSERT INTO CONFIG_VORM (PK_CONFIG_VORM, MODULO, PARAMETRO, VALOR) "
                  "VALUES (1, 'CONTAS', 'IMP_USER_DT_RPE', :V)",
                  {valor});
    }
    QString tit() { return r.Elemento("Tit2")->Texto; }

    static inline TempDatabase* banco = nullptr;
    // Declared before store so that, even without TearDown, members are destroyed in reverse order
    // and the store goes first.
    std::unique_ptr<TFDConnection> conexao;
    std::unique_ptr<TdmRelatorios> store;
    TRelatorio r;
    std::vector<TPedidoDialogo> pedidos;
    QStringList oferecidos;
    QString escolha;
};

// One variant loads without a question; several are offered by name and the chosen one loads;
// none (or only variants of another owner or not offered) brings the built-in layout back.
TEST_F(LayoutGravadoTest, EscolheEVoltaAoPadrao) {
    // Of these three rows only the first has both the right owner and PADRAO "S", so it loads
    // without a question. The other two carry "ERRADO", which would show up in the title if one
    // were picked.
    grava(1, "Layout A", R"({"elementos": {"Tit2": {"texto": "VARIANTE A"}}})");
    grava(2, "Outro dono", R"({"elementos": {"Tit2": {"texto": "ERRADO"}}})", "OUTRO");
    grava(3, "Nao oferecido", R"({"elementos": {"Tit2": {"texto": "ERRADO"}}})", "DMBALANCETEAUDESP", "N");
    CarregaLayoutRelatorio(store.get(), "DmBalanceteAUDESP", r);
    EXPECT_EQ(tit(), "VARIANTE A");
    EXPECT_TRUE(store->Carregado);
    EXPECT_TRUE(oferecidos.isEmpty());

    // A second eligible row makes the loader ask. The names are expected in alphabetical order, "B
    // layout" first, although it was inserted last.
    grava(4, "B layout", R"({"elementos": {"Tit2": {"texto": "VARIANTE B"}}})");
    escolha = "Layout A";
    CarregaLayoutRelatorio(store.get(), "DmBalanceteAUDESP", r);
    EXPECT_EQ(oferecidos, QStringList({"B layout", "Layout A"}));
    EXPECT_EQ(tit(), "VARIANTE A");
    escolha = "B layout";
    CarregaLayoutRelatorio(store.get(), "DmBalanceteAUDESP", r);
    EXPECT_EQ(tit(), "VARIANTE B");

    // Removes rows 1 and 4; the two "ERRADO" rows remain and must still be passed over.
    banco->exec("DELETE FROM RB_RELATORIOS WHERE FORMULARIO = 'DMBALANCETEAUDESP' AND PADRAO = 'S'");
    CarregaLayoutRelatorio(store.get(), "DmBalanceteAUDESP", r);
    EXPECT_EQ(tit(), "BALANCETE MENSAL");
    EXPECT_FALSE(store->Carregado);
    CarregaLayoutRelatorio(nullptr, "DmBalanceteAUDESP", r);
    EXPECT_EQ(tit(), "BALANCETE MENSAL");
    // Having no stored layout is a normal case and gives no message.
    EXPECT_TRUE(pedidos.empty());
}

// A stored layout that cannot be read: the user is told and the built-in layout prints.
TEST_F(LayoutGravadoTest, LayoutIlegivelUsaOPadrao) {
    // The first text is not JSON at all; the second is well-formed but names an element, Tit9,
    // that the report does not have.
    const QByteArray ruins[] = {"\x01\x02 formato de outro programa",
                                R"({"elementos": {"Tit9": {"texto": "X"}}})"};
    for (const QByteArray& ruim : ruins) {
        // Rows and messages are cleared for each round, since grava reuses key 1 and the count
        // below must cover this round only.
        banco->exec("DELETE FROM RB_RELATORIOS");
        pedidos.clear();
        grava(1, "Quebrado", ruim);
        // With the title altered first, the check below passes only if the built-in layout is
        // really put back, not merely left alone.
        r.Elemento("Tit2")->Texto = "MUDADO ANTES";
        CarregaLayoutRelatorio(store.get(), "DmBalanceteAUDESP", r);
        EXPECT_EQ(tit(), "BALANCETE MENSAL");
        EXPECT_FALSE(store->Carregado);
        ASSERT_EQ(pedidos.size(), 1u);
        // Only the start and the end of the message are fixed; the reason between the parentheses
        // is left open.
        EXPECT_TRUE(pedidos[0].texto.startsWith("O layout gravado \"Quebrado\" não pôde ser carregado ("))
            << pedidos[0].texto.toStdString();
        EXPECT_TRUE(pedidos[0].texto.endsWith("O relatório será impresso com o layout padrão."));
    }
}

// The footer stamp: only with the parameter "S"; a footer lower than 10 mm grows to 10; loading
// again does not add a second set of labels.
TEST_F(LayoutGravadoTest, CarimboDoRodape) {
    CarregaLayoutRelatorio(store.get(), "DmBalanceteAUDESP", r);
    EXPECT_EQ(r.Banda("Rodape")->Elementos.size(), 0u);
    EXPECT_EQ(r.Banda("Rodape")->Altura, 6);

    parametro("S");
    // vNomeUsuario is a global, so its old value is put back before the assertions, one of which
    // can leave the test early.
    const QString antigo = vNomeUsuario;
    vNomeUsuario = "ANA CONTADORA";
    CarregaLayoutRelatorio(store.get(), "DmBalanceteAUDESP", r);
    CarregaLayoutRelatorio(store.get(), "DmBalanceteAUDESP", r);
    vNomeUsuario = antigo;
    TBanda* rod = r.Banda("Rodape");
    EXPECT_EQ(rod->Altura, 10);
    ASSERT_EQ(rod->Elementos.size(), 3u);
    // Expected labels in the order they stand in the band. An empty inicio marks the date and time
    // label, whose text depends on the clock and is matched by pattern after the loop.
    struct Caso {
        QString inicio;
        double tamanho, y, x;
    } casos[] = {
        {"Corvella S/C Ltda. Software - (" + NomeExecutavel() + " - 8.26.1.0 - 42)", 8, 7, 20},
        {"", 7, 10, 20},
        {"Usuário: ANA CONTADORA", 6, 10, 140},
    };
    for (size_t i = 0; i < 3; ++i) {
        const TElemento& e = rod->Elementos[i];
        if (!casos[i].inicio.isEmpty()) {
            EXPECT_EQ(e.Texto, casos[i].inicio);
        }
        EXPECT_EQ(e.Tamanho, casos[i].tamanho) << i;
        EXPECT_EQ(e.Y, casos[i].y) << i;
        EXPECT_EQ(e.X, casos[i].x) << i;
        EXPECT_EQ(e.Fonte, "Roman 20cpi");
    }
    EXPECT_TRUE(
        QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$").match(rod->Elementos[1].Texto).hasMatch())
        << rod->Elementos[1].Texto.toStdString();
}

// The chooser does not close without a chosen line; choosing one closes it.
TEST_F(LayoutGravadoTest, EscolhaObrigatoria) {
    TFRelatorioImp f;
    EXPECT_EQ(f.windowTitle(), "Gerênciador de Relatórios");
    // The list becomes the owner of the items, so they are not deleted here.
    new QTreeWidgetItem(f.lvRelatorios, {"Layout A", "09/12/2025 12:00"});
    auto* b = new QTreeWidgetItem(f.lvRelatorios, {"Layout B", "10/12/2025 08:30"});
    f.show();
    // No line is current yet, so both close() and the OK button are refused with a message each,
    // which gives the two entries counted below.
    f.close();
    EXPECT_TRUE(f.isVisible());
    f.findChild<QPushButton*>("BtnOk")->click();
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0].texto, "Selecione um layout deseja usar para imprimir!");
    EXPECT_EQ(pedidos[0].titulo, "Atenção");

    // visualItemRect gives viewport coordinates, so the click is sent to the viewport. The click
    // alone must accept the dialog, without the OK button.
    const QRect caixa = f.lvRelatorios->visualItemRect(b);
    QTest::mouseClick(f.lvRelatorios->viewport(), Qt::LeftButton, {}, caixa.center());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Escolhido(), "Layout B");
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

} // namespace

namespace {

// The chooser is as wide as its heading and its longest name and date need: nothing of them cut,
// the columns side by side within the list.
TEST_F(LayoutGravadoTest, EscolhaMostraTitulosENomesInteiros) {
    TFRelatorioImp f;
    const QString longo = "Balancete mensal com assinaturas do controle interno e do contador (revisado)";
    new QTreeWidgetItem(f.lvRelatorios, {"Layout A", "09/12/2025 12:00"});
    new QTreeWidgetItem(f.lvRelatorios, {longo, "10/12/2025 08:30"});
    f.show();
    // Widths are measured only once the window is on screen, when the layout has been worked out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto* titulo = f.findChild<QLabel*>("lblTitulo");
    ASSERT_NE(titulo, nullptr);
    EXPECT_GE(titulo->width(), titulo->fontMetrics().horizontalAdvance(titulo->text()));
    EXPECT_LE(titulo->geometry().right(), f.width());
    QTreeWidget* l = f.lvRelatorios;
    const QFontMetrics m = l->fontMetrics();
    // Names and dates are measured with the list's font and the heading with the header's own, as
    // the two can differ.
    EXPECT_GE(l->columnWidth(0), m.horizontalAdvance(longo));
    EXPECT_GE(l->columnWidth(0), l->header()->fontMetrics().horizontalAdvance("Nome do Relatório"));
    EXPECT_GE(l->columnWidth(1), m.horizontalAdvance("10/12/2025 08:30"));
    EXPECT_LE(l->columnWidth(0) + l->columnWidth(1), l->viewport()->width());
    // A maximum of 0 means there is nothing to scroll sideways.
    EXPECT_EQ(l->horizontalScrollBar()->maximum(), 0);
    // The chooser stays open without a chosen line, so one is made current before it is accepted.
    f.lvRelatorios->setCurrentItem(f.lvRelatorios->topLevelItem(0));
    f.accept();
}

} // namespace
