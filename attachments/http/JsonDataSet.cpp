/*
 * Converts between JSON and dataset rows, with each field's declared type choosing the conversion
 * in both directions. CarregaDataSet gathers the objects, defines fields if there are none, then
 * fills rows through valorCampo; LinhaJson does the reverse for the current row. Date-times are
 * local in the tables and UTC in the JSON.
 */
#include "attachments/http/JsonDataSet.h"

#include "core/data/ClientDataSet.h"

#include <QTimeZone>

QString Texto(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::string Utf8(const QString& s) {
    return s.toUtf8().toStdString();
}

// Objects and arrays come back as their compact JSON text.
QString TextoJson(const json& v) {
    if (v.is_string())
        return Texto(v.get<std::string>());
    if (v.is_null())
        return QString();
    if (v.is_boolean())
        return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return Texto(v.dump());
}

// A fractional number is truncated toward zero (7.9 gives 7), but the text "7.9" is not a whole
// number and gives `padrao`, as do null and booleans.
qint64 InteiroJson(const json& v, qint64 padrao) {
    if (v.is_number_integer())
        return v.get<qint64>();
    if (v.is_number_float())
        return qint64(v.get<double>());
    if (v.is_string()) {
        bool ok = false;
        const qint64 n = Texto(v.get<std::string>()).trimmed().toLongLong(&ok);
        return ok ? n : padrao;
    }
    return padrao;
}

QString DataHoraIso(const QDateTime& d) {
    if (!d.isValid())
        return QString();
    return d.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z';
}

QDateTime LeDataHoraIso(const QString& texto) {
    QDateTime d = QDateTime::fromString(texto.trimmed(), Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(texto.trimmed(), Qt::ISODate);
    // Changes the zone without moving the clock: "14:07:00" stays 14:07, now in UTC. Text with "Z"
    // or an offset already carries its zone and is not touched.
    if (d.isValid() && d.timeSpec() == Qt::LocalTime)
        d.setTimeSpec(Qt::UTC); // a time without zone is UTC by the services' rule
    return d;
}

namespace {

// Null and unreadable dates become null cells, while unreadable numbers become 0. For a flag given
// as text only an exact "S" is true.
QVariant valorCampo(const json& v, TFieldType tipo) {
    if (v.is_null())
        return QVariant();
    switch (tipo) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        return QVariant(InteiroJson(v));
    case TFieldType::ftFloat:
        return v.is_number() ? QVariant(v.get<double>()) : QVariant(TextoJson(v).toDouble());
    case TFieldType::ftBoolean:
        return v.is_boolean() ? QVariant(v.get<bool>()) : QVariant(TextoJson(v) == u"S");
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftTimeStamp: {
        const QDateTime d = LeDataHoraIso(TextoJson(v));
        return d.isValid() ? QVariant(d.toLocalTime()) : QVariant();
    }
    default:
        return QVariant(v.is_object() || v.is_array() ? Texto(v.dump()) : TextoJson(v));
    }
}

} // namespace

// A value that is neither object nor array leaves the dataset open and empty; array elements that
// are not objects are skipped. `objetos` points into `valor`, so no row is copied.
void CarregaDataSet(TClientDataSet& ds, const json& valor) {
    static const json vazio = json::array();
    const json& linhas = valor.is_array() ? valor : vazio;
    std::vector<const json*> objetos;
    if (valor.is_object())
        objetos.push_back(&valor);
    for (const json& l : linhas)
        if (l.is_object())
            objetos.push_back(&l);

    // Only the first object is looked at: a key that is null there becomes a text field, and a key
    // appearing only in later objects gets no field and is dropped.
    if (ds.FieldDefs().isEmpty() && !objetos.empty()) {
        for (auto it = objetos.front()->begin(); it != objetos.front()->end(); ++it)
            ds.AddFieldDef(Texto(it.key()).toLower(),
                           it->is_number_integer() ? TFieldType::ftLargeint : TFieldType::ftString);
    }
    ds.Close();
    ds.CreateDataSet();
    for (const json* o : objetos) {
        ds.Append();
        for (auto it = o->begin(); it != o->end(); ++it) {
            const int i = ds.FieldIndex(Texto(it.key()));
            if (i >= 0)
                ds.setCurrentValue(i, valorCampo(*it, ds.FieldDefs().at(i).DataType));
        }
        ds.Post();
    }
    ds.First();
}

// A missing key is how a null cell is expressed. Flags are written as JSON true or false, which
// valorCampo also accepts when reading.
json LinhaJson(TDataSet& ds) {
    json o = json::object();
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const TFieldDef& def = ds.FieldDefs().at(i);
        if (ds.currentIsNull(i))
            continue;
        const QVariant v = ds.currentValue(i);
        const std::string nome = Utf8(def.Name.toLower());
        switch (def.DataType) {
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftLargeint:
            o[nome] = v.toLongLong();
            break;
        case TFieldType::ftFloat:
            o[nome] = v.toDouble();
            break;
        case TFieldType::ftBoolean:
            o[nome] = v.toBool();
            break;
        case TFieldType::ftDate:
        case TFieldType::ftTime:
        case TFieldType::ftTimeStamp:
            o[nome] = Utf8(DataHoraIso(v.toDateTime()));
            break;
        default:
            o[nome] = Utf8(v.toString());
        }
    }
    return o;
}
