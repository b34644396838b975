#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/data/Win1252.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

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
