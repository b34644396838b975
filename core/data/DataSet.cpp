/*
 * Converts cell values between variants, display text and the storage form of a field type, and
 * moves a cursor over rows held by derived classes. A TField keeps just its dataset and column
 * index, so the same object reads another value once the cursor moves. Reads pass through
 * currentValue or currentText to the virtual cellValue and are then converted. Moves that change
 * the row set position and end flags first and then call doAfterScroll, which runs AfterScroll
 * before the control notices. Derived classes must install the field definitions before fields are
 * looked up, and leave dsInactive before the cursor is used.
 */
#include "core/data/DataSet.h"

#include "core/data/DatabaseError.h"

#include <QTimeZone>

#include <cmath>

namespace {

// Digits written straight into the text: these renderings run once per cell of every layout.
char16_t* putDigits(char16_t* p, int v, int width) {
    // Fills from the right, so 7 at width 2 becomes "07". v must not be negative, and digits
    // beyond width are dropped. The returned pointer is where the next separator goes.
    for (int i = width - 1; i >= 0; --i, v /= 10)
        p[i] = char16_t(u'0' + v % 10);
    return p + width;
}

QString rightTrimmed(const QString& s) {
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == QLatin1Char(' '))
        --end;
    // Returns the string itself when there is nothing to cut, which shares its data instead of
    // building a new one.
    return end == s.size() ? s : s.left(end);
}

// Being noreturn lets the converters below end a branch with this call and no return value.
[[noreturn]] void notValid(const QString& text, const QString& what) {
    throw EDatabaseError(QStringLiteral("'%1' is not a valid %2 value").arg(text, what));
}

QDate parseBrDate(const QString& s, bool* ok) {
    const QStringList p = s.trimmed().split(QLatin1Char('/'));
    *ok = false;
    // ok is already false here, so a wrong number of parts leaves as a failure. Otherwise all
    // three parts must be integers and form a real date: "31/02/2024" has three numbers but fails
    // isValid.
    if (p.size() != 3)
        return {};
    bool a, b, c;
    const int d = p[0].toInt(&a), m = p[1].toInt(&b), y = p[2].toInt(&c);
    QDate date(y, m, d);
    *ok = a && b && c && date.isValid();
    return date;
}

} // namespace

QString DateAsText(const QDate& d) {
    const int y = d.year();
    // Years outside 0 to 9999 don't fit the fixed four digits of the buffer below, so they take
    // the slower route.
    if (y < 0 || y > 9999)
        return QString::number(d.day()).rightJustified(2, u'0') + u'/' +
               QString::number(d.month()).rightJustified(2, u'0') + u'/' +
               QString::number(y).rightJustified(4, u'0');
    // Exactly 2+1+2+1+4 characters with no terminator, which is why the length is passed to
    // QString.
    char16_t b[10];
    char16_t* p = putDigits(b, d.day(), 2);
    *p++ = u'/';
    p = putDigits(p, d.month(), 2);
    *p++ = u'/';
    putDigits(p, y, 4);
    return QString(reinterpret_cast<const QChar*>(b), 10);
}

QString TimeAsText(const QTime& t) {
    char16_t b[8];
    char16_t* p = putDigits(b, t.hour(), 2);
    *p++ = u':';
    p = putDigits(p, t.minute(), 2);
    *p++ = u':';
    putDigits(p, t.second(), 2);
    return QString(reinterpret_cast<const QChar*>(b), 8);
}

QDateTime LocalDateTime(const QDate& date, const QTime& time) {
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    // Without a zone Qt can describe, the local clock is asked as before.
    return zone.isValid() ? QDateTime(date, time, zone) : QDateTime(date, time);
}

