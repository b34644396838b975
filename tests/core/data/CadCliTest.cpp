/*
 * Checks how the client record TCadCli loads, filters, writes and looks up parameters, working on
 * temporary Firebird databases, and how ExercicioCadCli turns a text into a year. A test usually
 * stores rows through the database object, builds the record on a connection of its own and
 * compares what its accessors answer. Rows and table layout have to be in place before the record
 * is built, unless the test is about a later change. The current entity is the global
 * vEmpresaUsuario, so a test that sets it has to clear it.
 */
#include "core/data/CadCli.h"
#include "core/data/ConvertError.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "tools/banco/TempDatabase.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// One client row with every column the record loads.
const char* const kCliente =
    "INSERT INTO CADCLI (EST, MEXER, CGC, CLNT1, CID, CIDADE_IBGE, ENDERE, EMPRESA, CONTROLE_RESERVA, "
    "SEMXML, "
    "PCASP, CARREGA_XML, CICLO_PPA, ORDCRE, CHAVE, ORCAMENTO) VALUES ('RO', '2026', '12.345.678/0001-90', "
    "'MUNICIPIO DE TESTE', 'PORTO VELHO', '1100205', 'RUA A, 1', 1, 'S', 's', 'S', NULL, NULL, 'S', 'K1', "
    "'IMPLANTADO');";

