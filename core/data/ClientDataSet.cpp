/*
 * Keeps a whole result set in memory, lets the caller edit it there, and writes the changes back
 * to a database table or out as an XML data packet. Open, LoadFromDataSet and LoadFromXml all end
 * in openWith, which installs fields and rows and builds m_view, the filtered and sorted list of
 * indexes into m_rows. Append and Edit fill m_buffer, and Post moves it into m_rows with a status;
 * Delete moves stored rows to m_deleted. ApplyUpdates turns those statuses and the original values
 * into SQL statements, then forgets the changes that succeeded.
 */
#include "core/data/ClientDataSet.h"

#include "core/data/DatabaseError.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/data/GravaArquivo.h"
#include "core/data/Interposer.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Types that compareValues compares as Decimal. As text, "10" would sort before "9".
bool isNumericType(TFieldType t) {
    switch (t) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftBCD:
    case TFieldType::ftCurrency:
    case TFieldType::ftFloat:
        return true;
    default:
        return false;
    }
}

// Brings the representations a numeric cell may have to one exact type, so that a Decimal from the
// database, a double and a filter value can be compared with each other.
Decimal asDecimal(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    // A double is taken at eight decimals: 0.1 times 1e8 rounds to 10000000 at scale 8, so binary
    // noise behind the eighth decimal does not make two equal amounts differ.
    if (v.typeId() == QMetaType::Double)
        return Decimal(qint64(std::llround(v.toDouble() * 1e8)), 8);
    if (v.typeId() == QMetaType::QString)
        return Decimal::parse(v.toString());
    return Decimal(v.toLongLong(), 0);
}

// Three-way comparison shared by sorting, FindKey and the filter: negative, zero or positive. `ci`
// reaches only the text comparison at the end; sorting and FindKey leave it off, the filter passes
// its own setting.
int compareValues(const QVariant& a, const QVariant& b, TFieldType type, bool ci = false) {
    const bool an = a.isNull(), bn = b.isNull();
    // Null is settled before any conversion: two nulls are equal and a null comes before every
    // value, so rows with a null index column sort first.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isNumericType(type)) {
        try {
            const auto o = asDecimal(a) <=> asDecimal(b);
            return o < 0 ? -1 : (o > 0 ? 1 : 0);
        } catch (...) {
            return 0;
        }
    }
    switch (type) {
    case TFieldType::ftDate:
    case TFieldType::ftTimeStamp:
    case TFieldType::ftTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    default:
        return QString::compare(a.toString(), b.toString(), ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
    }
}

// Table and column names are pasted into the SQL text, since a name cannot be bound as a
// parameter. Only names of letters, digits, "_" and "$" that do not begin with a digit or "$" get
// through.
bool validIdentifier(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    return re.match(s).hasMatch();
}

// ---- data packet vocabulary ----

struct PacketType {
    // Value of the "fieldtype" attribute.
    const char* name;
    // Value of the "SUBTYPE" attribute; nullptr when the field is written without one.
    const char* subtype;
};

// Must stay the counterpart of fieldTypeFromPacket. Where two field types share a fieldtype, the
// subtype tells them apart on reading: "r8" is a float, "r8" with "Money" a currency.
PacketType packetTypeOf(TFieldType t) {
    switch (t) {
    case TFieldType::ftSmallint:
        return {"i2", nullptr};
    case TFieldType::ftInteger:
        return {"i4", nullptr};
    case TFieldType::ftLargeint:
        return {"i8", nullptr};
    case TFieldType::ftBCD:
        return {"fixed", nullptr};
    case TFieldType::ftCurrency:
        return {"r8", "Money"};
    case TFieldType::ftFloat:
        return {"r8", nullptr};
    case TFieldType::ftDate:
        return {"date", nullptr};
    case TFieldType::ftTime:
        return {"time", nullptr};
    case TFieldType::ftTimeStamp:
        return {"dateTime", nullptr};
    case TFieldType::ftFixedChar:
        return {"string", "FixedChar"};
    case TFieldType::ftMemo:
        return {"bin.hex", "Text"};
    case TFieldType::ftBlob:
        return {"bin.hex", "Binary"};
    case TFieldType::ftBoolean:
        return {"boolean", nullptr};
    default:
        return {"string", nullptr};
    }
}

// Inverse of packetTypeOf, but wider, because packets of other writers are read too: one-byte and
// unsigned integers, "r4", "fixedFMT" and "SQLdateTime" have no counterpart on the writing side. A
// type not listed here becomes text.
TFieldType fieldTypeFromPacket(const QString& type, const QString& subtype) {
    // The comparisons below use lower-case literals, while the packet itself spells for instance
    // "dateTime".
    const QString t = type.toLower();
    if (t == QLatin1String("i2") || t == QLatin1String("ui2") || t == QLatin1String("i1") ||
        t == QLatin1String("ui1"))
        return TFieldType::ftSmallint;
    if (t == QLatin1String("i4") || t == QLatin1String("ui4"))
        return TFieldType::ftInteger;
    if (t == QLatin1String("i8"))
        return TFieldType::ftLargeint;
    if (t == QLatin1String("fixed") || t == QLatin1String("fixedfmt"))
        return TFieldType::ftBCD;
    if (t == QLatin1String("r8") || t == QLatin1String("r4"))
        return subtype.compare(QLatin1String("Money"), Qt::CaseInsensitive) == 0 ? TFieldType::ftCurrency
                                                                                 : TFieldType::ftFloat;
    if (t == QLatin1String("date"))
        return TFieldType::ftDate;
    if (t == QLatin1String("time"))
        return TFieldType::ftTime;
    if (t == QLatin1String("datetime") || t == QLatin1String("sqldatetime"))
        return TFieldType::ftTimeStamp;
    if (t == QLatin1String("boolean"))
        return TFieldType::ftBoolean;
    // "bin.hex" stands for both memo and blob, and only the subtype separates them. Without a
    // subtype the field is a blob, and its text will be decoded as base64.
    if (t == QLatin1String("bin.hex"))
        return subtype.startsWith(QLatin1String("Text"), Qt::CaseInsensitive) ||
                       subtype.compare(QLatin1String("WideText"), Qt::CaseInsensitive) == 0
                   ? TFieldType::ftMemo
                   : TFieldType::ftBlob;
    if (subtype.compare(QLatin1String("FixedChar"), Qt::CaseInsensitive) == 0)
        return TFieldType::ftFixedChar;
    return TFieldType::ftString;
}

