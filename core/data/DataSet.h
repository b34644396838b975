#pragma once
#include "core/data/Currency.h"

#include <QAnyStringView>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

enum class TFieldType {
    ftUnknown,
    ftSmallint,
    ftInteger,
    ftLargeint,
    ftBCD, // NUMERIC/DECIMAL: exact, Size holds the scale
    ftFloat,
    ftCurrency,
    ftDate,
    ftTime,
    ftTimeStamp,
    ftString,
    ftFixedChar,
    ftMemo,
    ftBlob,
    ftBoolean,
};

struct TFieldDef {
    QString Name;
    TFieldType DataType = TFieldType::ftString;
    int Size = 0; // characters for text, scale for ftBCD
    bool Required = false;
    int Precision = 0;
};

// A field's value as text, the way the suite's accounting screens show it (Brazilian settings):
// NULL "", integers in decimal, NUMERIC with decimal comma and no trailing zeros, DOUBLE in general
// format with 15 significant digits, DATE dd/mm/yyyy, TIMESTAMP dd/mm/yyyy hh:nn:ss (date alone at
// midnight), CHAR right-trimmed, VARCHAR as stored.
QString FieldValueAsText(const QVariant& value, TFieldType type);
// dd/mm/yyyy and hh:nn:ss, the pieces of the date and time renderings above.
QString DateAsText(const QDate& d);
QString TimeAsText(const QTime& t);
// A date and time as the clock on the wall shows them, in the local time zone: the same date(),
// time() and instant as QDateTime(date, time) in local time, built without asking the system for
// the zone on every value (local-time QDateTimes re-read the zone file each time they are made).
// The zone is the system's when the process first asks.
QDateTime LocalDateTime(const QDate& date, const QTime& time);
// Converts a value to the storage form of a field type (used by parameters and client datasets).
QVariant ConvertToFieldType(const QVariant& value, const TFieldDef& def);
QString FormatFloatGeneral(double v);

class TDataSet;

// Accessor of one column of a dataset at its current row.
class TField {
public:
    TField(TDataSet* owner, int index) : m_owner(owner), m_index(index) {}
    const QString& FieldName() const;
    TFieldType DataType() const;
    int Size() const;
    bool Required() const;
    int Index() const { return m_index; }
    TDataSet* DataSet() const { return m_owner; }

    bool IsNull() const;
    QVariant AsVariant() const;
    QString AsString() const;
    qint64 AsLargeInt() const;
    int AsInteger() const { return int(AsLargeInt()); }
    double AsFloat() const;
    Currency AsCurrency() const;
    Decimal AsBCD() const;
    QDateTime AsDateTime() const;
    QDate AsDate() const { return AsDateTime().date(); }
    bool AsBoolean() const;

    // Writing needs the dataset in edit or insert mode.
    void setValue(const QVariant& v);
    void setAsString(const QString& v) { setValue(v); }
    void setAsInteger(qint64 v) { setValue(v); }
    void setAsFloat(double v) { setValue(v); }
    void setAsCurrency(Currency v) { setValue(QVariant::fromValue(v.toDecimal())); }
    void setAsDateTime(const QDateTime& v) { setValue(v); }
    void setAsDate(const QDate& v) { setValue(v); }
    void Clear() { setValue(QVariant()); }

private:
    TDataSet* m_owner;
    int m_index;
};

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

struct TLocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

// Cursor, field lookup and search shared by queries and client datasets. Rows live in memory.
class TDataSet {
public:
    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    QString Name; // component name, shown in developer messages

    const QList<TFieldDef>& FieldDefs() const { return m_defs; }
    int FieldCount() const { return int(m_defs.size()); }
    TField& Fields(int i) { return *m_fields.at(i); }
    // Case-insensitive; the first column of a repeated name wins.
    TField* FindField(QAnyStringView name);
    TField& FieldByName(QAnyStringView name);
    int FieldIndex(QAnyStringView name) const;

    bool Active() const { return m_state != TDataSetState::dsInactive; }
    TDataSetState State() const { return m_state; }
    virtual int RecordCount() const = 0;
    bool IsEmpty() const { return RecordCount() == 0; }

    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    // 1-based position of the current row, 0 when empty.
    int RecNo() const;
    void setRecNo(int recNo);
    // Fields separated by ";"; values in the same order. Moves to the row found.
    bool Locate(const QString& keyFields, const QVariantList& values, TLocateOptions opts = {});
    bool Locate(const QString& keyField, const QVariant& value, TLocateOptions opts = {}) {
        return Locate(keyField, QVariantList{value}, opts);
    }

    // Cell of the current row.
    virtual QVariant currentValue(int col) const;
    virtual bool currentIsNull(int col) const;
    // The cell of the current row as text (FieldValueAsText of its value).
    virtual QString currentText(int col) const;
    virtual void setCurrentValue(int col, const QVariant& v);

    std::function<void(TDataSet&)> AfterScroll;

    // ---- data-aware controls ----
    // A widget that shows this dataset registers a notice, called after the cursor moves so that
    // it can show the current row. DisableControls holds the notices back (calls nest) while code
    // walks the rows; EnableControls, at the last level, sends one. Dataset events such as
    // AfterScroll are never held back.
    int LigaControle(std::function<void(TDataSet&)> aviso);
    void DesligaControle(int id);
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_controlesDesligados > 0; }

protected:
    // Visible row index (after filter/index) to cell value.
    virtual QVariant cellValue(int row, int col) const = 0;
    virtual bool cellIsNull(int row, int col) const { return cellValue(row, col).isNull(); }
    void setFieldDefs(QList<TFieldDef> defs);
    void clearFields();
    void moveTo(int row); // -1 for empty
    void setState(TDataSetState s) { m_state = s; }
    int currentRow() const { return m_row; }
    void checkActive() const;
    void doAfterScroll();

    QList<TFieldDef> m_defs;

private:
    friend class TField;
    std::vector<std::unique_ptr<TField>> m_fields;
    QHash<QString, int> m_byName; // upper-cased name -> first index
    TDataSetState m_state = TDataSetState::dsInactive;
    int m_row = -1;
    bool m_eof = true;
    bool m_bof = true;
    std::vector<std::pair<int, std::function<void(TDataSet&)>>> m_controles;
    int m_proximoControle = 1;
    int m_controlesDesligados = 0;
    void avisaControles();
};
