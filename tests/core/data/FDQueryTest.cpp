/*
 * Checks parameter parsing, value conversion, transactions, cursor movement and error reporting of
 * TFDQuery and its connection against a real Firebird database. One temporary database is created
 * for the whole FDQueryTest suite, and the tests open their own connections on it. Rows therefore
 * outlive the test that wrote them, and the tests that insert into T, K or V delete those rows
 * before they end. Second connections are used where a test must tell committed work from pending
 * work. The developer switch given to Interposer is shared state too, and is set back by the test
 * that changes it.
 */
#include "core/data/FDQuery.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDConnection.h"
#include "core/data/Interposer.h"
#include "core/data/Params.h"
#include "tools/banco/TempDatabase.h"

#include "core/data/Win1252.h"

#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Takes an int so that the caller's loop can count past 0xFF and stop; an unsigned char counter
// would wrap to 0 and never end.
QChar Win1252Char(int b) {
    return QChar(Win1252::toUnicode(static_cast<unsigned char>(b)));
}

// Shares one database among the tests, because creating it for each of them would be repeated
// work. The pointer is static since GoogleTest builds a new fixture object for every test and
// calls the suite's set-up and tear-down without an object.
class FDQueryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new TempDatabase(QStringList{});
        // T carries the named unique constraint that the violation test looks for in the message.
        // K has only NOT NULL columns, for the Required flags; its unquoted pk_lower is stored by
        // Firebird in upper case. W is wide enough to hold every character of the code page in one
        // row, and V has one column for each type whose empty and NULL values are compared.
        db->exec(QStringLiteral(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, EMPRESA INTEGER, NOME VARCHAR(40), "
            " COD CHAR(6), VAL NUMERIC(15,2), D DOUBLE PRECISION, DT DATE, TS TIMESTAMP, MEMO BLOB SUB_TYPE "
            "TEXT, "
            " CONSTRAINT UK_T_NOME UNIQUE (NOME));"
            "CREATE TABLE K (PK_K INTEGER NOT NULL, DB INTEGER NOT NULL, pk_lower INTEGER NOT NULL, "
            " NAME VARCHAR(10) NOT NULL);"
            "CREATE TABLE W (S VARCHAR(300) CHARACTER SET WIN1252);"
            "CREATE TABLE V (ID INTEGER NOT NULL, S VARCHAR(20), C CHAR(5), I INTEGER, B BIGINT, "
            " N NUMERIC(15,2), F DOUBLE PRECISION, DT DATE, HR TIME, TS TIMESTAMP, M BLOB SUB_TYPE TEXT);"));
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    static TempDatabase* db;
};
TempDatabase* FDQueryTest::db = nullptr;

// Needs no database: ParseSqlParams works on the text alone. Colons inside single quotes, double
// quotes, line comments and block comments must stay as they are, and a doubled quote ('it''s :X')
// must not end the literal early.
TEST(SqlParams, MarkersOutsideLiteralsAndComments) {
    struct Case {
        const char* sql;
        const char* rewritten;
        // One upper-case name for each "?", in order of appearance. A name used twice is listed
        // twice, so ":a ... :A" gives A, A; this is what lets one value reach both places.
        QStringList markers;
    } cases[] = {
        {"WHERE X.EMPRESA = :EMPRESA OR :EMPRESA = -1",
         "WHERE X.EMPRESA = ? OR ? = -1",
         {"EMPRESA", "EMPRESA"}},
        {"SELECT ':X', \":Y\" FROM T WHERE A = :A", "SELECT ':X', \":Y\" FROM T WHERE A = ?", {"A"}},
        {"SELECT 'it''s :X' FROM T -- :C\nWHERE B=:b /* :D */",
         "SELECT 'it''s :X' FROM T -- :C\nWHERE B=? /* :D */",
         {"B"}},
        {"SELECT 1 FROM T WHERE A=:a AND B=:A", "SELECT 1 FROM T WHERE A=? AND B=?", {"A", "A"}},
        {"SELECT CAST('10:30' AS TIME) FROM T", "SELECT CAST('10:30' AS TIME) FROM T", {}},
    };
    for (const auto& c : cases) {
        const ParsedSql p = ParseSqlParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.sql, QString::fromUtf8(c.rewritten)) << c.sql;
        EXPECT_EQ(p.markerNames, c.markers) << c.sql;
    }
}