// Answers the first column of the first row. No row gives a null QString, which EXPECT_EQ cannot
// tell from empty text.
QString texto(TFDConnection& c, const QString& sql) {
    TFDQuery q(&c);
    q.Open(sql);
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

// No row, or text that is not a number, also becomes 0 here, so a check for 0 needs a query such
// as COUNT(*) that returns a row anyway.
int inteiro(TFDConnection& c, const QString& sql) {
    return texto(c, sql).toInt();
}

// Describes the columns of both tables, old and new alike, as TABLE.COLUMN:type:length joined by
// blanks; CADCLI.CGC:37:18 is a VARCHAR of 18 characters.
QString colunasAdicionadas(TFDConnection& c) {
    // Type code 37 is VARCHAR, 8 INTEGER, 12 DATE; the length of a WIN1252 VARCHAR is in characters.
    TFDQuery q(&c);
    // System names are padded with blanks, hence TRIM. The character length is null for numbers
    // and dates, and a null would wipe out the whole concatenation, so COALESCE makes it 0. The
    // expected text relies on the sort order.
    q.Open(QStringLiteral(
        "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) || ':' || F.RDB$FIELD_TYPE || "
        "':' || "
        "COALESCE(F.RDB$CHARACTER_LENGTH, 0) AS D FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
        "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME IN ('CADCLI', 'TABEMPRESA') "
        "ORDER BY 1"));
    QStringList out;
    for (q.First(); !q.Eof(); q.Next())
        out << q.FieldByName(u"D").AsString();
    return out.join(QLatin1Char(' '));
}

// The old layout has seven CADCLI columns and no TIPO in TABEMPRESA. Building the record must add
// the rest and leave existing columns at their width, such as ENDERE at 200.
TEST(CadCliColunas, AddsMissingColumnsOnceWithTheirTypes) {
    TempDatabase db(QStringList{});
    db.exec(QStringLiteral("CREATE TABLE CADCLI (ENDERE VARCHAR(200), ORDCRE VARCHAR(1), CHAVE VARCHAR(30), "
                           "ORCAMENTO VARCHAR(10), TRAVA DATE, TRAVADIARIO DATE, DB INTEGER DEFAULT -1);"
                           "CREATE TABLE TABEMPRESA (EMPRESA INTEGER, NOME VARCHAR(80));"
                           "CREATE TABLE VERSAO (NROSCRIPT INTEGER);"
                           "INSERT INTO CADCLI (ENDERE, ORDCRE) VALUES ('RUA B', 'S');"));
    auto c = db.connect();
    {
        TCadCli cli(c.get(), -1);
        EXPECT_EQ(cli.ENDERECO(), QStringLiteral("RUA B"));
        EXPECT_TRUE(cli.GeraOrdemCreditoAutomatico());
        EXPECT_FALSE(cli.CARREGAXML());
        EXPECT_EQ(cli.CICLO_PPA(), 0);
        EXPECT_EQ(cli.Exercicio(), QString());
    }
    const QString esperado = QStringLiteral(
        "CADCLI.CARREGA_XML:37:1 CADCLI.CGC:37:18 CADCLI.CHAVE:37:30 CADCLI.CICLO_PPA:8:0 CADCLI.CID:37:30 "
        "CADCLI.CIDADE_IBGE:37:7 CADCLI.CLNT1:37:80 CADCLI.CONTROLE_RESERVA:37:1 CADCLI.DB:8:0 "
        "CADCLI.EMPRESA:8:0 CADCLI.ENDERE:37:200 CADCLI.EST:37:2 CADCLI.MEXER:37:4 CADCLI.ORCAMENTO:37:10 "
        "CADCLI.ORDCRE:37:1 CADCLI.PCASP:37:1 CADCLI.SEMXML:37:1 CADCLI.TRAVA:12:0 CADCLI.TRAVADIARIO:12:0 "
        "TABEMPRESA.EMPRESA:8:0 TABEMPRESA.NOME:37:80 TABEMPRESA.TIPO:8:0");
    // A second connection sees only committed work, so this also proves that the additions were
    // committed.
    auto outra = db.connect();
    EXPECT_EQ(colunasAdicionadas(*outra).toStdString(), esperado.toStdString());

    // Every ALTER TABLE raises the table's format number; a second start must leave it alone.
    const QString formatos =
        QStringLiteral("SELECT LIST(RDB$FORMAT) FROM (SELECT RDB$FORMAT FROM RDB$RELATIONS "
                       "WHERE RDB$RELATION_NAME IN ('CADCLI', 'TABEMPRESA') "
                       "ORDER BY RDB$RELATION_NAME)");
    // Holds one format number per table, in table order, so a further ALTER TABLE on either one
    // changes the text.
    const QString antes = texto(*outra, formatos);
    { TCadCli again(outra.get(), -1); }
    EXPECT_EQ(texto(*outra, formatos), antes);
    EXPECT_EQ(colunasAdicionadas(*outra).toStdString(), esperado.toStdString());
}

TEST(CadCliColunas, AFailedAdditionStopsTheRestQuietly) {
    // Without TABEMPRESA the last addition fails; the record still loads.
    TempDatabase db(QStringList{});
    db.exec(QStringLiteral("CREATE TABLE CADCLI (ENDERE VARCHAR(200), ORDCRE VARCHAR(1), MEXER VARCHAR(4));"
                           "CREATE TABLE VERSAO (NROSCRIPT INTEGER);"
                           "INSERT INTO CADCLI (MEXER) VALUES ('2025');"));
    auto c = db.connect();
    TCadCli cli(c.get(), -1);
    EXPECT_EQ(cli.Exercicio(), QStringLiteral("2025"));
    // CARREGA_XML was added before the step that failed and has to stay; the failure does not undo
    // it.
    EXPECT_EQ(inteiro(*c, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                         "'CADCLI' AND RDB$FIELD_NAME = 'CARREGA_XML'")),
              1);
}

// Provides the standard tables with one client row. Each test builds its own TCadCli, so it can
// change rows before or after construction.
class CadCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = std::make_unique<TempDatabase>();
        db->exec(QString::fromLatin1(kCliente));
        conn = db->connect();
    }
    // Declared before conn because members are destroyed in reverse order: the connection has to
    // go before its database.
    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<TFDConnection> conn;
};

