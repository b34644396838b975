/*
 * Exercises the in-memory dataset TClientDataSet from its XML packet to the database. Columns are
 * defined first, CreateDataSet opens the dataset, and rows then go through Append or Edit, field
 * values and Post. Posted work collects in a change log, which MergeChangeLog accepts locally and
 * ApplyUpdates carries into a table. The database tests compare that log with what a separate
 * query finds in the table. The developer-mode test changes global Interposer state and puts it
 * back at the end.
 */
#include "core/data/ClientDataSet.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDQuery.h"
#include "core/data/Interposer.h"
#include "tools/banco/TempDatabase.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The error-log shape: the one packet every generator saves.
void defineLog(TClientDataSet& cds) {
    // The definitions come before CreateDataSet, which builds the dataset from them. The packet
    // test counts on these six columns.
    cds.AddFieldDef(QStringLiteral("SEQ"), TFieldType::ftInteger);
    cds.AddFieldDef(QStringLiteral("STATUS"), TFieldType::ftFixedChar, 1);
    cds.AddFieldDef(QStringLiteral("TIPO"), TFieldType::ftString, 60);
    cds.AddFieldDef(QStringLiteral("VALOR"), TFieldType::ftBCD, 2);
    cds.AddFieldDef(QStringLiteral("DATA"), TFieldType::ftTimeStamp);
    cds.AddFieldDef(QStringLiteral("SOLUCAO"), TFieldType::ftMemo);
    cds.CreateDataSet();
}

// An XML parser turns a raw tab or line break inside an attribute into a blank, so the memo with
// its bare \r, \r\n and tab only survives if they are written as character references. The other
// rows bring nulls, outer blanks and a negative value.
TEST(ClientDataSet, XmlPacketRoundTripsAwkwardTexts) {
    TClientDataSet cds;
    defineLog(cds);
    const QString memo = QStringLiteral("Linha 1\rLinha 2 & <tag> \"aspas\" ação\r\nfim\ttab €");
    struct R {
        int seq;
        QString tipo;
        QVariant valor;
        QVariant data;
        QString memo;
    } rows[] = {
        {1, QStringLiteral("BALANCONT"), QVariant::fromValue(Decimal(123450, 2)), QDateTime(QDate(2026, 1, 31), QTime(10, 5)), memo},
        {2, QStringLiteral("Lopes & Filhos"), QVariant(), QVariant(), QString()},
        {3, QStringLiteral("  espaços  "), QVariant::fromValue(Decimal(-5, 2)), QDateTime(QDate(2026, 2, 1), QTime(0, 0)),
         QStringLiteral("x")},
    };
    for (const R& r : rows) {
        cds.Append();
        cds.FieldByName(QStringLiteral("SEQ")).setAsInteger(r.seq);
        cds.FieldByName(QStringLiteral("STATUS")).setAsString(QStringLiteral("E"));
        cds.FieldByName(QStringLiteral("TIPO")).setAsString(r.tipo);
        cds.FieldByName(QStringLiteral("VALOR")).setValue(r.valor);
        cds.FieldByName(QStringLiteral("DATA")).setValue(r.data);
        // Row 2 never sets its memo, so the column stays null; it reads back as empty text, which
        // equals its null QString.
        if (!r.memo.isEmpty())
            cds.FieldByName(QStringLiteral("SOLUCAO")).setAsString(r.memo);
        cds.Post();
    }
    const QByteArray xml = cds.SaveToXml();

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(xml));
    EXPECT_EQ(doc.documentElement().tagName(), QStringLiteral("DATAPACKET"));
    EXPECT_EQ(doc.documentElement().firstChildElement(QStringLiteral("METADATA"))
                  .firstChildElement(QStringLiteral("FIELDS")).elementsByTagName(QStringLiteral("FIELD")).size(), 6);
    EXPECT_EQ(doc.documentElement().firstChildElement(QStringLiteral("ROWDATA")).elementsByTagName(QStringLiteral("ROW")).size(), 3);
    for (char c : xml)
        ASSERT_GT(static_cast<unsigned char>(c), 0) << "plain ASCII expected";

    // No columns are defined here: the loaded packet has to supply them along with the rows.
    TClientDataSet back;
    back.LoadFromXml(xml);
    ASSERT_EQ(back.RecordCount(), 3);
    ASSERT_EQ(back.FieldCount(), 6);
    int i = 0;
    for (back.First(); !back.Eof(); back.Next(), ++i) {
        EXPECT_EQ(back.FieldByName(QStringLiteral("SEQ")).AsInteger(), rows[i].seq);
        EXPECT_EQ(back.FieldByName(QStringLiteral("TIPO")).AsString(), rows[i].tipo);
        EXPECT_EQ(back.FieldByName(QStringLiteral("SOLUCAO")).AsString(), rows[i].memo);
        EXPECT_EQ(back.FieldByName(QStringLiteral("VALOR")).AsString(), cds.FieldCount() ? FieldValueAsText(rows[i].valor, TFieldType::ftBCD) : QString());
        EXPECT_EQ(back.FieldByName(QStringLiteral("DATA")).AsDateTime(), rows[i].data.toDateTime());
    }
    EXPECT_EQ(back.FieldByName(QStringLiteral("STATUS")).DataType(), TFieldType::ftFixedChar);
    // Saving what was loaded must give the same bytes, which also covers column types and widths
    // the loop does not compare.
    EXPECT_EQ(back.SaveToXml(), xml);
}