// The text has two :EMPRESA markers but only one parameter, so setting it once must fill both. The
// quoted ':EMPRESA' is an ordinary string compared with NOME and adds no marker.
TEST_F(FDQueryTest, ParameterUsedTwiceBindsBothPlaces) {
    auto c = db->connect();
    TFDQuery q(c.get());
    q.ExecSQL(QStringLiteral("INSERT INTO T (ID, EMPRESA, NOME) VALUES (1, 10, 'A')"));
    q.ExecSQL(QStringLiteral("INSERT INTO T (ID, EMPRESA, NOME) VALUES (2, 20, 'B')"));
    q.setSQL(
        QStringLiteral("SELECT ID FROM T WHERE (EMPRESA = :EMPRESA OR :EMPRESA = -1) AND NOME <> ':EMPRESA' "
                       "ORDER BY ID"));
    ASSERT_EQ(q.Params().Count(), 1);
    // The name is given in lower case on purpose: the lookup ignores case. With 20 only the row
    // with ID 2 matches.
    q.ParamByName(QStringLiteral("empresa")).setAsInteger(20);
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("id")).AsInteger(), 2);
    q.Close();
    // With -1 the second half of the condition holds for every row, so both come back. If only the
    // first marker were bound again, the count would differ.
    q.ParamByName(QStringLiteral("EMPRESA")).setAsInteger(-1);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
    q.ExecSQL(QStringLiteral("DELETE FROM T"));
}