QString FormatFloatGeneral(double v) {
    // Also catches negative zero, which would otherwise print with a sign.
    if (v == 0)
        return QStringLiteral("0");
    if (!std::isfinite(v))
        return std::isnan(v) ? QStringLiteral("NAN") : (v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0,3".
    QString s = QString::number(v, 'g', 15);
    // Exponent as "E-5" / "E+20", decimal comma.
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        QChar sign = exp[0];
        exp = exp.mid(1);
        // Strips the padding of the exponent but keeps one digit, so "1e-05" ends as "1E-5".
        while (exp.size() > 1 && exp[0] == QLatin1Char('0'))
            exp.remove(0, 1);
        s = mant + QLatin1Char('E') + (sign == QLatin1Char('-') ? QStringLiteral("-") : QStringLiteral("+")) + exp;
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString FieldValueAsText(const QVariant& value, TFieldType type) {
    if (!value.isValid() || value.isNull())
        return {};
    // The type held by the variant picks the rendering; the field type matters just for
    // ftFixedChar, whose padding is removed.
    switch (value.typeId()) {
    case QMetaType::QString:
        return type == TFieldType::ftFixedChar ? rightTrimmed(value.toString()) : value.toString();
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatFloatGeneral(value.toDouble());
    case QMetaType::QDate:
        return DateAsText(value.toDate());
    case QMetaType::QTime:
        return TimeAsText(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0))
            return DateAsText(dt.date());
        return DateAsText(dt.date()) + QLatin1Char(' ') + TimeAsText(dt.time());
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray());
    // Decimal and Currency are registered at run time and have no constant type id, so they can't
    // be case labels and are matched by metatype.
    default:
        if (value.canConvert<Decimal>() && value.metaType() == QMetaType::fromType<Decimal>())
            return value.value<Decimal>().toText();
        if (value.metaType() == QMetaType::fromType<Currency>())
            return value.value<Currency>().toText();
        return value.toString();
    }
}

// Gives a whole number or throws EDatabaseError naming what. Fractions round halves away from
// zero, both for doubles and for Decimal: 2.5 gives 3 and -2.5 gives -3. Text must be an integer
// already, so "12,5" is refused, not rounded.
static qint64 toInt64(const QVariant& v, const QString& what) {
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return v.toLongLong();
    case QMetaType::Double:
        return qint64(std::llround(v.toDouble()));
    case QMetaType::QString: {
        bool ok = false;
        const qint64 r = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            notValid(v.toString(), what);
        return r;
    }
    default:
        if (v.metaType() == QMetaType::fromType<Decimal>())
            return v.value<Decimal>().rescaled(0).unscaled;
        notValid(v.toString(), what);
    }
}

// Brings a value to exactly the given scale, rounding halves away from zero. A double is
// multiplied first and rounded once: 1.5 at scale 4 becomes 15000.
static Decimal toDecimal(const QVariant& v, int scale) {
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
        return Decimal(v.toLongLong(), 0).rescaled(scale);
    case QMetaType::Double:
        return Decimal(qint64(std::llround(v.toDouble() * double(pow10i(scale)))), scale);
    case QMetaType::QString:
        try {
            // A parse failure, including text without digits, is turned into EDatabaseError
            // quoting the text as it was given.
            return Decimal::parse(v.toString()).rescaled(scale);
        } catch (const std::exception&) {
            notValid(v.toString(), QStringLiteral("BCD"));
        }
    default:
        if (v.metaType() == QMetaType::fromType<Decimal>())
            return v.value<Decimal>().rescaled(scale);
        if (v.metaType() == QMetaType::fromType<Currency>())
            return v.value<Currency>().toDecimal().rescaled(scale);
        notValid(v.toString(), QStringLiteral("BCD"));
    }
}

static QDateTime toDateTime(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        return LocalDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        // The first space separates date from time. Without one the time stays midnight; with one,
        // the rest must match HH:mm:ss or the whole text is refused.
        const qsizetype sp = s.indexOf(QLatin1Char(' '));
        bool ok = false;
        const QDate d = parseBrDate(sp < 0 ? s : s.left(sp), &ok);
        if (!ok)
            notValid(v.toString(), QStringLiteral("date and time"));
        QTime t(0, 0);
        if (sp >= 0) {
            t = QTime::fromString(s.mid(sp + 1), QStringLiteral("HH:mm:ss"));
            if (!t.isValid())
                notValid(v.toString(), QStringLiteral("date and time"));
        }
        return LocalDateTime(d, t);
    }
    default:
        notValid(v.toString(), QStringLiteral("date and time"));
    }
}

