/*
 * Runs TLogDB against a temporary Firebird database whose table LOGDB_CHAMADAS records the
 * procedure calls it makes. A test calls the log over one connection, then reads the recorded rows
 * back over another and compares them by position. The fixture shares one database among its tests
 * and empties the table before each. Whether the connection is open when GetInstance runs matters:
 * a closed one is opened and given the whole context, an open one gets nothing until a method is
 * called.
 */
#include "core/data/LogDB.h"
#include "core/data/DatabaseError.h"
#include "core/data/EvCriptografa.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/data/FDScripts.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// One row of LOGDB_CHAMADAS, held as text throughout, so numbers compare as strings such as "-1".
struct Chamada {
    QString procedimento, chave, texto, acao, tabela, db;
};

// Calls the procedures recorded, in order, read over a connection of its own.
QList<Chamada> chamadas(const TempDatabase& db) {
    // Another connection sees only committed rows, so a test that finds its calls here also shows
    // they were committed. It also lets a test read the table while its own connection is closed.
    auto c = db.connect();
    TFDQuery q(c.get());
    // The tests compare rows by index, so they depend on the SEQ order; without ORDER BY the
    // server promises none.
    q.Open(QStringLiteral(
        "SELECT PROCEDIMENTO, CHAVE, TEXTO, ACAO, TABELA, DB FROM LOGDB_CHAMADAS ORDER BY SEQ"));
    QList<Chamada> out;
    // A NULL ACAO or TABELA becomes "<null>", which keeps it apart from an empty string; the other
    // columns don't make that distinction.
    for (q.First(); !q.Eof(); q.Next())
        out.append(
            {q.FieldByName(u"PROCEDIMENTO").AsString(), q.FieldByName(u"CHAVE").AsString(),
             q.FieldByName(u"TEXTO").AsString(),
             q.FieldByName(u"ACAO").IsNull() ? QStringLiteral("<null>") : q.FieldByName(u"ACAO").AsString(),
             q.FieldByName(u"TABELA").IsNull() ? QStringLiteral("<null>")
                                               : q.FieldByName(u"TABELA").AsString(),
             q.FieldByName(u"DB").AsString()});
    return out;
}

// Returns the text of the exception f throws, or "<no error>" so that a missing exception fails
// the comparison. Anything not derived from std::exception passes through to the test framework.
QString mensagem(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("<no error>");
}

// The database is made once for the suite, the connection anew for each test, so session state set
// by one test can't reach the next.
class LogDBTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new TempDatabase();
        // The context test expects this CGC back as the second part of the decrypted CH1 and CH2.
        db->exec(QStringLiteral("INSERT INTO CADCLI (CGC) VALUES ('12.345.678/0001-90');"));
    }
    // The test framework destroys each test's fixture object, and conn with it, before this runs,
    // so the database outlives those connections.
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    void SetUp() override {
        // The table outlives each test, and the tests expect exact record counts, so rows of an
        // earlier test would break them.
        db->exec(QStringLiteral("DELETE FROM LOGDB_CHAMADAS;"));
        conn = db->connect();
    }
    static TempDatabase* db;
    std::unique_ptr<TFDConnection> conn;
};
TempDatabase* LogDBTest::db = nullptr;

TEST(LogDBSemConexao, Refused) {
    EXPECT_EQ(mensagem([] { TLogDB::GetInstance(nullptr); }),
              QStringLiteral("Obrigado informar a conexão!!!"));
}