// Pins down the text form of each type: decimal comma, no trailing zeros, 15 significant digits
// for doubles, day/month/year dates, and no time part when a timestamp falls on midnight. CHAR
// loses its padding, while spaces stored in a VARCHAR are kept. NULL gives an empty text.
TEST_F(FDQueryTest, RendersValuesAsText) {
    struct Case {
        const char* expr;
        const char* text;
    } cases[] = {
        {"CAST(NULL AS INTEGER)", ""},
        {"CAST(NULL AS VARCHAR(5))", ""},
        {"CAST(-42 AS INTEGER)", "-42"},
        {"CAST(7 AS SMALLINT)", "7"},
        {"CAST(9000000000 AS BIGINT)", "9000000000"},
        {"CAST(1234.50 AS NUMERIC(15,2))", "1234,5"},
        {"CAST(100.00 AS NUMERIC(15,2))", "100"},
        {"CAST(0 AS NUMERIC(15,2))", "0"},
        {"CAST(-0.50 AS NUMERIC(15,2))", "-0,5"},
        {"CAST(0.1234 AS NUMERIC(18,4))", "0,1234"},
        {"CAST(0.1 AS DOUBLE PRECISION)", "0,1"},
        {"CAST(1 AS DOUBLE PRECISION) / 3", "0,333333333333333"},
        {"CAST(2.5 AS DOUBLE PRECISION)", "2,5"},
        {"CAST('2025-12-31' AS DATE)", "31/12/2025"},
        {"CAST('2025-02-01 00:00:00' AS TIMESTAMP)", "01/02/2025"},
        {"CAST('2025-12-31 10:00:00' AS TIMESTAMP)", "31/12/2025 10:00:00"},
        {"CAST('AB' AS CHAR(6))", "AB"},
        {"CAST('AB  ' AS VARCHAR(6))", "AB  "},
        {"CAST('texto longo' AS BLOB SUB_TYPE TEXT)", "texto longo"},
    };
    auto c = db->connect();
    // All expressions go into one SELECT, as columns C0, C1 and so on, so a case's index is also
    // its column name. RDB$DATABASE is used because it holds exactly one row.
    QString sql = QStringLiteral("SELECT ");
    for (size_t i = 0; i < std::size(cases); ++i)
        sql += (i ? QStringLiteral(", ") : QString()) + QString::fromUtf8(cases[i].expr) +
               QStringLiteral(" AS C%1").arg(i);
    TFDQuery q(c.get());
    q.Open(sql + QStringLiteral(" FROM RDB$DATABASE"));
    ASSERT_EQ(q.RecordCount(), 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(q.FieldByName(QStringLiteral("c%1").arg(i)).AsString(), QString::fromUtf8(cases[i].text))
            << cases[i].expr;
    // C5 is the 1234.50 case. Currency counts in ten-thousandths, so 1234.50 * 10000 = 12345000.
    // Inserting a case before it would shift the index.
    EXPECT_EQ(q.FieldByName(QStringLiteral("C5")).AsCurrency(), Currency::fromRaw(12345000));
}

// One row of three holds empty texts (and zeros where a type has no empty value) or NULL in every
// column; it stands first, in the middle or last, so the first text the result keeps may be empty.
TEST_F(FDQueryTest, EmptyAndNullValuesOfEveryTypeInAnyRow) {
    struct Coluna {
        const char* nome;
        const char* valor; // an ordinary value
        const char* texto; // and its text
        const char* vazio; // the empty value of the type (NULL where it has none)
        const char* textoVazio;
    };
    // The CHAR(5) column C stores '' as five spaces and must still read as an empty text. Date and
    // time types have no empty value, so their rows hold NULL in both passes.
    const Coluna colunas[] = {
        {"S", "'abc'", "abc", "''", ""},
        {"C", "'xy'", "xy", "''", ""},
        {"I", "42", "42", "0", "0"},
        {"B", "-9000000000", "-9000000000", "0", "0"},
        {"N", "1234.50", "1234,5", "0", "0"},
        {"F", "0.25", "0,25", "0", "0"},
        {"DT", "'2025-12-31'", "31/12/2025", "NULL", ""},
        {"HR", "'10:05:30'", "10:05:30", "NULL", ""},
        {"TS", "'2025-12-31 10:05:00'", "31/12/2025 10:05:00", "NULL", ""},
        {"M", "'memo'", "memo", "''", ""},
    };
    auto c = db->connect();
    TFDQuery q(c.get());
    for (const bool nulo : {false, true}) {
        // Two passes by three positions give six fillings of V, which is emptied before each one.
        for (int posicao = 0; posicao < 3; ++posicao) {
            SCOPED_TRACE(::testing::Message() << (nulo ? "NULL" : "vazio") << " na linha " << posicao + 1);
            q.ExecSQL(QStringLiteral("DELETE FROM V"));
            for (int linha = 0; linha < 3; ++linha) {
                QString nomes = QStringLiteral("ID"), valores = QString::number(linha);
                for (const Coluna& col : colunas) {
                    nomes += QStringLiteral(", ") + QLatin1String(col.nome);
                    // Ordinary rows take valor; the row at posicao takes NULL or the type's empty
                    // value, depending on the pass.
                    valores += QStringLiteral(", ") + QLatin1String(linha != posicao ? col.valor
                                                                    : nulo           ? "NULL"
                                                                                     : col.vazio);
                }
                q.ExecSQL(QStringLiteral("INSERT INTO V (%1) VALUES (%2)").arg(nomes, valores));
            }
            q.Open(QStringLiteral("SELECT * FROM V ORDER BY ID"));
            ASSERT_EQ(q.RecordCount(), 3);
            // The cursor moves together with linha, which is why the ORDER BY ID above matters:
            // row n of the result has to be the row inserted as n.
            for (int linha = 0; linha < 3; ++linha, q.Next()) {
                for (const Coluna& col : colunas) {
                    SCOPED_TRACE(col.nome);
                    TField& f = q.FieldByName(QLatin1String(col.nome));
                    const bool especial = linha == posicao;
                    // In the pass for empty values S, C, I, B, N, F and M must not be NULL, but
                    // DT, HR and TS must, since their vazio is itself "NULL".
                    const bool esperaNulo = especial && (nulo || QLatin1String(col.vazio) == "NULL");
                    EXPECT_EQ(f.IsNull(), esperaNulo) << "linha " << linha + 1;
                    EXPECT_EQ(f.AsString(), QString::fromUtf8(!especial ? col.texto
                                                              : nulo    ? ""
                                                                        : col.textoVazio))
                        << "linha " << linha + 1;
                }
                if (linha == posicao && nulo) {
                    // On NULL the typed accessors answer a zero or an invalid date rather than
                    // raising an error.
                    EXPECT_EQ(q.FieldByName(u"N").AsCurrency(), Currency());
                    EXPECT_FALSE(q.FieldByName(u"TS").AsDateTime().isValid());
                    EXPECT_EQ(q.FieldByName(u"I").AsInteger(), 0);
                }
            }
            q.Close();
        }
    }
    // The first value of the whole result is an empty text.
    q.Open(QStringLiteral("SELECT CAST('' AS VARCHAR(10)) AS S FROM RDB$DATABASE"));
    // A null QString and an empty one compare equal, so this line alone could not tell '' from
    // NULL; the IsNull check after it does.
    EXPECT_EQ(q.FieldByName(u"S").AsString(), QString());
    EXPECT_FALSE(q.FieldByName(u"S").IsNull());
    q.ExecSQL(QStringLiteral("DELETE FROM V"));
}

// Dates and times are wall-clock values: what the accessors answer is the local date and time
// written in the database, at the ends of Firebird's range, before its day zero and on leap days;
// values bound as parameters come back the same.
TEST_F(FDQueryTest, DatesAndTimesKeepTheirWallClockValues) {
    struct Caso {
        const char* literal;
        QDate data;
        QTime hora;
        const char* texto;
        bool soTexto = false; // a local time that São Paulo skipped: only its text is certain
    };
    // Firebird keeps ten-thousandths of a second and QTime only milliseconds. The extra digit is
    // cut, not rounded: 23:59:59.9999 becomes 999 ms and stays on the same day, and 00:00:00.0001
    // becomes midnight, so its text is the date alone.
    const Caso casos[] = {
        {"2015-01-15 10:00:00", {2015, 1, 15}, {10, 0}, "15/01/2015 10:00:00"}, // summer time in São Paulo
        {"2018-11-04 00:30:00", {2018, 11, 4}, {0, 30}, "04/11/2018 00:30:00", true},
        {"0001-01-01 00:00:00", {1, 1, 1}, {0, 0}, "01/01/0001"},
        {"1800-02-28 23:59:59.9999", {1800, 2, 28}, {23, 59, 59, 999}, "28/02/1800 23:59:59"},
        {"1858-11-17 00:00:00.0001", {1858, 11, 17}, {0, 0}, "17/11/1858"},
        {"1858-11-16 12:00:00", {1858, 11, 16}, {12, 0}, "16/11/1858 12:00:00"},
        {"2024-02-29 08:30:15.5", {2024, 2, 29}, {8, 30, 15, 500}, "29/02/2024 08:30:15"},
        {"9999-12-31 23:59:59.9999", {9999, 12, 31}, {23, 59, 59, 999}, "31/12/9999 23:59:59"},
    };
    auto c = db->connect();
    TFDQuery q(c.get());
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.literal);
        // arg() replaces every %1, so the same literal is read as a timestamp, as a date and as a
        // time.
        q.Open(QStringLiteral(
                   "SELECT CAST('%1' AS TIMESTAMP) AS TS, CAST(CAST('%1' AS TIMESTAMP) AS DATE) AS DT, "
                   "CAST(CAST('%1' AS TIMESTAMP) AS TIME) AS HR FROM RDB$DATABASE")
                   .arg(QLatin1String(k.literal)));
        EXPECT_EQ(q.FieldByName(u"TS").AsString(), QString::fromLatin1(k.texto));
        EXPECT_EQ(q.FieldByName(u"DT").AsDate(), k.data);
        // The first ten characters of the expected text are the date, dd/mm/yyyy.
        EXPECT_EQ(q.FieldByName(u"DT").AsString(), QString::fromLatin1(k.texto).left(10));
        // QDateTime cannot hold a local time that the zone skipped, so comparing it, or binding it
        // as a parameter below, would prove nothing for this case.
        if (k.soTexto) {
            q.Close();
            continue;
        }
        const QDateTime ts = q.FieldByName(u"TS").AsDateTime();
        EXPECT_EQ(ts.date(), k.data);
        EXPECT_EQ(ts.time(), k.hora);
        // The same instant as the local clock's (before 1970 Qt's local time ignores the zone's
        // history, the zone's own rules hold there).
        if (k.data.year() >= 1970) {
            EXPECT_EQ(ts, QDateTime(k.data, k.hora));
        }
        EXPECT_EQ(q.FieldByName(u"TS").AsVariant().toDateTime().time(), k.hora);
        EXPECT_EQ(q.FieldByName(u"DT").AsDateTime().date(), k.data);
        EXPECT_EQ(q.FieldByName(u"DT").AsDateTime().time(), QTime(0, 0));
        EXPECT_EQ(q.FieldByName(u"HR").AsVariant().toTime(), k.hora);
        EXPECT_EQ(q.FieldByName(u"HR").AsString(), k.hora.toString(u"HH:mm:ss"));
        q.Close();

        // The way back: the same moment goes in as a parameter. The CASTs are needed because
        // Firebird cannot tell the type of a bare parameter in a select list.
        q.setSQL(
            QStringLiteral("SELECT CAST(:TS AS TIMESTAMP) AS TS, CAST(:DT AS DATE) AS DT FROM RDB$DATABASE"));
        q.ParamByName(u"TS").setAsDateTime(QDateTime(k.data, k.hora));
        q.ParamByName(u"DT").setValue(k.data);
        q.Open();
        EXPECT_EQ(q.FieldByName(u"TS").AsDateTime().date(), k.data);
        EXPECT_EQ(q.FieldByName(u"TS").AsDateTime().time(), k.hora);
        EXPECT_EQ(q.FieldByName(u"DT").AsDate(), k.data);
        q.Close();
    }
}

