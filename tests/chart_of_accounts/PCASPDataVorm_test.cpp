/*
 * Runs TPCASP through TPCASPDataVorm on real temporary databases, one with the accounting tables
 * and one with the rules. The suite shares both databases, and each test opens fresh connections
 * that dataAccess lends to the service. Building a TPCASP reads both databases and closes the
 * connections again; later queries still work, so tests may look at Connected between the steps.
 * The last two tests create databases of their own, because they need a rule database without
 * tables and an accounting database with two clients.
 */
#include "chart_of_accounts/PCASP.h"
#include "chart_of_accounts/PCASPDataVorm.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDConnection.h"
#include "tools/banco/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

// An accounting database with one client row and a rule database with the states RO and SP.
class PCASPBanco : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        contas = new TempDatabase({"accounting"}, "VORM2024.FDB");
        // The three companies are the three answers of ExisteMovimento for 2024: 1 started in
        // 2020, 2 has its diary closed and 3 started in June 2024.
        contas->exec(
            "INSERT INTO CADCLI (EST, MEXER, CGC, PCASP) VALUES ('RO', '2024', '11.222.333/0001-44', 'S');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, DATA_INICIO) VALUES (1, 'PREFEITURA', '2020-01-01');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, ABERTURA_DIARIO) VALUES (2, 'CAMARA', 'N');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, DATA_INICIO) VALUES (3, 'FUNDO', '2024-06-01');");
        regras = new TempDatabase({"pcasp"}, "TCE_PCASP.FDB");
        // The 2022 pair shares its debit account with the 2023 group but has another credit
        // account, so a lookup that took the wrong year would return 299999999.
        regras->exec("INSERT INTO ESTADOS_PCASP VALUES ('RO', 'N', 'N', 'N', '2015');"
                     "INSERT INTO ESTADOS_PCASP VALUES ('SP', 'S', 'S', 'S', '2014');"
                     "INSERT INTO VERSAO (NROVERSAO, NROVERSAOEVENTO) VALUES (2623, NULL);"
                     "INSERT INTO GRUPO VALUES ('8.13-22', '2023', 'SP', '01', '211110101', 'D');"
                     "INSERT INTO GRUPO VALUES ('8.13-22', '2023', 'SP', '02', '218810101', 'C');"
                     "INSERT INTO GRUPO VALUES ('8.13-22', '2023', 'SP', '03', '121110101', 'D');"
                     "INSERT INTO GRUPO VALUES ('8.13-22', '2022', 'SP', '01', '211110101', 'D');"
                     "INSERT INTO GRUPO VALUES ('8.13-22', '2022', 'SP', '02', '299999999', 'C');"
                     "INSERT INTO ARQ_AUX VALUES (1, 'MODELO.XML', x'3C782F3E');");
    }
    static void TearDownTestSuite() {
        delete contas;
        delete regras;
        contas = regras = nullptr;
    }
    void SetUp() override {
        conexao = contas->connect();
        conexaoPCASP = regras->connect();
    }
    // Passes plain pointers: the fixture keeps ownership, so a service must not be used after the
    // test's connections are gone.
    std::shared_ptr<TPCASPDataVorm> dataAccess() {
        return std::make_shared<TPCASPDataVorm>(conexao.get(), conexaoPCASP.get());
    }

    static TempDatabase* contas;
    static TempDatabase* regras;
    std::unique_ptr<TFDConnection> conexao;
    std::unique_ptr<TFDConnection> conexaoPCASP;
};
TempDatabase* PCASPBanco::contas = nullptr;
TempDatabase* PCASPBanco::regras = nullptr;

} // namespace

TEST_F(PCASPBanco, ServicoDeROEDeSPRespondemOPlanoPadrao) {
    TPCASP ro("RO", "2024", dataAccess(), -1);
    EXPECT_FALSE(ro.GetUtilizaPlanoPadrao());
    EXPECT_EQ(ro.GetUF_PLANO(), "RO");
    EXPECT_EQ(ro.QtdeNiveis(), 11);
    // construction ends with both connections closed
    EXPECT_FALSE(conexao->Connected());
    EXPECT_FALSE(conexaoPCASP->Connected());

    TPCASP sp("SP", "2024", dataAccess(), -1);
    EXPECT_TRUE(sp.GetUtilizaPlanoPadrao());
    EXPECT_EQ(sp.GetUF_RECEITA(), "SP");
    EXPECT_TRUE(sp.UtilizaPCASP());
    // NROVERSAOEVENTO is null in the rule database and reads as 0, so a minimum of 0 is met and a
    // minimum of 1 is not.
    EXPECT_EQ(sp.VersaoEvento(), 0);
    EXPECT_TRUE(sp.VersaoEventoMinima(0));
    EXPECT_FALSE(sp.VersaoEventoMinima(1));
}