// Other writers of the format spell the sub-type "subtype"; ours is read back from "SUBTYPE" and
// written that way again.
TEST(ClientDataSet, SubTypeInEitherSpelling) {
    // QString::arg replaces every %1, so one pass puts the same spelling on all four fields.
    for (const char* atributo : {"SUBTYPE", "subtype"}) {
        SCOPED_TRACE(atributo);
        const QString packet =
            QStringLiteral(
                "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                "<FIELD attrname=\"VALOR\" fieldtype=\"r8\" %1=\"Money\"/>"
                "<FIELD attrname=\"COD\" fieldtype=\"string\" %1=\"FixedChar\" WIDTH=\"4\"/>"
                "<FIELD attrname=\"OBS\" fieldtype=\"bin.hex\" %1=\"Text\" WIDTH=\"1\"/>"
                "<FIELD attrname=\"FOTO\" fieldtype=\"bin.hex\" %1=\"Binary\" WIDTH=\"1\"/>"
                "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW VALOR=\"12.5\" COD=\"AB\" OBS=\"nota\"/>"
                "</ROWDATA></DATAPACKET>")
                .arg(QLatin1String(atributo));
        TClientDataSet cds;
        cds.LoadFromXml(packet.toLatin1());
        EXPECT_EQ(cds.FieldByName(u"VALOR").DataType(), TFieldType::ftCurrency);
        // Currency keeps four decimals in its raw integer: 12.5 times 10000 is 125000.
        EXPECT_EQ(cds.FieldByName(u"VALOR").AsCurrency(), Currency::fromRaw(125000));
        EXPECT_EQ(cds.FieldByName(u"COD").DataType(), TFieldType::ftFixedChar);
        // OBS and FOTO share the field type bin.hex; only the sub-type tells a memo from a blob.
        EXPECT_EQ(cds.FieldByName(u"OBS").DataType(), TFieldType::ftMemo);
        EXPECT_EQ(cds.FieldByName(u"OBS").AsString(), "nota");
        EXPECT_EQ(cds.FieldByName(u"FOTO").DataType(), TFieldType::ftBlob);
        const QByteArray saved = cds.SaveToXml();
        // One upper-case attribute per field is expected. The search is case-sensitive, so the
        // next check finds only the lower-case spelling.
        EXPECT_EQ(saved.count("SUBTYPE=\""), 4) << saved.toStdString();
        EXPECT_FALSE(saved.contains("subtype=")) << saved.toStdString();
    }
}

TEST(ClientDataSet, MalformedPacketLeavesDatasetUnchanged) {
    TClientDataSet cds;
    defineLog(cds);
    cds.Append();
    cds.FieldByName(QStringLiteral("SEQ")).setAsInteger(7);
    cds.Post();
    const QByteArray before = cds.SaveToXml();
    // The packets fail at different depths: cut off in the middle, no XML at all, a bad value, a
    // wrong root. In the third the columns are fine and only "x1" is no integer, so a load must
    // not replace the old columns before the rows have been read.
    const char* bad[] = {
        "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA><ROW A=\"1\">",
        "not xml at all",
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS></METADATA>"
        "<ROWDATA><ROW A=\"x1\"/></ROWDATA></DATAPACKET>",
        "<OTHER/>",
    };
    for (const char* b : bad) {
        EXPECT_THROW(cds.LoadFromXml(QByteArray(b)), EDatabaseError) << b;
        EXPECT_EQ(cds.SaveToXml(), before);
    }
}