// The same in a zone with summer time (the machine's own zone may have none): this test program
// runs the cases again under São Paulo's zone.
TEST_F(FDQueryTest, DatesAndTimesUnderAZoneWithSummerTime) {
    // The variable is set below for the child process only; finding it means this already is the
    // second run, which must not start a third.
    if (qEnvironmentVariableIsSet("VORM_TESTE_FUSO"))
        GTEST_SKIP() << "this is the run under the other zone";
    if (!QFileInfo::exists(QStringLiteral("/usr/share/zoneinfo/America/Sao_Paulo")))
        GTEST_SKIP() << "no zone data";
    // The zone is chosen through TZ in the environment of a new process, so the zone of the
    // current run is left alone.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TZ"), QStringLiteral("America/Sao_Paulo"));
    env.insert(QStringLiteral("VORM_TESTE_FUSO"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // /proc/self/exe is Linux's link to the running program. It is resolved here, in the parent,
    // so that the child is this same test binary; the filter limits it to the wall-clock test.
    p.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
            {QStringLiteral("--gtest_filter=FDQueryTest.DatesAndTimesKeepTheirWallClockValues")});
    // Waits up to two minutes. The child sets up its own temporary database before it runs the
    // test.
    ASSERT_TRUE(p.waitForFinished(120000));
    const QByteArray saida = p.readAll();
    EXPECT_EQ(p.exitCode(), 0) << saida.toStdString();
    // An exit code of 0 is not enough, since a run in which the test was skipped also ends with 0.
    // This line shows that one test did run and pass.
    EXPECT_TRUE(saida.contains("[  PASSED  ] 1 test")) << saida.toStdString();
}

TEST_F(FDQueryTest, EveryWindows1252CharacterRoundTrips) {
    QString all;
    // From 0x20 to 0xFF there are 224 codes; without the five unassigned ones, 219 characters
    // remain, which fit in the VARCHAR(300) of W.
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue; // not characters of the code page
        all += Win1252Char(b);
    }
    auto c = db->connect();
    TFDQuery q(c.get());
    q.setSQL(QStringLiteral("INSERT INTO W (S) VALUES (:S)"));
    q.ParamByName(QStringLiteral("S")).setAsString(all);
    EXPECT_EQ(q.ExecSQL(), 1);
    q.Open(QStringLiteral("SELECT S, CHAR_LENGTH(S) AS N FROM W"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("S")).AsString(), all);
    // CHAR_LENGTH is counted by the engine, so it shows that each character was stored as one, not
    // merely that writing and reading undo each other.
    EXPECT_EQ(q.FieldByName(QStringLiteral("N")).AsInteger(), all.size());
}

