#include "core/data/FDQuery.h"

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

// RAII holders for engine interfaces.
template <class T> struct Released {
    T* p = nullptr;
    ~Released() {
        if (p)
            p->release();
    }
};

struct StatementHolder {
    IStatement* p = nullptr;
    ~StatementHolder() {
        if (p) {
            FbClient::Status st;
            p->free(&st);
            if (st.failed()) {
                st.clear();
                p->release();
            }
        }
    }
};

struct CursorHolder {
    IResultSet* p = nullptr;
    ~CursorHolder() {
        if (p) {
            FbClient::Status st;
            p->close(&st);
            if (st.failed()) {
                st.clear();
                p->release();
            }
        }
    }
};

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
    IBlob* blob = att->openBlob(&st, tra, id, 0, nullptr);
    st.check();
    // Read straight into a buffer of the blob's size: a document of megabytes is copied once. One
    // spare byte leaves room for the call that reports the end.
    QByteArray out(blobLength(blob) + 1, Qt::Uninitialized);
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
    if (st.failed()) {
        blob->release();
        st.check();
    }
    blob->close(&st);
    st.check();
    return out;
}

void writeBlob(IAttachment* att, ITransaction* tra, ISC_QUAD* id, const QByteArray& data) {
    FbClient::Status st;
    IBlob* blob = att->createBlob(&st, tra, id, 0, nullptr);
    st.check();
    for (qsizetype pos = 0; pos < data.size(); pos += 32768) {
        const unsigned n = unsigned(std::min<qsizetype>(32768, data.size() - pos));
        blob->putSegment(&st, n, data.constData() + pos);
        if (st.failed()) {
            FbClient::Status st2;
            blob->cancel(&st2);
            st.check();
        }
    }
    blob->close(&st);
    st.check();
}

} // namespace

// Fetched rows, packed: one null byte per column, then each value; VARCHAR text goes to a side
// heap (pointer and length in the row), so a row takes what its values need, not the declared
// widths. Rows and heap live in fixed-size blocks: nothing is copied when the result grows, and
// fields are decoded only when read.
struct TFDQuery::Result {
    static constexpr size_t kBlockBytes = 1 << 20;
    std::vector<Column> cols;
    unsigned msgLen = 0;
    unsigned rowLen = 0;
    int rowCount = 0;
    int rowsPerBlock = 1;
    std::vector<std::unique_ptr<char[]>> blocks;
    std::vector<std::unique_ptr<char[]>> heap;
    size_t heapUsed = kBlockBytes;
    std::vector<QByteArray> blobs;