QVariant ConvertToFieldType(const QVariant& value, const TFieldDef& def) {
    // Null stays null for every field type, before any conversion can turn it into 0 or empty
    // text.
    if (!value.isValid() || value.isNull())
        return {};
    switch (def.DataType) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        return toInt64(value, QStringLiteral("integer"));
    case TFieldType::ftBCD:
        // Size is the scale here, so "1,255" for a field of Size 2 is stored as 1.26.
        return QVariant::fromValue(toDecimal(value, def.Size));
    case TFieldType::ftCurrency:
        // The scale is fixed at 4 whatever Size says, and the variant holds a Decimal, not a
        // Currency.
        return QVariant::fromValue(toDecimal(value, 4));
    case TFieldType::ftFloat:
        if (value.typeId() == QMetaType::QString) {
            bool ok = false;
            QString s = value.toString().trimmed();
            // Accepts either decimal separator but no grouping: "1.234,5" turns into "1.234.5" and
            // is refused.
            s.replace(QLatin1Char(','), QLatin1Char('.'));
            const double d = s.toDouble(&ok);
            if (!ok)
                notValid(value.toString(), QStringLiteral("floating point"));
            return d;
        }
        if (value.metaType() == QMetaType::fromType<Decimal>())
            return value.value<Decimal>().toDouble();
        return value.toDouble();
    case TFieldType::ftDate:
        return toDateTime(value).date();
    case TFieldType::ftTimeStamp:
        return toDateTime(value);
    case TFieldType::ftTime:
        return value.typeId() == QMetaType::QTime ? value : QVariant(value.toTime());
    case TFieldType::ftBoolean:
        return value.toBool();
    case TFieldType::ftBlob:
        // Latin-1 maps each byte to one character, matching the fromLatin1 in FieldValueAsText, so
        // bytes shown as text convert back unchanged.
        return value.typeId() == QMetaType::QByteArray ? value : QVariant(value.toString().toLatin1());
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftMemo:
    case TFieldType::ftUnknown:
        // Strings are kept as they are, trailing spaces included; other types are stored as their
        // display text.
        if (value.typeId() == QMetaType::QString)
            return value;
        return FieldValueAsText(value, TFieldType::ftString);
    }
    // Reached just for a DataType outside the enumerators, since each of them returns above.
    return value;
}

// ---- TField ----

const QString& TField::FieldName() const { return m_owner->m_defs.at(m_index).Name; }
TFieldType TField::DataType() const { return m_owner->m_defs.at(m_index).DataType; }
int TField::Size() const { return m_owner->m_defs.at(m_index).Size; }
bool TField::Required() const { return m_owner->m_defs.at(m_index).Required; }
bool TField::IsNull() const { return m_owner->currentIsNull(m_index); }
QVariant TField::AsVariant() const { return m_owner->currentValue(m_index); }
QString TField::AsString() const {
    return m_owner->currentText(m_index);
}

qint64 TField::AsLargeInt() const {
    const QVariant v = AsVariant();
    // Null reads as 0 here and in AsFloat, AsBCD and AsCurrency; use IsNull to tell it from a
    // stored zero.
    return v.isNull() ? 0 : toInt64(v, QStringLiteral("integer"));
}

double TField::AsFloat() const {
    const QVariant v = AsVariant();
    if (v.isNull())
        return 0;
    return ConvertToFieldType(v, TFieldDef{FieldName(), TFieldType::ftFloat}).toDouble();
}

Decimal TField::AsBCD() const {
    const QVariant v = AsVariant();
    if (v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    // A double has no decimal scale of its own, so four decimals are taken: 1.23456 becomes
    // 1.2346.
    return toDecimal(v, v.typeId() == QMetaType::Double ? 4 : 0);
}

Currency TField::AsCurrency() const {
    const QVariant v = AsVariant();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString) {
        try {
            return Currency::parse(v.toString());
        } catch (const std::exception&) {
            notValid(v.toString(), QStringLiteral("BCD"));
        }
    }
    return Currency::fromDecimal(toDecimal(v, 4));
}

QDateTime TField::AsDateTime() const {
    const QVariant v = AsVariant();
    return v.isNull() ? QDateTime() : toDateTime(v);
}

bool TField::AsBoolean() const {
    const QVariant v = AsVariant();
    // Text counts as true just for these two exact, case-sensitive spellings.
    if (v.typeId() == QMetaType::QString)
        return v.toString() == QStringLiteral("True") || v.toString() == QStringLiteral("S");
    return v.toBool();
}

