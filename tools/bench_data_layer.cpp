// Opening and walking 200,000 rows of 10 mixed columns through the data layer, against a bare
// fetch loop on the Firebird client over the same rows. Prints both times and their ratio.
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/data/FbClient.h"
#include "support/TempDatabase.h"

#include <QElapsedTimer>
#include <cstdio>

using namespace Firebird;

namespace {

const char* kSelect = "SELECT ID, QTD, VALOR, NOME, DT, TS, COD, OBS, TOTAL, FLAG FROM BENCH";

double layerSeconds(TFDConnection& conn, qint64* checksum) {
    QElapsedTimer t;
    t.start();
    TFDQuery q(&conn);
    q.Open(QString::fromLatin1(kSelect));
    TField& id = q.FieldByName(QStringLiteral("ID"));
    qint64 sum = 0;
    for (q.First(); !q.Eof(); q.Next())
        sum += id.AsLargeInt();
    *checksum = sum;
    return t.nsecsElapsed() / 1e9;
}

double bareSeconds(TFDConnection& conn, qint64* checksum) {
    QElapsedTimer t;
    t.start();
    FbClient::Status st;
    IAttachment* att = conn.attachment();
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    st.check();
    IStatement* stmt = att->prepare(&st, tra, 0, kSelect, 3, IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    IMessageMetadata* meta = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    const unsigned idOffset = meta->getOffset(&st, 0);
    IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
    st.check();
    qint64 sum = 0;
    while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK)
        sum += *reinterpret_cast<const qint32*>(buf.data() + idOffset);
    rs->close(&st);
    meta->release();
    stmt->free(&st);
    tra->commit(&st);
    st.check();
    *checksum = sum;
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    TempDatabase db(QStringList{}, QStringLiteral("BENCH.FDB"));
    db.exec(QStringLiteral(
        "CREATE TABLE BENCH (ID INTEGER NOT NULL PRIMARY KEY, QTD SMALLINT, VALOR NUMERIC(15,2), NOME VARCHAR(60), "
        "DT DATE, TS TIMESTAMP, COD CHAR(10), OBS VARCHAR(120), TOTAL BIGINT, FLAG CHAR(1));"));
    db.exec(QStringLiteral(
                "SET TERM ^ ;"
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO BENCH VALUES (:I, MOD(:I, 300), :I * 1.25, 'FORNECEDOR NUMERO ' || :I, "
                "DATEADD(MOD(:I, 365) DAY TO DATE '2026-01-01'), DATEADD(:I SECOND TO TIMESTAMP '2026-01-01 08:00:00'), "
                "'C' || MOD(:I, 997), 'OBSERVACAO DO LANCAMENTO ' || :I, :I * 1000, 'S'); I = I + 1; END END^"
                "SET TERM ; ^")
                .arg(rows));
    auto conn = db.connect();
    qint64 a = 0, b = 0;
    // Warm the page cache once, then take the best of three for each.
    bareSeconds(*conn, &b);
    double layer = 1e9, bare = 1e9;
    for (int i = 0; i < 3; ++i) {
        layer = std::min(layer, layerSeconds(*conn, &a));
        bare = std::min(bare, bareSeconds(*conn, &b));
    }
    if (a != b) {
        std::fprintf(stderr, "checksums differ: %lld %lld\n", static_cast<long long>(a), static_cast<long long>(b));
        return 1;
    }
    std::printf("rows: %d\n", rows);
    std::printf("data layer (open + walk): %.3f s\n", layer);
    std::printf("bare fetch loop:          %.3f s\n", bare);
    std::printf("ratio: %.2f\n", layer / bare);
    return 0;
}