TEST_F(PCASPBanco, ConsultasDoServicoNoBanco) {
    TPCASP sp("SP", "2024", dataAccess(), -1);
    // Goes from the debit account to the credit account of the same group: 211110101 leads to
    // 218810101. Asked with the credit account, the service returns an empty text.
    EXPECT_EQ(sp.ContaPar81322("211110101"), "218810101");
    EXPECT_EQ(sp.ContaPar81322("218810101"), "");
    EXPECT_EQ(sp.ContaPar81322("121110101"), ""); // not an account of group 2
    // The file is stored as MODELO.XML, so the name is compared without regard to case.
    EXPECT_EQ(sp.RetornaArqAux("modelo.xml").toByteArray(), QByteArray("<x/>"));
    EXPECT_TRUE(sp.RetornaArqAux("outro' or '1'='1").isNull());

    EXPECT_TRUE(sp.ExisteMovimento(0, ""));
    EXPECT_TRUE(sp.ExisteMovimento(0, "1"));
    EXPECT_FALSE(sp.ExisteMovimento(0, "2")); // diary closed
    EXPECT_FALSE(sp.ExisteMovimento(0, "3")); // started during the year
}

// The connections set by DefineConexoesDM are static and serve every object built without its own.
// Such an object looks them up at each call and not when it is built, as the queries after the
// reset show.
TEST_F(PCASPBanco, SemConexoesPropriasUsaAsDoModuloPrincipal) {
    TPCASPDataVorm::DefineConexoesDM(conexao.get(), conexaoPCASP.get());
    auto padrao = std::make_shared<TPCASPDataVorm>();
    EXPECT_EQ(padrao->DadosPCASP("select count(*) from ESTADOS_PCASP").Valor(0, 0).toInt(), 2);
    EXPECT_EQ(padrao->DadosSistema("select EST from CADCLI").Texto(0, "est"), "RO");
    padrao->Desconecta();
    EXPECT_FALSE(conexao->Connected());
    EXPECT_FALSE(conexaoPCASP->Connected());

    // Connections of its own: the main module's stay untouched.
    auto outraPCASP = regras->connect();
    TPCASPDataVorm proprio(nullptr, outraPCASP.get());
    proprio.DadosPCASP("select UF from ESTADOS_PCASP");
    EXPECT_FALSE(conexaoPCASP->Connected());
    EXPECT_TRUE(outraPCASP->Connected());

    // Clears the static pointers before the fixture frees the connections they point to. The
    // object built earlier now has none: a query throws, while Desconecta does nothing.
    TPCASPDataVorm::DefineConexoesDM(nullptr, nullptr);
    EXPECT_THROW(padrao->DadosPCASP("select 1 from rdb$database"), EDatabaseError);
    padrao->Desconecta(); // nothing to close
}

TEST_F(PCASPBanco, ParametrosChegamComoValores) {
    auto dados = dataAccess();
    // The quote in the value would break the statement if it were pasted into the text. Bound as a
    // parameter it is only compared, and no state has that name.
    const TPCASPDados d = dados->DadosPCASP("select UF from ESTADOS_PCASP where UF = :UF", {{"UF", "'R"}});
    EXPECT_TRUE(d.IsEmpty());
}

TEST(PCASPBancoErros, BancoDeRegrasSemTabelasFalhaEFechaAsConexoes) {
    TempDatabase contas({"accounting"}, "VORM2024.FDB");
    contas.exec("INSERT INTO CADCLI (EST, MEXER, PCASP) VALUES ('RO', '2024', 'S');");
    TempDatabase vazio(QStringList{}, "TCE_PCASP.FDB");
    auto conexao = contas.connect();
    auto conexaoPCASP = vazio.connect();
    auto dados = std::make_shared<TPCASPDataVorm>(conexao.get(), conexaoPCASP.get());
    EXPECT_THROW(TPCASP("RO", "2024", dados, -1), EDatabaseError);
    // The connections and the data access are still alive here, so it is the failed construction
    // that closed them and not a destructor.
    EXPECT_FALSE(conexao->Connected());
    EXPECT_FALSE(conexaoPCASP->Connected());
}

TEST(PCASPBancoErros, DoisClientesSemNumeroDoBanco) {
    TempDatabase contas({"accounting"}, "VORM2024.FDB");
    contas.exec("INSERT INTO CADCLI (EST, MEXER, CGC, DB) VALUES ('RO', '2024', '1', 1);"
                "INSERT INTO CADCLI (EST, MEXER, CGC, PCASP, DB) VALUES ('RO', '2024', '2', 'S', 2);");
    TempDatabase regras({"pcasp"}, "TCE_PCASP.FDB");
    regras.exec("INSERT INTO ESTADOS_PCASP VALUES ('PA', 'N', 'N', 'N', '2015');");
    auto conexao = contas.connect();
    auto conexaoPCASP = regras.connect();
    auto dados = std::make_shared<TPCASPDataVorm>(conexao.get(), conexaoPCASP.get());
    // With -1 no client is named, and two rows in CADCLI leave the choice open, so construction
    // throws.
    EXPECT_THROW(TPCASP("RO", "2024", dados, -1), std::runtime_error);
    // Naming the database reads that client's row.
    TPCASP segundo("PA", "2014", dados, 2);
    EXPECT_TRUE(segundo.UtilizaPCASP()); // PA 2014 with the chart in use
    TPCASP primeiro("PA", "2014", dados, 1);
    EXPECT_FALSE(primeiro.UtilizaPCASP()); // chart not in use: PA starts in 2015
}