// Whether writing is allowed is decided by the virtual setCurrentValue; the base version always
// throws, so an editable dataset must override it.
void TField::setValue(const QVariant& v) { m_owner->setCurrentValue(m_index, v); }

// ---- TDataSet ----

TDataSet::TDataSet() = default;
TDataSet::~TDataSet() = default;

// Replaces all TField objects, so pointers and references obtained from FindField, FieldByName or
// Fields end here and must be fetched again.
void TDataSet::setFieldDefs(QList<TFieldDef> defs) {
    m_defs = std::move(defs);
    m_fields.clear();
    m_byName.clear();
    for (int i = 0; i < m_defs.size(); ++i) {
        m_fields.push_back(std::make_unique<TField>(this, i));
        m_byName.insert(m_defs[i].Name.toUpper(), i); // overwritten below for repeats
    }
    // Walking backwards makes the lowest index the last one written: with columns ID, NAME, ID the
    // entry for ID ends as 0.
    for (int i = int(m_defs.size()) - 1; i >= 0; --i)
        m_byName.insert(m_defs[i].Name.toUpper(), i); // first occurrence wins
}

// Destroys the fields but leaves state and cursor alone; the derived class sets those with
// setState and moveTo.
void TDataSet::clearFields() {
    m_defs.clear();
    m_fields.clear();
    m_byName.clear();
}

// Names are stored upper-cased, so the key is upper-cased too. Returns -1 for an unknown name.
int TDataSet::FieldIndex(QAnyStringView name) const {
    auto it = m_byName.constFind(name.toString().toUpper());
    return it == m_byName.cend() ? -1 : it.value();
}

TField* TDataSet::FindField(QAnyStringView name) {
    const int i = FieldIndex(name);
    return i < 0 ? nullptr : m_fields[i].get();
}

// For columns that must exist: an unknown name throws, where FindField returns nullptr.
TField& TDataSet::FieldByName(QAnyStringView name) {
    TField* f = FindField(name);
    if (!f)
        throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(Name, name.toString()));
    return *f;
}

