#pragma once
#include "core/data/Currency.h"

#include <QAnyStringView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

// A named statement parameter.
class TParam {
public:
    explicit TParam(QString name) : m_name(std::move(name)) {}
    const QString& Name() const { return m_name; }
    const QVariant& Value() const { return m_value; }
    bool IsNull() const { return m_value.isNull(); }
    void setValue(const QVariant& v) { m_value = v; }
    void setAsString(const QString& v) { m_value = v; }
    void setAsInteger(qint64 v) { m_value = v; }
    void setAsFloat(double v) { m_value = v; }
    void setAsCurrency(Currency v) { m_value = QVariant::fromValue(v.toDecimal()); }
    void setAsBCD(Decimal v) { m_value = QVariant::fromValue(v); }
    void setAsDate(const QDate& v) { m_value = v; }
    void setAsDateTime(const QDateTime& v) { m_value = v; }
    void setAsBlob(const QByteArray& v) { m_value = v; }
    void Clear() { m_value = QVariant(); }
    QString AsString() const { return m_value.toString(); }

private:
    QString m_name;
    QVariant m_value;
};

// SQL text with ":NAME" markers turned into positional "?" markers. One name may appear several
// times; markers inside quoted literals, quoted identifiers and comments are left alone.
struct ParsedSql {
    QString sql;              // with "?" in place of each marker
    QStringList markerNames;  // upper-cased name of each "?" in order
    QStringList uniqueNames;  // names as first written, in order of first appearance
};
ParsedSql ParseSqlParams(const QString& sql);

class TParams {
public:
    int Count() const { return int(m_items.size()); }
    TParam& Items(int i) { return *m_items.at(i); }
    TParam* FindParam(QAnyStringView name);
    TParam& ParamByName(QAnyStringView name);
    // Keeps the values of parameters whose names survive.
    void rebuild(const QStringList& names);

private:
    std::vector<std::unique_ptr<TParam>> m_items;
};
