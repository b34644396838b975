/*
 * Runs one prepared statement several times through TFDQuery, against a temporary database with a
 * single table P. The first test binds values by name, the second by position with the parameter
 * check off. Each fills P with repeated ExecSQL calls, then reads it back with an ordered SELECT
 * and joins every row into one text. Parameters are set after setSQL, since a new text starts a
 * new parameter list.
 */
#include "core/data/Currency.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "tools/banco/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(FDQueryPrepare, KeptStatementRunsWithNewValuesUntilTheTextChanges) {
    TempDatabase db(QStringList{});
    db.exec(QStringLiteral("CREATE TABLE P (ID INTEGER, NOME VARCHAR(10), VAL NUMERIC(15,2));"));
    auto c = db.connect();
    c->Open();
    TFDQuery q(c.get());
    q.setSQL(QStringLiteral("INSERT INTO P (ID, NOME, VAL) VALUES (:ID, :NOME, :VAL)"));
    q.Prepare();
    EXPECT_FALSE(q.Prepared()); // prepared on first use
    struct Linha {
        int id;
        QString nome; // null: NULL
        const char* val;
    } linhas[] = {
        {1, QStringLiteral("um"), "1.25"}, {2, QString(), "-0.50"}, {3, QStringLiteral("três"), "0"}};
    for (const Linha& l : linhas) {
        q.ParamByName("ID").setAsInteger(l.id);
        // A null QString becomes an invalid QVariant, which is stored as NULL; the SELECT below
        // shows that row's name as '-' through COALESCE.
        q.ParamByName("NOME").setValue(l.nome.isNull() ? QVariant() : QVariant(l.nome));
        // The input uses a decimal point, while AsString answers with a comma and no trailing
        // zeros: "-0.50" comes back as "-0,5".
        q.ParamByName("VAL").setAsCurrency(Currency::parse(QString::fromLatin1(l.val)));
        EXPECT_EQ(q.ExecSQL(), 1);
        EXPECT_TRUE(q.Prepared());
    }

    // Reconnected: the statement of the old attachment is dropped and a new one prepared.
    c->Close();
    c->Open();
    q.ParamByName("ID").setAsInteger(4);
    q.ParamByName("NOME").setAsString(QStringLiteral("quatro"));
    q.ParamByName("VAL").setAsCurrency(Currency::fromInt(4));
    EXPECT_EQ(q.ExecSQL(), 1);

    q.setSQL(QStringLiteral("SELECT ID, COALESCE(NOME, '-') AS NOME, VAL FROM P ORDER BY ID"));
    EXPECT_FALSE(q.Prepared());
    q.Open();
    QStringList lidas;
    for (; !q.Eof(); q.Next())
        lidas << q.FieldByName("ID").AsString() + u'|' + q.FieldByName("NOME").AsString() + u'|' +
                     q.FieldByName("VAL").AsString();
    EXPECT_EQ(lidas, (QStringList{"1|um|1,25", "2|-|-0,5", "3|três|0", "4|quatro|4"}));
}

} // namespace

namespace {

// With the check off the block's ":NAME" are its own variables and "?" take the values by position.
TEST(FDQueryPrepare, PositionalParametersFillABlock) {
    TempDatabase db(QStringList{});
    db.exec(QStringLiteral("CREATE TABLE P (ID INTEGER, NOME VARCHAR(10), VAL NUMERIC(15,2));"));
    auto c = db.connect();
    c->Open();
    TFDQuery q(c.get());
    EXPECT_THROW(q.setParamCount(1), EDatabaseError); // names are parsed with the check on
    // The check goes off before the text is set, so that :A, :B, :V and :A2 stay inside the block
    // instead of becoming parameters.
    q.setParamCheck(false);
    q.setSQL(QStringLiteral(
        "EXECUTE BLOCK (A INTEGER = ?, B VARCHAR(10) = ?, V NUMERIC(15,2) = ?, A2 INTEGER = ?) AS BEGIN "
        "INSERT INTO P (ID, NOME, VAL) VALUES (:A, :B, :V); "
        "INSERT INTO P (ID, NOME, VAL) VALUES (:A2, 'x:y', :V); END"));
    EXPECT_THROW(q.ExecSQL(), EDatabaseError); // four markers, no values
    // One for each "?" in the header, in the order A, B, V, A2.
    q.setParamCount(4);
    ASSERT_EQ(q.Params().Count(), 4);
    q.Prepare();
    struct Linha {
        int a, a2;
        QString nome; // null: NULL
        const char* val;
    } linhas[] = {{1, 2, QStringLiteral("ação"), "1.25"}, {3, 4, QString(), "-0.50"}};
    // Each run inserts two rows sharing one value: the first run gives IDs 1 and 2, both with
    // 1,25. The literal 'x:y' shows that a colon inside quotes survives.
    for (const Linha& l : linhas) {
        q.Params().Items(0).setAsInteger(l.a);
        q.Params().Items(1).setValue(l.nome.isNull() ? QVariant() : QVariant(l.nome));
        q.Params().Items(2).setAsCurrency(Currency::parse(QString::fromLatin1(l.val)));
        // A positional parameter is also found by its number counted from 1, so "4" is the fourth
        // marker, A2.
        q.ParamByName("4").setAsInteger(l.a2);
        q.ExecSQL();
        EXPECT_TRUE(q.Prepared());
    }

    // setSQL drops them: the same text without a count no longer matches its markers.
    q.setSQL(q.SQL());
    EXPECT_EQ(q.Params().Count(), 0);
    EXPECT_THROW(q.ExecSQL(), EDatabaseError);

    q.setParamCheck(true);
    q.Open(QStringLiteral("SELECT ID, COALESCE(NOME, '-') AS NOME, VAL FROM P ORDER BY ID"));
    QStringList lidas;
    for (; !q.Eof(); q.Next())
        lidas << q.FieldByName("ID").AsString() + u'|' + q.FieldByName("NOME").AsString() + u'|' +
                     q.FieldByName("VAL").AsString();
    EXPECT_EQ(lidas, (QStringList{"1|ação|1,25", "2|x:y|1,25", "3|-|-0,5", "4|x:y|-0,5"}));
}

} // namespace