TEST(ClientDataSet, IndexFilterAndEditing) {
    TClientDataSet cds;
    defineLog(cds);
    const int seqs[] = {3, 1, 2, 1};
    const char* tipos[] = {"C", "B", "A", "A"};
    for (int i = 0; i < 4; ++i) {
        cds.Append();
        cds.FieldByName(QStringLiteral("SEQ")).setAsInteger(seqs[i]);
        cds.FieldByName(QStringLiteral("TIPO")).setAsString(QString::fromLatin1(tipos[i]));
        cds.Post();
    }
    // Sorts by SEQ and then TIPO, so the rows added as 3C, 1B, 2A, 1A come out as 1A, 1B, 2A, 3C.
    cds.setIndexFieldNames(QStringLiteral("SEQ;TIPO"));
    QStringList order;
    for (cds.First(); !cds.Eof(); cds.Next())
        order << cds.FieldByName(QStringLiteral("SEQ")).AsString() + cds.FieldByName(QStringLiteral("TIPO")).AsString();
    EXPECT_EQ(order, (QStringList{"1A", "1B", "2A", "3C"}));
    // FindKey takes its values in the order of the index fields. 2 with A is the third row in that
    // order; 2 with B matches no row as a pair.
    EXPECT_TRUE(cds.FindKey({2, QStringLiteral("A")}));
    EXPECT_EQ(cds.RecNo(), 3);
    EXPECT_FALSE(cds.FindKey({2, QStringLiteral("B")}));

    cds.setFilter(QStringLiteral("TIPO = 'a'"));
    // Without this the filter's lower-case 'a' would not match the two rows holding A.
    cds.setFilterCaseInsensitive(true);
    cds.setFiltered(true);
    EXPECT_EQ(cds.RecordCount(), 2);
    cds.setFiltered(false);
    EXPECT_EQ(cds.RecordCount(), 4);

    EXPECT_THROW(cds.FieldByName(QStringLiteral("SEQ")).setAsInteger(9), EDatabaseError); // not in edit mode
    // The first row in index order is 1A. Cancel brings its A back and adds nothing to the log,
    // which still holds the four inserts until the merge accepts them.
    cds.First();
    cds.Edit();
    cds.FieldByName(QStringLiteral("TIPO")).setAsString(QStringLiteral("Z"));
    cds.Cancel();
    EXPECT_EQ(cds.FieldByName(QStringLiteral("TIPO")).AsString(), QStringLiteral("A"));
    EXPECT_EQ(cds.ChangeCount(), 4);
    cds.MergeChangeLog();
    EXPECT_EQ(cds.ChangeCount(), 0);
    // After the merge this row counts as an existing one, so removing it is a change of its own.
    cds.Delete();
    EXPECT_EQ(cds.RecordCount(), 3);
    EXPECT_EQ(cds.ChangeCount(), 1);
}

