#include "core/Aplicacao.h"
#include "core/Caminho.h"
#include "core/DM.h"
#include "core/Dialogo.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDQuery.h"
#include "core/data/FDScripts.h"
#include "core/data/LogDB.h"
#include "support/MensagensSimples.h"
#include "support/ServidorFirebird.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One private server for every case of the suite, stopped after the last one, also when a case
// fails.
class ServidorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { servidor = new ServidorFirebird(); }
    static void TearDownTestSuite() {
        delete servidor;
        servidor = nullptr;
        m_contabil.clear();
    }
    void SetUp() override { ASSERT_TRUE(servidor->falha().isEmpty()) << servidor->falha().toStdString(); }

    static QString texto(TFDConnection& c, const QString& sql) {
        TFDQuery q(&c);
        q.Open(sql);
        return q.IsEmpty() ? QStringLiteral("<none>") : q.Fields(0).AsString();
    }
    static QString erroAoConectar(const QString& banco, const QString& senha) {
        TFDConnection c;
        c.DatabaseName = banco;
        c.UserName = ServidorFirebird::usuario();
        c.Password = senha;
        try {
            c.Open();
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        return {};
    }

    static inline ServidorFirebird* servidor = nullptr;
    // The accounting database, built on first use (the schema is the slow part).
    static const QString& contabil() {
        if (m_contabil.isEmpty())
            m_contabil = servidor->criaBanco(
                "bases/ARQ2026/VORM2026.FDB", {"accounting"},
                "INSERT INTO CADCLI (EST, MEXER, EMPRESA) VALUES ('RO', '2026', 1);"
                "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA', 77);");
        return m_contabil;
    }
    static inline QString m_contabil;
};

} // namespace

// The data layer reaches the server by "host/port:path": the server's own engine answers, and work
// committed on one connection is seen by another while work rolled back is not.
TEST_F(ServidorTest, CamadaDeDadosPeloServidor) {
    const QString& base = contabil();
    auto a = servidor->conecta(base);
    auto b = servidor->conecta(base);
    EXPECT_EQ(
        texto(*a,
              "SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"),
        "TCPv4");
    EXPECT_EQ(texto(*a, "SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE").left(2),
              "3.");

    a->StartTransaction();
    TFDQuery q(a.get());
    q.ExecSQL("UPDATE TABEMPRESA SET NOME = 'CAMARA' WHERE EMPRESA = 1");
    a->Rollback();
    EXPECT_EQ(texto(*b, "SELECT NOME FROM TABEMPRESA"), "PREFEITURA");
    a->StartTransaction();
    q.ExecSQL("UPDATE TABEMPRESA SET NOME = 'PREFEITURA MUNICIPAL' WHERE EMPRESA = 1");
    a->Commit();
    EXPECT_EQ(texto(*b, "SELECT NOME FROM TABEMPRESA"), "PREFEITURA MUNICIPAL");
}

// The audit log's context names the server's version as the server's services give it (the
// maintenance runner's version text), not the engine's short number.
TEST_F(ServidorTest, ContextoDoLogComAVersaoDoServidor) {
    const QString& base = contabil();
    auto c = servidor->conecta(base);
    TLogDB::GetInstance(c.get())->iniciaLog();
    const QString versao = texto(*c, "SELECT FIRST 1 TEXTO FROM LOGDB_CHAMADAS "
                                     "WHERE CHAVE = 'SESSION_CONECTADO_FB' ORDER BY SEQ DESC");
    TFDScripts s;
    s._paramsConfig.Server_Port_Database = servidor->endereco(base);
    s._paramsConfig.User_Name = ServidorFirebird::usuario();
    s._paramsConfig.Password = servidor->senha();
    s.setParamsConfig();
    EXPECT_EQ(versao, s.getVrsFD());
    EXPECT_TRUE(versao.contains("Firebird 3.0")) << versao.toStdString();
}

// A wrong password is refused with the server's own message; a server that does not answer is
// reported at once with the network error, not after a long wait.
TEST_F(ServidorTest, SenhaErradaEServidorQueNaoResponde) {
    const QString base = servidor->criaBanco("SENHA.FDB", {});
    EXPECT_EQ(
        erroAoConectar(servidor->endereco(base), "errada").toStdString(),
        "Your user name and password are not defined. Ask your database administrator to set up a Firebird "
        "login.");
    EXPECT_EQ(erroAoConectar(servidor->endereco(base), servidor->senha()), "");

    const int fechada = ServidorFirebird::portaLivre();
    QElapsedTimer t;
    t.start();
    const QString erro =
        erroAoConectar(QStringLiteral("127.0.0.1/%1:%2").arg(fechada).arg(base), servidor->senha());
    EXPECT_TRUE(erro.startsWith("Unable to complete network request to host \"127.0.0.1\""))
        << erro.toStdString();
    EXPECT_LT(t.elapsed(), 10000);
}