// A switch is true only for the exact text S. CONTROLE_RESERVA holds 'S' and is true, SEMXML holds
// 's' and is false, and a null is false too.
TEST_F(CadCliTest, LoadsTheRowWithExactSwitches) {
    TCadCli cli(conn.get(), -1);
    EXPECT_EQ(cli.Estado(), QStringLiteral("RO"));
    EXPECT_EQ(cli.Exercicio(), QStringLiteral("2026"));
    EXPECT_EQ(cli.CNPJ(), QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(cli.CLNT1(), QStringLiteral("MUNICIPIO DE TESTE"));
    EXPECT_EQ(cli.CIDADE(), QStringLiteral("PORTO VELHO"));
    EXPECT_EQ(cli.Cidade_IBGE(), QStringLiteral("1100205"));
    EXPECT_EQ(cli.ENDERECO(), QStringLiteral("RUA A, 1"));
    EXPECT_TRUE(cli.CONTROLE_RESERVA());
    EXPECT_FALSE(cli.SEMXML()); // lower-case "s" does not count
    EXPECT_TRUE(cli.PCASP());
    EXPECT_FALSE(cli.CARREGAXML()); // null
    EXPECT_EQ(cli.CICLO_PPA(), 0);
    EXPECT_TRUE(cli.GeraOrdemCreditoAutomatico());
    EXPECT_EQ(cli.Empresa(), QStringLiteral("1"));
    EXPECT_EQ(cli.CHAVE(), QStringLiteral("K1"));
    EXPECT_EQ(cli.DB(), -1);
    EXPECT_EQ(cli.NROSCRIPT(), -1); // VERSAO is empty
}

TEST_F(CadCliTest, QueriedPropertiesFollowTheDatabase) {
    db->exec(
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA', 2);"
                       "INSERT INTO AUTORCAM (PK_AUTORCAM, TIPOLEI, LEI) VALUES (10, 'PPA', '100/2025');"
                       "INSERT INTO AUTORCAM (PK_AUTORCAM, TIPOLEI, LEI) VALUES (20, 'LDO', '200/2025');"
                       "INSERT INTO AUTORCAM (PK_AUTORCAM, TIPOLEI, LEI) VALUES (30, 'LOA', '300/2025');"));
    TCadCli cli(conn.get(), -1);
    EXPECT_EQ(cli.EmpresaTipo(), QStringLiteral("2"));
    EXPECT_EQ(cli.PKLeiPPAInicial(), QStringLiteral("10"));
    EXPECT_EQ(cli.LeiPPAInicial(), QStringLiteral("100/2025"));
    EXPECT_EQ(cli.PKLeiLDOInicial(), QStringLiteral("20"));
    EXPECT_EQ(cli.LeiLDOInicial(), QStringLiteral("200/2025"));
    EXPECT_EQ(cli.LeiLOAInicial(), QStringLiteral("200/2025"));

    // These are SQL literals with their own quotes, so NULL and '' go into the UPDATE as they
    // stand. Null and empty count as true, and case matters: 'implantado' gives false.
    struct Caso {
        const char* orcamento;
        bool implantado;
    } casos[] = {
        {"'IMPLANTADO'", true}, {"NULL", true}, {"''", true}, {"'NAO'", false}, {"'implantado'", false}};
    for (const auto& caso : casos) {
        db->exec(QStringLiteral("UPDATE CADCLI SET ORCAMENTO = %1;").arg(QLatin1String(caso.orcamento)));
        // The same object answers after each UPDATE, so Implantado has to read the column when
        // called instead of keeping what construction loaded.
        EXPECT_EQ(cli.Implantado(), caso.implantado) << caso.orcamento;
    }
}

