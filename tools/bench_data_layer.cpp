// Opening a query of 200,000 rows × 10 mixed columns and reading every column of every row through
// the accessors the layout writers use (AsString for numbers and text, AsCurrency for money,
// AsDateTime for dates and timestamps), against a bare fetch loop on the Firebird client that
// decodes every column into the same kinds of values: the least the machine must do.
//
// Every measured run is a fresh process (this tool started again with "--mede"), so neither side
// profits from what the other left in memory. Runs alternate; medians are printed, the ratio last.
//
//   bench_data_layer [rows] [runs]
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/data/FbClient.h"
#include "core/data/Win1252.h"
#include "tools/banco/TempDatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Firebird;

namespace {

// Measures the same ten-column query twice over, once through the data layer and once through the
// raw client calls, and proves that both read the same values. The parent process fills a
// temporary database, then starts itself again through a pipe for each run. The child opens its
// own connection, times one full read and prints the seconds followed by four sums. The parent
// takes the first run's sums as the reference, stops on any difference and keeps the times for the
// medians. The bare side finds columns by position, so the order of this select list must match
// its indexes 0 to 9.
const char* kSelect = "SELECT ID, QTD, VALOR, NOME, DT, TS, COD, OBS, TOTAL, FLAG FROM BENCH";

// What each side adds up from the values it produced, so both can be checked against each other.
struct Soma {
    // Despite its name, centavos holds ten-thousandths of the currency unit: 1.25 is added as
    // 12500.
    qint64 caracteres = 0, centavos = 0, dias = 0, milissegundos = 0;
    // Adds the length plus the first character's code, so "S" adds 1 + 83 = 84. NULL and empty
    // text both add nothing, so the sums can't tell them apart.
    void texto(const QString& s) { caracteres += s.size() + (s.isEmpty() ? 0 : s.front().unicode()); }
    // A NULL date arrives as an invalid QDateTime and adds nothing.
    void dataHora(const QDateTime& d) {
        if (!d.isValid())
            return;
        dias += d.date().toJulianDay();
        milissegundos += d.time().msecsSinceStartOfDay();
    }
    bool operator==(const Soma&) const = default;
};

// The caller owns the returned connection. Both measuring functions open it before starting their
// timer, so connecting isn't part of the measured time.
TFDConnection* conecta(const QString& banco) {
    auto* c = new TFDConnection;
    c->DatabaseName = banco;
    c->UserName = TempDatabase::user();
    c->Password = TempDatabase::password();
    c->Open();
    return c;
}

double mediaCamada(const QString& banco, Soma* soma) {
    std::unique_ptr<TFDConnection> conn(conecta(banco));
    QElapsedTimer t;
    t.start();
    TFDQuery q(conn.get());
    q.Open(QString::fromLatin1(kSelect));
    // The fields are looked up by name once, before the loop. The same references then answer for
    // each row the query moves to.
    TField& id = q.FieldByName(u"ID");
    TField& qtd = q.FieldByName(u"QTD");
    TField& valor = q.FieldByName(u"VALOR");
    TField& nome = q.FieldByName(u"NOME");
    TField& dt = q.FieldByName(u"DT");
    TField& ts = q.FieldByName(u"TS");
    TField& cod = q.FieldByName(u"COD");
    TField& obs = q.FieldByName(u"OBS");
    TField& total = q.FieldByName(u"TOTAL");
    TField& flag = q.FieldByName(u"FLAG");
    for (q.First(); !q.Eof(); q.Next()) {
        soma->texto(id.AsString());
        soma->texto(qtd.AsString());
        soma->centavos += valor.AsCurrency().raw();
        soma->texto(nome.AsString());
        soma->dataHora(dt.AsDateTime());
        soma->dataHora(ts.AsDateTime());
        soma->texto(cod.AsString());
        soma->texto(obs.AsString());
        soma->texto(total.AsString());
        soma->texto(flag.AsString());
    }
    // Closing counts in the time, as the bare side's cleanup does.
    q.Close();
    return t.nsecsElapsed() / 1e9;
}

// Bare decoding, column by column, into what the accessors answer.
QString textoFixo(const unsigned char* p, unsigned len) {
    // CHAR values come padded with blanks to the declared width. 'C5' in a CHAR(10) loses eight of
    // them, and an all-blank value ends as empty text.
    while (len > 0 && p[len - 1] == ' ')
        --len;
    return Win1252::decode(reinterpret_cast<const char*>(p), len);
}
// A VARCHAR slot starts with a two-byte length, followed by that many bytes of text. Bytes past
// the length don't belong to the value.
QString textoVariavel(const unsigned char* p) {
    quint16 len;
    std::memcpy(&len, p, 2);
    return Win1252::decode(reinterpret_cast<const char*>(p) + 2, len);
}
QDate data(const unsigned char* p) {
    ISC_DATE d;
    std::memcpy(&d, p, 4);
    // Firebird counts days from 17 November 1858, which is Julian day 2400001. Stored day 40587
    // therefore gives 2440588, 1 January 1970.
    return QDate::fromJulianDay(qint64(d) + 2400001);
}
QTime hora(const unsigned char* p) {
    ISC_TIME t;
    std::memcpy(&t, p, 4);
    // ISC_TIME counts ten-thousandths of a second, so 08:00:00 is stored as 288000000 and becomes
    // 28800000 milliseconds.
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}
// T must have exactly the column's stored width. Copying the bytes avoids relying on the alignment
// of the row buffer.
template <class T> T inteiro(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

double mediaNua(const QString& banco, Soma* soma) {
    std::unique_ptr<TFDConnection> conn(conecta(banco));
    // Looked up before the timer starts and reused for each date, so finding the time zone isn't
    // charged to the loop.
    const QTimeZone zona = QTimeZone::systemTimeZone();
    QElapsedTimer t;
    t.start();
    FbClient::Status st;
    IAttachment* att = conn->attachment();
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_wait};
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    st.check();
    // Length 0 means the SQL text ends at its null byte, and 3 is the SQL dialect. Prefetching the
    // metadata brings the column layout along with the prepare.
    IStatement* stmt = att->prepare(&st, tra, 0, kSelect, 3, IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    IMessageMetadata* meta = stmt->getOutputMetadata(&st);
    // Holds one row; each fetch overwrites the one before, so values must be decoded before the
    // next fetch.
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    unsigned off[10], nul[10], len[10];
    for (unsigned i = 0; i < 10; ++i) {
        off[i] = meta->getOffset(&st, i);
        nul[i] = meta->getNullOffset(&st, i);
        len[i] = meta->getLength(&st, i);
    }
    // Firebird gives decimal scales as negative numbers: NUMERIC(15,2) reports -2, which becomes 2
    // here.
    const int escalaValor = -meta->getScale(&st, 2);
    IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
    st.check();
    const unsigned char* b = buf.data();
    // A nonzero indicator marks NULL. It must be tested before decoding, because the value's slot
    // means nothing then.
    auto nulo = [&](int i) { return *reinterpret_cast<const short*>(b + nul[i]) != 0; };
    // Brings the stored integer to four decimals, the unit the layer's raw amounts are compared
    // in. With scale 2 the loop runs twice and gives 100, so 1.25, stored as 125, becomes 12500.
    qint64 paraCentavos = 1;
    for (int i = escalaValor; i < 4; ++i)
        paraCentavos *= 10;
    while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
        soma->texto(nulo(0) ? QString() : QString::number(inteiro<qint32>(b + off[0])));
        soma->texto(nulo(1) ? QString() : QString::number(inteiro<qint16>(b + off[1])));
        soma->centavos += nulo(2) ? 0 : inteiro<qint64>(b + off[2]) * paraCentavos;
        soma->texto(nulo(3) ? QString() : textoVariavel(b + off[3]));
        soma->dataHora(nulo(4) ? QDateTime() : QDateTime(data(b + off[4]), QTime(0, 0), zona));
        // A timestamp is two four-byte halves, the date first and the time after it.
        soma->dataHora(nulo(5) ? QDateTime() : QDateTime(data(b + off[5]), hora(b + off[5] + 4), zona));
        soma->texto(nulo(6) ? QString() : textoFixo(b + off[6], len[6]));
        soma->texto(nulo(7) ? QString() : textoVariavel(b + off[7]));
        soma->texto(nulo(8) ? QString() : QString::number(inteiro<qint64>(b + off[8])));
        soma->texto(nulo(9) ? QString() : textoFixo(b + off[9], len[9]));
    }
    // The loop ends on the last row and on an error alike; this check tells them apart.
    st.check();
    rs->close(&st);
    meta->release();
    stmt->free(&st);
    tra->commit(&st);
    st.check();
    return t.nsecsElapsed() / 1e9;
}

// One measured run in a fresh process: "<seconds> <sums>" on standard output.
int mede(const char* lado, const QString& banco) {
    Soma s;
    // Any side other than "camada" runs the bare loop.
    const double seg = std::strcmp(lado, "camada") == 0 ? mediaCamada(banco, &s) : mediaNua(banco, &s);
    std::printf("%.6f %lld %lld %lld %lld\n", seg, static_cast<long long>(s.caracteres),
                static_cast<long long>(s.centavos), static_cast<long long>(s.dias),
                static_cast<long long>(s.milissegundos));
    return 0;
}

bool rodada(const std::string& exe, const char* lado, const QString& banco, double* seg, Soma* s) {
    // The quotes keep paths with spaces as single shell arguments.
    const std::string cmd =
        "'" + exe + "' --mede " + lado + " '" + QFile::encodeName(banco).toStdString() + "'";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p)
        return false;
    long long a = 0, b = 0, c = 0, d = 0;
    const int lidos = std::fscanf(p, "%lf %lld %lld %lld %lld", seg, &a, &b, &c, &d);
    const int rc = ::pclose(p);
    *s = Soma{a, b, c, d};
    // The output parameters are filled even when the run fails, so the caller must look at this
    // result first. Success needs all five numbers and exit code 0.
    return lidos == 5 && rc == 0;
}