QString two(int v) {
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

// Text of one non-null cell, in the form valueFromPacket reads back. The positions matter there: 5
// March 2024, 09:05:07.040 becomes "20240305T09:05:07040", with no separator before the
// milliseconds.
QString packetValue(const QVariant& v, TFieldType t) {
    switch (t) {
    case TFieldType::ftDate: {
        const QDate d = v.toDate();
        return QString::number(d.year()).rightJustified(4, QLatin1Char('0')) + two(d.month()) + two(d.day());
    }
    case TFieldType::ftTime: {
        const QTime tm = v.toTime();
        return two(tm.hour()) + QLatin1Char(':') + two(tm.minute()) + QLatin1Char(':') + two(tm.second()) +
               QString::number(tm.msec()).rightJustified(3, QLatin1Char('0'));
    }
    case TFieldType::ftTimeStamp: {
        const QDateTime dt = v.toDateTime();
        return packetValue(dt.date(), TFieldType::ftDate) + QLatin1Char('T') +
               packetValue(dt.time(), TFieldType::ftTime);
    }
    case TFieldType::ftBoolean:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case TFieldType::ftBCD:
    case TFieldType::ftCurrency:
        return asDecimal(v).toPlain();
    case TFieldType::ftFloat:
        // Seventeen significant digits are enough for a double to come back as the same bits.
        return QString::number(v.toDouble(), 'g', 17);
    case TFieldType::ftBlob:
        // The content is base64 although the field is declared "bin.hex"; valueFromPacket decodes
        // it the same way.
        return QString::fromLatin1(v.toByteArray().toBase64());
    default:
        return FieldValueAsText(v, t);
    }
}

// Turns attribute text into a cell of the field's type, or raises EDatabaseError naming the value
// and the field. A null cell has no attribute at all and never gets here, so an empty text is not
// a null: for a number or a date it is an error, for a string field it is an empty string.
QVariant valueFromPacket(const QString& s, const TFieldDef& def) {
    // Declared to return a QVariant, though it only throws, so that it can stand as the second
    // branch of the conditional expressions below.
    auto bad = [&]() -> QVariant {
        throw EDatabaseError(
            QStringLiteral("Invalid data packet: '%1' is not a valid value for field '%2'").arg(s, def.Name));
    };
    switch (def.DataType) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: {
        bool ok = false;
        const qint64 v = s.toLongLong(&ok);
        return ok ? QVariant(v) : bad();
    }
    case TFieldType::ftBCD:
    case TFieldType::ftCurrency:
        try {
            // The scale is put back to what the field declares: "1.5" in a currency field is
            // rescaled to four decimals, and in a BCD field with Size 2 to two. A BCD field with
            // Size 0 keeps the scale that was parsed.
            Decimal d = Decimal::parse(s);
            if (def.DataType == TFieldType::ftCurrency)
                d = d.rescaled(4);
            else if (def.Size > 0)
                d = d.rescaled(def.Size);
            return QVariant::fromValue(d);
        } catch (const std::exception&) {
            return bad();
        }
    case TFieldType::ftFloat: {
        bool ok = false;
        const double v = s.toDouble(&ok);
        return ok ? QVariant(v) : bad();
    }
    case TFieldType::ftDate: {
        const QDate d = QDate::fromString(s.left(8), QStringLiteral("yyyyMMdd"));
        return d.isValid() ? QVariant(d) : bad();
    }
    case TFieldType::ftTime: {
        const QTime t = QTime::fromString(s.left(8), QStringLiteral("HH:mm:ss"));
        // The milliseconds are the three digits right behind the seconds, from position 8. When
        // they are absent toInt gives 0, so "09:05:07" is read as a full second.
        return t.isValid() ? QVariant(t.addMSecs(s.mid(8, 3).toInt())) : bad();
    }
    case TFieldType::ftTimeStamp: {
        const QDate d = QDate::fromString(s.left(8), QStringLiteral("yyyyMMdd"));
        // A timestamp that holds only a date means midnight. In "20240305T09:05:07040" the date
        // takes positions 0 to 7, the "T" position 8, the time 9 to 16 and the milliseconds 17 to
        // 19.
        QTime t(0, 0);
        if (s.size() > 9) {
            t = QTime::fromString(s.mid(9, 8), QStringLiteral("HH:mm:ss"));
            if (t.isValid())
                t = t.addMSecs(s.mid(17, 3).toInt());
        }
        return d.isValid() && t.isValid() ? QVariant(LocalDateTime(d, t)) : bad();
    }
    case TFieldType::ftBoolean:
        // Any text other than TRUE, in whatever case, reads as false; no error is raised here.
        return s.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
    case TFieldType::ftBlob:
        return QByteArray::fromBase64(s.toLatin1());
    default:
        return s;
    }
}

// The packet's bytes, written straight into a buffer that grows by doubling: appending piece by
// piece through QByteArray's own insert costs more than the escaping itself.
class Bytes {
public:
    // The array is sized up front and m_p marks how much of it is used, so m_b.size() is the
    // capacity and not the length until pronto cuts it.
    explicit Bytes(qsizetype capacidade) {
        m_b.resize(std::max<qsizetype>(capacidade, 64));
        m_p = m_b.data();
        m_fim = m_p + m_b.size();
    }
    void put(char c) {
        reserva(1);
        *m_p++ = c;
    }
    void put(const char* s, qsizetype n) {
        reserva(n);
        std::memcpy(m_p, s, size_t(n));
        m_p += n;
    }
    // For string literals: N counts the terminating zero, which must not get into the packet.
    template <qsizetype N> void put(const char (&s)[N]) { put(s, N - 1); }
    void put(const QByteArray& b) { put(b.constData(), b.size()); }
    void number(quint64 v) {
        // The longest 64-bit number takes 20 characters, sign included, so to_chars cannot run out
        // of room.
        char tmp[24];
        const auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
        put(tmp, r.ptr - tmp);
    }
    void number(qint64 v) {
        char tmp[24];
        const auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
        put(tmp, r.ptr - tmp);
    }
    // Room for n more bytes; answers where they go.
    char* reserva(qsizetype n) {
        // With 64 bytes of which 60 are used, asking for 10 grows the array to max(128, 70) = 128.
        // Resizing may move the data, so the used length is taken before it and both pointers are
        // set anew after it. A pointer answered earlier is no longer valid then.
        if (m_fim - m_p < n) {
            const qsizetype usados = m_p - m_b.data();
            m_b.resize(std::max(m_b.size() * 2, usados + n));
            m_p = m_b.data() + usados;
            m_fim = m_b.data() + m_b.size();
        }
        return m_p;
    }
    // Counts bytes written directly through the pointer from reserva. n must not exceed what was
    // reserved, as nothing is checked here.
    void avanca(qsizetype n) { m_p += n; }
    // Cuts the array to the bytes written and hands it over. The object has given its buffer away
    // and must not be written to afterwards.
    QByteArray pronto() {
        m_b.resize(m_p - m_b.data());
        return std::move(m_b);
    }

private:
    QByteArray m_b;
    // Next free byte and, in m_fim, the end of the array. Both point into m_b, so whatever resizes
    // m_b has to set them again.
    char* m_p = nullptr;
    char* m_fim = nullptr;
};