// "S" comes from a path that starts with two slashes or backslashes, or that ends in .dll. A drive
// letter doesn't count, nor does .dll in a folder name, as in "/opt/vorm.dll/vormtce".
TEST(LogDBSessaoWeb, NetworkPathsAndLibraries) {
    struct Caso {
        const char* caminho;
        const char* web;
    } casos[] = {
        {"/opt/vorm/vormtce", "N"},
        {"C:\\VORM_8\\VORMTCE.EXE", "N"},
        {"\\\\SERVIDOR\\VORM\\VORMTCE.EXE", "S"},
        {"//servidor/vorm/vormtce", "S"},
        {"/opt/vorm/vormtce.dll", "S"},
        {"/opt/vorm.dll/vormtce", "N"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SessaoWeb(QString::fromUtf8(c.caminho)), QLatin1String(c.web)) << c.caminho;
}

// One name and no value. The statement does use :A, so the exact text shows that the count check
// refused the call and not the engine.
TEST(LogDBParametros, CountsMustMatch) {
    TempDatabase db(QStringList{});
    auto c = db.connect();
    EXPECT_EQ(mensagem([&] {
                  ExecutaComParametros(*c, QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE 1 = :A"),
                                       {QStringLiteral("A")}, {});
              }),
              QStringLiteral("Quantidade de parametros e valores diferente."));
}

TEST_F(LogDBTest, ContextValuesAreTrimmedAndKeptWhole) {
    // 300 characters plus the leading space go in and exactly 300 must come out: the setter trims
    // but doesn't cut, although the header built for the context stays within 255.
    const QString longo = QString(300, QLatin1Char('x'));
    auto log = TLogDB::GetInstance(conn.get());
    log->logLigado()
        .logNomeUsuarioVorm(QStringLiteral("  JOÃO D'ÁVILA  "))
        .logCpfUsuarioVorm(QStringLiteral(" 123.456.789-09 "))
        .logAddHeaderLog(QStringLiteral(" ") + longo)
        .logDesligado();
    const auto c = chamadas(*db);
    const QList<std::pair<QString, QString>> esperado = {
        {QStringLiteral("SESSION_LOG"), QStringLiteral("S")},
        {QStringLiteral("SESSION_USER"), QStringLiteral("JOÃO D'ÁVILA")},
        {QStringLiteral("SESSION_CPF"), QStringLiteral("123.456.789-09")},
        {QStringLiteral("SESSION_ADD_HEADER_LOG"), longo},
        {QStringLiteral("SESSION_LOG"), QStringLiteral("N")},
    };
    // Stops here on a wrong count, since the loop indexes esperado by the size of c.
    ASSERT_EQ(c.size(), esperado.size());
    for (int i = 0; i < c.size(); ++i) {
        EXPECT_EQ(c[i].procedimento, QStringLiteral("SET_CONTEXTO"));
        EXPECT_EQ(c[i].chave, esperado[i].first);
        EXPECT_EQ(c[i].texto, esperado[i].second);
    }
    // The values belong to this connection's session.
    TFDQuery q(conn.get());
    // RDB$GET_CONTEXT reads the variables of the connection that asks, so this must go through
    // conn; the one chamadas opens would get NULL.
    q.Open(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'SESSION_USER') AS U FROM RDB$DATABASE"));
    EXPECT_EQ(q.FieldByName(u"U").AsString(), QStringLiteral("JOÃO D'ÁVILA"));
}

// The instances are separate objects but hold no separate sessions: both write through conn, and
// the records follow the order of the calls.
TEST_F(LogDBTest, TwoInstancesShareTheConnection) {
    auto a = TLogDB::GetInstance(conn.get());
    auto b = TLogDB::GetInstance(conn.get());
    EXPECT_NE(a.get(), b.get());
    a->logNomeUsuarioVorm(QStringLiteral("A"));
    b->logNomeUsuarioVorm(QStringLiteral("B"));
    const auto c = chamadas(*db);
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].texto, QStringLiteral("A"));
    EXPECT_EQ(c[1].texto, QStringLiteral("B"));
}

TEST_F(LogDBTest, IgnoreList) {
    auto log = TLogDB::GetInstance(conn.get());
    log->addTabelaIgnoraLog(QStringLiteral(" CONPLA_TCE_MES "))
        .removeTabelaIgnoraLog(QStringLiteral("CONPLA_TCE_MES"))
        .removeTabelaIgnoraLog(QStringLiteral("-CONPLA_TCE_MES"))
        .removeTabelaIgnoraLog(QStringLiteral("   "));
    const auto c = chamadas(*db);
    // Four calls leave three records, so one of them writes nothing. Adding records the trimmed
    // name, and removing records it with a minus in front.
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0].tabela, QStringLiteral("CONPLA_TCE_MES"));
    EXPECT_EQ(c[1].tabela, QStringLiteral("-CONPLA_TCE_MES"));
    // This is an empty name and not NULL, which chamadas would have returned as "<null>".
    EXPECT_EQ(c[2].tabela, QString());
    for (const auto& ch : c)
        EXPECT_EQ(ch.procedimento, QStringLiteral("EXEC_SESSION_EXCEPT_TABLES"));
}