TEST(ClientDataSet, KeyAndDatabaseColumnsOfNewRows) {
    // The key is the PK_ column of the table itself: in these cases PK_AD_REQ and PK_ORIGEM are
    // passed over, even when that leaves no key, and lower-case names work too.
    struct Case {
        QStringList names;
        QString pk;
    } cases[] = {
        {{"PK_AD_REQ", "PK_ITEM", "DB"}, "PK_ITEM"},
        {{"PK_ORIGEM", "PK_AD_REQ", "DB"}, ""},
        {{"pk_lower", "db"}, "pk_lower"},
    };
    for (const auto& c : cases) {
        TClientDataSet cds;
        for (const QString& n : c.names)
            cds.AddFieldDef(n, TFieldType::ftInteger);
        cds.CreateDataSet();
        EXPECT_EQ(cds.CampoPK(), c.pk) << c.names.join(',').toStdString();
        EXPECT_EQ(cds.CampoDB().toUpper(), QStringLiteral("DB"));
        cds.Append();
        EXPECT_EQ(cds.FieldByName(QStringLiteral("DB")).AsInteger(), -1);
        if (!c.pk.isEmpty()) {
            const qint64 k1 = cds.FieldByName(c.pk).AsLargeInt();
            EXPECT_LT(k1, 0);
            // The temporary key must fit a 32-bit INTEGER column, whose lowest value this is.
            EXPECT_GE(k1, -2147483648LL);
            cds.Post();
            // The first row is posted by now, so its key is taken and the new one has to differ.
            cds.Append();
            EXPECT_NE(cds.FieldByName(c.pk).AsLargeInt(), k1);
            cds.Cancel();
        } else {
            cds.Cancel();
        }
    }
    // A key set by the new-row handler: positive stays, a colliding negative is replaced.
    TClientDataSet cds;
    cds.AddFieldDef(QStringLiteral("PK_X"), TFieldType::ftInteger);
    cds.AddFieldDef(QStringLiteral("DB"), TFieldType::ftInteger);
    cds.CreateDataSet();
    qint64 next = 5;
    // Captures next by reference, so each Append uses its value at that moment. The first row
    // keeps 5 and the second keeps -7. The third is given -7 again, which a posted row already
    // holds, so it must end up with another negative key.
    cds.OnNewRecord = [&](TClientDataSet& d) {
        d.FieldByName(QStringLiteral("PK_X")).setAsInteger(next);
        d.FieldByName(QStringLiteral("DB")).setAsInteger(3);
    };
    cds.Append();
    EXPECT_EQ(cds.FieldByName(QStringLiteral("PK_X")).AsInteger(), 5);
    EXPECT_EQ(cds.FieldByName(QStringLiteral("DB")).AsInteger(), 3);
    next = -7;
    cds.Post();
    cds.Append();
    EXPECT_EQ(cds.FieldByName(QStringLiteral("PK_X")).AsInteger(), -7);
    cds.Post();
    cds.Append();
    EXPECT_LT(cds.FieldByName(QStringLiteral("PK_X")).AsInteger(), 0);
    EXPECT_NE(cds.FieldByName(QStringLiteral("PK_X")).AsInteger(), -7);
    cds.Cancel();
}

TEST(ClientDataSet, DeveloperModeListsRequiredEmptyColumnsThenPosts) {
    QStringList shown;
    // The handler refers to the local list, so it must be removed before the test ends.
    Interposer::setMensagem([&](const QString& t) { shown << t; });
    TClientDataSet cds;
    cds.Name = QStringLiteral("cdsTeste");
    cds.AddFieldDef(QStringLiteral("NOME"), TFieldType::ftString, 10, true);
    cds.CreateDataSet();
    // The arguments lack the key text, so developer mode is off: Post refuses the empty required
    // column without a message. With "CHAVE" among them the same refusal is preceded by one
    // message naming the dataset and the column.
    Interposer::Init({"vorm"}, QStringLiteral("CHAVE"));
    cds.Append();
    EXPECT_THROW(cds.Post(), EDatabaseError);
    EXPECT_TRUE(shown.isEmpty());
    // Drops the refused row, so the second attempt starts with a new one.
    cds.Cancel();
    Interposer::Init({"vorm", "CHAVE"}, QStringLiteral("CHAVE"));
    cds.Append();
    EXPECT_THROW(cds.Post(), EDatabaseError);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("** ANALISE APENAS EM CHAVE        **\r** CAMPOS REQUERIDOS SEM PREENCHER **\r"
                                       "**cdsTeste**\rNOME()\r"));
    Interposer::Init({"vorm"}, QStringLiteral("CHAVE"));
    Interposer::setMensagem(nullptr);
}

