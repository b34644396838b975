/*
 * Runs TdmPCASP against temporary databases to check the accounting filters it returns, the
 * minimum versions it demands and the Usa_Fonro rule. The two databases are created once for the
 * suite, while connections, context and module are new for each test. The module takes the current
 * client from a process-wide context and the state rules from a TPCASP built over fake data. Tests
 * therefore set the client first, build the service where the filter needs it, and then compare
 * the returned text and the messages collected through the Mensagem hook.
 */
#include "chart_of_accounts/PCASP.h"
#include "chart_of_accounts/dmPCASP.h"
#include "core/data/FDConnection.h"
#include "core/text/SistemaTCE.h"
#include "tests/chart_of_accounts/FakePCASPDataAccess.h"
#include "tools/banco/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

// Supplies the client data that tests change directly through cliente; Cliente, EstadoCadCli and
// ExercicioCadCli read it anew on each call, so a change takes effect at once.
class Contexto : public IContextoTCE {
public:
    TClienteTCE cliente{"SP", "2022", "S"};
    TClienteTCE Cliente() override { return cliente; }
    bool UtilizaPlanoPadrao() override { return false; }
    QString EstadoCadCli() override { return cliente.EST; }
    QString ExercicioCadCli() override { return cliente.MEXER; }
    TFDConnection* Conexao() override { return nullptr; }
    QString FiltraDB(const QString&, const QString&) override { return {}; }
};

// The databases are static because creating them once serves all tests. Rows written by one test
// therefore remain for the next, and a test that depends on the script number sets it itself.
class DmPCASP : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        contas = new TempDatabase({"accounting"}, "VORM2024.FDB");
        regras = new TempDatabase({"pcasp"}, "TCE_PCASP.FDB");
        // The two expense rows differ in code length on purpose: SP is stored with ten digits and
        // RO with twelve, matching how each state's code is looked up.
        regras->exec("INSERT INTO VERSAO (NROVERSAO) VALUES (2622);"
                     "INSERT INTO TABCATEC (CATEC, UF, ANO, EMPENHO_DEBITO, CONTA_VARIACAO) "
                     "VALUES ('3390399900', 'SP', '2024', 'DEB SP', '331%');"
                     "INSERT INTO TABCATEC (CATEC, UF, ANO, EMPENHO_DEBITO) "
                     "VALUES ('339039990102', 'RO', '2024', 'DEB RO');");
        // Rule texts holding comment markers go in as values.
        auto c = regras->connect();
        TFDQuery q(c.get());
        const QString insere = "INSERT INTO TABRECEITA (CODRE, UF, ANO, FILTRO_VARIACAO, CONTA_VARIACAO, "
                               "CONTA_COMPETEN) VALUES (:CODRE, 'SP', :ANO, :FILTRO, :CONTA, '')";
        q.ExecSQL(insere, {"1321040101", "2022", "/*CONTA*/ LIKE '4651%'", ""});
        q.ExecSQL(insere, {"1321040101", "2023", "/*CONTA*/ LIKE '4651%'", ""});
        // This row has no ready filter, only an account, so the filter has to be built from it.
        // The quote inside the account checks the escaping.
        q.ExecSQL(insere, {"1112500101", "2022", "", "4112'1%"});
    }
    static void TearDownTestSuite() {
        delete contas;
        delete regras;
        contas = regras = nullptr;
    }
    void SetUp() override {
        conexao = contas->connect();
        conexaoPCASP = regras->connect();
        // Registers a pointer to a fixture member in global state; TearDown resets it before that
        // member is destroyed.
        DefineContextoTCE(&contexto);
        // The module receives plain pointers while the fixture keeps ownership. The connections
        // are declared before dm and so are destroyed after it.
        dm.Conexao = conexao.get();
        dm.ConexaoPCASP = conexaoPCASP.get();
        dm.Mensagem = [this](const QString& texto, TdmPCASP::TipoMensagem) { mensagens.append(texto); };
    }
    void TearDown() override { DefineContextoTCE(nullptr); }

    // The service for the client's state, over canned rule rows (RO own rules, SP standard).
    void servico() {
        auto dados = std::make_shared<FakePCASPDataAccess>();
        dados->estados.insert("SP", "SSS");
        dados->estados.insert("RO", "NNN");
        // State and year are taken from the client at this moment, so a test that changes
        // contexto.cliente has to call this again before asking for filters.
        dm.PCASP_OBJ = std::make_shared<TPCASP>(contexto.cliente.EST, contexto.cliente.MEXER, dados, -1);
    }
    void script(int nro) {
        // Deletes before inserting so that the table holds a single script number. This is the
        // VERSAO table of the accounting database; the one in the rules database holds the event
        // version.
        contas->exec(QString("DELETE FROM VERSAO; INSERT INTO VERSAO VALUES (%1);").arg(nro));
    }

    static TempDatabase* contas;
    static TempDatabase* regras;
    std::unique_ptr<TFDConnection> conexao;
    std::unique_ptr<TFDConnection> conexaoPCASP;
    Contexto contexto;
    TdmPCASP dm;
    QStringList mensagens;
};
TempDatabase* DmPCASP::contas = nullptr;
TempDatabase* DmPCASP::regras = nullptr;

} // namespace

