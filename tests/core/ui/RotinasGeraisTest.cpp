/*
 * Checks routines for running SQL, showing messages, loading user rights, copying rows and
 * choosing the file server. The tests on RotinasBanco share one temporary database but each opens
 * its own connection, so data written by one can be seen by later ones. Several results travel
 * through globals: ExecutaSQL leaves its failure text in vMensagem, Mensagem shows a text and
 * clears that variable, and the rights depend on vLoginUsuario and an environment variable. The
 * last test swaps a global flow object to see how it overrides a stored setting.
 */
#include "UiTeste.h"
#include "core/DMFixture.h"

#include "core/DM.h"
#include "core/IFluxoVorm.h"
#include "core/RotinasGerais.h"
#include "core/data/ClientDataSet.h"
#include "core/data/FDQuery.h"
#include "tools/banco/TempDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class RotinasBanco : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new TempDatabase();
        // The rights cases rely on these rows: U1 has a null INC and mixed-case module and option
        // names, while U2 has N for every right.
        db->exec("INSERT INTO SENHA (CODIGO, NOME) VALUES ('A1', 'ANA');"
                 "INSERT INTO PERMISSAO (CODIGO, MODULO, OPCAO, CAD, INC, ALT, EXC) "
                 "VALUES ('U1', 'Contas', 'AnexosKV', 'S', NULL, 'S', 'N');"
                 "INSERT INTO PERMISSAO (CODIGO, MODULO, OPCAO, CAD, INC, ALT, EXC) "
                 "VALUES ('U2', 'CONTAS', 'ANEXOSKV', 'N', 'N', 'N', 'N');");
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    void SetUp() override {
        AppTeste();
        conn = db->connect();
    }
    void TearDown() override {
        // These globals and the environment variable outlive a test, so they are reset here to
        // keep one test from changing the next.
        vMensagem.clear();
        vLoginUsuario.clear();
        qunsetenv("VORM_MARCADOR_LOGIN");
    }

    static inline TempDatabase* db = nullptr;
    // It goes away with the fixture object after each test, so no connection of a test is left
    // when TearDownTestSuite deletes the database.
    std::unique_ptr<TFDConnection> conn;
};

// The letters stand in the order access, insert, change, delete: SNSN allows access and change
// only.
QString direitos(const TPermissaoUsuarioVorm& p) {
    return p.AcessaCadastro + p.Inclui + p.Altera + p.Exclui;
}

} // namespace

TEST_F(RotinasBanco, ExecutaSQLAbreExecutaOuDeixaOErroEmVMensagem) {
    RespondeDialogos dialogos;
    TFDQuery q(conn.get());

    vMensagem = "antes";
    // The text is trimmed at both ends and put in upper case before it runs; a select leaves the
    // query open.
    ExecutaSQL(q, "  select codigo, nome from senha\r\n");
    EXPECT_EQ(q.SQL(), "SELECT CODIGO, NOME FROM SENHA");
    ASSERT_TRUE(q.Active());
    EXPECT_EQ(q.FieldByName(u"NOME").AsString(), "ANA");
    EXPECT_EQ(vMensagem, "antes"); // success leaves it alone

    // Only a..z change case, literals included.
    ExecutaSQL(q, "update senha set nome = 'ana sá' where codigo = 'a1'");
    EXPECT_FALSE(q.Active());
    TFDQuery l(conn.get());
    l.Open("SELECT NOME FROM SENHA WHERE CODIGO = 'A1'");
    EXPECT_EQ(l.FieldByName(u"NOME").AsString(), QString::fromUtf8("ANA Sá"));

    // A failing statement does not throw out of the call; its error text goes to vMensagem, with
    // the table name already in upper case.
    ExecutaSQL(q, "select x from tabela_inexistente");
    ASSERT_TRUE(vMensagem.startsWith("Erro: \r\r")) << vMensagem.toStdString();
    EXPECT_TRUE(vMensagem.contains("TABELA_INEXISTENTE")) << vMensagem.toStdString();
    // A copy is needed because Mensagem empties vMensagem, which is also the argument passed to it
    // below.
    const QString erro = vMensagem;

    Mensagem(vMensagem, TMsgDlgType::mtError);
    ASSERT_EQ(dialogos.pedidos.size(), 1u);
    EXPECT_EQ(dialogos.pedidos[0].texto, erro);
    EXPECT_EQ(dialogos.pedidos[0].titulo, "Erro");
    EXPECT_EQ(dialogos.pedidos[0].botoes, mbOK);
    EXPECT_TRUE(vMensagem.isEmpty());
}