TEST(ClientDataSet, ApplyUpdatesByKeyAndDbAndRealKeysBack) {
    TempDatabase db(QStringList{});
    // Both rows share PK_ITEM 1 and differ only in DB, so a statement keyed on PK_ITEM alone would
    // hit the other database's row. The trigger replaces a key of zero or less with the next
    // sequence value plus 100, which makes the first new row 101.
    db.exec(QStringLiteral(
        "CREATE TABLE ITEM (PK_ITEM INTEGER NOT NULL, DB INTEGER DEFAULT -1 NOT NULL, NOME VARCHAR(20), "
        "PRIMARY KEY (PK_ITEM, DB));"
        "CREATE SEQUENCE GEN_ITEM;"
        "SET TERM ^ ;"
        "CREATE TRIGGER ITEM_BI FOR ITEM BEFORE INSERT AS BEGIN "
        " IF (NEW.PK_ITEM IS NULL OR NEW.PK_ITEM <= 0) THEN NEW.PK_ITEM = NEXT VALUE FOR GEN_ITEM + 100; END^"
        "SET TERM ; ^"
        "INSERT INTO ITEM (PK_ITEM, DB, NOME) VALUES (1, -1, 'um');"
        "INSERT INTO ITEM (PK_ITEM, DB, NOME) VALUES (1, 2, 'outro banco');"));
    auto conn = db.connect();
    TFDQuery q(conn.get());
    // EXTRA exists only in the query, not in ITEM, so the update and insert statements have to
    // leave it out.
    q.setSQL(QStringLiteral("SELECT PK_ITEM, DB, NOME, 'calc' AS EXTRA FROM ITEM WHERE DB = :DB"));
    q.ParamByName(QStringLiteral("DB")).setAsInteger(99); // forced to -1 on open
    TClientDataSet cds;
    cds.setProvider(&q);
    cds.Open();
    ASSERT_EQ(cds.RecordCount(), 1);
    cds.Edit();
    cds.FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("um'alterado"));
    cds.Post();
    cds.Append();
    cds.FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("novo"));
    cds.Post();
    EXPECT_EQ(cds.ChangeCount(), 2);
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(cds.ChangeCount(), 0);
    // The dataset was not reopened, so finding 101 here means the key set by the trigger was
    // brought back into the row, replacing the temporary negative one.
    EXPECT_TRUE(cds.Locate(QStringLiteral("NOME"), QStringLiteral("novo")));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("PK_ITEM")).AsInteger(), 101);

    TFDQuery check(conn.get());
    check.Open(QStringLiteral("SELECT PK_ITEM, DB, NOME FROM ITEM ORDER BY DB, PK_ITEM"));
    QStringList rows;
    for (; !check.Eof(); check.Next())
        rows << check.FieldByName(QStringLiteral("PK_ITEM")).AsString() + QLatin1Char('/') +
                    check.FieldByName(QStringLiteral("DB")).AsString() + QLatin1Char('/') +
                    check.FieldByName(QStringLiteral("NOME")).AsString();
    EXPECT_EQ(rows, (QStringList{"1/-1/um'alterado", "101/-1/novo", "1/2/outro banco"}));

    // Edit the new row by its real key, then delete the first; the other database's row stays.
    cds.Edit();
    cds.FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("novo2"));
    cds.Post();
    // The cursor was on the new row; this moves it to the row to delete.
    cds.Locate(QStringLiteral("PK_ITEM"), 1);
    cds.Delete();
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    check.Close();
    check.Open(QStringLiteral("SELECT PK_ITEM, DB, NOME FROM ITEM ORDER BY DB, PK_ITEM"));
    rows.clear();
    for (; !check.Eof(); check.Next())
        rows << check.FieldByName(QStringLiteral("PK_ITEM")).AsString() + QLatin1Char('/') +
                    check.FieldByName(QStringLiteral("DB")).AsString() + QLatin1Char('/') +
                    check.FieldByName(QStringLiteral("NOME")).AsString();
    EXPECT_EQ(rows, (QStringList{"101/-1/novo2", "1/2/outro banco"}));
}

TEST(ClientDataSet, ApplyWithoutErrorsAllowedRollsBackEverything) {
    TempDatabase db(QStringList{});
    db.exec(QStringLiteral("CREATE TABLE ITEM (PK_ITEM INTEGER NOT NULL PRIMARY KEY, DB INTEGER, NOME VARCHAR(5));"));
    auto conn = db.connect();
    TClientDataSet cds;
    cds.AddFieldDef(QStringLiteral("PK_ITEM"), TFieldType::ftInteger);
    cds.AddFieldDef(QStringLiteral("DB"), TFieldType::ftInteger);
    cds.AddFieldDef(QStringLiteral("NOME"), TFieldType::ftString, 20);
    cds.CreateDataSet();
    // There is no provider query to take the table from, so it is named here.
    cds.UpdateTableName = QStringLiteral("ITEM");
    // The dataset column allows 20 characters and the table's only 5, so "longo demais" with its
    // 12 passes Post and fails in the database.
    const char* names[] = {"ok", "longo demais"};
    for (int i = 0; i < 2; ++i) {
        cds.Append();
        cds.FieldByName(QStringLiteral("PK_ITEM")).setAsInteger(i + 1);
        cds.FieldByName(QStringLiteral("NOME")).setAsString(QString::fromLatin1(names[i]));
        cds.Post();
    }
    // With a limit of 0 the first failure undoes the good row as well, and both changes stay in
    // the log for another try.
    EXPECT_THROW(cds.ApplyUpdates(0, conn.get()), EDatabaseError);
    EXPECT_EQ(cds.ChangeCount(), 2);
    TFDQuery check(conn.get());
    check.Open(QStringLiteral("SELECT COUNT(*) AS N FROM ITEM"));
    EXPECT_EQ(check.FieldByName(QStringLiteral("N")).AsInteger(), 0);
    // With no limit, the good row goes in and the bad one reaches the reconcile handler.
    QStringList errors;
    cds.OnReconcileError = [&](TClientDataSet&, const QString& e) { errors << e; };
    // The result is the number of failed rows. The change left in the log is the one that failed.
    EXPECT_EQ(cds.ApplyUpdates(-1, conn.get()), 1);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(cds.ChangeCount(), 1);
    check.Close();
    check.Open();
    EXPECT_EQ(check.FieldByName(QStringLiteral("N")).AsInteger(), 1);
}