// Attribute text of a data packet: plain ASCII, markup characters, line breaks and everything
// outside ASCII as character references, so any reader sees the same text whatever encoding it
// assumes.
void appendEscaped(Bytes& out, QStringView s) {
    const qsizetype n = s.size();
    const QChar* d = s.data();
    for (qsizetype i = 0; i < n; ++i) {
        // Runs of plain characters are copied in one go.
        qsizetype fim = i;
        while (fim < n) {
            const char16_t v = d[fim].unicode();
            if (v < 0x20 || v >= 0x7F || v == u'&' || v == u'<' || v == u'>' || v == u'"')
                break;
            ++fim;
        }
        if (fim > i) {
            // One byte per character suffices, since the scan above let only codes 0x20 to 0x7E
            // through.
            char* p = out.reserva(fim - i);
            for (qsizetype k = i; k < fim; ++k)
                *p++ = char(d[k].unicode());
            out.avanca(fim - i);
            // The run ended at a character that needs escaping, or at the end of the text. In the
            // first case the same pass goes on and handles that character.
            i = fim;
            if (i == n)
                break;
        }
        const QChar c = d[i];
        const char16_t u = c.unicode();
        switch (u) {
        case '&':
            out.put("&amp;");
            break;
        case '<':
            out.put("&lt;");
            break;
        case '>':
            out.put("&gt;");
            break;
        case '"':
            out.put("&quot;");
            break;
        default: {
            char32_t cp = u;
            // A character beyond 16 bits is stored as two units but must be written as one
            // reference: U+1F600 becomes "&#128512;". The increment consumes the second unit.
            if (c.isHighSurrogate() && i + 1 < n && d[i + 1].isLowSurrogate())
                cp = QChar::surrogateToUcs4(c, d[++i]);
            if (cp < 0x20 && cp != 9 && cp != 10 && cp != 13)
                continue; // not representable in XML 1.0
            out.put("&#");
            out.number(quint64(cp));
            out.put(';');
        }
        }
    }
}

// A cell's text in the packet, escaped: texts and integers straight from the value, the rest
// through its packet form.
void appendValue(Bytes& out, const QVariant& v, TFieldType t) {
    // The two shortcuts ask for both the stored type and the field type. A string held in a date
    // field, for example, still has to go through packetValue to get the packet's form.
    const int id = v.typeId();
    if (id == QMetaType::QString && (t == TFieldType::ftString || t == TFieldType::ftMemo || t == TFieldType::ftUnknown)) {
        appendEscaped(out, *static_cast<const QString*>(v.constData()));
        return;
    }
    if ((id == QMetaType::LongLong || id == QMetaType::Int) &&
        (t == TFieldType::ftSmallint || t == TFieldType::ftInteger || t == TFieldType::ftLargeint)) {
        out.number(qint64(v.toLongLong()));
        return;
    }
    appendEscaped(out, packetValue(v, t));
}

} // namespace

TClientDataSet::TClientDataSet() = default;
TClientDataSet::~TClientDataSet() = default;

// The number Open binds to the provider's DB parameter and fillNewRow puts into an empty DB
// column.
qint64 TClientDataSet::NumeroDB() {
    return -1;
}

