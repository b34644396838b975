/*
 * Checks who may publish a report to the web portal and what publishing leaves in its table,
 * against a temporary database shared by the suite. Each test starts from emptied tables with one
 * client row and works on a connection of its own. Message boxes are answered by a handler that
 * keeps them in a list, so a test can tell a silent success from a reported failure. Stored rows
 * are read back over a second connection, apart from the one under test.
 */
#include "core/PublicaWeb.h"
#include "core/DM.h"
#include "core/Dialogo.h"
#include "core/DmCadastros.h"
#include "core/data/EvCriptografa.h"
#include "core/data/Interposer.h"
#include "support/MensagensSimples.h"
#include "tools/banco/TempDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PublicaWebTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { banco = new TempDatabase(); }
    static void TearDownTestSuite() {
        delete banco;
        banco = nullptr;
    }
    void SetUp() override {
        // The single client row has its web switch on and no rights row exists, so each test adds
        // only the condition it is about.
        banco->exec("DELETE FROM CADCLI; DELETE FROM SENHA; DELETE FROM TAB_TRANSP_WEB;"
                    "INSERT INTO CADCLI (EST, MEXER, EMPRESA, TRANSP_WEB) VALUES ('RO', '2026', 1, 'S');");
        conexao = banco->connect();
        antigo = vChaveUsuario;
        antigaChave = qgetenv("VORM_CHAVE_PADRAO");
        qputenv("VORM_CHAVE_PADRAO", "Mq7$");
        // Must be the same code that direitos() scrambles into SENHA, or the user's rights row
        // would not be found.
        vChaveUsuario = "USR42";
        // Answering mrOk at once keeps a box from waiting for a user.
        DefineRespondeDialogo(SeparaMensagens([this](const TPedidoDialogo& p) {
            pedidos.push_back(p);
            return int(mrOk);
        }));
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed.
        DefineRespondeDialogo({});
        vChaveUsuario = antigo;
        qputenv("VORM_CHAVE_PADRAO", antigaChave);
        conexao.reset();
    }
    // The user's rights row as the suite stores it: code and rights scrambled.
    void direitos(const QString& permissao) {
        TEvCriptografa c(chaveCriptografia(ChaveCriptografia::Padrao));
        auto q = std::make_unique<TFDQuery>(conexao.get());
        q->ExecSQL("INSERT INTO SENHA (CODIGO, PERMISSAO) VALUES (:C, :P)",
                   {c.TextToCriptoBin(u"USR42"), c.TextToCriptoBin(permissao)});
    }
    // All rows are joined with ';', so a report stored twice would show as a second entry. A null
    // in one of the joined columns makes the whole row drop out of the text. The PDF is cast to
    // 100 characters, which is why the contents used here are short.
    QString portal() {
        auto c = banco->connect();
        TFDQuery q(c.get());
        q.Open(
            "SELECT LIST(EXERCICIO || '|' || ENTIDADE || '|' || GRUPO || '|' || SUBGRUPO || '|' || CODIGOREL "
            "|| '|' "
            "|| RELATORIO || '|' || PERIODO || '|' || CAST(PDF AS VARCHAR(100)) || '|' || CODIGO, ';') FROM "
            "TAB_TRANSP_WEB");
        return q.Fields(0).AsString();
    }
    // Every call rewrites the same path; the file is closed on return, so its bytes are on disk
    // before the caller reads them.
    QString pdf(const QByteArray& conteudo) {
        const QString caminho = pasta.filePath("RREO.PDF");
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }

    static inline TempDatabase* banco = nullptr;
    std::unique_ptr<TFDConnection> conexao;
    QString antigo;
    QByteArray antigaChave;
    QTemporaryDir pasta;
    std::vector<TPedidoDialogo> pedidos;
};

} // namespace

