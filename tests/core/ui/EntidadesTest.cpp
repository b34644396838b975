#include "KitTeste.h"

#include "core/Aplicacao.h"
#include "core/Dialogo.h"
#include "core/DmCadastros.h"
#include "core/data/ConvertError.h"
#include "core/ui/FrmEntidades.h"
#include "support/MensagensSimples.h"
#include "tools/banco/TempDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// Entities 1..4: the town hall with a posting lock only, the chamber with a daily lock only, a
// fund with both and the pension fund with none.
class EntidadesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        banco = new TempDatabase();
        // A database rule the register knows nothing of.
        banco->exec("ALTER TABLE TABEMPRESA ADD CONSTRAINT CHK_CODAUDESP_TESTE CHECK (CODAUDESP <> 666)");
    }
    static void TearDownTestSuite() {
        delete banco;
        banco = nullptr;
    }
    void SetUp() override {
        AppTeste();
        banco->exec(
            "DELETE FROM TABEMPRESA;"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO_TCE, TRAVA) VALUES (1, 'PREFEITURA', "
            "100, 1, "
            "'2024-12-31');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TRAVADIARIO) VALUES (2, 'CAMARA', '2025-03-10');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TRAVA, TRAVADIARIO) VALUES (3, 'FUNDO SAUDE', "
            "'2025-01-31', '2025-02-28');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO_TCE) VALUES (4, 'PREVIDENCIA', 100, 7);");
        conexao = banco->connect();
        dados = std::make_unique<TDmCadastros>(*conexao);
    }
    void TearDown() override {
        dados.reset();
        conexao.reset();
    }
    QString linha(int empresa) {
        auto c = banco->connect();
        TFDQuery q(c.get());
        q.setSQL("SELECT CODAUDESP, TIPO_TCE, TRAVA, TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = :E");
        q.ParamByName("E").setValue(empresa);
        q.Open();
        QStringList r;
        for (int i = 0; i < 4; ++i)
            r << (q.Fields(i).IsNull() ? QStringLiteral("null") : q.Fields(i).AsString());
        return r.join('|');
    }
    void edita(int empresa, const QVariant& codigo, const QString& tipo) {
        TClientDataSet& cds = dados->cdsEntidade;
        ASSERT_TRUE(cds.Locate("EMPRESA", empresa));
        cds.Edit();
        cds.FieldByName("CODAUDESP").setValue(codigo);
        dados->DefineTipoPorTexto(tipo);
        cds.Post();
    }

    static inline TempDatabase* banco = nullptr;
    std::unique_ptr<TFDConnection> conexao;
    std::unique_ptr<TDmCadastros> dados;
};

} // namespace

TEST(TiposEntidade, TextoECodigo) {
    EXPECT_EQ(TiposEntidadeTCE().size(), 17);
    EXPECT_EQ(CodigoTipoPorTexto("07 - Fundo/Fundação/Autarquia Municipal de Previdência"), 7);
    EXPECT_EQ(CodigoTipoPorTexto(
                  "99 - Outras Unidades que não se enquadrem em nenhuma das mencionadas anteriormente"),
              99);
    EXPECT_EQ(CodigoTipoPorTexto("15 - Empresa Pública Municipal"), 15);
    EXPECT_EQ(CodigoTipoPorTexto("   "), 0);
    EXPECT_EQ(TextoTipoEntidadeTCE(16), "16 - Sociedade de Economia Mista Municipal");
    EXPECT_EQ(TextoTipoEntidadeTCE(17), "");
    EXPECT_EQ(TextoTipoEntidadeTCE(0), "");
}