// The record is built while the connection is open and then loses it. Reads must come back empty
// and the write must be dropped without an exception.
TEST_F(CadCliTest, ClosedConnectionAnswersEmpty) {
    TCadCli cli(conn.get(), -1);
    conn->Close();
    EXPECT_EQ(cli.Empresa(), QString());
    EXPECT_EQ(cli.CHAVE(), QString());
    EXPECT_FALSE(cli.Implantado());
    EXPECT_EQ(cli.GetCampo(QStringLiteral("CLNT1")), QString());
    EXPECT_EQ(cli.RETORNA_PARAMETRO(QStringLiteral("CONTAS"), QStringLiteral("X")), QString());
    EXPECT_EQ(cli.FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE")), QString());
    cli.SetCampo(QStringLiteral("CLNT1"), QStringLiteral("NOVO"));
    // Reopening shows that the write was discarded, not held back for later.
    conn->Open();
    EXPECT_EQ(cli.GetCampo(QStringLiteral("CLNT1")), QStringLiteral("MUNICIPIO DE TESTE"));
}

// A filter comes out only when the script number has reached 15344 and the database number is not
// -1; 15343 with number 3 gives nothing. Alias and keyword are trimmed, so " B " with " and "
// yields "  and B.DB = 3 ", and a blank alias takes its dot with it.
TEST_F(CadCliTest, FiltraDBFollowsTheLayout) {
    struct Caso {
        int script; // -1: no VERSAO row
        int db;
        const char* alias;
        const char* tipo;
        const char* filtro;
    } casos[] = {
        {-1, 3, "A", "WHERE", ""},
        {15344, -1, "A", "WHERE", ""},
        {15343, 3, "A", "WHERE", ""},
        {15344, 3, "A", "WHERE", "  WHERE A.DB = 3 "},
        {15344, 3, "", "AND", "  AND DB = 3 "},
        {15344, 3, " ", " ", " DB = 3 "},
        {15344, 3, " B ", " and ", "  and B.DB = 3 "},
    };
    db->exec(QStringLiteral("UPDATE CADCLI SET DB = 3;"));
    for (const auto& caso : casos) {
        db->exec(QStringLiteral("DELETE FROM VERSAO;"));
        if (caso.script >= 0)
            db->exec(QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (%1);").arg(caso.script));
        TCadCli cli(conn.get(), caso.db);
        EXPECT_EQ(cli.FiltraDB(QLatin1String(caso.alias), QLatin1String(caso.tipo)),
                  QLatin1String(caso.filtro))
            << caso.script << " " << caso.db << " '" << caso.alias << "'";
        EXPECT_EQ(cli.NROSCRIPT(), caso.script);
    }
}

// With script 15344 several clients share the table and DB tells them apart. Number 4 loads the SP
// row; after refreshConnection(3) the same object reads and writes the RO row.
TEST_F(CadCliTest, MultiDatabaseLayoutReadsOnlyItsOwnRow) {
    db->exec(QStringLiteral("UPDATE CADCLI SET DB = 3;"
                            "INSERT INTO CADCLI (EST, MEXER, CGC, DB) VALUES ('SP', '2025', '99', 4);"
                            "INSERT INTO VERSAO (NROSCRIPT) VALUES (15344);"));
    TCadCli cli(conn.get(), 4);
    EXPECT_EQ(cli.Estado(), QStringLiteral("SP"));
    cli.refreshConnection(3);
    EXPECT_EQ(cli.Estado(), QStringLiteral("RO"));
    cli.SetCampo(QStringLiteral("CLNT1"), QStringLiteral("SOMENTE 3"));
    // LIST skips nulls, so COALESCE puts a dash for row 4, whose name was never set. A write
    // without the DB condition would show the new name twice.
    EXPECT_EQ(texto(*conn, QStringLiteral("SELECT LIST(COALESCE(CLNT1, '-')) FROM (SELECT CLNT1 FROM CADCLI "
                                          "ORDER BY DB)")),
              QStringLiteral("SOMENTE 3,-"));
}

TEST_F(CadCliTest, SeveralClientRowsWithoutADatabaseNumberAreRefused) {
    // Without TIPO in TABEMPRESA, a start that went ahead would add it.
    db->exec(QStringLiteral("ALTER TABLE TABEMPRESA DROP TIPO;"
                            "INSERT INTO CADCLI (EST, MEXER, CGC) VALUES ('SP', '2026', '99');"));
    try {
        TCadCli cli(conn.get(), -1);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  QStringLiteral("Necessário informar o DB no construtor da classe “TCadCli” do Projeto!"));
    }
    // The dropped column is still absent, so the refusal came before the layout was touched.
    EXPECT_EQ(
        inteiro(*conn, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                      "'TABEMPRESA' AND RDB$FIELD_NAME = 'TIPO'")),
        0);
}