TEST_F(RotinasBanco, MensagemVaziaSoLimpaPerguntaSempreMostra) {
    RespondeDialogos dialogos;
    vMensagem = "pendente";
    // An empty text opens no dialog but still discards the pending message.
    Mensagem("");
    MensagemBotoes("", TMsgDlgType::mtWarning, mbYesNo);
    EXPECT_TRUE(dialogos.pedidos.empty());
    EXPECT_TRUE(vMensagem.isEmpty());

    vMensagem = "pendente";
    dialogos.respostas = {mrNo};
    // Unlike Mensagem, a question is shown even with no text, returns the queued answer and leaves
    // vMensagem as it was.
    EXPECT_EQ(Pergunta("", TMsgDlgType::mtConfirmation, mbYesNo), mrNo);
    ASSERT_EQ(dialogos.pedidos.size(), 1u);
    EXPECT_EQ(dialogos.pedidos[0].botoes, mbYesNo);
    EXPECT_EQ(dialogos.pedidos[0].titulo, "Confirmação");
    EXPECT_EQ(vMensagem, "pendente");
}

TEST_F(RotinasBanco, CarregaPermissaoUsuario) {
    struct Caso {
        const char* nome;
        QString login, usuario, modulo, opcao, marcador, esperado;
    };
    // A matching row decides alone, with a null right read as N, so U2 gets NNNN even under the
    // administrator's login. Without a row, the administrator or a login that starts with the
    // marker gets SSSS, and other logins get NNNN.
    const std::vector<Caso> casos = {
        {"linha com INC nulo; módulo e opção sem distinção de caixa", "joao", "U1", "contas", "anexoskv", "",
         "SNSN"},
        {"administrador em minúsculas sem linha", "rezuzi", "U9", "CONTAS", "ANEXOSKV", "", "SSSS"},
        {"login comum sem linha", "joao", "U9", "CONTAS", "ANEXOSKV", "", "NNNN"},
        {"linha com N vale também para o administrador", "REZUZI", "U2", "CONTAS", "ANEXOSKV", "", "NNNN"},
        {"outra opção não tem linha", "joao", "U1", "CONTAS", "OUTRA", "", "NNNN"},
        {"login com o marcador sem linha", "#suporte", "U9", "CONTAS", "ANEXOSKV", "#", "SSSS"},
        {"marcador fora do início", "sup#", "U9", "CONTAS", "ANEXOSKV", "#", "NNNN"},
        {"código com aspas é só um valor", "joao", "U1' OR '1'='1", "CONTAS", "ANEXOSKV", "", "NNNN"},
    };
    for (const Caso& c : casos) {
        vLoginUsuario = c.login;
        // No marker means the variable is removed, not set to an empty text, so a value from an
        // earlier case cannot linger.
        if (c.marcador.isEmpty())
            qunsetenv("VORM_MARCADOR_LOGIN");
        else
            qputenv("VORM_MARCADOR_LOGIN", c.marcador.toUtf8());
        TPermissaoUsuarioVorm p;
        p.AcessaCadastro = "X"; // every field is reset first
        CarregaPermissaoUsuario(c.usuario, c.modulo, c.opcao, p, conn.get());
        EXPECT_EQ(direitos(p), c.esperado) << c.nome;
    }
}