void TDataSet::checkActive() const {
    if (!Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

// Places the cursor without checking the state or telling anyone; callers do the check before and
// call doAfterScroll after.
void TDataSet::moveTo(int row) {
    const int n = RecordCount();
    // Must leave before the clamp, whose upper bound would be -1, below its lower bound.
    if (n == 0) {
        m_row = -1;
        m_eof = m_bof = true;
        return;
    }
    m_row = std::clamp(row, 0, n - 1);
    m_bof = m_eof = false;
}

void TDataSet::doAfterScroll() {
    if (AfterScroll)
        AfterScroll(*this);
    // Notices that fall while controls are disabled are dropped, not queued; EnableControls makes
    // up for them with a single one.
    if (!m_controles.empty() && m_controlesDesligados == 0)
        avisaControles();
}

// Returns the id that DesligaControle needs. Ids count upwards and are not handed out again after
// a removal. The function stays registered until then, so whatever it captures must live as long.
int TDataSet::LigaControle(std::function<void(TDataSet&)> aviso) {
    m_controles.emplace_back(m_proximoControle, std::move(aviso));
    return m_proximoControle++;
}

void TDataSet::DesligaControle(int id) {
    std::erase_if(m_controles, [id](const auto& c) { return c.first == id; });
}

void TDataSet::DisableControls() {
    ++m_controlesDesligados;
}

void TDataSet::EnableControls() {
    // The first test keeps an unpaired call from taking the counter below zero, and such a call
    // sends no notice.
    if (m_controlesDesligados > 0 && --m_controlesDesligados == 0)
        avisaControles();
}

void TDataSet::avisaControles() {
    // A notice may register or drop a control: it walks a copy.
    const auto controles = m_controles;
    // A control dropped by an earlier notice in this round is still called from the copy; one
    // registered meanwhile waits for the next round.
    for (const auto& c : controles)
        c.second(*this);
}

void TDataSet::First() {
    checkActive();
    moveTo(0);
    // Set after moveTo, which clears both flags whenever there are rows. Last does the same with
    // the flags swapped.
    m_bof = true;
    m_eof = RecordCount() == 0;
    doAfterScroll();
}

void TDataSet::Last() {
    checkActive();
    moveTo(RecordCount() - 1);
    m_eof = true;
    m_bof = RecordCount() == 0;
    doAfterScroll();
}

void TDataSet::Next() {
    checkActive();
    // On the last row the cursor stays put and just Eof changes, with no scroll event. With three
    // rows, First and two calls reach row 3, and the third call ends a loop on Eof. An empty
    // dataset, at row -1, also lands here.
    if (m_row + 1 >= RecordCount()) {
        m_eof = true;
        return;
    }
    ++m_row;
    m_bof = false;
    m_eof = false;
    doAfterScroll();
}

void TDataSet::Prior() {
    checkActive();
    // Mirror of Next: on the first row, or with none, Bof is set and nothing scrolls.
    if (m_row <= 0) {
        m_bof = true;
        return;
    }
    --m_row;
    m_eof = false;
    doAfterScroll();
}

int TDataSet::RecNo() const { return RecordCount() == 0 ? 0 : m_row + 1; }

void TDataSet::setRecNo(int recNo) {
    checkActive();
    // Out-of-range numbers are clamped: with 10 rows, 0 goes to the first and 99 to the last. With
    // rows present both end flags are cleared, even on an end row.
    moveTo(recNo - 1);
    doAfterScroll();
}

QVariant TDataSet::currentValue(int col) const {
    // The count is asked again because it may have changed since the cursor was placed. With no
    // current row the value is null, so fields of an empty dataset read as null instead of
    // failing.
    if (m_row < 0 || m_row >= RecordCount())
        return {};
    return cellValue(m_row, col);
}

QString TDataSet::currentText(int col) const {
    return FieldValueAsText(currentValue(col), m_defs.at(col).DataType);
}

bool TDataSet::currentIsNull(int col) const {
    if (m_row < 0 || m_row >= RecordCount())
        return true;
    return cellIsNull(m_row, col);
}

void TDataSet::setCurrentValue(int, const QVariant&) {
    throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
}

static bool sameValue(const QVariant& cell, const QVariant& wanted, TFieldType type, TLocateOptions opts) {
    // A null key matches null cells and nothing else.
    if (wanted.isNull() || !wanted.isValid())
        return cell.isNull();
    if (cell.isNull())
        return false;
    // Both sides are compared as display text, so the key "31/12/2024" finds a date cell. A key
    // given as a string is used untrimmed.
    QString a = FieldValueAsText(cell, type);
    QString b = wanted.typeId() == QMetaType::QString ? wanted.toString() : FieldValueAsText(wanted, type);
    const Qt::CaseSensitivity cs = opts.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The prefix test works on the text of numbers too, so 1 finds 15, and the comparison by value
    // below is not tried.
    if (opts.partialKey)
        return a.startsWith(b, cs);
    if (a.compare(b, cs) == 0)
        return true;
    // Numbers compare by value ("1,50" equals 1.5).
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftBCD:
    case TFieldType::ftCurrency:
        try {
            return Decimal::parse(a) == Decimal::parse(b);
        } catch (...) {
            // A key that isn't a number simply doesn't match, so the search goes on instead of
            // failing.
            return false;
        }
    default:
        return false;
    }
}

// Scans from the first row wherever the cursor stands, and stops at the first match. Without a
// match the cursor, the flags and the controls are left untouched.
bool TDataSet::Locate(const QString& keyFields, const QVariantList& values, TLocateOptions opts) {
    checkActive();
    const QStringList names = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw EDatabaseError(QStringLiteral("Locate: number of fields and values differ"));
    QList<int> cols;
    // Columns are resolved once before the scan, so an unknown field throws even when there are no
    // rows.
    for (const QString& n : names)
        cols.append(FieldByName(n.trimmed()).Index());
    const int n = RecordCount();
    for (int r = 0; r < n; ++r) {
        bool all = true;
        // Reads cells by row number without moving the cursor, and stops at the first key field
        // that differs.
        for (int i = 0; i < cols.size() && all; ++i)
            all = sameValue(cellValue(r, cols[i]), values[i], m_defs[cols[i]].DataType, opts);
        if (all) {
            moveTo(r);
            doAfterScroll();
            return true;
        }
    }
    return false;
}