// Covers the three addTextoLog overloads. Text is trimmed and otherwise kept as it is, quotes and
// comment marks included; with no action given, MSG is recorded; a blank table is stored as NULL;
// blank text writes no record even when action and table are given.
TEST_F(LogDBTest, LogEntries) {
    struct Caso {
        std::function<void(ILogDB&)> chamada;
        const char* texto; // nullptr: nothing written
        const char* acao;
        const char* tabela;
        const char* db;
    } casos[] = {
        {[](ILogDB& l) { l.addTextoLog(QStringLiteral("  saldo refeito  "), -1); }, "saldo refeito", "MSG",
         "<null>", "-1"},
        {[](ILogDB& l) { l.addTextoLog(QStringLiteral("x"), TAcaoLogDB::INCLUIU, 3); }, "x", "INCLUIU",
         "<null>", "3"},
        {[](ILogDB& l) {
             // The table name is trimmed and upper-cased, so " conpla_tce_mes " is recorded as
             // CONPLA_TCE_MES.
             l.addTextoLog(QStringLiteral("y"), TAcaoLogDB::TABDEF, QStringLiteral(" conpla_tce_mes "), 0);
         },
         "y", "TABDEF", "CONPLA_TCE_MES", "0"},
        {[](ILogDB& l) { l.addTextoLog(QStringLiteral("z"), TAcaoLogDB::ERRO, QStringLiteral("   "), 1); },
         "z", "ERRO", "<null>", "1"},
        {[](ILogDB& l) { l.addTextoLog(QStringLiteral("UPDATE T SET A = 'it''s'; --"), TAcaoLogDB::SQL, 2); },
         "UPDATE T SET A = 'it''s'; --", "SQL", "<null>", "2"},
        {[](ILogDB& l) { l.addTextoLog(QStringLiteral("   "), TAcaoLogDB::SQL, QStringLiteral("T"), 2); },
         nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto& caso : casos) {
        // SetUp runs once for the whole test, so each case has to clear the records of the one
        // before.
        db->exec(QStringLiteral("DELETE FROM LOGDB_CHAMADAS;"));
        // The temporary instance lives until the end of this statement, long enough for the call
        // made on it.
        caso.chamada(*TLogDB::GetInstance(conn.get()));
        const auto c = chamadas(*db);
        // A null texto comes with null acao, tabela and db, so the comparisons below must not be
        // reached.
        if (!caso.texto) {
            EXPECT_TRUE(c.isEmpty());
            continue;
        }
        ASSERT_EQ(c.size(), 1) << caso.texto;
        EXPECT_EQ(c[0].procedimento, QStringLiteral("ADDLOG"));
        EXPECT_EQ(c[0].texto, QString::fromUtf8(caso.texto));
        EXPECT_EQ(c[0].acao, QLatin1String(caso.acao));
        EXPECT_EQ(c[0].tabela, QLatin1String(caso.tabela));
        EXPECT_EQ(c[0].db, QLatin1String(caso.db));
    }
}

TEST_F(LogDBTest, ClosedConnectionRunsNothing) {
    auto log = TLogDB::GetInstance(conn.get());
    // Closed only after GetInstance, which would otherwise open it again. From here each call must
    // return without an exception, without a record and without reopening the connection.
    conn->Close();
    log->iniciaLog().logLigado().addTabelaIgnoraLog(QStringLiteral("T")).addTextoLog(QStringLiteral("x"), 1);
    EXPECT_TRUE(chamadas(*db).isEmpty());
    EXPECT_FALSE(conn->Connected());
}

TEST_F(LogDBTest, ContextOfTheProgramAndWorkstation) {
    QTemporaryDir config;
    QFile ini(QDir(config.path()).filePath(QStringLiteral("Vorm.Ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[vorm]\r\nTIPO=SERVIDOR\r\n");
    // Closing flushes the text to disk before GetInstance looks for the settings.
    ini.close();
    // The variables apply to the whole process. They are set after the ASSERT above and removed
    // before the next one, so a failed ASSERT can't leave them set for later tests.
    qputenv("VORM_CONFIG_DIR", config.path().toLocal8Bit());
    qputenv("VORM_CHAVE_LOG", "chave de teste");

    // A closed connection that names a database is opened and gets the whole context.
    conn->Close();
    auto log = TLogDB::GetInstance(conn.get());
    EXPECT_TRUE(conn->Connected());
    const auto c = chamadas(*db);
    qunsetenv("VORM_CONFIG_DIR");
    qunsetenv("VORM_CHAVE_LOG");

    // The list keeps order and repeats, which the hash would lose, so the joined text below checks
    // that each key was written once and in this order.
    QStringList chaves;
    QHash<QString, QString> valor;
    for (const auto& ch : c) {
        chaves << ch.chave;
        valor.insert(ch.chave, ch.texto);
    }
    EXPECT_EQ(chaves.join(QLatin1Char(',')),
              QStringLiteral("SESSION_WEB,SESSION_PROCESSO_CAM,SESSION_PROCESSO_NOME,SESSION_PROCESSO_VRS,"
                             "SESSION_COMPUTADOR,SESSION_TIPOCNX,SESSION_USER_SO,SESSION_CONECTADO_FB,"
                             "SESSION_ADD_HEADER_LOG,CH1,CH2"));
    EXPECT_EQ(valor[QStringLiteral("SESSION_WEB")], QStringLiteral("N"));
    EXPECT_EQ(valor[QStringLiteral("SESSION_PROCESSO_NOME")], QStringLiteral("test_core_data"));
    EXPECT_TRUE(valor[QStringLiteral("SESSION_PROCESSO_CAM")].endsWith(QStringLiteral("/test_core_data")));
    EXPECT_EQ(valor[QStringLiteral("SESSION_PROCESSO_VRS")], QStringLiteral("8.26.1.0"));
    EXPECT_EQ(valor[QStringLiteral("SESSION_TIPOCNX")], QStringLiteral("SERVIDOR"));
    EXPECT_FALSE(valor[QStringLiteral("SESSION_USER_SO")].isEmpty());
    // The server's own version text, as the maintenance runner asks its services for it.
    TFDScripts scripts;
    // Filled from conn before setParamsConfig, so that getVrsFD asks the server that the log
    // itself used.
    scripts._paramsConfig.Server_Port_Database = conn->DatabaseName;
    scripts._paramsConfig.User_Name = conn->UserName;
    scripts._paramsConfig.Password = conn->Password;
    scripts.setParamsConfig();
    const QString versao = valor[QStringLiteral("SESSION_CONECTADO_FB")];
    EXPECT_EQ(versao, scripts.getVrsFD());
    EXPECT_TRUE(versao.contains(QStringLiteral("Firebird 3.0"))) << versao.toStdString();
    const QString cab = valor[QStringLiteral("SESSION_ADD_HEADER_LOG")];
    EXPECT_TRUE(cab.startsWith(QStringLiteral("Versão SO: ")));
    EXPECT_LE(cab.size(), 255);

    const QString ch1 = valor[QStringLiteral("CH1")];
    const QString ch2 = valor[QStringLiteral("CH2")];
    EXPECT_LE(ch1.size(), 200);
    EXPECT_LE(ch2.size(), 255);
    // The encrypted text is split over the two keys, so they must be joined in this order and
    // decrypted with the key set in VORM_CHAVE_LOG above. The plain text has three parts separated
    // by '|'.
    const QStringList partes =
        TEvCriptografa(QStringLiteral("chave de teste")).CriptoHexToText(ch1 + ch2).split(QLatin1Char('|'));
    ASSERT_EQ(partes.size(), 3);
    // toInt gives 0 for text that isn't a number, so this rejects that too.
    EXPECT_GT(partes[0].toInt(), 0); // connection number
    EXPECT_EQ(partes[1], QStringLiteral("12.345.678/0001-90"));

    // Without a settings file the connection kind is the terminal's.
    db->exec(QStringLiteral("DELETE FROM LOGDB_CHAMADAS;"));
    QTemporaryDir vazio;
    qputenv("VORM_CONFIG_DIR", vazio.path().toLocal8Bit());
    // Called directly, iniciaLog writes the context again even though the connection is already
    // open.
    log->iniciaLog();
    qunsetenv("VORM_CONFIG_DIR");
    // Without this flag the loop would pass if SESSION_TIPOCNX were never recorded.
    bool achou = false;
    for (const auto& ch : chamadas(*db)) {
        if (ch.chave == QStringLiteral("SESSION_TIPOCNX")) {
            EXPECT_EQ(ch.texto, QStringLiteral("TERMINAL"));
            achou = true;
        }
    }
    EXPECT_TRUE(achou);
}

// A caller that passes an open connection has to call iniciaLog itself to have the context
// recorded.
TEST_F(LogDBTest, OpenConnectionGetsNoContextFromConstruction) {
    TLogDB::GetInstance(conn.get());
    EXPECT_TRUE(chamadas(*db).isEmpty());
}

// The database has none of the log procedures, so each call fails in the engine. The ignore list
// hides that failure, while the context and text calls let EDatabaseError reach the caller.
TEST(LogDBSemProcedimentos, OnlyTheIgnoreListSwallowsErrors) {
    TempDatabase db(QStringList{});
    auto c = db.connect();
    auto log = TLogDB::GetInstance(c.get());
    EXPECT_NO_THROW(log->addTabelaIgnoraLog(QStringLiteral("T")).removeTabelaIgnoraLog(QStringLiteral("T")));
    EXPECT_THROW(log->logLigado(), EDatabaseError);
    EXPECT_THROW(log->addTextoLog(QStringLiteral("x"), 1), EDatabaseError);
}

} // namespace