// Every column of K is NOT NULL, so the database reports all of them as required. A plain query
// clears the flag for PK_K, DB and pk_lower outside developer mode and leaves NAME alone.
TEST_F(FDQueryTest, KeyColumnsAreNotRequiredUnlessDeveloperMode) {
    struct Case {
        QStringList args;
        // The arguments are compared with case: "DEVKEY" turns developer mode on and "devkey" does
        // not; "ignorapk" restores the relaxed flags and "IgnoraPK" has no effect.
        bool pkRequired;
    } cases[] = {
        {{"vorm"}, false},
        {{"vorm", "DEVKEY"}, true},
        {{"vorm", "DEVKEY", "ignorapk"}, false},
        {{"vorm", "DEVKEY", "IgnoraPK"}, true},
        {{"vorm", "devkey"}, false},
    };
    auto c = db->connect();
    for (const auto& cs : cases) {
        // Init comes before the query is opened, as the flags checked below depend on the mode in
        // force.
        Interposer::Init(cs.args, QStringLiteral("DEVKEY"));
        TFDQuery q(c.get());
        q.Open(QStringLiteral("SELECT PK_K, DB, PK_LOWER, NAME FROM K"));
        EXPECT_EQ(q.FieldByName(QStringLiteral("PK_K")).Required(), cs.pkRequired)
            << cs.args.join(' ').toStdString();
        EXPECT_EQ(q.FieldByName(QStringLiteral("DB")).Required(), cs.pkRequired);
        EXPECT_EQ(q.FieldByName(QStringLiteral("pk_lower")).Required(), cs.pkRequired);
        EXPECT_TRUE(q.FieldByName(QStringLiteral("NAME")).Required());
        // The commit-on-close kind leaves the flags as the database gives them.
        TFDQuery q2(c.get(), TFDQuery::Kind::CommitOnClose);
        q2.Open(QStringLiteral("SELECT PK_K FROM K"));
        EXPECT_TRUE(q2.FieldByName(QStringLiteral("PK_K")).Required());
    }
    // An unset switch never enters developer mode.
    Interposer::Init({"vorm", ""}, QString());
    EXPECT_FALSE(Interposer::ModoDesenvolvedor());
    // Leaves the shared mode as not developer for the tests that run afterwards.
    Interposer::Init({"vorm"}, QStringLiteral("DEVKEY"));
}

TEST_F(FDQueryTest, CommitOnCloseCommitsPendingWorkOfTheConnection) {
    auto c = db->connect();
    // With AutoStop off the writer's INSERT does not end its transaction, which gives the reader's
    // Close something to commit.
    c->AutoStop = false; // like the generators' connection: work waits for a commit
    auto other = db->connect();
    // Opened before the writer inserts anything: closing it must commit the whole connection's
    // pending work, not just what the reader did itself.
    TFDQuery reader(c.get(), TFDQuery::Kind::CommitOnClose);
    reader.Open(QStringLiteral("SELECT COUNT(*) AS N FROM K"));
    TFDQuery writer(c.get());
    writer.ExecSQL(QStringLiteral("INSERT INTO K (PK_K, DB, PK_LOWER, NAME) VALUES (1, -1, 1, 'x')"));
    // Counts through the other connection with a new query each time, so it sees only what has
    // been committed: 0 before the reader closes, 1 after.
    auto count = [&] {
        TFDQuery q(other.get());
        q.Open(QStringLiteral("SELECT COUNT(*) AS N FROM K"));
        return q.FieldByName(QStringLiteral("N")).AsInteger();
    };
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(c->InTransaction());
    reader.Close();
    EXPECT_FALSE(c->InTransaction());
    EXPECT_EQ(count(), 1);
    writer.ExecSQL(QStringLiteral("DELETE FROM K"));
    // AutoStop is still off, so the DELETE would stay pending without this.
    c->Commit();
}

