#include "core/data/FDConnection.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDQuery.h"
#include "core/data/Win1252.h"
#include "tools/banco/TempDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Work left pending when a connection closes is committed, not lost: the generators' connection
// keeps its transaction open between statements, and the program closes it on the way out.
TEST(FDConnection, ClosingCommitsPendingWork) {
    TempDatabase db(QStringList{});
    db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY);"));
    auto other = db.connect();
    auto count = [&] {
        TFDQuery q(other.get());
        q.Open(QStringLiteral("SELECT COUNT(*) AS N FROM T"));
        const int n = q.FieldByName(QStringLiteral("N")).AsInteger();
        q.Close();
        other->Commit(); // a fresh snapshot for the next look
        return n;
    };
    auto c = db.connect();
    c->AutoStop = false;
    TFDQuery w(c.get());
    w.ExecSQL(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    w.ExecSQL(QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
    EXPECT_TRUE(c->InTransaction());
    EXPECT_EQ(count(), 0);
    c->Close();
    EXPECT_FALSE(c->Connected());
    EXPECT_EQ(count(), 2);
}

} // namespace

namespace {

// Scrambled user codes and rights (stored in WIN1252 columns) hold any byte, also the five that the
// code page leaves undefined: they must come back as they went in, as parameters and as text.
TEST(FDConnection, UndefinedWindows1252BytesRoundTrip) {
    TempDatabase db(QStringList{});
    db.exec(QStringLiteral("CREATE TABLE W (S VARCHAR(20) CHARACTER SET WIN1252);"));
    QString text;
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x80, 0xFF})
        text += QChar(Win1252::toUnicode(static_cast<unsigned char>(b)));
    auto c = db.connect();
    TFDQuery q(c.get());
    q.setSQL(QStringLiteral("INSERT INTO W (S) VALUES (:S)"));
    q.ParamByName(QStringLiteral("S")).setAsString(text);
    EXPECT_EQ(q.ExecSQL(), 1);
    q.setSQL(QStringLiteral("SELECT S, OCTET_LENGTH(S) AS N FROM W WHERE S = :S"));
    q.ParamByName(QStringLiteral("S")).setAsString(text);
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("S")).AsString(), text);
    EXPECT_EQ(q.FieldByName(QStringLiteral("N")).AsInteger(), 7);
}

} // namespace

