#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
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
