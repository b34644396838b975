#include "chart_of_accounts/FabricaPCASPDM.h"
#include "chart_of_accounts/dmPCASP.h"
#include "core/DM.h"
#include "core/data/DatabaseError.h"
#include "core/text/GlobaisDM.h"
#include "tests/core/DMFixture.h"

// The main data module started as the program starts it: the real chart-of-accounts factory, the
// rule database in the TABDEF folder beside the exercise's database.
class InicioComServico : public DMFixture {
protected:
    void SetUp() override {
        DMFixture::SetUp();
        TFabricaPCASPDM::Instala();
        dmPCASP = &modulo;
        vMascaraConta.clear();
        vSistemaTCE.clear();
    }
    void TearDown() override {
        dmPCASP = nullptr;
        TDM::DefineFabricaPCASP(nullptr);
        DMFixture::TearDown();
    }
    TdmPCASP modulo;
};

TEST_F(InicioComServico, ServicoDoEstadoEMascaraDaConta) {
    struct Caso {
        const char* est;
        const char* estadosPcasp; // UTILIZA_RECEITA/DESPESA/PLANO_PADRAO
        const char* ufPlano;
        bool padrao;
        QString mascara;
        int niveis, tamanho;
        const char* sistema;
    };
    const Caso casos[] = {
        {"RO", "'N', 'N', 'N'", "RO", false, "!9.9.9.9.9.99.99.99.99.99;0;_", 10, 15, "SIGAP"},
        // SP's own check and then the standard chart's: the later one names the system.
        {"SP", "'S', 'S', 'S'", "SP", true, "!9.9.9.9.9.99.99;0;_", 7, 9, "MCASP"},
        // No court check of its own: only the standard chart gives a mask.
        {"DF", "'S', 'S', 'S'", "SP", true, "!9.9.9.9.9.99.99;0;_", 7, 9, "MCASP"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.est);
        const QString ano = QStringLiteral("2024");
        criaContabil(
            ano,
            QStringLiteral("INSERT INTO CADCLI (EST, MEXER, EMPRESA, PCASP) VALUES ('%1', '2024', 1, 'S');")
                .arg(QLatin1String(c.est)));
        criaBanco("TABDEF/TCE_PCASP.FDB", "pcasp",
                  QStringLiteral("INSERT INTO ESTADOS_PCASP VALUES ('%1', %2, '2014');")
                      .arg(QLatin1String(c.est), QLatin1String(c.estadosPcasp)));
        settingsAno(ano);
        vMascaraConta.clear();
        vSistemaTCE.clear();
        {
            TDM dm;
            EXPECT_TRUE(caixas.empty());
            ASSERT_TRUE(dm.PCASP_OBJ);
            EXPECT_EQ(dm.PCASP_OBJ->GetUF_PLANO(), QLatin1String(c.ufPlano));
            EXPECT_EQ(dm.PCASP_OBJ->GetUtilizaPlanoPadrao(), c.padrao);
            EXPECT_EQ(modulo.PCASP_OBJ, dm.PCASP_OBJ); // the chart-of-accounts module holds the same service
            EXPECT_EQ(vMascaraConta, c.mascara);
            EXPECT_EQ(vNiveisConta, c.niveis);
            EXPECT_EQ(vTamanhoConta, c.tamanho);
            EXPECT_EQ(vSistemaTCE, QLatin1String(c.sistema));
        }
        EXPECT_FALSE(modulo.PCASP_OBJ); // released with the main data module
        // Next case: fresh databases under the same names.
        for (const QString& p : criadas)
            TFDConnection::DropDatabase(p, TempDatabase::user(), TempDatabase::password());
        criadas.clear();
    }
}