// Fields can be defined only while the set is closed, because each stored row is a list of values
// positioned by field. Definitions added here take effect with CreateDataSet or an Open without a
// provider.
void TClientDataSet::AddFieldDef(const QString& name, TFieldType type, int size, bool required) {
    if (Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    TFieldDef d;
    d.Name = name;
    d.DataType = type;
    d.Size = size;
    d.Required = required;
    m_defs.append(d);
}

void TClientDataSet::ClearFieldDefs() {
    Close();
    clearFields();
    m_pk.clear();
}

void TClientDataSet::CreateDataSet() {
    openWith(m_defs, {});
}

// The one place where a set becomes open. It replaces the rows, drops the change log and any edit
// in progress, and then applies the index and filter that were chosen earlier, possibly while the
// set was closed. Both arguments are taken by value, since CreateDataSet passes m_defs itself,
// which is replaced here.
void TClientDataSet::openWith(QList<TFieldDef> defs, std::vector<Row> rows) {
    setState(TDataSetState::dsInactive);
    setFieldDefs(std::move(defs));
    m_rows = std::move(rows);
    m_deleted.clear();
    m_buffer.clear();
    m_editRow = -1;
    // Has to precede the index and filter calls: on an inactive set they only store their text and
    // do not resolve it to columns.
    setState(TDataSetState::dsBrowse);
    // Column numbers are resolved again because the same name may sit at another position in the
    // new fields.
    setIndexFieldNames(m_indexFields);
    setFilter(m_filterText);
    // The key columns of these fields, found once: every new row needs them.
    m_pkCol = CampoPK().isEmpty() ? -1 : FieldIndex(CampoPK());
    m_dbCol = CampoDB().isEmpty() ? -1 : FieldIndex(CampoDB());
    rebuildView();
    First();
    if (AfterOpen)
        AfterOpen(*this);
}

// Does nothing on an open set. Without a provider it opens an empty set from the defined fields;
// with one, the provider's query runs and its rows are copied.
void TClientDataSet::Open() {
    if (Active())
        return;
    if (BeforeOpen)
        BeforeOpen(*this);
    if (!m_provider) {
        CreateDataSet();
        return;
    }
    // The parameter is set before the query is closed and opened again, so a provider that was
    // already open reads the rows of the present database number and not its earlier result.
    if (TParam* p = m_provider->FindParam(QStringLiteral("DB")))
        p->setAsInteger(NumeroDB());
    m_provider->Close();
    m_provider->Open();
    LoadFromDataSet(*m_provider);
}

// Copies every row of the source, which is left standing at its end. Later edits here do not reach
// the source; they go to the table through ApplyUpdates.
void TClientDataSet::LoadFromDataSet(TDataSet& source) {
    std::vector<Row> rows;
    rows.reserve(size_t(source.RecordCount()));
    const int n = source.FieldCount();
    for (source.First(); !source.Eof(); source.Next()) {
        Row r;
        r.values.reserve(n);
        for (int c = 0; c < n; ++c)
            r.values.append(source.Fields(c).AsVariant());
        // The original values are what the WHERE clause is built from and what alteraLinha
        // compares with, so they must hold the row as it was read.
        r.original = r.values;
        rows.push_back(std::move(r));
    }
    openWith(source.FieldDefs(), std::move(rows));
}

void TClientDataSet::Close() {
    setState(TDataSetState::dsInactive);
    m_rows.clear();
    m_deleted.clear();
    m_view.clear();
    m_buffer.clear();
    moveTo(-1);
}

// Throws rows and change log away together and stays open. The removed rows are not logged as
// deletions, so a later ApplyUpdates does not delete them from the table.
void TClientDataSet::EmptyDataSet() {
    checkActive();
    m_rows.clear();
    m_deleted.clear();
    setState(TDataSetState::dsBrowse);
    rebuildView();
}

// `row` is a position in the view. m_view translates it to an index into m_rows, so with rows 4
// and 2 in the view, position 1 reads m_rows[2].
QVariant TClientDataSet::cellValue(int row, int col) const {
    return m_rows[size_t(m_view[size_t(row)])].values[col];
}

// While a row is being edited or inserted its values are in m_buffer, and m_rows still holds the
// old ones. That is why Cancel only has to drop the buffer.
QVariant TClientDataSet::currentValue(int col) const {
    if (State() == TDataSetState::dsEdit || State() == TDataSetState::dsInsert)
        return m_buffer.value(col);
    return TDataSet::currentValue(col);
}

bool TClientDataSet::currentIsNull(int col) const {
    return currentValue(col).isNull();
}

void TClientDataSet::setCurrentValue(int col, const QVariant& v) {
    if (State() != TDataSetState::dsEdit && State() != TDataSetState::dsInsert)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    // The value is converted on assignment, so what Post stores already has the field's type and a
    // bad value fails at the field that received it.
    m_buffer[col] = ConvertToFieldType(v, m_defs[col]);
}

void TClientDataSet::checkBrowse() const {
    checkActive();
    if (State() != TDataSetState::dsBrowse)
        throw EDatabaseError(QStringLiteral("Dataset in edit or insert mode"));
}

void TClientDataSet::Append() {
    checkActive();
    // A row still being edited is posted first, which may raise an error; in that case no new row
    // is started.
    if (State() != TDataSetState::dsBrowse)
        Post();
    m_buffer = QList<QVariant>(m_defs.size());
    m_editRow = -1;
    setState(TDataSetState::dsInsert);
    // The handler runs before the keys are filled, so a database number or key it sets is
    // respected by fillNewRow.
    if (OnNewRecord)
        OnNewRecord(*this);
    try {
        fillNewRow();
    } catch (const std::exception&) {
        // The new row stays as far as it was filled.
    }
}

void TClientDataSet::Edit() {
    checkActive();
    if (State() != TDataSetState::dsBrowse)
        return;
    // There is no row to edit in an empty view, so editing starts a new one.
    if (RecordCount() == 0) {
        Append();
        return;
    }
    // The index into m_rows is remembered, not the view position. m_rows itself stays untouched
    // until Post.
    m_editRow = m_view[size_t(currentRow())];
    m_buffer = m_rows[size_t(m_editRow)].values;
    setState(TDataSetState::dsEdit);
}

void TClientDataSet::checkRequired() {
    for (int i = 0; i < m_defs.size(); ++i)
        if (m_defs[i].Required && m_buffer[i].isNull())
            throw EDatabaseError(QStringLiteral("Field value required. Field: %1").arg(m_defs[i].Name));
}

// Shows every empty required field in one message, whereas checkRequired stops at the first. It
// runs only when Interposer::SegundoArgumentoEhChave answers true and never prevents the post
// itself.
void TClientDataSet::listRequiredForDeveloper() {
    if (!Interposer::SegundoArgumentoEhChave())
        return;
    QString lines;
    for (int i = 0; i < m_defs.size(); ++i)
        if (m_defs[i].Required && m_buffer[i].isNull())
            lines += m_defs[i].Name + QStringLiteral("()") + QChar(13);
    if (lines.isEmpty())
        return;
    const QString text = QStringLiteral("** ANALISE APENAS EM ") +
                         Interposer::ChaveDesenvolvedor().toUpper() + QString(8, QLatin1Char(' ')) +
                         QStringLiteral("**") + QChar(13) +
                         QStringLiteral("** CAMPOS REQUERIDOS SEM PREENCHER **") + QChar(13) +
                         QStringLiteral("**") + Name + QStringLiteral("**") + QChar(13) + lines;
    Interposer::Mensagem(text);
}

// Moves the buffer into m_rows. The order matters: BeforePost may still fill fields, so the
// required check comes after it, and a failure there leaves the set in edit or insert mode with
// the buffer intact.
void TClientDataSet::Post() {
    checkActive();
    if (State() == TDataSetState::dsBrowse)
        return;
    if (BeforePost)
        BeforePost(*this);
    try {
        listRequiredForDeveloper();
    } catch (const std::exception&) {
    }
    checkRequired();
    int rowIndex;
    if (State() == TDataSetState::dsInsert) {
        Row r;
        r.values = m_buffer;
        // No original values are set: the row is not in the table yet, and insereLinha reads only
        // the current values.
        r.status = RowStatus::Inserted;
        m_rows.push_back(std::move(r));
        rowIndex = int(m_rows.size()) - 1;
    } else {
        Row& r = m_rows[size_t(m_editRow)];
        // Posting without a real change leaves the status alone, so no UPDATE results. An inserted
        // row that is edited again stays Inserted, as it still needs an INSERT.
        if (r.values != m_buffer) {
            r.values = m_buffer;
            if (r.status == RowStatus::Unmodified)
                r.status = RowStatus::Modified;
        }
        rowIndex = m_editRow;
    }
    // Taken before the state returns to browse, because it depends on the insert state.
    const bool appended = State() == TDataSetState::dsInsert && rowIndex == int(m_rows.size()) - 1;
    m_buffer.clear();
    m_editRow = -1;
    setState(TDataSetState::dsBrowse);
    // A row appended to an unsorted, unfiltered set goes last: no need to rebuild the whole view,
    // which would make filling a large set quadratic.
    if (appended && m_indexCols.isEmpty() && !m_filtered) {
        m_view.push_back(rowIndex);
        moveTo(int(m_view.size()) - 1);
    } else {
        // The changed row may have moved in the sort order or dropped out of the filter. Passing
        // its index keeps it current if it is still visible.
        rebuildView(rowIndex);
    }
    if (AfterPost)
        AfterPost(*this);
}

void TClientDataSet::Cancel() {
    if (State() == TDataSetState::dsEdit || State() == TDataSetState::dsInsert) {
        m_buffer.clear();
        m_editRow = -1;
        setState(TDataSetState::dsBrowse);
    }
}

// On a row being inserted this amounts to Cancel. On a row being edited the edit is dropped first,
// and then the stored row is deleted.
void TClientDataSet::Delete() {
    checkActive();
    if (State() == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    Cancel();
    if (RecordCount() == 0)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    const int idx = m_view[size_t(currentRow())];
    const int pos = currentRow();
    Row r = std::move(m_rows[size_t(idx)]);
    m_rows.erase(m_rows.begin() + idx);
    // A row that was never written to the table has nothing to delete there, so it simply
    // disappears. Other rows are kept with their original values for the DELETE and for
    // CancelUpdates.
    if (r.status != RowStatus::Inserted)
        m_deleted.push_back(std::move(r));
    // Erasing shifted the indexes of all later rows, so the whole view is stale. The cursor then
    // stays at the same position, on the row that followed, or on the last one: deleting position
    // 4 of 5 leaves position 3, and deleting the only row gives -1.
    rebuildView();
    moveTo(std::min(pos, RecordCount() - 1));
    doAfterScroll();
}

// ---- key columns ----

QString TClientDataSet::CampoPK() {
    if (!m_pk.isEmpty() && FieldIndex(m_pk) >= 0)
        return m_pk;
    for (const TFieldDef& d : m_defs) {
        const QString up = d.Name.toUpper();
        if (up.startsWith(QLatin1String("PK_")) && up != QLatin1String("PK_AD_REQ") &&
            up != QLatin1String("PK_ORIGEM")) {
            m_pk = d.Name;
            break;
        }
    }
    return m_pk;
}

QString TClientDataSet::CampoDB() {
    if (!m_db.isEmpty())
        return m_db;
    for (const TFieldDef& d : m_defs)
        if (d.Name.toUpper() == QLatin1String("DB")) {
            m_db = d.Name;
            break;
        }
    return m_db;
}

// Temporary key for a row the database has not numbered yet. It must be negative, which is how
// insereLinha recognises it, and different from the keys of all rows held here. `present` is kept
// when it already meets both conditions.
qint64 TClientDataSet::freshNegativeKey(int keyCol, qint64 present) const {
    auto used = [&](qint64 k) {
        for (const Row& r : m_rows)
            if (!r.values[keyCol].isNull() && r.values[keyCol].toLongLong() == k)
                return true;
        return false;
    };
    qint64 candidate = present;
    while (candidate >= 0 || used(candidate)) {
        // A random 32-bit number is forced below zero: 5 becomes -5, -8 stays, 0 becomes -1. The
        // loop repeats while the result is already taken.
        const qint64 raw = qint64(qint32(QRandomGenerator::global()->generate()));
        candidate = raw > 0 ? -raw : raw;
        if (candidate == 0)
            candidate = -1;
    }
    return candidate;
}

// Completes a row begun by Append. Only an empty DB column is filled. A key that is zero or
// positive is left as the handler set it, while a null or negative one goes through
// freshNegativeKey.
void TClientDataSet::fillNewRow() {
    const int dbCol = m_dbCol;
    if (dbCol >= 0 && m_buffer[dbCol].isNull())
        m_buffer[dbCol] = NumeroDB();
    const int pkCol = m_pkCol;
    if (pkCol >= 0) {
        const QVariant k = m_buffer[pkCol];
        const qint64 present = k.isNull() ? 0 : k.toLongLong();
        if (k.isNull() || present < 0)
            m_buffer[pkCol] = freshNegativeKey(pkCol, k.isNull() ? 0 : present);
    }
}

// ---- index and filter ----

void TClientDataSet::setIndexFieldNames(const QString& fields) {
    m_indexFields = fields;
    m_indexCols.clear();
    if (!Active())
        return;
    for (const QString& f : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m_indexCols.append(FieldByName(f.trimmed()).Index());
    rebuildView();
    First();
}

// Compares two indexes into m_rows, column by column, until one differs. Zero leaves the order to
// the stable sort in rebuildView.
int TClientDataSet::compareRows(int a, int b) const {
    for (int c : m_indexCols) {
        const int r =
            compareValues(m_rows[size_t(a)].values[c], m_rows[size_t(b)].values[c], m_defs[c].DataType);
        if (r)
            return r;
    }
    return 0;
}

// Looks for the first visible row whose index columns equal the values, by scanning the view.
// Fewer values than index columns make a partial key: with index "A;B" and one value, the first
// row matching A is found. The cursor does not move when nothing matches.
bool TClientDataSet::FindKey(const QVariantList& values) {
    checkBrowse();
    if (m_indexCols.isEmpty())
        throw EDatabaseError(QStringLiteral("No index currently active"));
    for (int v = 0; v < RecordCount(); ++v) {
        const Row& r = m_rows[size_t(m_view[size_t(v)])];
        bool all = true;
        for (int i = 0; i < values.size() && i < m_indexCols.size() && all; ++i) {
            const int c = m_indexCols[i];
            all =
                compareValues(r.values[c], ConvertToFieldType(values[i], m_defs[c]), m_defs[c].DataType) == 0;
        }
        if (all) {
            moveTo(v);
            doAfterScroll();
            return true;
        }
    }
    return false;
}

// Accepts comparisons of a field with a quoted text or a number, joined by AND; anything else
// raises an error. The terms are parsed here but hide rows only while setFiltered is on.
void TClientDataSet::setFilter(const QString& filter) {
    m_filterText = filter;
    m_filterTerms.clear();
    if (!Active() || filter.trimmed().isEmpty()) {
        if (Active())
            rebuildView();
        return;
    }
    static const QRegularExpression term(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*(<>|<=|>=|=|<|>)\\s*('((?:[^']|'')*)'|-?[0-9]+(?:[.,"
                       "][0-9]+)?)\\s*$"));
    static const QRegularExpression andSplit(QStringLiteral("\\s+AND\\s+"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (const QString& part : filter.split(andSplit)) {
        // Group 1 is the field, 2 the operator, 3 the whole value and 4 the text inside the
        // quotes. "NOME = 'D''AVILA' AND ANO >= 2020" gives two terms, with the values D'AVILA and
        // 2020, where the doubled quote has become one.
        const auto m = term.match(part);
        if (!m.hasMatch())
            throw EDatabaseError(QStringLiteral("Invalid filter: %1").arg(filter));
        FilterTerm t;
        t.col = FieldByName(m.captured(1)).Index();
        t.op = m.captured(2);
        t.value = m.captured(3).startsWith(QLatin1Char('\''))
                      ? QVariant(m.captured(4).replace(QStringLiteral("''"), QStringLiteral("'")))
                      : QVariant(m.captured(3));
        m_filterTerms.append(t);
    }
    rebuildView();
    First();
}

void TClientDataSet::setFiltered(bool on) {
    m_filtered = on;
    if (Active()) {
        rebuildView();
        First();
    }
}

void TClientDataSet::setFilterCaseInsensitive(bool on) {
    m_filterCi = on;
    if (Active())
        rebuildView();
}

// A row must satisfy every term and then the OnFilterRecord handler, if there is one. The handler
// is not called for rows the terms have already rejected.
bool TClientDataSet::passesFilter(int rowIndex) {
    if (!m_filtered)
        return true;
    const Row& r = m_rows[size_t(rowIndex)];
    for (const FilterTerm& t : m_filterTerms) {
        int c;
        // The term's value is converted to the field's type for each comparison. A value that
        // cannot be converted, such as a word against a number, hides the row instead of raising
        // an error.
        try {
            c = compareValues(r.values[t.col], ConvertToFieldType(t.value, m_defs[t.col]),
                              m_defs[t.col].DataType, m_filterCi);
        } catch (const std::exception&) {
            return false;
        }
        // A null field satisfies no term, not even "<>", as in SQL. Without this test
        // compareValues would rank it below every value and "<" would accept it.
        if (r.values[t.col].isNull())
            return false;
        const bool ok = t.op == QLatin1String("=")    ? c == 0
                        : t.op == QLatin1String("<>") ? c != 0
                        : t.op == QLatin1String("<")  ? c < 0
                        : t.op == QLatin1String(">")  ? c > 0
                        : t.op == QLatin1String("<=") ? c <= 0
                                                      : c >= 0;
        if (!ok)
            return false;
    }
    if (OnFilterRecord) {
        // The handler reads the row through the fields: show it the row as current.
        m_view.push_back(rowIndex);
        const int saved = currentRow();
        moveTo(int(m_view.size()) - 1);
        const bool ok = OnFilterRecord(*this);
        // The borrowed entry and the cursor are put back before answering, so the next row checked
        // finds the view as it was.
        m_view.pop_back();
        moveTo(saved);
        return ok;
    }
    return true;
}

// Recomputes which rows are visible and in what order. `keepRow` is an index into m_rows, not a
// view position; the cursor goes to that row, to the first one if it is hidden or not given, and
// to -1 if nothing is visible.
void TClientDataSet::rebuildView(int keepRow) {
    // Built apart from m_view because passesFilter pushes rows onto m_view while the handler runs.
    std::vector<int> view;
    view.reserve(m_rows.size());
    m_view.clear();
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (!m_filtered || passesFilter(i))
            view.push_back(i);
    // Stable, so rows with equal index values keep their order in m_rows.
    if (!m_indexCols.isEmpty())
        std::stable_sort(view.begin(), view.end(), [this](int a, int b) { return compareRows(a, b) < 0; });
    m_view = std::move(view);
    int pos = 0;
    if (keepRow >= 0) {
        auto it = std::find(m_view.begin(), m_view.end(), keepRow);
        pos = it == m_view.end() ? 0 : int(it - m_view.begin());
    }
    moveTo(m_view.empty() ? -1 : pos);
}

// ---- change log ----

int TClientDataSet::ChangeCount() const {
    int n = int(m_deleted.size());
    for (const Row& r : m_rows)
        if (r.status != RowStatus::Unmodified)
            ++n;
    return n;
}

// Takes the present contents as the stored state without writing anything. Pending changes are
// forgotten, so ApplyUpdates will not send them afterwards.
void TClientDataSet::MergeChangeLog() {
    for (Row& r : m_rows) {
        r.original = r.values;
        r.status = RowStatus::Unmodified;
    }
    m_deleted.clear();
}

// Returns to the original values: inserted rows go, changed rows are restored, deleted rows come
// back. The deleted ones are appended at the end, so without an index their former place is not
// recovered.
void TClientDataSet::CancelUpdates() {
    Cancel();
    std::vector<Row> kept;
    for (Row& r : m_rows) {
        if (r.status == RowStatus::Inserted)
            continue;
        r.values = r.original;
        r.status = RowStatus::Unmodified;
        kept.push_back(std::move(r));
    }
    for (Row& r : m_deleted) {
        r.values = r.original;
        r.status = RowStatus::Unmodified;
        kept.push_back(std::move(r));
    }
    m_deleted.clear();
    m_rows = std::move(kept);
    rebuildView();
}

// One application of the change log to the table: which columns are written, how a stored row is
// found again, and the error policy of the call.
struct TClientDataSet::Aplicacao {
    // Reference to the set being applied. The struct reads its fields and update settings, and
    // insereLinha writes the assigned key into the row it is given.
    TClientDataSet& ds;
    TFDConnection* conn;
    QString table;
    int maxErrors;
    QList<int> cols;    // columns the table really has (computed columns of the select are not written)
    QList<int> keyCols; // what finds a stored row: key and DB, else every plain column
    // Field index of the key column, -1 when the set has none. It decides whether an INSERT asks
    // the database for the key.
    int pkCol = -1;
    // Failures so far, compared with maxErrors by fail and returned by ApplyUpdates.
    int errors = 0;

    Aplicacao(TClientDataSet& d, TFDConnection* c, QString t, int m)
        : ds(d), conn(c), table(std::move(t)), maxErrors(m) {
        // The table is asked for its columns once per apply, and names are compared in upper case.
        const QSet<QString> tableCols = colunasDaTabela();
        for (int i = 0; i < ds.m_defs.size(); ++i)
            if (tableCols.contains(ds.m_defs[i].Name.toUpper()) && validIdentifier(ds.m_defs[i].Name))
                cols.append(i);
        pkCol = ds.CampoPK().isEmpty() ? -1 : ds.FieldIndex(ds.CampoPK());
        const int dbCol = ds.CampoDB().isEmpty() ? -1 : ds.FieldIndex(ds.CampoDB());
        if (pkCol >= 0)
            keyCols.append(pkCol);
        if (dbCol >= 0 && pkCol >= 0)
            keyCols.append(dbCol);
        // Without a key column a stored row is recognised by all its original values. Memos and
        // blobs are left out of that comparison.
        if (keyCols.isEmpty())
            for (int c : cols)
                if (ds.m_defs[c].DataType != TFieldType::ftMemo &&
                    ds.m_defs[c].DataType != TFieldType::ftBlob)
                    keyCols.append(c);
        // Comes last, since key fields named by the set replace whatever was worked out above.
        camposDoProvedor();
    }

    // The provider's say: fields left out are not written, key fields find the stored row.
    void camposDoProvedor() {
        for (const QString& f : ds.UpdateIgnoredFields)
            cols.removeAll(ds.FieldIndex(f));
        QList<int> chave;
        for (const QString& f : ds.UpdateKeyFields)
            if (const int c = ds.FieldIndex(f); c >= 0)
                chave.append(c);
        if (!chave.isEmpty())
            keyCols = chave;
    }

    QSet<QString> colunasDaTabela() const {
        QSet<QString> nomes;
        TFDQuery q(conn);
        // RDB$RELATION_FIELDS is Firebird's catalogue of table columns. Names are stored there
        // padded with blanks, hence the TRIM, and in upper case unless they were created quoted,
        // hence the upper-case table name below.
        q.setSQL(QStringLiteral(
            "SELECT TRIM(RDB$FIELD_NAME) AS F FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T"));
        q.ParamByName(QStringLiteral("T")).setAsString(table.toUpper());
        q.Open();
        for (; !q.Eof(); q.Next())
            nomes.insert(q.FieldByName(QStringLiteral("F")).AsString());
        return nomes;
    }

    // Builds the condition from the original values and appends the ones to bind to `values`. The
    // caller must have added the values of earlier markers already, because binding goes by order.
    // A key change is handled too, as the row is sought under its old key.
    QString whereKey(const QList<QVariant>& orig, QVariantList& values) const {
        QStringList parts;
        for (int c : keyCols) {
            // A field listed in UpdateKeyExpressions is compared through its expression; the
            // others use the plain column name.
            const QString coluna = ds.UpdateKeyExpressions.value(ds.m_defs[c].Name, ds.m_defs[c].Name);
            // "= ?" bound to null is never true in SQL, so a null needs its own form and adds no
            // value.
            if (orig[c].isNull()) {
                parts << coluna + QStringLiteral(" IS NULL");
            } else {
                parts << coluna + QStringLiteral(" = ?");
                values << orig[c];
            }
        }
        return parts.join(QStringLiteral(" AND "));
    }

    // Runs one statement with "?" markers bound in order; answers the rows affected (1 when
    // `returned` receives the first column of the answer).
    int run(const QString& sql, const QVariantList& values, QVariant* returned) const {
        QString named;
        int n = 0;
        // Every "?" in the text is taken as a marker: "A = ? AND B = ?" becomes "A = :P0 AND B =
        // :P1", and values[0] and values[1] are bound to them.
        for (QChar ch : sql)
            named += ch == QLatin1Char('?') ? QStringLiteral(":P%1").arg(n++) : QString(ch);
        TFDQuery q(conn);
        q.setSQL(named);
        for (int i = 0; i < values.size(); ++i)
            q.ParamByName(QStringLiteral("P%1").arg(i)).setValue(values[i]);
        if (!returned)
            return q.ExecSQL();
        // A statement with RETURNING delivers a row, so it is opened like a query.
        q.Open();
        *returned = q.Fields(0).AsVariant();
        q.Close();
        return 1;
    }

    // The reconcile handler sees every error first; past the error limit the apply stops and the
    // error is raised (the caller of ApplyUpdates undoes what this apply wrote).
    void fail(const QString& msg) {
        ++errors;
        if (ds.OnReconcileError)
            ds.OnReconcileError(ds, msg);
        // With maxErrors 0 the first error stops the apply; with 2 the first two are tolerated and
        // the third stops it; a negative limit never stops it.
        if (maxErrors == 0 || (maxErrors > 0 && errors > maxErrors))
            throw EDatabaseError(msg);
    }

    // Runs one row's statement; false (after fail) when the database refused it or found no row.
    template <class F> bool tenta(F aplica) {
        QString erro;
        try {
            if (aplica())
                return true;
            // Reached when the statement ran but affected no row: none matches the original key
            // values any more.
            erro = QStringLiteral("Record not found or changed by another user");
        } catch (const EDatabaseError& e) {
            erro = e.message();
        }
        // Outside the try block, so the error that fail raises past the limit leaves this function
        // and is not caught as one more failure.
        fail(erro);
        return false;
    }

    bool apagaLinha(const Row& r) {
        return tenta([&] {
            QVariantList values;
            const QString sql =
                QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, whereKey(r.original, values));
            return run(sql, values, nullptr) > 0;
        });
    }

    // Writes only columns that have a value, which lets the database apply its defaults to the
    // others. A key the database assigns is read back into the row.
    bool insereLinha(Row& r) {
        return tenta([&] {
            QStringList names, marks;
            QVariantList values;
            for (int c : cols) {
                // A temporary negative key is left for the database to assign.
                if (r.values[c].isNull() || (c == pkCol && r.values[c].toLongLong() < 0))
                    continue;
                names << ds.m_defs[c].Name;
                marks << QStringLiteral("?");
                values << r.values[c];
            }
            const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                      .arg(table, names.join(QStringLiteral(", ")),
                                                           marks.join(QStringLiteral(", ")));
            // Without a key column in the table there is nothing to read back, so a plain INSERT
            // is run.
            if (pkCol < 0 || !cols.contains(pkCol)) {
                run(sql, values, nullptr);
                return true;
            }
            QVariant key;
            // The key is read back even when the row brought its own, so the row holds what the
            // table holds. A temporary -5, for instance, is replaced by the number assigned.
            run(sql + QStringLiteral(" RETURNING ") + ds.m_defs[pkCol].Name, values, &key);
            r.values[pkCol] = ConvertToFieldType(key, ds.m_defs[pkCol]);
            return true;
        });
    }

    // Writes only the columns that differ from the original, so changes others made to the
    // remaining columns are not overwritten.
    bool alteraLinha(const Row& r) {
        return tenta([&] {
            QStringList sets;
            QVariantList values;
            for (int c : cols) {
                // The null state is compared besides the value, so a change between null and an
                // empty or zero value is written even where the two compare as equal.
                if (r.values[c] == r.original[c] && r.values[c].isNull() == r.original[c].isNull())
                    continue;
                sets << ds.m_defs[c].Name + QStringLiteral(" = ?");
                values << r.values[c];
            }
            // Nothing left to write, for instance when only columns outside the table changed. The
            // row counts as applied.
            if (sets.isEmpty())
                return true;
            // The markers of SET come before those of WHERE, and `values` has been filled in the
            // same order.
            const QString sql =
                QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(table, sets.join(QStringLiteral(", "))) +
                whereKey(r.original, values);
            return run(sql, values, nullptr) > 0;
        });
    }
};

// The connection given by the caller takes precedence over the provider's.
TFDConnection* TClientDataSet::conexaoParaAplicar(TFDConnection* dada) const {
    TFDConnection* conn = dada ? dada : (m_provider ? m_provider->Connection() : nullptr);
    if (!conn)
        throw EDatabaseError(QStringLiteral("%1: no connection to apply updates").arg(Name));
    return conn;
}

// UpdateTableName decides if set; otherwise the first name after FROM in the provider's SQL is
// used, so "SELECT ... FROM A JOIN B" writes to A. If no name is found the identifier check raises
// the error.
QString TClientDataSet::tabelaParaAplicar() const {
    QString table = UpdateTableName;
    if (table.isEmpty() && m_provider) {
        static const QRegularExpression from(QStringLiteral("\\bFROM\\s+([A-Za-z_][A-Za-z0-9_$]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
        table = from.match(m_provider->SQL()).captured(1);
    }
    if (!validIdentifier(table))
        throw EDatabaseError(QStringLiteral("%1: invalid table name '%2'").arg(Name, table));
    return table;
}

// Writes the change log to the table and answers the number of rows that failed. Tolerated
// failures stay in the log for a later apply, while the other rows are committed. If the apply is
// stopped by an error, the log is not marked as applied.
int TClientDataSet::ApplyUpdates(int maxErrors, TFDConnection* connection) {
    checkActive();
    if (State() != TDataSetState::dsBrowse)
        Post();
    Aplicacao a(*this, conexaoParaAplicar(connection), tabelaParaAplicar(), maxErrors);
    // A transaction the caller already opened is neither committed nor rolled back here; it
    // remains the caller's to finish.
    const bool ownTransaction = !a.conn->InTransaction();
    if (ownTransaction)
        a.conn->StartTransaction();
    std::vector<bool> doneDeleted(m_deleted.size(), false);
    std::vector<bool> doneRows(m_rows.size(), false);
    try {
        // Deletions go first, so that an inserted or changed row can take over a unique value that
        // a deleted row held.
        for (size_t i = 0; i < m_deleted.size(); ++i)
            doneDeleted[i] = a.apagaLinha(m_deleted[i]);
        for (size_t i = 0; i < m_rows.size(); ++i) {
            Row& r = m_rows[i];
            if (r.status != RowStatus::Unmodified)
                doneRows[i] = r.status == RowStatus::Inserted ? a.insereLinha(r) : a.alteraLinha(r);
        }
    } catch (...) {
        try {
            if (ownTransaction && a.conn->InTransaction())
                a.conn->Rollback();
        } catch (...) {
            // the error that stopped the apply is the one to report
        }
        throw;
    }
    if (ownTransaction)
        a.conn->Commit();
    // Only after the commit: until then a failure must leave every change still pending.
    esqueceAplicadas(doneRows, doneDeleted);
    return a.errors;
}

// Marks the applied rows as stored and drops the applied deletions. Both vectors run parallel to
// m_rows and m_deleted, which must not have changed since ApplyUpdates sized them.
void TClientDataSet::esqueceAplicadas(const std::vector<bool>& doneRows,
                                      const std::vector<bool>& doneDeleted) {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (doneRows[i]) {
            m_rows[i].original = m_rows[i].values;
            m_rows[i].status = RowStatus::Unmodified;
        }
    std::vector<Row> pendentes;
    for (size_t i = 0; i < m_deleted.size(); ++i)
        if (!doneDeleted[i])
            pendentes.push_back(std::move(m_deleted[i]));
    m_deleted = std::move(pendentes);
    // Assigned keys can change the sort order, so the view is rebuilt around the current row,
    // passed as its index into m_rows.
    rebuildView(currentRow() >= 0 && currentRow() < int(m_view.size()) ? m_view[size_t(currentRow())] : -1);
}

// ---- XML data packet ----

QByteArray TClientDataSet::SaveToXml() const {
    // Built as bytes: the packet is plain ASCII, so there is nothing to convert afterwards.
    Bytes out(256 + qsizetype(m_rows.size()) * 160);
    out.put("<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
    // Each column's name as the rows write it: a blank, the escaped name, "=\"".
    std::vector<QByteArray> nomes;
    // The names are prepared once, so the loop over the rows only copies them.
    nomes.reserve(size_t(m_defs.size()));
    for (const TFieldDef& d : m_defs) {
        const PacketType t = packetTypeOf(d.DataType);
        out.put("<FIELD attrname=\"");
        appendEscaped(out, d.Name);
        out.put("\" fieldtype=\"");
        out.put(t.name, qsizetype(std::strlen(t.name)));
        out.put('"');
        if (d.DataType == TFieldType::ftBCD)
            out.put(QStringLiteral(" DECIMALS=\"%1\" WIDTH=\"%2\"")
                        .arg(d.Size)
                        .arg(d.Precision > 0 ? d.Precision : 18)
                        .toLatin1());
        if (d.Required)
            out.put(" required=\"true\"");
        if (t.subtype) {
            out.put(" SUBTYPE=\"");
            out.put(t.subtype, qsizetype(std::strlen(t.subtype)));
            out.put('"');
        }
        if ((d.DataType == TFieldType::ftString || d.DataType == TFieldType::ftFixedChar) && d.Size > 0)
            out.put(QStringLiteral(" WIDTH=\"%1\"").arg(d.Size).toLatin1());
        if (d.DataType == TFieldType::ftMemo || d.DataType == TFieldType::ftBlob)
            out.put(" WIDTH=\"1\"");
        out.put("/>");
        Bytes nome(64);
        nome.put(' ');
        appendEscaped(nome, d.Name);
        nome.put("=\"");
        nomes.push_back(nome.pronto());
    }
    out.put("</FIELDS><PARAMS/></METADATA><ROWDATA>");
    const int colunas = int(m_defs.size());
    for (const Row& r : m_rows) {
        out.put("<ROW");
        for (int c = 0; c < colunas; ++c) {
            const QVariant& v = r.values[c];
            // A null cell is left out, while an empty string is written as an empty attribute.
            // That is how LoadFromXml tells the two apart.
            if (v.isNull())
                continue;
            out.put(nomes[size_t(c)]);
            appendValue(out, v, m_defs[c].DataType);
            out.put('"');
        }
        out.put("/>");
    }
    out.put("</ROWDATA></DATAPACKET>");
    return out.pronto();
}

void TClientDataSet::SaveToFile(const QString& path) const {
    try {
        // The writer's exception is turned into EDatabaseError, the type the rest of this class
        // raises.
        GravaArquivoInteiro(path, SaveToXml());
    } catch (const EGravaArquivo& e) {
        throw EDatabaseError(e.message());
    }
}

// Reads into local lists and opens the set only when the whole packet has been parsed, so a
// malformed packet leaves the present contents as they were.
void TClientDataSet::LoadFromXml(const QByteArray& xml) {
    QXmlStreamReader rd(xml);
    QList<TFieldDef> defs;
    std::vector<Row> rows;
    bool sawRoot = false, sawFields = false;
    while (!rd.atEnd()) {
        rd.readNext();
        if (!rd.isStartElement())
            continue;
        const auto name = rd.name();
        if (name == QLatin1String("DATAPACKET")) {
            sawRoot = true;
        } else if (name == QLatin1String("FIELDS")) {
            sawFields = true;
        } else if (name == QLatin1String("FIELD")) {
            const auto a = rd.attributes();
            TFieldDef d;
            d.Name = a.value(QLatin1String("attrname")).toString();
            // Other writers of the format spell the sub-type in lower case.
            const QLatin1String subtipo(a.hasAttribute(QLatin1String("SUBTYPE")) ? "SUBTYPE" : "subtype");
            d.DataType = fieldTypeFromPacket(a.value(QLatin1String("fieldtype")).toString(),
                                             a.value(subtipo).toString());
            if (d.DataType == TFieldType::ftBCD) {
                d.Size = a.value(QLatin1String("DECIMALS")).toInt();
                d.Precision = a.value(QLatin1String("WIDTH")).toInt();
            } else if (d.DataType == TFieldType::ftString || d.DataType == TFieldType::ftFixedChar) {
                d.Size = a.value(QLatin1String("WIDTH")).toInt();
            }
            d.Required =
                a.value(QLatin1String("required")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            if (d.Name.isEmpty())
                throw EDatabaseError(QStringLiteral("Invalid data packet: field without a name"));
            defs.append(d);
        } else if (name == QLatin1String("ROW")) {
            Row r;
            // Sized by the fields read so far: the metadata has to precede the rows. Cells without
            // an attribute stay null.
            r.values = QList<QVariant>(defs.size());
            for (const QXmlStreamAttribute& at : rd.attributes()) {
                int col = -1;
                for (int i = 0; i < defs.size(); ++i)
                    if (defs[i].Name.compare(at.name(), Qt::CaseInsensitive) == 0) {
                        col = i;
                        break;
                    }
                if (col < 0)
                    continue; // change-log markers such as RowState and unknown attributes
                r.values[col] = valueFromPacket(at.value().toString(), defs[col]);
            }
            r.original = r.values;
            rows.push_back(std::move(r));
        }
    }
    // The reader also ends its loop on malformed XML, so the error has to be asked for afterwards;
    // otherwise a truncated packet would pass as a shorter one.
    if (rd.hasError())
        throw EDatabaseError(
            QStringLiteral("Invalid data packet: %1 (line %2)").arg(rd.errorString()).arg(rd.lineNumber()));
    if (!sawRoot || !sawFields)
        throw EDatabaseError(QStringLiteral("Invalid data packet: DATAPACKET or FIELDS missing"));
    // The remembered key and DB names belong to the former fields. They are cleared before
    // openWith, which looks both up again.
    m_pk.clear();
    m_db.clear();
    openWith(defs, std::move(rows));
}

void TClientDataSet::LoadFromFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(
            QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(path, f.errorString()));
    LoadFromXml(f.readAll());
}