// Reads outside pending work share one transaction that still sees every commit as it lands; work
// of the connection's own transaction stays visible to its reads; a selectable procedure that writes
// still runs and its rows are committed.
TEST_F(FDQueryTest, ReadsShareOneTransactionYetSeeEveryCommit) {
    // The procedure's body contains semicolons, so the script's terminator is changed to ^ around
    // it and then set back.
    db->exec(QStringLiteral("SET TERM ^ ;\n"
                            "CREATE PROCEDURE P_GRAVA_K RETURNS (N INTEGER) AS BEGIN "
                            "INSERT INTO K (PK_K, DB, PK_LOWER, NAME) VALUES (9, -1, 9, 'proc'); "
                            "N = 1; SUSPEND; END^\n"
                            "SET TERM ; ^"));
    auto c = db->connect();
    auto other = db->connect();
    // The query lives only inside the call, so whatever its end has to close or commit is done
    // before the next step looks at the connection.
    auto scalar = [](TFDConnection* con, const char* sql) {
        TFDQuery q(con);
        q.Open(QString::fromLatin1(sql));
        return q.Fields(0).AsLargeInt();
    };
    // CURRENT_TRANSACTION is the number of the transaction that runs the read. Getting the same
    // number twice shows that the second read did not start one of its own.
    const qint64 tx = scalar(c.get(), "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE");
    EXPECT_EQ(scalar(c.get(), "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"), tx);
    EXPECT_FALSE(c->InTransaction());

    // Later counts are relative to this one, so the test does not depend on K being empty at the
    // start.
    const qint64 antes = scalar(c.get(), "SELECT COUNT(*) FROM K");
    TFDQuery(other.get()).ExecSQL(QStringLiteral("INSERT INTO K (PK_K, DB, PK_LOWER, NAME) VALUES (7, -1, 7, 'o')"));
    // The shared read transaction was opened before this row was committed and must still show it;
    // one working on a fixed snapshot would answer the old count.
    EXPECT_EQ(scalar(c.get(), "SELECT COUNT(*) FROM K"), antes + 1);

    // Uncommitted work of the connection is seen by its own reads and by no one else.
    c->StartTransaction();
    TFDQuery(c.get()).ExecSQL(QStringLiteral("INSERT INTO K (PK_K, DB, PK_LOWER, NAME) VALUES (8, -1, 8, 'c')"));
    // Two more than at the start: row 7 committed by the other connection and row 8 still pending
    // here. The other connection counts only row 7, and after the rollback so does this one.
    EXPECT_EQ(scalar(c.get(), "SELECT COUNT(*) FROM K"), antes + 2);
    EXPECT_EQ(scalar(other.get(), "SELECT COUNT(*) FROM K"), antes + 1);
    c->Rollback();
    EXPECT_EQ(scalar(c.get(), "SELECT COUNT(*) FROM K"), antes + 1);

    // Looks like a read, yet the procedure inserts row 9. It must therefore run where writing is
    // allowed, and its row must be committed once the query is gone, which the other connection
    // confirms.
    EXPECT_EQ(scalar(c.get(), "SELECT N FROM P_GRAVA_K"), 1);
    EXPECT_FALSE(c->InTransaction());
    EXPECT_EQ(scalar(other.get(), "SELECT COUNT(*) FROM K WHERE NAME = 'proc'"), 1);

    TFDQuery(other.get()).ExecSQL(QStringLiteral("DELETE FROM K"));
}

TEST_F(FDQueryTest, PlainQueriesStampActivityCommitOnCloseDoesNot) {
    auto c = db->connect();
    const QDateTime before = c->LastActivity();
    // Puts the later stamp clearly after the first one, so that EXPECT_GT cannot fail because both
    // fall on the same clock tick.
    QThread::msleep(20);
    // The commit-on-close query goes first: once the plain query has moved the stamp, the equality
    // could no longer be checked.
    TFDQuery q2(c.get(), TFDQuery::Kind::CommitOnClose);
    q2.Open(QStringLiteral("SELECT 1 AS X FROM RDB$DATABASE"));
    EXPECT_EQ(c->LastActivity(), before);
    TFDQuery q(c.get());
    q.Open(QStringLiteral("SELECT 1 AS X FROM RDB$DATABASE"));
    EXPECT_GT(c->LastActivity(), before);
}