namespace {

// The engine's number of the attachment a connection works on.
qint64 attachmentId(TFDConnection& c) {
    TFDQuery q(&c);
    q.Open(QStringLiteral("SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE"));
    return q.FieldByName(QStringLiteral("ID")).AsLargeInt();
}

// A connection that shares its attachment, not yet open.
std::unique_ptr<TFDConnection> shared(const TempDatabase& db) {
    auto c = std::make_unique<TFDConnection>();
    c->DatabaseName = db.path();
    c->UserName = TempDatabase::user();
    c->Password = TempDatabase::password();
    c->ShareAttachment = true;
    return c;
}

// Connections that share: one attachment for the same database and account, kept across a close
// while the object lives; a connection that does not share, or differs in account or character
// set, attaches on its own.
TEST(FDConnection, SharedConnectionsAttachOnce) {
    TempDatabase db(QStringList{});
    struct Caso {
        const char* nome;
        std::function<void(TFDConnection&)> ajusta; // the second connection's difference
        long attachments;                            // made by opening both, closing and reopening
        bool sameAttachment;                         // the two work on one attachment
        bool reopenedOnTheSame;                      // the second one's reopen finds its attachment
    };
    const std::vector<Caso> casos = {
        {"same database and account", [](TFDConnection&) {}, 1, true, true},
        {"second one does not share", [](TFDConnection& c) { c.ShareAttachment = false; }, 3, false, false},
        {"other character set", [](TFDConnection& c) { c.CharacterSet = QStringLiteral("UTF8"); }, 2, false,
         true},
        {"other role", [](TFDConnection& c) { c.RoleName = QStringLiteral("OUTRA"); }, 2, false, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const long antes = TFDConnection::AttachmentsMade();
        auto a = shared(db);
        auto b = shared(db);
        caso.ajusta(*b);
        const qint64 idA = attachmentId(*a);
        const qint64 idB = attachmentId(*b);
        EXPECT_EQ(idA == idB, caso.sameAttachment);
        b->Close();
        EXPECT_FALSE(b->Connected());
        EXPECT_TRUE(a->Connected());
        EXPECT_EQ(attachmentId(*b) == idB, caso.reopenedOnTheSame);
        EXPECT_EQ(TFDConnection::AttachmentsMade() - antes, caso.attachments);
    }
}

// The attachment lives while some connection object holds it: closed ones too, so a data module
// that closes and reopens its connection does not attach again; once every holder is gone, the
// next open attaches anew.
TEST(FDConnection, SharedAttachmentLivesWhileAHolderLives) {
    TempDatabase db(QStringList{});
    const long antes = TFDConnection::AttachmentsMade();
    {
        auto a = shared(db);
        a->Open();
        a->Close();
        auto b = shared(db);
        b->Open();
        EXPECT_EQ(TFDConnection::AttachmentsMade() - antes, 1);
    }
    auto c = shared(db);
    c->Open();
    EXPECT_EQ(TFDConnection::AttachmentsMade() - antes, 2);
}

// Sharing the attachment does not share the work: each connection keeps its own transactions, so
// what one has not committed stays unseen by the other, and a rollback undoes only its own rows.
TEST(FDConnection, SharedConnectionsKeepTheirOwnTransactions) {
    TempDatabase db(QStringList{});
    db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY);"));
    auto a = shared(db);
    auto b = shared(db);
    ASSERT_EQ(attachmentId(*a), attachmentId(*b));
    auto count = [](TFDConnection& c) {
        TFDQuery q(&c);
        q.Open(QStringLiteral("SELECT COUNT(*) AS N FROM T"));
        return q.FieldByName(QStringLiteral("N")).AsInteger();
    };
    a->StartTransaction();
    b->StartTransaction();
    TFDQuery(a.get()).ExecSQL(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    TFDQuery(b.get()).ExecSQL(QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
    EXPECT_EQ(count(*a), 1); // its own row only
    a->Commit();
    b->Rollback();
    EXPECT_EQ(count(*b), 1);
    EXPECT_EQ(count(*a), 1);
}

// An attachment the engine ended (a lost server, an administrator's kill) is not handed out again:
// the next open attaches anew and works.
TEST(FDConnection, SharedAttachmentThatNoLongerAnswersIsReplaced) {
    TempDatabase db(QStringList{});
    auto a = shared(db);
    const qint64 morto = attachmentId(*a);
    auto outra = db.connect();
    TFDQuery(outra.get()).ExecSQL(
        QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(morto));
    try {
        a->Close();
    } catch (...) {
    }
    const long antes = TFDConnection::AttachmentsMade();
    auto b = shared(db);
    const qint64 novo = attachmentId(*b);
    EXPECT_NE(novo, morto);
    EXPECT_EQ(TFDConnection::AttachmentsMade() - antes, 1);
    EXPECT_EQ(attachmentId(*a), novo);
}

} // namespace

namespace {

// A table of ids and two connections on it: `c`, the one under test, and `other`, which sees only
// what `c` committed.
struct Ids {
    TempDatabase db{QStringList{}};
    std::unique_ptr<TFDConnection> c, other;
    Ids() {
        db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER);"));
        c = db.connect();
        other = db.connect();
    }
    void insert(int id) {
        TFDQuery(c.get()).ExecSQL(QStringLiteral("INSERT INTO T (ID) VALUES (%1)").arg(id));
    }
    // The ids `other` sees, in order.
    std::vector<int> committed() {
        std::vector<int> ids;
        TFDQuery q(other.get());
        for (q.Open(QStringLiteral("SELECT ID FROM T ORDER BY ID")); !q.Eof(); q.Next())
            ids.push_back(q.Fields(0).AsInteger());
        return ids;
    }
};

// The guard ends the transaction it started on every way out, and leaves one it joined to its
// owner. Row 1 is written before the guard (in an explicit transaction, or as work pending in an
// auto-started one), row 2 inside it.
TEST(TransactionGuard, EndsWhatItStartedLeavesWhatItJoined) {
    enum Antes { nada, explicita, pendente };
    enum Fim { commit, excecao, sai };
    constexpr auto junta = TransactionGuard::Pending::Join;
    constexpr auto antesConfirma = TransactionGuard::Pending::CommitFirst;
    struct Caso {
        const char* nome;
        Antes antes;
        TransactionGuard::Pending modo;
        Fim fim;
        bool dona;                // the guard started the transaction
        std::vector<int> logo;    // what the other connection sees as the guard goes
        bool aberta;              // the connection still has a transaction then
        std::vector<int> aoFinal; // ... and once the connection commits what is left
    } casos[] = {
        // clang-format off
        {"starts, commits",                 nada,      junta,         commit,  true,  {2},    false, {2}},
        {"starts, exception",               nada,      junta,         excecao, true,  {},     false, {}},
        {"starts, leaves without commit",   nada,      junta,         sai,     true,  {},     false, {}},
        {"joins explicit, commits",         explicita, junta,         commit,  false, {},     true,  {1, 2}},
        {"joins explicit, exception",       explicita, junta,         excecao, false, {},     true,  {1, 2}},
        {"joins pending work, commits",     pendente,  junta,         commit,  false, {},     true,  {1, 2}},
        {"commits pending, exception",      pendente,  antesConfirma, excecao, true,  {1},    false, {1}},
        {"commits explicit, commits",       explicita, antesConfirma, commit,  true,  {1, 2}, false, {1, 2}},
        // clang-format on
    };
    Ids t;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TFDQuery(t.c.get()).ExecSQL(QStringLiteral("DELETE FROM T"));
        t.c->Commit();
        t.c->AutoStop = k.antes != pendente;
        if (k.antes == explicita)
            t.c->StartTransaction();
        if (k.antes != nada)
            t.insert(1);
        try {
            TransactionGuard g(*t.c, k.modo);
            EXPECT_EQ(g.Owns(), k.dona);
            t.insert(2);
            if (k.fim == excecao)
                throw std::runtime_error("stop");
            if (k.fim == commit)
                g.Commit();
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(t.committed(), k.logo);
        EXPECT_EQ(t.c->InTransaction(), k.aberta);
        t.c->Commit();
        EXPECT_EQ(t.committed(), k.aoFinal);
    }
}

// Engine errors a caller acts on, by kind; everything else, the layer's own errors included, is Other.
TEST(DbErrorKind, EngineErrorsByKind) {
    Ids t;
    t.db.exec(QStringLiteral("CREATE TABLE U (N INTEGER); CREATE UNIQUE INDEX UX_U ON U (N);"));
    t.insert(1);
    TFDQuery(t.c.get()).ExecSQL(QStringLiteral("INSERT INTO U (N) VALUES (1)"));
    auto kindOf = [&](const char* sql) {
        try {
            TFDQuery(t.c.get()).ExecSQL(QString::fromLatin1(sql));
        } catch (const EDatabaseError& e) {
            return e.kind();
        }
        ADD_FAILURE() << sql << ": no error";
        return DbErrorKind::Other;
    };
    EXPECT_EQ(kindOf("INSERT INTO T (ID) VALUES (1)"), DbErrorKind::DuplicateKey); // primary key
    EXPECT_EQ(kindOf("INSERT INTO U (N) VALUES (1)"), DbErrorKind::DuplicateKey);  // unique index alone
    EXPECT_EQ(kindOf("INSERT INTO NOWHERE (ID) VALUES (1)"), DbErrorKind::Other);
    EXPECT_EQ(kindOf("UPDATE T SET V = 1 / 0"), DbErrorKind::Other);
    EXPECT_EQ(EDatabaseError(QStringLiteral("Key violation")).kind(), DbErrorKind::Other);
    // How a read-committed wait can end once the holder committed, and the same code for other causes.
    EXPECT_EQ(EDatabaseError(QStringLiteral("erased record"), 335544382L).kind(), DbErrorKind::Conflict);
    EXPECT_EQ(EDatabaseError(QStringLiteral("anything else"), 335544382L).kind(), DbErrorKind::Other);
    // A database file another program holds, and the same code for another I/O failure.
    EXPECT_EQ(EDatabaseError(QStringLiteral("I/O error during \"lock\" operation for file \"/b/X.FDB\""),
                             335544344L)
                  .kind(),
              DbErrorKind::InUse);
    EXPECT_EQ(EDatabaseError(QStringLiteral("I/O error during \"open\" operation for file \"/b/X.FDB\""),
                             335544344L)
                  .kind(),
              DbErrorKind::Other);
    // A file that can only be read, and the same code refusing an SQL privilege.
    EXPECT_EQ(EDatabaseError(QStringLiteral("no permission for read-write access to database /b/X.FDB"), 335544352L)
                  .kind(),
              DbErrorKind::ReadOnly);
    EXPECT_EQ(EDatabaseError(QStringLiteral("no permission for INSERT access to TABLE T"), 335544352L).kind(),
              DbErrorKind::Other);

    // `other` changes the row and commits while `c` waits on it: `c` cannot go on.
    t.other->StartTransaction();
    TFDQuery(t.other.get()).ExecSQL(QStringLiteral("UPDATE T SET V = 2 WHERE ID = 1"));
    std::jthread commits([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        t.other->Commit();
    });
    EXPECT_EQ(kindOf("UPDATE T SET V = 3 WHERE ID = 1"), DbErrorKind::Conflict);
}

// A lock wait past its deadline is cancelled and the connection then works as before; a deadline
// not reached cancels nothing, and one that passes between statements says so and stops none.
TEST(StatementDeadline, CancelsAWaitPastItAndNothingElse) {
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    Ids t;
    t.insert(1);
    t.other->StartTransaction();
    TFDQuery(t.other.get()).ExecSQL(QStringLiteral("UPDATE T SET V = 2 WHERE ID = 1"));
    const Clock::time_point start = Clock::now();
    {
        StatementDeadline deadline(*t.c, start + milliseconds(300));
        try {
            TFDQuery(t.c.get()).ExecSQL(QStringLiteral("UPDATE T SET V = 3 WHERE ID = 1"));
            ADD_FAILURE() << "the wait was not cancelled";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.kind(), DbErrorKind::Cancelled) << e.message().toStdString();
        }
        EXPECT_TRUE(deadline.Finish());
    }
    EXPECT_GE(Clock::now() - start, milliseconds(300));
    EXPECT_FALSE(t.c->InTransaction());
    t.other->Rollback();

    // In time: nothing is cancelled.
    {
        StatementDeadline deadline(*t.c, Clock::now() + std::chrono::seconds(30));
        EXPECT_EQ(TFDQuery(t.c.get()).ExecSQL(QStringLiteral("UPDATE T SET V = 4 WHERE ID = 1")), 1);
        EXPECT_FALSE(deadline.Finish());
    }
    // Passed between statements: the next statement still runs.
    {
        StatementDeadline deadline(*t.c, Clock::now());
        std::this_thread::sleep_for(milliseconds(100));
        EXPECT_TRUE(deadline.Finish());
    }
    EXPECT_EQ(TFDQuery(t.c.get()).ExecSQL(QStringLiteral("UPDATE T SET V = 5 WHERE ID = 1")), 1);
    EXPECT_EQ(t.committed(), std::vector<int>{1});
}

} // namespace