// The second row arrives after construction, which only saw one. It is therefore SetCampo itself
// that must notice that its UPDATE would reach both rows, and throw before writing.
TEST_F(CadCliTest, SetCampoRefusesToWriteEveryClientRow) {
    TCadCli cli(conn.get(), -1);
    db->exec(QStringLiteral("INSERT INTO CADCLI (CLNT1) VALUES ('OUTRO');"));
    EXPECT_THROW(cli.SetCampo(QStringLiteral("CLNT1"), QStringLiteral("X")), std::runtime_error);
    EXPECT_EQ(inteiro(*conn, QStringLiteral("SELECT COUNT(*) FROM CADCLI WHERE CLNT1 = 'X'")), 0);
}

// Field names are accepted in lower case, an apostrophe in the value survives, and a null QString
// is stored as NULL.
TEST_F(CadCliTest, GetCampoAndSetCampo) {
    TCadCli cli(conn.get(), -1);
    cli.SetCampo(QStringLiteral("clnt1"), QStringLiteral("D'OESTE"));
    EXPECT_EQ(cli.GetCampo(QStringLiteral("CLNT1")), QStringLiteral("D'OESTE"));
    cli.SetCampo(QStringLiteral("CLNT1"), QString());
    EXPECT_EQ(inteiro(*conn, QStringLiteral("SELECT COUNT(*) FROM CADCLI WHERE CLNT1 IS NULL")), 1);

    // Dates go in as the Brazilian text they come out as: day first.
    cli.setTRAVADIARIO(QStringLiteral("01/02/2026"));
    // Read month first, the text would mean 2 January and the month would be 1.
    EXPECT_EQ(texto(*conn, QStringLiteral("SELECT EXTRACT(MONTH FROM TRAVADIARIO) FROM CADCLI")),
              QStringLiteral("2"));
    // This read fills the cache. After the next write the property still says 01/02/2026, while
    // GetCampo goes to the table and finds 31/03/2026.
    EXPECT_EQ(cli.TRAVADIARIO(), QStringLiteral("01/02/2026"));
    // The cache keeps the value read first.
    cli.setTRAVADIARIO(QStringLiteral("31/03/2026"));
    EXPECT_EQ(cli.TRAVADIARIO(), QStringLiteral("01/02/2026"));
    EXPECT_EQ(cli.GetCampo(QStringLiteral("TRAVADIARIO")), QStringLiteral("31/03/2026"));

    const QString mensagem =
        QStringLiteral("Campo: NAO_EXISTE não encontrado na tabela cadcli.\r\n"
                       "Por favor atualizar o sistema ou entra em contato com o nosso suporte");
    // The third name holds a whole assignment. Pasted into an UPDATE it would be valid SQL and set
    // CLNT1 to 'X', so a name has to be matched against the columns first.
    for (auto acao :
         {std::function<void()>([&] { cli.GetCampo(QStringLiteral("NAO_EXISTE")); }),
          std::function<void()>([&] { cli.SetCampo(QStringLiteral("NAO_EXISTE"), QStringLiteral("1")); }),
          std::function<void()>(
              [&] { cli.SetCampo(QStringLiteral("CLNT1 = 'X', EST"), QStringLiteral("1")); })}) {
        try {
            acao();
            ADD_FAILURE() << "expected an error";
        } catch (const std::runtime_error& e) {
            const QString texto = QString::fromStdString(e.what());
            EXPECT_TRUE(texto == mensagem || texto.startsWith(QStringLiteral("Campo: CLNT1 = 'X', EST não")))
                << e.what();
        }
    }
    EXPECT_EQ(inteiro(*conn, QStringLiteral("SELECT COUNT(*) FROM CADCLI WHERE CLNT1 = 'X'")), 0);
}

