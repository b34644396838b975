#include "UiTeste.h"

#include "core/Aplicacao.h"
#include "core/Dialogo.h"
#include "core/DmCadastros.h"
#include "core/data/ConvertError.h"
#include "core/ui/FrmEntidades.h"
#include "support/MensagensSimples.h"
#include "tools/banco/TempDatabase.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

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

    g->item(3, 2)->setText("12a");
    QTest::mouseClick(tela.btnOK, Qt::LeftButton);
    ASSERT_EQ(dialogos.pedidos.size(), 1u);
    EXPECT_EQ(
        dialogos.pedidos[0].texto.toStdString(),
        "FALHA NA GRAVAÇÃO!\nNão foi possível gravar os relacionamentos.\nMensagem de erro: Código TCE RO "
        "inválido na entidade 4: 12a. Informe um número inteiro.");
    EXPECT_EQ(dialogos.pedidos[0].tipo, TMsgDlgType::mtError);
    EXPECT_EQ(linha(4), "100|7|null|null");
    EXPECT_EQ(g->item(3, 2)->text(), "100");

    // Refused by the database: explained, then the failure message; the grid shows the stored code.
    std::vector<QString> caixas;
    CapturaMensagens([&](const QString& t, const QString&, TIconeMensagem) { caixas.push_back(t); });
    g->item(0, 2)->setText("666");
    QTest::mouseClick(tela.btnOK, Qt::LeftButton);
    CapturaMensagens({});
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(caixas[0].startsWith("Ocorreram Problemas..."));
    ASSERT_EQ(dialogos.pedidos.size(), 2u);
    EXPECT_TRUE(dialogos.pedidos[1].texto.startsWith("FALHA NA GRAVAÇÃO!\n"));
    EXPECT_EQ(linha(1), "100|1|31/12/2024|null");
    EXPECT_EQ(g->item(0, 2)->text(), "100");
    tela.btncancelar->click();
    EXPECT_FALSE(tela.isVisible());
}