// Each entity's court code and type are saved and read back; the current row's locks are lifted
// for the save and come back exactly as they were, absent ones staying absent.
TEST_F(EntidadesTest, SalvaCodigoETipoERestauraTravas) {
    TClientDataSet& cds = dados->cdsEntidade;
    cds.Open();
    ASSERT_EQ(cds.RecordCount(), 4);
    EXPECT_EQ(cds.FieldByName("TIPO_TCENOME").AsString(), "01 - Prefeitura Municipal");
    const struct {
        int empresa;
        const char* antes;
        const char* depois;
    } casos[] = {
        {1, "100|1|31/12/2024|null", "2001|15|31/12/2024|null"},
        {2, "null|null|null|10/03/2025", "2001|15|null|10/03/2025"},
        {3, "null|null|31/01/2025|28/02/2025", "2001|15|31/01/2025|28/02/2025"},
        {4, "100|7|null|null", "2001|15|null|null"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(linha(c.empresa), c.antes) << c.empresa;
        edita(c.empresa, 2001, "15 - Empresa Pública Municipal");
        QString erro = "antigo";
        dados->SalvarConfiguracoesEntidades(erro);
        EXPECT_EQ(erro, "") << c.empresa;
        EXPECT_EQ(linha(c.empresa), c.depois) << c.empresa;
    }
    // Clearing the type stores null; rows edited besides the current one are applied too.
    edita(1, QVariant(), "");
    edita(4, 300, "02 - Câmara Municipal");
    QString erro;
    dados->SalvarConfiguracoesEntidades(erro);
    EXPECT_EQ(erro, "");
    EXPECT_EQ(linha(1), "null|null|31/12/2024|null");
    EXPECT_EQ(linha(4), "300|2|null|null");
    EXPECT_EQ(cds.ChangeCount(), 0);
}

// What the table takes is saved: a court code of zero or below, and a save that an entity with a
// stored type outside the classification must not block.
TEST_F(EntidadesTest, GravaOQueATabelaAceita) {
    banco->exec("UPDATE TABEMPRESA SET TIPO_TCE = 42 WHERE EMPRESA = 4");
    TClientDataSet& cds = dados->cdsEntidade;
    cds.Open();
    const struct {
        QVariant codigo;
        const char* depois;
    } casos[] = {
        {0, "0|1|31/12/2024|null"},
        {-5, "-5|1|31/12/2024|null"},
    };
    for (const auto& c : casos) {
        edita(1, c.codigo, "01 - Prefeitura Municipal");
        QString erro;
        dados->SalvarConfiguracoesEntidades(erro);
        EXPECT_EQ(erro, "") << c.depois;
        EXPECT_EQ(linha(1), c.depois);
    }
    EXPECT_EQ(linha(4), "100|42|null|null");
}

// A court code the database refuses: the reconcile handler explains it, the save reports it, nothing
// is written, the locks come back and the register shows what the table holds.
TEST_F(EntidadesTest, RecusaDaBasePassaPeloTratamentoDeReconcile) {
    std::vector<QString> caixas;
    CapturaMensagens([&](const QString& t, const QString&, TIconeMensagem) { caixas.push_back(t); });
    TClientDataSet& cds = dados->cdsEntidade;
    cds.Open();
    edita(3, 200, "03 - Fundo Municipal de Saúde");
    edita(1, 666, "01 - Prefeitura Municipal");
    QString erro;
    dados->SalvarConfiguracoesEntidades(erro);
    CapturaMensagens({});
    EXPECT_TRUE(erro.contains("CHK_CODAUDESP_TESTE")) << erro.toStdString();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(caixas[0].startsWith("Ocorreram Problemas...\r")) << caixas[0].toStdString();
    EXPECT_TRUE(caixas[0].contains("CHK_CODAUDESP_TESTE"));
    EXPECT_EQ(linha(1), "100|1|31/12/2024|null");
    EXPECT_EQ(linha(3), "null|null|31/01/2025|28/02/2025");
    EXPECT_EQ(cds.ChangeCount(), 0);
    ASSERT_TRUE(cds.Locate("EMPRESA", 1));
    EXPECT_EQ(cds.FieldByName("CODAUDESP").AsString(), "100");
}

// The lock helpers: a lock only moves forward, an unknown entity or kind changes nothing.
TEST_F(EntidadesTest, TravasDasEntidades) {
    dados->POE_TRAVA_ENTIDADE("TRA", "1", "30/11/2024");
    EXPECT_EQ(linha(1), "100|1|31/12/2024|null");
    dados->POE_TRAVA_ENTIDADE("TRA", "1", "15/01/2025");
    EXPECT_EQ(linha(1), "100|1|15/01/2025|null");
    dados->POE_TRAVA_ENTIDADE("TDO", "4", "01/02/2025");
    EXPECT_EQ(linha(4), "100|7|null|01/02/2025");
    dados->POE_TRAVA_ENTIDADE("TRA", "99", "01/02/2025");
    dados->POE_TRAVA_ENTIDADE("XXX", "1", "01/02/2030");
    dados->POE_TRAVA_ENTIDADE("TRA", "1", "");
    EXPECT_EQ(linha(1), "100|1|15/01/2025|null");
    dados->TIRA_TRAVA_ENTIDADE("TDO", "3");
    EXPECT_EQ(linha(3), "null|null|31/01/2025|null");
    // A date with its time of day counts by its date; a text that is no date, or a code that is
    // no number, is refused and writes nothing.
    dados->POE_TRAVA_ENTIDADE("TDO", "3", "05/03/2025 10:30:00");
    EXPECT_EQ(linha(3), "null|null|31/01/2025|05/03/2025");
    EXPECT_THROW(dados->POE_TRAVA_ENTIDADE("TRA", "3", "31/02/2025"), EConvertError);
    EXPECT_THROW(dados->TIRA_TRAVA_ENTIDADE("TRA", "três"), EConvertError);
    EXPECT_EQ(linha(3), "null|null|31/01/2025|05/03/2025");
    EXPECT_EQ(dados->RETORNA_TRAVADIARIO_ENTIDADE("2"), "10/03/2025");
    EXPECT_EQ(dados->RETORNA_TRAVADIARIO_ENTIDADE(" "), "");
}

// The screen: a court code typed in the grid and a type picked from the list land in the table;
// a code that is not a number is refused with the failure message and the table keeps its value.
TEST_F(EntidadesTest, TelaGravaEMostraFalha) {
    RespondeDialogos dialogos;
    TFrmEntidades tela(nullptr, dados.get());
    tela.show();
    QTableWidget* g = tela.DBGrid1;
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_EQ(g->item(0, 1)->text(), "PREFEITURA");
    EXPECT_FALSE(g->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(g->item(1, 2)->flags() & Qt::ItemIsEditable);
    auto* tipo = qobject_cast<QComboBox*>(g->cellWidget(1, 3));
    ASSERT_NE(tipo, nullptr);
    EXPECT_EQ(tipo->count(), 18);

    g->item(1, 2)->setText("5150");
    tipo->setCurrentText("15 - Empresa Pública Municipal");
    g->setCurrentCell(1, 2);
    QTest::mouseClick(tela.btnOK, Qt::LeftButton);
    EXPECT_TRUE(dialogos.pedidos.empty());
    EXPECT_EQ(linha(2), "5150|15|null|10/03/2025");

    // A code that got into the cell other than by typing (the cell refuses letters): refused with the
    // failure message and nothing written; every edit stays and the focus goes to the bad cell.
    g->item(0, 2)->setText("4321");
    g->item(3, 2)->setText("12a");
    QTest::mouseClick(tela.btnOK, Qt::LeftButton);
    ASSERT_EQ(dialogos.pedidos.size(), 1u);
    EXPECT_EQ(
        dialogos.pedidos[0].texto.toStdString(),
        "FALHA NA GRAVAÇÃO!\nNão foi possível gravar os relacionamentos.\nMensagem de erro: Código TCE RO "
        "inválido na entidade 4: 12a. Informe um número inteiro.");
    EXPECT_EQ(dialogos.pedidos[0].tipo, TMsgDlgType::mtError);
    EXPECT_EQ(linha(1), "100|1|31/12/2024|null");
    EXPECT_EQ(linha(4), "100|7|null|null");
    EXPECT_EQ(g->item(0, 2)->text(), "4321");
    EXPECT_EQ(g->item(3, 2)->text(), "12a");
    EXPECT_EQ(g->currentRow(), 3);
    EXPECT_EQ(g->currentColumn(), 2);

    // Refused by the database: explained, then the failure message; nothing is written, the edits
    // stay on screen (the valid one in another row too) and the focus goes to the refused one.
    std::vector<QString> caixas;
    CapturaMensagens([&](const QString& t, const QString&, TIconeMensagem) { caixas.push_back(t); });
    g->item(3, 2)->setText("100");
    g->item(0, 2)->setText("666");
    g->item(1, 2)->setText("5151");
    g->setCurrentCell(2, 0);
    QTest::mouseClick(tela.btnOK, Qt::LeftButton);
    CapturaMensagens({});
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(caixas[0].startsWith("Ocorreram Problemas..."));
    ASSERT_EQ(dialogos.pedidos.size(), 2u);
    EXPECT_TRUE(dialogos.pedidos[1].texto.startsWith("FALHA NA GRAVAÇÃO!\n"));
    EXPECT_EQ(linha(1), "100|1|31/12/2024|null");
    EXPECT_EQ(linha(2), "5150|15|null|10/03/2025");
    EXPECT_EQ(g->item(0, 2)->text(), "666");
    EXPECT_EQ(g->item(1, 2)->text(), "5151");
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(g->currentColumn(), 2);

    // Mended, the next OK saves every edit.
    g->item(0, 2)->setText("667");
    QTest::mouseClick(tela.btnOK, Qt::LeftButton);
    EXPECT_EQ(dialogos.pedidos.size(), 2u);
    EXPECT_EQ(linha(1), "667|1|31/12/2024|null");
    EXPECT_EQ(linha(2), "5151|15|null|10/03/2025");
    tela.btncancelar->click();
    EXPECT_FALSE(tela.isVisible());
}

// By keyboard: the court code cell takes digits only, up to what the integer column holds, and says
// so; OK pressed by its Alt key with the cell still being typed in saves what was typed.
TEST_F(EntidadesTest, TecladoNaCelulaDoCodigo) {
    RespondeDialogos dialogos;
    TFrmEntidades tela(nullptr, dados.get());
    tela.show();
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    QTableWidget* g = tela.DBGrid1;
    g->setFocus();
    g->setCurrentCell(0, 2);
    QTest::keyClick(g, Qt::Key_F2);
    auto* celula = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(celula, nullptr);
    const struct {
        const char* teclas;
        const char* fica;
    } casos[] = {
        {"12ab", "12"},
        {"a-1.5", "15"},
        {"2147483647", "2147483647"},
        {"2147483648", "214748364"},
        {"30000000000", "300000000"},
    };
    for (const auto& c : casos) {
        celula->selectAll();
        QTest::keyClicks(celula, c.teclas);
        EXPECT_EQ(celula->text(), c.fica) << c.teclas;
    }
    EXPECT_TRUE(QToolTip::text().startsWith("Código TCE RO: somente números inteiros"))
        << QToolTip::text().toStdString();

    celula->selectAll();
    QTest::keyClicks(celula, "7777");
    QTest::keyClick(celula, Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(Espera([&] { return linha(1).startsWith("7777|"); })) << linha(1).toStdString();
    EXPECT_TRUE(dialogos.pedidos.empty());
    EXPECT_EQ(g->item(0, 2)->text(), "7777");
}

// "Especificação" shows each entity's type whole, the longest of the list included, whatever the
// window's size; at 1600 pixels the whole grid is in view.
TEST_F(EntidadesTest, EspecificacaoInteira) {
    banco->exec("UPDATE TABEMPRESA SET TIPO_TCE = 99 WHERE EMPRESA = 2;"
                "UPDATE TABEMPRESA SET TIPO_TCE = 13, NOME = 'INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES "
                "PÚBLICOS MUNICIPAIS' WHERE EMPRESA = 3");
    TFrmEntidades tela(nullptr, dados.get());
    tela.show();
    QTableWidget* g = tela.DBGrid1;
    auto combo = [g](int l) { return qobject_cast<QComboBox*>(g->cellWidget(l, 3)); };
    auto confere = [&](const std::string& quando) {
        for (int l = 0; l < g->rowCount(); ++l) {
            QComboBox* c = combo(l);
            ASSERT_NE(c, nullptr);
            QStyleOptionComboBox o;
            o.initFrom(c);
            const QRect campo =
                c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
            // The label is drawn a pixel in from each side of the field.
            EXPECT_GE(campo.width(), c->fontMetrics().horizontalAdvance(c->currentText()) + 2)
                << quando << " " << c->currentText().toStdString();
        }
    };
    ASSERT_EQ(combo(1)->currentText().left(2), "99");
    // At its own size the window shows the whole grid, or is as wide as the screen lets it be and
    // the grid scrolls sideways (the test runs on 1600x1000 and 1024x768 screens too).
    QApplication::processEvents();
    EXPECT_TRUE(g->horizontalScrollBar()->maximum() == 0 ||
                tela.frameGeometry().width() >= tela.screen()->availableGeometry().width())
        << tela.frameGeometry().width() << " " << tela.screen()->availableGeometry().width();
    for (const QSize tamanho : {QSize(1600, 1000), QSize(1024, 768)}) {
        tela.resize(tamanho);
        QApplication::processEvents();
        confere(std::to_string(tamanho.width()));
    }
    // A type picked later is shown whole too.
    combo(0)->setCurrentIndex(combo(0)->count() - 1);
    combo(1)->setCurrentIndex(1);
    QApplication::processEvents();
    confere("depois da escolha");
    tela.resize(1600, 1000);
    QApplication::processEvents();
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
}