// Adds parameters to the client row. Parameter 1 is marked 'E' and has its own value for entity 2
// in CONFIG_VORM_EMPRESA; the others have no such row.
class CadCliParametroTest : public CadCliTest {
protected:
    void SetUp() override {
        CadCliTest::SetUp();
        // A doubled quote is SQL for a single one, so the stored name is O'BRIEN. The blanks
        // around S and N must be trimmed on reading.
        db->exec(QStringLiteral(
            "INSERT INTO CONFIG_VORM (PK_CONFIG_VORM, MODULO, PARAMETRO, VALOR, PARAMETROPOR) VALUES "
            "(1, 'CONTAS', 'HABIL_FONRO', '  S  ', 'E');"
            "INSERT INTO CONFIG_VORM (PK_CONFIG_VORM, MODULO, PARAMETRO, VALOR) VALUES (2, 'CONTAS', "
            "'O''BRIEN', 'Q1');"
            "INSERT INTO CONFIG_VORM (PK_CONFIG_VORM, MODULO, PARAMETRO, VALOR) VALUES (3, 'CONT''AS', 'X', "
            "'Q2');"
            "INSERT INTO CONFIG_VORM (PK_CONFIG_VORM, MODULO, PARAMETRO, VALOR) VALUES (4, 'ANEXOS', 'X', "
            "'A''B');"
            "INSERT INTO CONFIG_VORM_EMPRESA (FK_CONFIG_VORM, EMPRESA, VALOR) VALUES (1, 2, ' N ');"));
    }
    // The global outlives the fixture; left set, it could select an override in a later test.
    void TearDown() override { vEmpresaUsuario.clear(); }
};