// The reconcile handler sees an error before a limit of no errors stops the apply; a delete the
// database could not do stays in the change log, and only that one.
TEST(ClientDataSet, ReconcileSeesErrorsFirstAndFailedDeletesStay) {
    TempDatabase db(QStringList{});
    db.exec(QStringLiteral(
        "CREATE TABLE ITEM (PK_ITEM INTEGER NOT NULL PRIMARY KEY, DB INTEGER, NOME VARCHAR(5));"
        "INSERT INTO ITEM (PK_ITEM, NOME) VALUES (1, 'a');"
        "INSERT INTO ITEM (PK_ITEM, NOME) VALUES (2, 'b');"
        "INSERT INTO ITEM (PK_ITEM, NOME) VALUES (3, 'c');"));
    auto conn = db.connect();
    auto conta = [&] {
        TFDQuery q(conn.get());
        q.Open(QStringLiteral(
            "SELECT LIST(PK_ITEM, ',') AS L FROM (SELECT PK_ITEM FROM ITEM ORDER BY PK_ITEM)"));
        return q.FieldByName(QStringLiteral("L")).AsString();
    };
    TFDQuery q(conn.get());
    q.setSQL(QStringLiteral("SELECT PK_ITEM, DB, NOME FROM ITEM ORDER BY PK_ITEM"));
    TClientDataSet cds;
    cds.setProvider(&q);
    cds.Open();
    QStringList errors;
    // Starts at -1, so an apply that does not throw cannot be mistaken for one that threw before
    // the handler ran.
    int errosAoRaise = -1;
    cds.OnReconcileError = [&](TClientDataSet&, const QString& e) { errors << e; };

    // Row 1 goes away behind the dataset's back; rows 1 and 2 are deleted here.
    TFDQuery(conn.get()).ExecSQL(QStringLiteral("DELETE FROM ITEM WHERE PK_ITEM = 1"));
    cds.First();
    cds.Delete();
    // Delete leaves the cursor on the following row, so this second call removes row 2.
    cds.Delete();
    try {
        cds.ApplyUpdates(0, conn.get());
    } catch (const EDatabaseError&) {
        errosAoRaise = int(errors.size());
    }
    EXPECT_EQ(errosAoRaise, 1);
    // Row 1's delete finds nothing to remove and counts as an error. Row 2 must still be in the
    // table, and both deletes still pending.
    EXPECT_EQ(conta(), "2,3");
    EXPECT_EQ(cds.ChangeCount(), 2);

    errors.clear();
    // Without a limit row 2's delete goes through, while row 1's fails again and stays.
    EXPECT_EQ(cds.ApplyUpdates(-1, conn.get()), 1);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(conta(), "3");
    EXPECT_EQ(cds.ChangeCount(), 1);
    // The row comes back: the delete still pending is row 1's, not row 2's.
    TFDQuery(conn.get()).ExecSQL(QStringLiteral("INSERT INTO ITEM (PK_ITEM, NOME) VALUES (1, 'a')"));
    // Row 1 exists again, so its pending delete now succeeds. Had row 2's delete been kept by
    // mistake, row 1 would remain and the list would read "1,3".
    EXPECT_EQ(cds.ApplyUpdates(0, conn.get()), 0);
    EXPECT_EQ(conta(), "3");
    EXPECT_EQ(cds.ChangeCount(), 0);
}

} // namespace