TEST_F(DmPCASP, FiltroDeReceita) {
    struct Caso {
        QString exercicio, tpfiltro, codigo, ficha, esperado;
    };
    // Without dots, 1321.04.0.1.01.00 is 132104010100, whose first ten digits are the stored code.
    // The special 46511 filter needs both the year 2023 and the 99100001 record: changing either
    // one brings back the text of the row. A code that is blank or has no row gives an empty
    // filter without a message.
    const Caso casos[] = {
        {"2023", "V", "1321.04.0.1.01.00", "99100001", " /*CONTA*/ LIKE '46511%' "},
        {"2022", "V", "1321.04.0.1.01.00", "99100001", "/*CONTA*/ LIKE '4651%'"},
        {"2023", "V", "1321.04.0.1.01.00", "12345", "/*CONTA*/ LIKE '4651%'"},
        {"2022", "V", "1112.50.0.1.01", "", "/*CONTA*/ LIKE '4112''1%' "}, // quote of the row doubled
        {"2022", "C", "1112.50.0.1.01", "", ""},
        {"2022", "V", "9999.99.9.9.99", "", ""},
        {"2022", "V", "  ", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.exercicio + " " + c.tpfiltro + " " + c.codigo).toStdString());
        contexto.cliente = {"SP", c.exercicio, "S"};
        servico();
        EXPECT_EQ(dm.RETORNA_FILTRO_PCASP("R", c.tpfiltro, c.codigo, c.ficha), c.esperado);
    }
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP("X", "V", "1321.04.0.1.01.00", ""), "");
    EXPECT_TRUE(mensagens.isEmpty());
    // The rules connection has to be closed again once the filters are read.
    EXPECT_FALSE(conexaoPCASP->Connected());
}

TEST_F(DmPCASP, FiltroDeDespesaUsaOCodigoDoEstado) {
    contexto.cliente = {"SP", "2024", "S"};
    servico();
    // outside the listed court systems: first eight digits and "00"
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP("D", "ED", "3.3.90.39.99.01.02", ""), "DEB SP");
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP("D", "DD", "3.3.90.39.99.01.02", ""), "331%");
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP("D", "EC", "3.3.90.39.99.01.02", ""), "");
    contexto.cliente = {"RO", "2024", "S"};
    servico();
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP("D", "ED", "3.3.90.39.99.01.02", ""), "DEB RO");
}

TEST_F(DmPCASP, FiltroSemTabelasAvisaEDevolveVazio) {
    // Declared before its connection, so the database outlives it. With no tables the query fails,
    // and that failure must end in one message, an empty filter and a closed connection.
    TempDatabase vazio(QStringList{}, "TCE_PCASP.FDB");
    auto semTabelas = vazio.connect();
    dm.ConexaoPCASP = semTabelas.get();
    servico();
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP("R", "V", "1321.04.0.1.01.00", ""), "");
    EXPECT_EQ(mensagens, QStringList{"Não foi possível retornar o filtro do PCASP."});
    EXPECT_FALSE(semTabelas->Connected());
}

TEST_F(DmPCASP, VersoesMinimas) {
    const QString avisoScript =
        "Para utilizar essa versão do contas será necessário ATUALIZAR O TABDEF no mínimo "
        "para o script 18618 !\rO script atual do seu banco de dados é 18617.\r"
        "O módulo será finalizado.";
    const QString avisoVersao =
        "Para utilizar esse módulo! É necessário ATUALIZAR OS \"Eventos Contábeis\" no "
        "mínimo para a Versão 8.21.0.2623 !\rA versão atual é 8.21.0.2622.\r"
        "O módulo será finalizado!";
    script(18617);
    EXPECT_FALSE(dm.TABDEF_OK_PCASP(false));
    EXPECT_EQ(mensagens, QStringList{avisoScript});

    mensagens.clear();
    script(18618);
    // The script now meets the minimum, but event version 2622 is still below 2623. The argument
    // only controls whether that second shortfall is announced: false fails silently and true adds
    // the message. The script warning above appeared even with false.
    EXPECT_FALSE(dm.TABDEF_OK_PCASP(false));
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_FALSE(dm.TABDEF_OK_PCASP(true));
    EXPECT_EQ(mensagens, QStringList{avisoVersao});
    EXPECT_FALSE(conexaoPCASP->Connected());

    // Without the chart in use the event version is not read.
    mensagens.clear();
    contexto.cliente.PCASP = "N";
    EXPECT_TRUE(dm.TABDEF_OK_PCASP(true));
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(DmPCASP, UsaFonro) {
    struct Caso {
        QString est, mexer, pcasp, parametro;
        bool esperado;
    };
    // Pairs of years mark where a state's rule changes: MT stops after 2013, PI starts in 2020, AL
    // in 2022 and MG in 2023. SC is true with the parameter set to S.
    const Caso casos[] = {
        {"MT", "2012", "S", "N", true}, {"MT", "2013", "N", "N", true},  {"MT", "2014", "N", "N", false},
        {"SC", "2024", "N", "S", true}, {"RO", "2024", "N", "N", true},  {"PI", "2019", "N", "N", false},
        {"PI", "2020", "N", "N", true}, {"PE", "2020", "N", "N", false}, {"AL", "2021", "N", "N", false},
        {"AL", "2022", "N", "N", true}, {"MG", "2022", "N", "N", false}, {"MG", "2023", "N", "N", true},
        {"CE", "2010", "N", "N", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.est + " " + c.mexer).toStdString());
        contexto.cliente = {c.est, c.mexer, c.pcasp};
        // Answers only for HABIL_FONRO in CONTAS and gives an empty text otherwise, so asking
        // under another name would make the SC case fail. It captures the loop's case by reference
        // and is replaced on each pass.
        dm.RetornaParametro = [&](const QString& modulo, const QString& parametro) {
            return modulo == "CONTAS" && parametro == "HABIL_FONRO" ? c.parametro : QString();
        };
        EXPECT_EQ(dm.Usa_Fonro(), c.esperado);
    }
}