// Module and parameter must match together and in exact case. CONTAS and X both exist, but in
// different rows, so that pair gives empty text. Quotes in a name are compared as plain text.
TEST_F(CadCliParametroTest, LooksUpTheExactPair) {
    TCadCli cli(conn.get(), -1);
    struct Caso {
        const char* modulo;
        const char* parametro;
        const char* valor;
    } casos[] = {
        {"CONTAS", "HABIL_FONRO", "S"},
        {"CONTAS", "O'BRIEN", "Q1"},
        {"CONT'AS", "X", "Q2"},
        {"ANEXOS", "X", "A'B"},
        {"CONTAS", "X", ""},
        {"contas", "HABIL_FONRO", ""},
        {"CONTAS", "O'BRIEN' OR '1'='1", ""},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(cli.RETORNA_PARAMETRO(QString::fromUtf8(caso.modulo), QString::fromUtf8(caso.parametro)),
                  QString::fromUtf8(caso.valor))
            << caso.modulo << "/" << caso.parametro;
}

// The first lookup keeps the rows it read, so the UPDATE to N goes unseen until
// FECHA_CDS_PARAMETRO drops them and the next lookup reads afresh.
TEST_F(CadCliParametroTest, AnswersFromTheRowsReadUntilClosed) {
    TCadCli cli(conn.get(), -1);
    EXPECT_EQ(cli.RETORNA_PARAMETRO(QStringLiteral("CONTAS"), QStringLiteral("HABIL_FONRO")),
              QStringLiteral("S"));
    db->exec(QStringLiteral("UPDATE CONFIG_VORM SET VALOR = 'N' WHERE PK_CONFIG_VORM = 1;"));
    EXPECT_EQ(cli.RETORNA_PARAMETRO(QStringLiteral("CONTAS"), QStringLiteral("HABIL_FONRO")),
              QStringLiteral("S"));
    cli.FECHA_CDS_PARAMETRO();
    EXPECT_EQ(cli.RETORNA_PARAMETRO(QStringLiteral("CONTAS"), QStringLiteral("HABIL_FONRO")),
              QStringLiteral("N"));
}

// One record serves all the cases, so the override must follow vEmpresaUsuario at each call. " 2 "
// is trimmed to 2, finds the entity's row for parameter 1 and answers its " N " as N; entity 3 has
// no row there and gets the general S.
TEST_F(CadCliParametroTest, EntityOverrideAppliesOnlyToItsEntity) {
    TCadCli cli(conn.get(), -1);
    struct Caso {
        const char* empresa;
        const char* parametro;
        const char* valor;
    } casos[] = {
        {"", "HABIL_FONRO", "S"},    // nobody logged in: no override
        {" 2 ", "HABIL_FONRO", "N"}, // overridden, trimmed
        {"3", "HABIL_FONRO", "S"},
        {"2", "O'BRIEN", "Q1"}, // not marked "E"
    };
    for (const auto& caso : casos) {
        vEmpresaUsuario = QLatin1String(caso.empresa);
        EXPECT_EQ(cli.RETORNA_PARAMETRO(QStringLiteral("CONTAS"), QLatin1String(caso.parametro)),
                  QLatin1String(caso.valor))
            << "'" << caso.empresa << "' " << caso.parametro;
    }
}

// CONFIG_VORM has neither PK_CONFIG_VORM nor PARAMETROPOR here, so no override can be tied to a
// parameter. The general value must still be answered with an entity set, and construction must
// accept an empty CADCLI.
TEST(CadCliParametroSemChave, OlderTableWithoutKeyStillAnswers) {
    TempDatabase db(QStringList{});
    db.exec(QStringLiteral(
        "CREATE TABLE CADCLI (ENDERE VARCHAR(200), ORDCRE VARCHAR(1));"
        "CREATE TABLE TABEMPRESA (EMPRESA INTEGER);"
        "CREATE TABLE VERSAO (NROSCRIPT INTEGER);"
        "CREATE TABLE CONFIG_VORM (MODULO VARCHAR(20), PARAMETRO VARCHAR(15), VALOR VARCHAR(20));"
        "INSERT INTO CONFIG_VORM VALUES ('CONTAS', 'RPPS_G_P', ' 7 ');"));
    auto c = db.connect();
    TCadCli cli(c.get(), -1);
    vEmpresaUsuario = QStringLiteral("1");
    EXPECT_EQ(cli.RETORNA_PARAMETRO(QStringLiteral("CONTAS"), QStringLiteral("RPPS_G_P")),
              QStringLiteral("7"));
    vEmpresaUsuario.clear();
}

} // namespace

// The exercise of the client record as a year; anything else is refused in Portuguese, naming the
// table, the column and the value read.
TEST(ExercicioCadCli, AnoOuMotivoEmPortugues) {
    // Blanks around the year are ignored but not blanks inside it: " 2025 " gives 2025, while "20
    // 26" is refused.
    EXPECT_EQ(ExercicioCadCli("2026"), 2026);
    EXPECT_EQ(ExercicioCadCli(" 2025 "), 2025);
    const std::pair<const char*, const char*> recusados[] = {
        {"2O26", "não é um número: \"2O26\""},
        {"20 26", "não é um número: \"20 26\""},
        {"", "está vazio"},
        {"   ", "está vazio"},
    };
    for (const auto& [valor, motivo] : recusados) {
        SCOPED_TRACE(valor);
        try {
            ExercicioCadCli(valor);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_TRUE(e.message().contains("tabela CADCLI, campo MEXER")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(motivo))) << e.message().toStdString();
            // The generic English conversion text must not show through.
            EXPECT_FALSE(e.message().contains("valid integer"));
        }
    }
}