    void layout() {
        unsigned at = unsigned(cols.size());
        for (Column& c : cols) {
            c.packOffset = at;
            c.packSize = c.type == SQL_VARYING ? unsigned(sizeof(const char*) + sizeof(quint16))
                         : c.type == SQL_BLOB  ? unsigned(sizeof(quint32))
                                               : c.length;
            at += c.packSize;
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
// referenced so that a reconnection can never reuse its address and pass for it.
struct TFDQuery::PreparedStatement {
    StatementHolder stmt;
    IAttachment* att = nullptr;
    explicit PreparedStatement(IAttachment* a) : att(a) { att->addRef(); }
    ~PreparedStatement() {
        if (stmt.p) {
            FbClient::Status st;
            stmt.p->free(&st);
            if (st.failed())
                stmt.p->release();
            stmt.p = nullptr;
        }
        att->release();
    }
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;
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
    IAttachment* att = m_conn->attachment();
    const unsigned connCs = m_conn->charsetId();
    bool autoStarted = false;
    *leu = podeLer;
    ITransaction* tra = podeLer ? m_conn->readTransaction() : m_conn->transactionForStatement(&autoStarted);
    bool failed = true;
    auto result = std::make_unique<Result>();
    try {
        FbClient::Status st;
        // The statement of this execution: the one kept prepared, or a fresh one.
        StatementHolder proprio;
        IStatement* stmtp = m_prepared && m_prepared->att == att ? m_prepared->stmt.p : nullptr;
        if (!stmtp) {
            const QByteArray text = encodeText(m_parsed.sql, connCs);
            proprio.p = att->prepare(&st, tra, unsigned(text.size()), text.constData(), 3,
                                     IStatement::PREPARE_PREFETCH_METADATA);
            st.check();
            stmtp = proprio.p;
            if (m_keepPrepared) {
                m_prepared = std::make_unique<PreparedStatement>(att);
                std::swap(m_prepared->stmt.p, proprio.p);
            }
        }

        // Input message typed after the values given, so the engine converts where needed.
        Released<IMessageMetadata> inDesc, inMeta;
        inDesc.p = stmtp->getInputMetadata(&st);
        st.check();
        const unsigned inCount = inDesc.p->getCount(&st);
        if (*leu) {
            // Only a plain SELECT without blob parameters reads in the shared transaction.
            bool soLeitura = stmtp->getType(&st) == isc_info_sql_stmt_select;
            for (unsigned i = 0; soLeitura && i < inCount; ++i)
                soLeitura = (inDesc.p->getType(&st, i) & ~1u) != SQL_BLOB;
            st.check();
            if (!soLeitura) {
                *leu = false;
                tra = m_conn->transactionForStatement(&autoStarted);
            }
        }
        const qsizetype expected = m_paramCheck ? m_parsed.markerNames.size() : m_params.Count();
        if (qsizetype(inCount) != expected)
            throw EDatabaseError(QStringLiteral("Parameter count mismatch"));
        std::vector<QByteArray> inBytes(inCount);
        std::vector<QVariant> inValues(inCount);
        std::vector<char> inBuf;
        if (inCount > 0) {
            Released<IMetadataBuilder> b;
            b.p = inDesc.p->getBuilder(&st);
            st.check();
            for (unsigned i = 0; i < inCount; ++i) {
                const QVariant v = m_paramCheck ? m_params.ParamByName(m_parsed.markerNames[int(i)]).Value()
                                                : m_params.Items(int(i)).Value();
                inValues[i] = v;
                const unsigned described = inDesc.p->getType(&st, i) & ~1u;
                if (v.isNull() || !v.isValid())
                    continue;
                auto setType = [&](unsigned t, unsigned len, int scale) {
                    b.p->setType(&st, i, t | 1);
                    b.p->setLength(&st, i, len);
                    b.p->setScale(&st, i, scale);
                };
                if (described == SQL_BLOB) {
                    inBytes[i] = v.typeId() == QMetaType::QByteArray ? v.toByteArray()
                                                                     : encodeText(v.toString(), connCs);
                    continue;
                }
                switch (v.typeId()) {
                case QMetaType::QString:
                    inBytes[i] = encodeText(v.toString(), connCs);
                    setType(SQL_VARYING, unsigned(std::max<qsizetype>(1, inBytes[i].size())), 0);
                    b.p->setCharSet(&st, i, connCs);
                    break;
                case QMetaType::QByteArray:
                    inBytes[i] = v.toByteArray();
                    setType(SQL_VARYING, unsigned(std::max<qsizetype>(1, inBytes[i].size())), 0);
                    b.p->setCharSet(&st, i, kCsOctets);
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
                    else {
                        inBytes[i] = encodeText(v.toString(), connCs);
                        setType(SQL_VARYING, unsigned(std::max<qsizetype>(1, inBytes[i].size())), 0);
                        b.p->setCharSet(&st, i, connCs);
                    }
                }
                st.check();
            }
            inMeta.p = b.p->getMetadata(&st);
            st.check();
            inBuf.assign(inMeta.p->getMessageLength(&st), 0);
            for (unsigned i = 0; i < inCount; ++i) {
                char* p = inBuf.data() + inMeta.p->getOffset(&st, i);
                short* nul = reinterpret_cast<short*>(inBuf.data() + inMeta.p->getNullOffset(&st, i));
                const QVariant& v = inValues[i];
                if (v.isNull() || !v.isValid()) {
                    *nul = -1;
                    continue;
                }
                *nul = 0;
                const unsigned t = inMeta.p->getType(&st, i) & ~1u;
                switch (t) {
                case SQL_VARYING: {
                    const QByteArray& bytes = inBytes[i];
                    const unsigned short len = static_cast<unsigned short>(bytes.size());
                    std::memcpy(p, &len, 2);
                    std::memcpy(p + 2, bytes.constData(), len);
                    break;
                }
                case SQL_BLOB:
                    writeBlob(att, tra, reinterpret_cast<ISC_QUAD*>(p), inBytes[i]);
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
            st.check();
        }

        Released<IMessageMetadata> outMeta;
        outMeta.p = stmtp->getOutputMetadata(&st);
        st.check();
        const unsigned outCount = outMeta.p->getCount(&st);
        QList<TFieldDef> defs;
        if (outCount > 0) {
            result->msgLen = outMeta.p->getMessageLength(&st);
            result->cols.resize(outCount);
            for (unsigned i = 0; i < outCount; ++i) {
                Column& c = result->cols[i];
                c.type = outMeta.p->getType(&st, i) & ~1u;
                c.subType = outMeta.p->getSubType(&st, i);
                c.scale = outMeta.p->getScale(&st, i);
                c.length = outMeta.p->getLength(&st, i);
                c.charset = outMeta.p->getCharSet(&st, i);
                c.offset = outMeta.p->getOffset(&st, i);
                c.nullOffset = outMeta.p->getNullOffset(&st, i);
                c.fieldType = fieldTypeOf(c);
                TFieldDef d;
                const char* alias = outMeta.p->getAlias(&st, i);
                d.Name = QString::fromUtf8(alias && *alias ? alias : outMeta.p->getField(&st, i));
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
                const char* relation = outMeta.p->getRelation(&st, i);
                d.Required = relation && *relation && !outMeta.p->isNullable(&st, i);
                if (m_kind == Kind::Plain && Interposer::RelaxaChaves()) {
                    const QString up = d.Name.toUpper();
                    if (up.startsWith(QLatin1String("PK_")) || up == QLatin1String("DB"))
                        d.Required = false;
                }
                defs.append(d);
            }
            st.check();
            result->layout();
        }

        std::vector<size_t> blobCols;
        for (size_t i = 0; i < result->cols.size(); ++i)
            if (result->cols[i].type == SQL_BLOB)
                blobCols.push_back(i);
        auto storeRow = [&](const char* buf) {
            char* row = result->append(buf);
            for (size_t ci : blobCols) {
                const Column& c = result->cols[ci];
                if (row[ci])
                    continue;
                ISC_QUAD id;
                std::memcpy(&id, buf + c.offset, sizeof id);
                result->blobs.push_back(readBlob(att, tra, &id));
                const quint32 idx = quint32(result->blobs.size() - 1);
                std::memcpy(row + c.packOffset, &idx, sizeof idx);
            }
        };

        std::vector<char> outBuf(result->msgLen ? result->msgLen : 1);
        const unsigned flags = stmtp->getFlags(&st);
        st.check();
        if (flags & IStatement::FLAG_HAS_CURSOR) {
            CursorHolder cur;
            cur.p = stmtp->openCursor(&st, tra, inMeta.p, inCount ? inBuf.data() : nullptr, outMeta.p, 0);
            st.check();
            while (cur.p->fetchNext(&st, outBuf.data()) == IStatus::RESULT_OK)
                if (keepRows)
                    storeRow(outBuf.data());
            st.check();
            cur.p->close(&st);
            st.check();
            cur.p = nullptr;
        } else {
            stmtp->execute(&st, tra, inMeta.p, inCount ? inBuf.data() : nullptr,
                           outCount ? outMeta.p : nullptr, outCount ? outBuf.data() : nullptr);
            st.check();
            if (outCount && keepRows)
                storeRow(outBuf.data());
        }
        m_rowsAffected = int(stmtp->getAffectedRecords(&st));
        st.clear();
        if (keepRows) {
            setFieldDefs(defs);
            m_result = std::move(result);
        }
        failed = false;
    } catch (...) {
        m_conn->statementDone(autoStarted, true);
        throw;
    }
    m_conn->statementDone(autoStarted, failed);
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