// A rule database without its tables stops the start with the engine's message naming the table,
// leaves no half-built module behind and writes nothing into either database.
TEST_F(InicioComServico, BaseDeRegrasSemTabelas) {
    const QString contabil = criaContabil(
        "2024", "INSERT INTO CADCLI (EST, MEXER, EMPRESA, PCASP) VALUES ('RO', '2024', 1, 'S');");
    const QString regras = bases + "TABDEF/TCE_PCASP.FDB";
    QDir().mkpath(bases + "TABDEF");
    TFDConnection::CreateDatabase(regras, TempDatabase::user(), TempDatabase::password());
    criadas.push_back(regras);
    settingsAno("2024");

    const QString formatos =
        QStringLiteral("SELECT LIST(RDB$FORMAT) FROM (SELECT RDB$FORMAT FROM RDB$RELATIONS "
                       "WHERE RDB$RELATION_NAME IN ('CADCLI', 'TABEMPRESA') ORDER BY RDB$RELATION_NAME)");
    const QString tabelas = QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0");
    const QString formatosAntes = valor(contabil, formatos);
    const QString tabelasAntes = valor(contabil, tabelas);

    try {
        TDM dm;
        FAIL() << "a rule database without tables must stop the start";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.errorCode(), 0);
        EXPECT_TRUE(e.message().contains(QStringLiteral("ESTADOS_PCASP"))) << e.message().toStdString();
    }
    EXPECT_EQ(DM, nullptr);
    EXPECT_FALSE(modulo.PCASP_OBJ);
    EXPECT_EQ(modulo.Conexao, nullptr);
    EXPECT_EQ(saida, 0); // not the missing-database ending: the database is there
    EXPECT_EQ(valor(contabil, formatos), formatosAntes);
    EXPECT_EQ(valor(contabil, tabelas), tabelasAntes);
    EXPECT_EQ(valor(regras, tabelas), QStringLiteral("0"));
}

// The chart-of-accounts module's client datasets read through the main module's connection with
// their query's SQL, and a save the database refuses reaches the reconcile-error routine.
TEST_F(InicioComServico, DatasetsDoModuloDoPlano) {
    criaContabil("2024", "INSERT INTO CADCLI (EST, MEXER, EMPRESA, PCASP) VALUES ('RO', '2024', 1, 'S');"
                         "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('111110100', 'CAIXA');"
                         // the accounting database's own expense categories, as far as the query reads them
                         "CREATE TABLE TABCATEC (CATEC VARCHAR(12), NOME VARCHAR(60), TIPO_CAT VARCHAR(1), "
                         "VALIDO VARCHAR(1), EXCLUIDO VARCHAR(1));"
                         "INSERT INTO TABCATEC VALUES ('33903000', 'MATERIAL', 'D', 'S', NULL);"
                         "INSERT INTO TABCATEC VALUES ('33903900', 'SERVICOS', 'D', 'N', NULL);"
                         "INSERT INTO TABCATEC VALUES ('33903600', 'PESSOA FISICA', 'D', 'S', 'S');");
    criaBanco("TABDEF/TCE_PCASP.FDB", "pcasp",
              "INSERT INTO ESTADOS_PCASP VALUES ('RO', 'N', 'N', 'N', '2014');");
    settingsAno("2024");
    TDM dm;

    modulo.CdsValidaCatec.Open();
    ASSERT_EQ(modulo.CdsValidaCatec.RecordCount(), 1); // only the valid one
    EXPECT_EQ(modulo.CdsValidaCatec.FieldByName(u"NOME").AsString(), "MATERIAL");

    modulo.CDSCONPLA_TCE.Open();
    ASSERT_EQ(modulo.CDSCONPLA_TCE.RecordCount(), 1);
    modulo.CDSCONPLA_TCE.Edit();
    modulo.CDSCONPLA_TCE.FieldByName(u"TITCO").setAsString(QString(120, u'x')); // wider than the column
    modulo.CDSCONPLA_TCE.Post();
    caixas.clear();
    EXPECT_EQ(modulo.CDSCONPLA_TCE.ApplyUpdates(-1), 1);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(caixas[0].texto.startsWith("Ocorreram Problemas...\r")) << caixas[0].texto.toStdString();
    EXPECT_EQ(caixas[0].titulo, "Erro");
    EXPECT_EQ(valor(bases + "ARQ2024/VORM2024.FDB", "SELECT TITCO FROM CONPLA_TCE"), "CAIXA");
}
