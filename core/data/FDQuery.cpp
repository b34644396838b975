#include "core/data/FDQuery.h"
#include "core/data/Interrupcao.h"

#include "core/data/DatabaseError.h"
#include "core/data/FDConnection.h"
#include "core/data/FbClient.h"
#include "core/data/Interposer.h"
#include "core/data/Win1252.h"

#include <cstring>

using namespace Firebird;

namespace {

constexpr unsigned kCsNone = 0, kCsOctets = 1, kCsFss = 3, kCsUtf8 = 4, kCsLatin1 = 21;

QString decodeText(const char* p, qsizetype len, unsigned cs) {
    switch (cs) {
    case kCsUtf8:
    case kCsFss:
        return QString::fromUtf8(p, len);
    case kCsOctets:
    case kCsLatin1:
        return QString::fromLatin1(p, len);
    default:
        return Win1252::decode(p, len);
    }
}

QByteArray encodeText(const QString& s, unsigned cs) {
    switch (cs) {
    case kCsUtf8:
    case kCsFss:
        return s.toUtf8();
    case kCsLatin1:
        return s.toLatin1();
    default:
        return Win1252::encode(s);
    }
}

// Firebird's date is a day number from 17 Nov 1858 (Julian day 2400001); its time counts 1/10000 s
// from midnight. Both are wall-clock values: decoding is arithmetic, no time zone is involved.
constexpr qint64 kBaseJulianDay = 2400001;

QDate decodeDate(ISC_DATE d) {
    return QDate::fromJulianDay(kBaseJulianDay + d);
}
QTime decodeTime(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}
ISC_DATE encodeDate(const QDate& d) {
    return ISC_DATE(d.toJulianDay() - kBaseJulianDay);
}
ISC_TIME encodeTime(const QTime& t) {
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

// A value of the stored row, which keeps no alignment.
template <class T> T at(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// SMALLINT, INTEGER or BIGINT (NUMERIC unscaled).
qint64 integerAt(unsigned type, const char* p) {
    switch (type) {
    case SQL_SHORT:
        return at<short>(p);
    case SQL_LONG:
        return at<qint32>(p);
    default:
        return at<qint64>(p);
    }
}

// VARCHAR as stored: pointer into the text heap, then the length.
QString varyingAt(const char* p, unsigned charset) {
    const auto text = at<const char*>(p);
    return decodeText(text, at<quint16>(p + sizeof text), charset);
}

struct Column {
    unsigned type = 0; // SQL_* without the nullable bit
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned packOffset = 0; // place in the stored row (after one null byte per column)
    unsigned packSize = 0;
    TFieldType fieldType = TFieldType::ftUnknown;
};

TFieldType fieldTypeOf(const Column& c) {
    switch (c.type) {
    case SQL_SHORT:
        return c.scale < 0 ? TFieldType::ftBCD : TFieldType::ftSmallint;
    case SQL_LONG:
        return c.scale < 0 ? TFieldType::ftBCD : TFieldType::ftInteger;
    case SQL_INT64:
        return c.scale < 0 ? TFieldType::ftBCD : TFieldType::ftLargeint;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return TFieldType::ftFloat;
    case SQL_TYPE_DATE:
        return TFieldType::ftDate;
    case SQL_TYPE_TIME:
        return TFieldType::ftTime;
    case SQL_TIMESTAMP:
        return TFieldType::ftTimeStamp;
    case SQL_TEXT:
        return TFieldType::ftFixedChar;
    case SQL_VARYING:
        return TFieldType::ftString;
    case SQL_BLOB:
        return c.subType == 1 ? TFieldType::ftMemo : TFieldType::ftBlob;
    case SQL_BOOLEAN:
        return TFieldType::ftBoolean;
    default:
        return TFieldType::ftUnknown;
    }
}

// The blob's length as the engine records it (0 when it does not say).
qsizetype blobLength(IBlob* blob) {
    FbClient::Status st;
    const unsigned char item = isc_info_blob_total_length;
    unsigned char info[16] = {};
    blob->getInfo(&st, 1, &item, sizeof info, info);
    if (st.failed() || info[0] != isc_info_blob_total_length)
        return 0;
    const short len = short(isc_portable_integer(info + 1, 2));
    if (len <= 0 || len > 8)
        return 0;
    return qsizetype(isc_portable_integer(info + 3, len));
}

QByteArray readBlob(IAttachment* att, ITransaction* tra, ISC_QUAD* id) {
    FbClient::Status st;
    FbClient::Blob blob(att->openBlob(&st, tra, id, 0, nullptr));
    st.check();
    // Read straight into a buffer of the blob's size: a document of megabytes is copied once. One
    // spare byte leaves room for the call that reports the end.
    QByteArray out(blobLength(blob.get()) + 1, Qt::Uninitialized);
    qsizetype pos = 0;
    for (;;) {
        if (pos == out.size())
            out.resize(out.size() + 65536);
        unsigned got = 0;
        const int r = blob->getSegment(&st, unsigned(std::min<qsizetype>(65535, out.size() - pos)), out.data() + pos,
                                       &got);
        if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
            break;
        pos += got;
    }
    out.truncate(pos);
    st.check();
    blob.endWith<&IBlob::close<FbClient::Wrapper>>();
    return out;
}

void writeBlob(IAttachment* att, ITransaction* tra, ISC_QUAD* id, const QByteArray& data) {
    FbClient::Status st;
    FbClient::Blob blob(att->createBlob(&st, tra, id, 0, nullptr));
    st.check();
    for (qsizetype pos = 0; pos < data.size(); pos += 32768) {
        const unsigned n = unsigned(std::min<qsizetype>(32768, data.size() - pos));
        blob->putSegment(&st, n, data.constData() + pos);
        st.check();
    }
    blob.endWith<&IBlob::close<FbClient::Wrapper>>();
}

// ---- input ----

// The message type a parameter value is sent as (the engine converts it to what the statement
// expects there); text and binary values leave their bytes in `bytes`. NULL keeps the type the
// statement described, and so does a blob parameter, whose bytes go into a blob of their own.
void sendAs(IMetadataBuilder* b, unsigned i, const QVariant& v, unsigned described, unsigned cs,
            QByteArray& bytes) {
    if (v.isNull() || !v.isValid())
        return;
    FbClient::Status st;
    auto setType = [&](unsigned t, unsigned len, int scale) {
        b->setType(&st, i, t | 1);
        b->setLength(&st, i, len);
        b->setScale(&st, i, scale);
    };
    auto setText = [&](QByteArray encoded, unsigned charset) {
        bytes = std::move(encoded);
        setType(SQL_VARYING, unsigned(std::max<qsizetype>(1, bytes.size())), 0);
        b->setCharSet(&st, i, charset);
    };
    if (described == SQL_BLOB) {
        bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : encodeText(v.toString(), cs);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QString:
        setText(encodeText(v.toString(), cs), cs);
        break;
    case QMetaType::QByteArray:
        setText(v.toByteArray(), kCsOctets);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        setType(SQL_INT64, 8, 0);
        break;
    case QMetaType::Bool:
        if (described == SQL_BOOLEAN)
            setType(SQL_BOOLEAN, 1, 0);
        else
            setType(SQL_INT64, 8, 0);
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        setType(SQL_DOUBLE, 8, 0);
        break;
    case QMetaType::QDate:
        setType(SQL_TYPE_DATE, 4, 0);
        break;
    case QMetaType::QTime:
        setType(SQL_TYPE_TIME, 4, 0);
        break;
    case QMetaType::QDateTime:
        setType(SQL_TIMESTAMP, 8, 0);
        break;
    default:
        if (v.metaType() == QMetaType::fromType<Decimal>())
            setType(SQL_INT64, 8, -v.value<Decimal>().scale);
        else if (v.metaType() == QMetaType::fromType<Currency>())
            setType(SQL_INT64, 8, -4);
        else
            setText(encodeText(v.toString(), cs), cs);
    }
    st.check();
}

// Writes a value that is not NULL into the message at `p`, as the type chosen for it by sendAs.
void putValue(char* p, unsigned type, const QVariant& v, const QByteArray& bytes, IAttachment* att,
              ITransaction* tra) {
    switch (type) {
    case SQL_VARYING: {
        const unsigned short len = static_cast<unsigned short>(bytes.size());
        std::memcpy(p, &len, 2);
        std::memcpy(p + 2, bytes.constData(), len);
        break;
    }
    case SQL_BLOB:
        writeBlob(att, tra, reinterpret_cast<ISC_QUAD*>(p), bytes);
        break;
    case SQL_INT64: {
        qint64 x;
        if (v.metaType() == QMetaType::fromType<Decimal>())
            x = v.value<Decimal>().unscaled;
        else if (v.metaType() == QMetaType::fromType<Currency>())
            x = v.value<Currency>().raw();
        else
            x = v.toLongLong();
        std::memcpy(p, &x, 8);
        break;
    }
    case SQL_BOOLEAN:
        *reinterpret_cast<unsigned char*>(p) = v.toBool() ? 1 : 0;
        break;
    case SQL_DOUBLE: {
        const double d = v.toDouble();
        std::memcpy(p, &d, 8);
        break;
    }
    case SQL_TYPE_DATE: {
        const ISC_DATE d = encodeDate(v.toDate());
        std::memcpy(p, &d, 4);
        break;
    }
    case SQL_TYPE_TIME: {
        const ISC_TIME tm = encodeTime(v.toTime());
        std::memcpy(p, &tm, 4);
        break;
    }
    case SQL_TIMESTAMP: {
        const QDateTime dt = v.toDateTime();
        ISC_TIMESTAMP ts{encodeDate(dt.date()), encodeTime(dt.time())};
        std::memcpy(p, &ts, 8);
        break;
    }
    default:
        throw EDatabaseError(QStringLiteral("Unsupported parameter type"));
    }
}

// ---- output ----

Column columnOf(IMessageMetadata* meta, unsigned i) {
    FbClient::Status st;
    Column c;
    c.type = meta->getType(&st, i) & ~1u;
    c.subType = meta->getSubType(&st, i);
    c.scale = meta->getScale(&st, i);
    c.length = meta->getLength(&st, i);
    c.charset = meta->getCharSet(&st, i);
    c.offset = meta->getOffset(&st, i);
    c.nullOffset = meta->getNullOffset(&st, i);
    c.fieldType = fieldTypeOf(c);
    st.check();
    return c;
}

// `relaxKeys`: key columns ("PK_..." and "DB") are never required.
TFieldDef fieldDefOf(IMessageMetadata* meta, unsigned i, const Column& c, bool relaxKeys) {
    FbClient::Status st;
    TFieldDef d;
    const char* alias = meta->getAlias(&st, i);
    d.Name = QString::fromUtf8(alias && *alias ? alias : meta->getField(&st, i));
    d.DataType = c.fieldType;
    const unsigned bpc = (c.charset == kCsUtf8 ? 4 : c.charset == kCsFss ? 3 : 1);
    switch (c.type) {
    case SQL_TEXT:
    case SQL_VARYING:
        d.Size = int(c.length / bpc);
        break;
    default:
        d.Size = c.scale < 0 ? -c.scale : 0;
    }
    d.Precision = c.type == SQL_SHORT ? 4 : c.type == SQL_LONG ? 9 : 18;
    // Expressions of the select list are never required, whatever the engine says.
    const char* relation = meta->getRelation(&st, i);
    d.Required = relation && *relation && !meta->isNullable(&st, i);
    if (relaxKeys) {
        const QString up = d.Name.toUpper();
        if (up.startsWith(QLatin1String("PK_")) || up == QLatin1String("DB"))
            d.Required = false;
    }
    st.check();
    return d;
}

// Only a plain SELECT without blob parameters may read in the connection's shared read-only
// transaction (a blob parameter is written before the statement runs).
bool readsOnly(IStatement* stmt, IMessageMetadata* in) {
    FbClient::Status st;
    bool select = stmt->getType(&st) == isc_info_sql_stmt_select;
    const unsigned n = in->getCount(&st);
    for (unsigned i = 0; select && i < n; ++i)
        select = (in->getType(&st, i) & ~1u) != SQL_BLOB;
    st.check();
    return select;
}

} // namespace

// Fetched rows, packed: one null byte per column, then each value; VARCHAR text goes to a side
// heap (pointer and length in the row), so a row takes what its values need, not the declared
// widths. Rows and heap live in fixed-size blocks: nothing is copied when the result grows, and
// fields are decoded only when read. The blocks stay below the allocator's threshold for mapping
// memory apart: blocks of 1 MB made every query of a row or two grow the process's heap by 2 MB
// and give it back to the system at its close.
struct TFDQuery::Result {
    static constexpr size_t kBlockBytes = 64 << 10;
    std::vector<Column> cols;
    unsigned msgLen = 0;
    unsigned rowLen = 0;
    int rowCount = 0;
    int rowsPerBlock = 1;
    std::vector<std::unique_ptr<char[]>> blocks;
    std::vector<std::unique_ptr<char[]>> heap;
    size_t heapUsed = kBlockBytes;
    std::vector<QByteArray> blobs;
    std::vector<size_t> blobCols;

    void layout() {
        unsigned at = unsigned(cols.size());
        for (size_t i = 0; i < cols.size(); ++i) {
            Column& c = cols[i];
            c.packOffset = at;
            c.packSize = c.type == SQL_VARYING ? unsigned(sizeof(const char*) + sizeof(quint16))
                         : c.type == SQL_BLOB  ? unsigned(sizeof(quint32))
                                               : c.length;
            at += c.packSize;
            if (c.type == SQL_BLOB)
                blobCols.push_back(i);
        }
        rowLen = std::max(1u, at);
        rowsPerBlock = int(std::max<size_t>(1, kBlockBytes / rowLen));
    }
    const char* keepText(const char* p, quint16 len) {
        // An empty text keeps nothing: there may be no heap block yet to point into.
        static const char kVazio = 0;
        if (len == 0)
            return &kVazio;
        if (heap.empty() || heapUsed + len > kBlockBytes) {
            heap.emplace_back(new char[std::max<size_t>(kBlockBytes, len)]);
            heapUsed = 0;
        }
        char* dst = heap.back().get() + heapUsed;
        std::memcpy(dst, p, len);
        heapUsed += len;
        return dst;
    }
    char* append(const char* msg) {
        const int inBlock = rowCount % rowsPerBlock;
        if (inBlock == 0)
            blocks.emplace_back(new char[size_t(rowsPerBlock) * rowLen]);
        char* dst = blocks.back().get() + size_t(inBlock) * rowLen;
        for (size_t i = 0; i < cols.size(); ++i) {
            const Column& c = cols[i];
            const bool isNull = *reinterpret_cast<const short*>(msg + c.nullOffset) != 0;
            dst[i] = isNull ? 1 : 0;
            if (isNull)
                continue;
            if (c.type == SQL_VARYING) {
                quint16 len;
                std::memcpy(&len, msg + c.offset, 2);
                const char* text = keepText(msg + c.offset + 2, len);
                std::memcpy(dst + c.packOffset, &text, sizeof text);
                std::memcpy(dst + c.packOffset + sizeof text, &len, 2);
            } else if (c.type != SQL_BLOB) {
                std::memcpy(dst + c.packOffset, msg + c.offset, c.packSize);
            }
        }
        ++rowCount;
        return dst;
    }
    // Keeps a fetched row; its blobs are read now, in the transaction the row came from.
    void store(const char* msg, IAttachment* att, ITransaction* tra) {
        char* row = append(msg);
        for (size_t ci : blobCols) {
            const Column& c = cols[ci];
            if (row[ci])
                continue;
            ISC_QUAD id;
            std::memcpy(&id, msg + c.offset, sizeof id);
            blobs.push_back(readBlob(att, tra, &id));
            const quint32 idx = quint32(blobs.size() - 1);
            std::memcpy(row + c.packOffset, &idx, sizeof idx);
        }
    }
    const char* row(int r) const {
        return blocks[size_t(r / rowsPerBlock)].get() + size_t(r % rowsPerBlock) * rowLen;
    }
    // The stored bytes of a cell, or nullptr for NULL.
    const char* cell(int r, int col) const {
        const char* base = row(r);
        return base[col] ? nullptr : base + cols[size_t(col)].packOffset;
    }
};

// A statement kept between executions, with the attachment it was prepared on. The attachment is
// referenced so that a reconnection can never reuse its address and pass for it; the statement
// goes first.
struct TFDQuery::PreparedStatement {
    FbClient::Ref<IAttachment> att;
    FbClient::Statement stmt;
};

// One execution of the statement: where it runs, the statement, and the messages it exchanges
// with the engine.
struct TFDQuery::Execution {
    IAttachment* att = nullptr;
    ITransaction* tra = nullptr;
    unsigned cs = 0;
    IStatement* stmt = nullptr;       // the kept statement or `own`
    FbClient::Statement own;          // prepared for this execution alone
    FbClient::MessageMetadata inDesc; // the parameters as the statement describes them
    FbClient::MessageMetadata inMeta; // ... and as the values are sent
    std::vector<char> inBuf;
    FbClient::MessageMetadata outMeta;
    FbClient::ResultSet cursor;
    std::unique_ptr<Result> result = std::make_unique<Result>();
    QList<TFieldDef> defs;

    void* input() { return inMeta ? inBuf.data() : nullptr; }
};

TFDQuery::TFDQuery(TFDConnection* connection, Kind kind) : m_conn(connection), m_kind(kind) {}

TFDQuery::~TFDQuery() {
    try {
        Close();
    } catch (...) {
    }
}

void TFDQuery::Unprepare() {
    m_keepPrepared = false;
    m_prepared.reset();
}

void TFDQuery::setSQL(const QString& sql) {
    Close();
    if (sql != m_sql)
        Unprepare();
    m_sql = sql;
    if (m_paramCheck) {
        m_parsed = ParseSqlParams(sql);
    } else {
        m_parsed = ParsedSql{};
        m_parsed.sql = sql;
    }
    m_params.rebuild(m_parsed.uniqueNames);
}

void TFDQuery::setParamCount(int count) {
    if (m_paramCheck)
        throw EDatabaseError(QStringLiteral("Positional parameters need the parameter check off"));
    Close();
    QStringList names;
    names.reserve(count);
    for (int i = 1; i <= count; ++i)
        names.append(QString::number(i));
    m_params.rebuild(names);
}

int TFDQuery::RecordCount() const {
    return m_result ? m_result->rowCount : 0;
}

void TFDQuery::Open() {
    if (Active())
        return;
    run(true);
    setState(TDataSetState::dsBrowse);
    First();
}

void TFDQuery::Close() {
    const bool wasActive = Active();
    setState(TDataSetState::dsInactive);
    m_result.reset();
    moveTo(-1);
    if (wasActive && m_kind == Kind::CommitOnClose && m_conn && m_conn->Connected())
        m_conn->commitQuietly();
}

int TFDQuery::ExecSQL() {
    Close();
    run(false);
    return m_rowsAffected;
}

int TFDQuery::ExecSQL(const QString& sql, const QVariantList& values) {
    setSQL(sql);
    for (int i = 0; i < values.size() && i < m_params.Count(); ++i)
        m_params.Items(i).setValue(values[i]);
    return ExecSQL();
}

void TFDQuery::run(bool keepRows) {
    if (!m_conn)
        throw EDatabaseError(QStringLiteral("%1: Connection not defined").arg(Name));
    if (m_kind == Kind::Plain)
        m_conn->UpdateActivity();
    // A query opened while the connection has no work pending reads in the connection's shared
    // read-only transaction. A selectable procedure that turns out to write is refused there before
    // it changed anything, and runs again in a transaction of its own.
    bool leu = false;
    try {
        runIn(keepRows && !m_conn->InTransaction(), keepRows, &leu);
    } catch (const EDatabaseError& e) {
        if (!leu || e.errorCode() != isc_read_only_trans)
            throw;
        runIn(false, keepRows, &leu);
    }
}

void TFDQuery::runIn(bool podeLer, bool keepRows, bool* leu) {
    bool autoStarted = false;
    try {
        // Ends (cursor closed, statement freed) before the connection ends its transaction.
        Execution x;
        x.att = m_conn->attachment();
        x.cs = m_conn->charsetId();
        *leu = podeLer;
        x.tra = podeLer ? m_conn->readTransaction() : m_conn->transactionForStatement(&autoStarted);
        prepare(x);
        if (*leu && !readsOnly(x.stmt, x.inDesc.get())) {
            *leu = false;
            x.tra = m_conn->transactionForStatement(&autoStarted);
        }
        bind(x);
        execute(x, keepRows);
        if (keepRows) {
            setFieldDefs(x.defs);
            m_result = std::move(x.result);
        }
    } catch (...) {
        m_conn->statementDone(autoStarted, true);
        throw;
    }
    m_conn->statementDone(autoStarted, false);
}

// The statement (the one kept prepared, or a fresh one) and what it takes and gives: its
// parameters and its columns, whose kinds are decided here once for every row.
void TFDQuery::prepare(Execution& x) {
    FbClient::Status st;
    if (m_prepared && m_prepared->att.get() == x.att) {
        x.stmt = m_prepared->stmt.get();
    } else {
        const QByteArray text = encodeText(m_parsed.sql, x.cs);
        x.own.reset(x.att->prepare(&st, x.tra, unsigned(text.size()), text.constData(), 3,
                                   IStatement::PREPARE_PREFETCH_METADATA));
        st.check();
        x.stmt = x.own.get();
        if (m_keepPrepared)
            m_prepared = std::make_unique<PreparedStatement>(FbClient::Ref<IAttachment>::share(x.att),
                                                             std::move(x.own));
    }
    x.inDesc.reset(x.stmt->getInputMetadata(&st));
    st.check();
    x.outMeta.reset(x.stmt->getOutputMetadata(&st));
    st.check();
    const unsigned outCount = x.outMeta->getCount(&st);
    if (outCount == 0)
        return;
    Result& r = *x.result;
    r.msgLen = x.outMeta->getMessageLength(&st);
    r.cols.reserve(outCount);
    const bool relaxKeys = m_kind == Kind::Plain && Interposer::RelaxaChaves();
    for (unsigned i = 0; i < outCount; ++i) {
        r.cols.push_back(columnOf(x.outMeta.get(), i));
        x.defs.append(fieldDefOf(x.outMeta.get(), i, r.cols.back(), relaxKeys));
    }
    r.layout();
}

// The input message: each parameter's value typed after what it holds (the engine converts where
// needed), blob values written into blobs of the execution's transaction.
void TFDQuery::bind(Execution& x) {
    FbClient::Status st;
    const unsigned count = x.inDesc->getCount(&st);
    const qsizetype expected = m_paramCheck ? m_parsed.markerNames.size() : m_params.Count();
    if (qsizetype(count) != expected)
        throw EDatabaseError(QStringLiteral("Parameter count mismatch"));
    if (count == 0)
        return;
    std::vector<QVariant> values(count);
    std::vector<QByteArray> bytes(count);
    FbClient::MetadataBuilder b(x.inDesc->getBuilder(&st));
    st.check();
    for (unsigned i = 0; i < count; ++i) {
        values[i] = m_paramCheck ? m_params.ParamByName(m_parsed.markerNames[int(i)]).Value()
                                 : m_params.Items(int(i)).Value();
        sendAs(b.get(), i, values[i], x.inDesc->getType(&st, i) & ~1u, x.cs, bytes[i]);
    }
    x.inMeta.reset(b->getMetadata(&st));
    st.check();
    x.inBuf.assign(x.inMeta->getMessageLength(&st), 0);
    for (unsigned i = 0; i < count; ++i) {
        char* p = x.inBuf.data() + x.inMeta->getOffset(&st, i);
        short* nul = reinterpret_cast<short*>(x.inBuf.data() + x.inMeta->getNullOffset(&st, i));
        const QVariant& v = values[i];
        *nul = v.isNull() || !v.isValid() ? -1 : 0;
        if (*nul == 0)
            putValue(p, x.inMeta->getType(&st, i) & ~1u, v, bytes[i], x.att, x.tra);
    }
    st.check();
}

// Runs the statement. A statement with a cursor has its rows fetched; one without (at most one
// row, from RETURNING) gives that row at once. Rows are kept when asked.
void TFDQuery::execute(Execution& x, bool keepRows) {
    FbClient::Status st;
    const unsigned flags = x.stmt->getFlags(&st);
    st.check();
    Result& r = *x.result;
    std::vector<char> outBuf(r.msgLen ? r.msgLen : 1);
    if (flags & IStatement::FLAG_HAS_CURSOR) {
        x.cursor.reset(x.stmt->openCursor(&st, x.tra, x.inMeta.get(), x.input(), x.outMeta.get(), 0));
        st.check();
        fetch(x, outBuf.data(), keepRows);
        x.cursor.endWith<&IResultSet::close<FbClient::Wrapper>>();
    } else {
        const bool gives = !r.cols.empty();
        x.stmt->execute(&st, x.tra, x.inMeta.get(), x.input(), gives ? x.outMeta.get() : nullptr,
                        gives ? outBuf.data() : nullptr);
        st.check();
        if (gives && keepRows)
            r.store(outBuf.data(), x.att, x.tra);
    }
    m_rowsAffected = int(x.stmt->getAffectedRecords(&st));
}

// Every answer of the engine is checked: a row that comes with an error, or an answer that is
// neither a row nor the end, raises the connection's error instead of ending the rows early or
// going round for ever on an attachment that is gone.
void TFDQuery::fetch(Execution& x, char* buf, bool keepRows) {
    FbClient::Status st;
    for (unsigned n = 1;; ++n) {
        const int r = x.cursor->fetchNext(&st, buf);
        st.check();
        if (r == IStatus::RESULT_NO_DATA)
            return;
        if (r != IStatus::RESULT_OK) {
            // No reason given: the attachment's own state says why.
            x.att->ping(&st);
            st.check();
            throw EDatabaseError(QStringLiteral("A leitura das linhas foi interrompida pelo servidor sem um motivo "
                                                "(resposta %1 do cliente do banco de dados).")
                                     .arg(r));
        }
        if (Interrupcao::Pedida())
            throw EDatabaseError(Interrupcao::Motivo(), isc_cancelled);
        // A client that has lost its attachment may keep answering rows: now and then the
        // attachment is asked whether it is still there.
        if (n % 65536 == 0) {
            x.att->ping(&st);
            st.check();
        }
        if (keepRows)
            x.result->store(buf, x.att, x.tra);
    }
}

bool TFDQuery::cellIsNull(int row, int col) const {
    const Column& c = m_result->cols[col];
    Q_UNUSED(c);
    return m_result->row(row)[col] != 0;
}

QVariant TFDQuery::cellValue(int row, int col) const {
    const Column& c = m_result->cols[col];
    const char* p = m_result->cell(row, col);
    if (!p)
        return {};
    switch (c.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 v = integerAt(c.type, p);
        return c.scale < 0 ? QVariant::fromValue(Decimal(v, -c.scale)) : QVariant(v);
    }
    case SQL_FLOAT:
        return double(at<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return at<double>(p);
    case SQL_TYPE_DATE:
        return decodeDate(at<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return decodeTime(at<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto ts = at<ISC_TIMESTAMP>(p);
        return LocalDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
    }
    case SQL_TEXT:
        return decodeText(p, c.length, c.charset);
    case SQL_VARYING:
        return varyingAt(p, c.charset);
    case SQL_BOOLEAN:
        return *reinterpret_cast<const unsigned char*>(p) != 0;
    case SQL_BLOB: {
        const QByteArray& b = m_result->blobs[at<quint32>(p)];
        if (c.subType == 1)
            return decodeText(b.constData(), b.size(), c.charset == kCsNone ? kCsNone : c.charset);
        return b;
    }
    default:
        return {};
    }
}

QString TFDQuery::currentText(int col) const {
    const int row = currentRow();
    if (!m_result || row < 0 || row >= m_result->rowCount)
        return {};
    const Column& c = m_result->cols[col];
    const char* p = m_result->cell(row, col);
    if (!p)
        return {};
    switch (c.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 v = integerAt(c.type, p);
        return c.scale < 0 ? Decimal(v, -c.scale).toText() : QString::number(v);
    }
    case SQL_TYPE_DATE:
        return DateAsText(decodeDate(at<ISC_DATE>(p)));
    case SQL_TYPE_TIME:
        return TimeAsText(decodeTime(at<ISC_TIME>(p)));
    case SQL_TIMESTAMP: {
        const auto ts = at<ISC_TIMESTAMP>(p);
        const QTime t = decodeTime(ts.timestamp_time);
        // The date alone at midnight.
        if (t.msecsSinceStartOfDay() == 0)
            return DateAsText(decodeDate(ts.timestamp_date));
        return DateAsText(decodeDate(ts.timestamp_date)) + u' ' + TimeAsText(t);
    }
    case SQL_TEXT: {
        // CHAR is padded with blanks; they go before decoding (a blank is one byte in every
        // character set the layer reads).
        unsigned n = c.length;
        while (n > 0 && p[n - 1] == ' ')
            --n;
        return decodeText(p, n, c.charset);
    }
    case SQL_VARYING:
        return varyingAt(p, c.charset);
    default:
        return FieldValueAsText(cellValue(row, col), c.fieldType);
    }
}