TEST_F(RotinasBanco, CopiaRegistrosDaLinhaAtualEmDianteSemNulosNemVazios) {
    // B1 brings an empty CPF and C1 a null NOME, the two sorts of value that must not be copied.
    db->exec("INSERT INTO SENHA (CODIGO, NOME, CPF) VALUES ('B1', 'BIA', '');"
             "INSERT INTO SENHA (CODIGO, NOME, CPF) VALUES ('C1', NULL, '123');");
    TFDQuery origem(conn.get());
    origem.Open("SELECT CODIGO, NOME, CPF, LOGIN FROM SENHA ORDER BY CODIGO");
    origem.Next(); // from the second row (B1) on

    TClientDataSet destino;
    // The lower-case name shows that fields are matched without regard to case. LOGIN is selected
    // in the source but has no field here, and the copy simply passes over it.
    destino.AddFieldDef("codigo", TFieldType::ftString, 10);
    destino.AddFieldDef("NOME", TFieldType::ftString, 60);
    destino.AddFieldDef("CPF", TFieldType::ftString, 14);
    destino.CreateDataSet();
    CopiaRegistros(origem, destino);

    // The source has A1, B1 and C1 in that order; starting at B1 leaves two rows to copy.
    ASSERT_EQ(destino.RecordCount(), 2);
    destino.First();
    EXPECT_EQ(destino.FieldByName(u"codigo").AsString(), "B1");
    EXPECT_EQ(destino.FieldByName(u"NOME").AsString(), "BIA");
    EXPECT_TRUE(destino.FieldByName(u"CPF").IsNull()); // empty text is not copied
    destino.Next();
    EXPECT_EQ(destino.FieldByName(u"codigo").AsString(), "C1");
    EXPECT_TRUE(destino.FieldByName(u"NOME").IsNull());
    EXPECT_EQ(destino.FieldByName(u"CPF").AsString(), "123");
}

namespace {

// A flow with a fixed answer, so a test can choose whether integration is active.
class FluxoFalso : public IFluxoVorm {
public:
    explicit FluxoFalso(bool integrado) : m_integrado(integrado) {}
    bool Integrado() override { return m_integrado; }

private:
    bool m_integrado;
};

class RotinasDM : public DMFixture {
protected:
    void TearDown() override {
        // The flow is global, so it is cleared before the base fixture tears down and does not
        // reach a later test.
        DefineFluxoVorm(nullptr);
        DMFixture::TearDown();
    }
};

} // namespace

TEST_F(RotinasDM, UsaServidorArquivosSoSemIntegracaoAtiva) {
    criaContabil(
        "2026",
        "INSERT INTO CADCLI (EST, MEXER, EMPRESA) VALUES ('RO', '2026', 1);"
        "INSERT INTO CONFIG_VORM (MODULO, PARAMETRO, VALOR) VALUES ('ANEXOS', 'USA_FILESERVER', 'S');");
    settingsAno("2026");
    TDM dm;
    DefineFluxoVorm(nullptr); // start-up task not finished
    EXPECT_TRUE(UsaServidorArquivos());
    DefineFluxoVorm(std::make_shared<FluxoFalso>(false));
    EXPECT_TRUE(UsaServidorArquivos());
    // Active integration wins over the stored S; without a flow, or with an inactive one, the
    // setting decides.
    DefineFluxoVorm(std::make_shared<FluxoFalso>(true));
    EXPECT_FALSE(UsaServidorArquivos());

    TFDQuery q(&dm.Conexao);
    // With the flow cleared again, only the changed setting can explain the false result, which
    // shows that the new value is picked up by the same TDM.
    q.ExecSQL("UPDATE CONFIG_VORM SET VALOR = 'N' WHERE PARAMETRO = 'USA_FILESERVER'");
    DefineFluxoVorm(nullptr);
    EXPECT_FALSE(UsaServidorArquivos());
}