// Works on its own copy, because sorting would disturb the run order printed later. The list must
// not be empty; an even count averages the middle two, so 1, 2, 4, 9 gives 3.
double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    // The child's branch comes first, so that a child never creates a database or starts further
    // runs.
    if (argc == 4 && std::strcmp(argv[1], "--mede") == 0)
        return mede(argv[2], QString::fromLocal8Bit(argv[3]));

    const int linhas = argc > 1 ? std::atoi(argv[1]) : 200000;
    // At least one run is forced, since the medians need a value.
    const int rodadas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    // The resolved path of the running program lets the shell start the same binary even when it
    // was called by a relative name or found through PATH.
    const std::string proprio =
        QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).toStdString();

    TempDatabase db(QStringList{}, QStringLiteral("BENCH.FDB"));
    db.exec(QStringLiteral(
        "CREATE TABLE BENCH (ID INTEGER NOT NULL PRIMARY KEY, QTD SMALLINT, VALOR NUMERIC(15,2), "
        "NOME VARCHAR(60), DT DATE, TS TIMESTAMP, COD CHAR(10), OBS VARCHAR(120), TOTAL BIGINT, "
        "FLAG CHAR(1));"));
    // Every tenth OBS is NULL and every seventh empty; timestamps are all different.
    db.exec(
        QStringLiteral("SET TERM ^ ;"
                       "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                       "INSERT INTO BENCH VALUES (:I, MOD(:I, 300), :I * 1.25, 'FORNECEDOR NUMERO ' || :I, "
                       "DATEADD(MOD(:I, 365) DAY TO DATE '2026-01-01'), "
                       "DATEADD(:I SECOND TO TIMESTAMP '2026-01-01 08:00:00'), 'C' || MOD(:I, 997), "
                       "CASE WHEN MOD(:I, 10) = 0 THEN NULL WHEN MOD(:I, 7) = 0 THEN '' "
                       "ELSE 'OBSERVACAO DO LANCAMENTO ' || :I END, :I * 1000, 'S'); I = I + 1; END END^"
                       "SET TERM ; ^")
            .arg(linhas));

    std::vector<double> camada, nua;
    Soma referencia;
    bool primeira = true;
    // One run of each, unmeasured, to bring the database file into the page cache.
    for (int r = -1; r < rodadas; ++r) {
        for (const char* lado : {"nua", "camada"}) {
            double seg = 0;
            Soma s;
            if (!rodada(proprio, lado, db.path(), &seg, &s)) {
                std::fprintf(stderr, "run of %s failed\n", lado);
                return 1;
            }
            // The reference comes from the unmeasured bare run, so later runs of both sides are
            // held to the bare decoding.
            if (primeira) {
                referencia = s;
                primeira = false;
            } else if (!(s == referencia)) {
                std::fprintf(stderr, "the %s run read other values than the first run\n", lado);
                return 1;
            }
            // Round -1 is checked like the others, but its times are dropped.
            if (r >= 0)
                (std::strcmp(lado, "camada") == 0 ? camada : nua).push_back(seg);
        }
    }
    auto lista = [](const std::vector<double>& v) {
        std::string s;
        // Cuts each time to five characters without rounding: 1.234567 prints as 1.234.
        for (double x : v)
            s += (s.empty() ? "" : " ") + std::to_string(x).substr(0, 5);
        return s;
    };
    const double mc = mediana(camada), mn = mediana(nua);
    std::printf("rows: %d, columns: 10, runs: %d (each a fresh process)\n", linhas, rodadas);
    std::printf("data layer (open + every column through the accessors): median %.3f s  [%s]\n", mc,
                lista(camada).c_str());
    std::printf("bare fetch loop (decoding every column):                median %.3f s  [%s]\n", mn,
                lista(nua).c_str());
    // Above 1 the data layer is slower; 1.50 means it takes half as long again as the bare loop.
    std::printf("ratio: %.2f\n", mc / mn);
    return 0;
}