// The module starts on a server database named by the settings file (server, Linux paths) and
// reads its client record; with the wrong account it ends with the server's reason.
TEST_F(ServidorTest, InicioDoModuloPeloServidor) {
    const QString& base = contabil();
    const QString pastaBases = QFileInfo(base).path().section('/', 0, -2) + "/";
    QTemporaryDir cfg;
    const QByteArray antigo = qgetenv("VORM_CONFIG_DIR");
    qputenv("VORM_CONFIG_DIR", cfg.path().toUtf8());
    QFile ini(cfg.filePath("VORM.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[VORM]\r\nano=2026\r\nServidor=" + servidor->servidor() +
               "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" + pastaBases +
               "\r\nDiretorio_Servidor=" + cfg.path() + "/ds/\r\n")
                  .toUtf8());
    ini.close();
    std::vector<QString> mensagens;
    CapturaMensagens([&](const QString& t, const QString&, TIconeMensagem) { mensagens.push_back(t); });
    DefineFinalizaAplicacao([](int) {});
    QString senha = servidor->senha();
    DefineContaBanco([&] { return ContaBanco{ServidorFirebird::usuario(), senha}; });
    struct Restaura {
        QByteArray antigo;
        ~Restaura() {
            CapturaMensagens({});
            DefineFinalizaAplicacao({});
            DefineContaBanco({});
            qputenv("VORM_CONFIG_DIR", antigo);
        }
    } restaura{antigo};

    {
        TDM dm;
        EXPECT_EQ(dm.Conexao.DatabaseName, servidor->endereco(base));
        EXPECT_EQ(dm.qrCliente.FieldByName("MEXER").AsString(), "2026");
        EXPECT_TRUE(mensagens.empty());
    }
    senha = "errada";
    EXPECT_THROW(TDM dm, EAplicacaoFinalizada);
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_TRUE(mensagens[0].contains("Your user name and password are not defined"))
        << mensagens[0].toStdString();
    EXPECT_FALSE(mensagens[0].contains("errada"));
}

// Backup and restore through the server's service manager over the network.
TEST_F(ServidorTest, CopiaERestauracaoPeloServidor) {
    const QString base = servidor->criaBanco("COPIA.FDB", {},
                                             "CREATE TABLE T (ID INTEGER); INSERT INTO T VALUES (1);"
                                             "INSERT INTO T VALUES (2);");
    TFDScripts s;
    s._paramsConfig.Server_Port_Database = servidor->endereco(base);
    s._paramsConfig.User_Name = ServidorFirebird::usuario();
    s._paramsConfig.Password = servidor->senha();
    s.setParamsConfig();
    EXPECT_EQ(s.vServer, "127.0.0.1");
    const QString copia = servidor->pasta() + "/dados/COPIA.FBK";
    QStringList linhas;
    ASSERT_TRUE(s.execBackup(copia, false, &linhas));
    EXPECT_FALSE(linhas.isEmpty());
    ASSERT_TRUE(s.execScripts("DELETE FROM T WHERE ID = 1;", 1, true, true, QString()));
    ASSERT_TRUE(s.execRestore(copia, false, nullptr));
    auto c = servidor->conecta(base);
    EXPECT_EQ(texto(*c, "SELECT LIST(ID, ',') FROM (SELECT ID FROM T ORDER BY ID)"), "1,2");
    EXPECT_TRUE(s.getVrsFD().contains("Firebird 3.0"));
    EXPECT_EQ(s._getParams.GetSiglaFD, "FB30");
}

// The module's database user is created on the server when missing (with the administrator's
// account) and can then connect; attachments of this very program from this address are not
// listed as other processes.
TEST_F(ServidorTest, UsuarioDoBancoEProcessosConectados) {
    TFDScripts s;
    s._paramsConfig.Server_Port_Database = servidor->endereco(contabil());
    s._paramsConfig.User_Name = "VORMTESTE";
    s._paramsConfig.Password = "s'nha1";
    s._paramsConfig.Default_User_Name = ServidorFirebird::usuario();
    s._paramsConfig.Default_Password = servidor->senha();
    s.setParamsConfig();
    EXPECT_FALSE(s.testCnx(false));
    EXPECT_TRUE(s.verifFD_addUsrDB());
    EXPECT_TRUE(s.testCnx(false));
    EXPECT_TRUE(s.verifFD_addUsrDB()); // already there: nothing to add

    TFDScripts adm;
    adm._paramsConfig.Server_Port_Database = servidor->endereco(contabil());
    adm._paramsConfig.User_Name = ServidorFirebird::usuario();
    adm._paramsConfig.Password = servidor->senha();
    adm.setParamsConfig();
    auto outra = servidor->conecta(contabil());
    EXPECT_EQ(adm.getListaProcessosConectados(), "");
}
