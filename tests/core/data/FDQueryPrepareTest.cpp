#include "core/data/Currency.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "support/TempDatabase.h"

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
        q.ParamByName("NOME").setValue(l.nome.isNull() ? QVariant() : QVariant(l.nome));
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
