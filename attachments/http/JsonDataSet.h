#pragma once
#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

class TClientDataSet;
class TDataSet;

// JSON answers of the document-flow service and the file store into in-memory tables and rows back
// into JSON, with the conventions both services use: field names in lower case, flags "S"/"N",
// date-times as ISO 8601 text in UTC.

// Objects keep their keys in the order they were written or read: the services' models are sent
// field by field in their declared order, not sorted.
using json = nlohmann::ordered_json;

// Replaces the rows of `ds` with the object (one row) or the array of objects (one row each).
// Keys are matched to fields ignoring case; keys without a field are left out. A dataset without
// fields gets one per key of the first object (whole numbers as 64-bit integers, the rest as text).
void CarregaDataSet(TClientDataSet& ds, const json& valor);
// The current row as an object with lower-case names; null cells are left out.
json LinhaJson(TDataSet& ds);

// ISO 8601 in UTC ("2026-03-05T14:07:00.000Z"); an invalid date-time gives an empty text.
QString DataHoraIso(const QDateTime& d);
QDateTime LeDataHoraIso(const QString& texto);

// Text of a JSON value: strings as they are, numbers in decimal, null as "".
QString TextoJson(const json& v);
QString Texto(const std::string& s);
std::string Utf8(const QString& s);
// A whole number from a number or a numeric text; `padrao` otherwise.
qint64 InteiroJson(const json& v, qint64 padrao = 0);
