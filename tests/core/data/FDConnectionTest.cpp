#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/data/Win1252.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <functional>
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