// Every kind of value a parameter holds reaches a column of its own type (converted by the engine
// where the two differ: a Boolean into an integer, text into a blob) and reads back; the row an
// INSERT ... RETURNING gives is the query's result.
TEST_F(FDQueryTest, ParametersOfEveryKindReachTheirColumns) {
    db->exec(QStringLiteral(
        "CREATE TABLE P (ID INTEGER NOT NULL, S VARCHAR(20), O VARCHAR(4) CHARACTER SET OCTETS, I INTEGER, "
        " B BIGINT, SM SMALLINT, N NUMERIC(15,2), C NUMERIC(18,4), F DOUBLE PRECISION, DT DATE, HR TIME, "
        " TS TIMESTAMP, BO BOOLEAN, BI INTEGER, M BLOB SUB_TYPE TEXT, MB BLOB SUB_TYPE BINARY, X "
        "VARCHAR(40));"));
    // The column's name is also its parameter's name. When texto is null the result is compared
    // through AsVariant with lido: the OCTETS bytes 01 FF, for instance, come back as a string
    // with those two code points. Decimal(123450, 2) is 1234.50, and a raw Currency of -5 is
    // -0.0005, which needs the four decimals of column C.
    struct Caso {
        const char* coluna;
        QVariant valor;
        QVariant lido;     // AsVariant, where the text would not say enough
        const char* texto; // AsString
    } casos[] = {
        {"S", QStringLiteral("Ação"), {}, "Ação"},
        {"O", QByteArray("\x01\xFF", 2), QString::fromLatin1("\x01\xFF", 2), nullptr},
        {"I", 42, {}, "42"},
        {"B", qlonglong(-9000000000), {}, "-9000000000"},
        {"SM", short(-7), {}, "-7"},
        {"N", QVariant::fromValue(Decimal(123450, 2)), {}, "1234,5"},
        {"C", QVariant::fromValue(Currency::fromRaw(-5)), {}, "-0,0005"},
        {"F", 0.25, {}, "0,25"},
        {"DT", QDate(2025, 12, 31), {}, "31/12/2025"},
        {"HR", QTime(10, 5, 30), {}, "10:05:30"},
        {"TS", QDateTime(QDate(2025, 12, 31), QTime(10, 5)), {}, "31/12/2025 10:05:00"},
        {"BO", true, true, nullptr},
        {"BI", true, {}, "1"},
        {"M", QStringLiteral("memo ç"), {}, "memo ç"},
        {"MB", QByteArray("\0\x80z", 3), QByteArray("\0\x80z", 3), nullptr},
        {"X", QVariant::fromValue(QChar(u'é')), {}, "é"}, // any other kind goes as its text
    };
    auto c = db->connect();
    TFDQuery q(c.get());
    // The column and marker lists are built from the cases, so a new case needs only a matching
    // column in P.
    QString colunas = QStringLiteral("ID"), marcas = QStringLiteral(":ID");
    for (const Caso& k : casos) {
        colunas += QStringLiteral(", ") + QLatin1String(k.coluna);
        marcas += QStringLiteral(", :") + QLatin1String(k.coluna);
    }
    q.setSQL(QStringLiteral("INSERT INTO P (%1) VALUES (%2) RETURNING ID, S").arg(colunas, marcas));
    q.ParamByName(u"ID").setValue(1);
    for (const Caso& k : casos)
        q.ParamByName(QLatin1String(k.coluna)).setValue(k.valor);
    // Open and not ExecSQL, because RETURNING hands back a row to be read.
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(u"ID").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName(u"S").AsString(), QStringLiteral("Ação"));
    q.Close();

    // NULL in every column.
    q.ParamByName(u"ID").setValue(2);
    // The text stays the same and only the values change: the second run writes ID 2 with NULL
    // everywhere else.
    for (const Caso& k : casos)
        q.ParamByName(QLatin1String(k.coluna)).Clear();
    q.Open();
    q.Close();

    q.Open(QStringLiteral("SELECT * FROM P ORDER BY ID"));
    ASSERT_EQ(q.RecordCount(), 2);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.coluna);
        TField& f = q.FieldByName(QLatin1String(k.coluna));
        if (k.texto)
            EXPECT_EQ(f.AsString(), QString::fromUtf8(k.texto));
        else
            EXPECT_EQ(f.AsVariant(), k.lido);
    }
    // On to the row with ID 2, where each of these columns must be NULL.
    q.Next();
    for (const Caso& k : casos)
        EXPECT_TRUE(q.FieldByName(QLatin1String(k.coluna)).IsNull()) << k.coluna;
    q.Close();
    c->Commit();
}