// Publishing needs the client's switch and the 20th character of the user's rights.
TEST_F(PublicaWebTest, DireitoDePublicar) {
    EXPECT_FALSE(PodeSalvarWeb(*conexao)); // no rights row
    direitos(QString(19, 'N') + "S");
    EXPECT_TRUE(PodeSalvarWeb(*conexao));
    banco->exec("UPDATE CADCLI SET TRANSP_WEB = 'N'");
    EXPECT_FALSE(PodeSalvarWeb(*conexao));
    banco->exec("UPDATE CADCLI SET TRANSP_WEB = 'S'; DELETE FROM SENHA;");
    // The N stands at position 20 with an S on either side (19 and 21), so reading one position
    // off would wrongly grant the right.
    direitos(QString(19, 'S') + "NS"); // every right but the 20th
    EXPECT_FALSE(PodeSalvarWeb(*conexao));
}

// The developer switch as the second argument publishes without looking at the client or the
// rights; the suite writes its blanks as "%20".
TEST_F(PublicaWebTest, ChaveDeDesenvolvedorComEspacosCodificados) {
    // With the client switch off and no rights row, a true result can only come from the developer
    // switch.
    banco->exec("UPDATE CADCLI SET TRANSP_WEB = 'N'");
    // Only the argument is decoded, never the key: "DEV%20KEY" becomes "DEV KEY" and no longer
    // equals a key written with "%20". "DEV%2520KEY" does not come down to a blank either. An
    // empty argument does not match an empty key.
    const struct {
        QStringList argumentos;
        QString chave;
        bool pode;
    } casos[] = {
        {{"vorm", "DEV%20KEY%20X"}, "DEV KEY X", true},
        {{"vorm", "DEV KEY X"}, "DEV KEY X", true},
        {{"vorm", "DEV%2520KEY"}, "DEV KEY", false},
        {{"vorm", "DEV%20KEY"}, "DEV%20KEY", false},
        {{"vorm", ""}, "", false},
        {{"vorm"}, "DEV KEY", false},
    };
    for (const auto& c : casos) {
        Interposer::Init(c.argumentos, c.chave);
        EXPECT_EQ(PodeSalvarWeb(*conexao), c.pode) << c.argumentos.join(' ').toStdString();
    }
    // The arguments outlive the test, so they are cleared for the ones that follow.
    Interposer::Init({}, {});
}

// The file lands in the portal's row of that report and period; publishing again replaces it.
TEST_F(PublicaWebTest, GravaERepublicaORelatorio) {
    TDmCadastros cad(*conexao);
    EXPECT_TRUE(SalvaRelatorioWeb("2026", "1", "PRESTACAO", "", cad.DSTABWEB, cad.SQL_TAB_TRANSP_WEB,
                                  pdf("%PDF-1 primeira"), "1BIM", "RREO 1º bimestre", "RREO01", "RREO"));
    EXPECT_EQ(portal(), "2026|1|PRESTACAO|RREO|RREO01|RREO 1º bimestre|1BIM|%PDF-1 primeira|0");
    EXPECT_TRUE(SalvaRelatorioWeb("2026", "1", "PRESTACAO", "", cad.DSTABWEB, cad.SQL_TAB_TRANSP_WEB,
                                  pdf("%PDF-1 segunda"), "1BIM", "RREO 1º bimestre", "RREO01", "RREO"));
    // Still one entry, now with the second content: the row was replaced and not added to.
    EXPECT_EQ(portal(), "2026|1|PRESTACAO|RREO|RREO01|RREO 1º bimestre|1BIM|%PDF-1 segunda|0");
    EXPECT_TRUE(pedidos.empty());

    // A title the table cannot hold: the error is shown and nothing changes.
    EXPECT_FALSE(SalvaRelatorioWeb("2026", "1", "PRESTACAO", "", cad.DSTABWEB, cad.SQL_TAB_TRANSP_WEB,
                                   pdf("%PDF-1 terceira"), "1BIM", QString(300, 'T'), "RREO01", "RREO"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_TRUE(pedidos[0].texto.startsWith("O seguinte erro ocorreu:")) << pedidos[0].texto.toStdString();
    // The third content is absent too, so a refused title does not leave the new PDF behind.
    EXPECT_EQ(portal(), "2026|1|PRESTACAO|RREO|RREO01|RREO 1º bimestre|1BIM|%PDF-1 segunda|0");
}