// A statement that fails before it runs, or while it runs, leaves no transaction behind on a
// connection that ends each statement's own.
TEST_F(FDQueryTest, FailedStatementsLeaveNoTransaction) {
    auto c = db->connect();
    TFDQuery q(c.get());
    q.setParamCheck(false);
    q.setSQL(QStringLiteral("UPDATE T SET NOME = ? WHERE ID = ?"));
    // One value for two markers: the call has to fail on the count, before the statement runs.
    q.setParamCount(1);
    q.Params().Items(0).setAsString(QStringLiteral("x"));
    try {
        q.ExecSQL();
        // ADD_FAILURE records the failure and goes on, so the transaction check below still
        // happens.
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parameter count mismatch"));
    }
    EXPECT_FALSE(c->InTransaction());
    q.ExecSQL(QStringLiteral("INSERT INTO T (ID) VALUES (70)"));
    // This one fails while running: for the row with ID 70 the divisor is 70 - 70 = 0.
    EXPECT_THROW(q.ExecSQL(QStringLiteral("UPDATE T SET ID = 1 / (ID - 70)")), EDatabaseError);
    EXPECT_FALSE(c->InTransaction());
    q.ExecSQL(QStringLiteral("DELETE FROM T"));
}

TEST_F(FDQueryTest, UniqueViolationCarriesCodeAndConstraint) {
    auto c = db->connect();
    TFDQuery q(c.get());
    q.ExecSQL(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (10, 'DUP')"));
    try {
        q.ExecSQL(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (11, 'DUP')"));
        // FAIL leaves the test at once; the handler below is reached only when the insert raises
        // the expected error.
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.errorCode(), 335544665L); // unique key violation
        EXPECT_TRUE(e.message().contains(QStringLiteral("UK_T_NOME"))) << e.message().toStdString();
        // 23000 is the SQL standard's state for a violated integrity constraint.
        EXPECT_EQ(e.sqlState(), QStringLiteral("23000"));
    }
    // The same query still works after the error.
    q.ExecSQL(QStringLiteral("DELETE FROM T"));
}

TEST_F(FDQueryTest, CursorLocateAndFieldLookup) {
    auto c = db->connect();
    TFDQuery q(c.get());
    // The values are given in the order of the markers. VAL is i * 150 with two decimals: 1.50,
    // 3.00 and 4.50.
    for (int i = 1; i <= 3; ++i)
        q.ExecSQL(QStringLiteral("INSERT INTO T (ID, NOME, VAL) VALUES (:ID, :NOME, :VAL)"),
                  {i, QStringLiteral("N%1").arg(i), QVariant::fromValue(Decimal(i * 150, 2))});
    // NOME is selected twice under the same name, so looking it up must cope with a duplicate.
    q.Open(QStringLiteral("SELECT ID, NOME, VAL, NOME AS NOME FROM T ORDER BY ID"));
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.RecNo(), 1);
    int seen = 0;
    for (q.First(); !q.Eof(); q.Next())
        ++seen;
    EXPECT_EQ(seen, 3);
    // The stored name is "N2", so "n2" matches only with the option on. A successful Locate also
    // moves the cursor, here to the second row, whose 3.00 reads as "3".
    EXPECT_TRUE(q.Locate(QStringLiteral("NOME"), QStringLiteral("n2"), {.caseInsensitive = true}));
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_EQ(q.FieldByName(QStringLiteral("val")).AsString(), QStringLiteral("3"));
    // Several columns are separated by semicolons and take a list of values in the same order. VAL
    // is matched by its text with a decimal comma, "4,5".
    EXPECT_TRUE(q.Locate(QStringLiteral("ID;VAL"), {3, QStringLiteral("4,5")}));
    EXPECT_EQ(q.RecNo(), 3);
    // The same search without the option respects case and finds nothing.
    EXPECT_FALSE(q.Locate(QStringLiteral("NOME"), QStringLiteral("n2")));
    EXPECT_THROW(q.FieldByName(QStringLiteral("NAO_EXISTE")), EDatabaseError);
    q.ExecSQL(QStringLiteral("DELETE FROM T"));
}

TEST_F(FDQueryTest, BadConnectionsRaiseClearErrors) {
    struct Case {
        QString database;
        QString password;
    } cases[] = {
        {QStringLiteral("/nonexistent/folder/NOPE.FDB"), QString()},
        {QStringLiteral("127.0.0.1/1:/tmp/NOPE.FDB"), QString()}, // nothing listens on port 1
    };
    for (const auto& cs : cases) {
        // Built by hand rather than taken from the shared database, since it has to point at a
        // target that cannot be opened: a missing folder in one case, a port without a server in
        // the other.
        TFDConnection c;
        c.DatabaseName = cs.database;
        c.UserName = QStringLiteral("SYSDBA");
        try {
            c.Open();
            FAIL() << cs.database.toStdString();
        } catch (const EDatabaseError& e) {
            // Both kinds of failure must carry an engine code and a text, so a caller can report
            // them.
            EXPECT_NE(e.errorCode(), 0);
            EXPECT_FALSE(e.message().isEmpty());
        }
        // A failed Open must not leave the object believing it is connected.
        EXPECT_FALSE(c.Connected());
    }
}

} // namespace
