/*
 * Turns list filters into query parameter text: each term renders its field, operator and values,
 * and the terms are then gathered by parameter name.
 */
#include "attachments/document_flow/Filtro.h"

QString TextoCondicao(TCondicaoFiltro c) {
    // Indexed by the enum's number, so the order must follow TCondicaoFiltro: 19 texts for 0 to
    // 18, while ANO_IGUAL, 19, is caught before the lookup. A condition inserted in the middle of
    // the enum needs its text at the same position here.
    static const char* const textos[] = {"eq",     "gt", "ge",   "lt",    "le",   "ne",  "gap",
                                         "begin",  "c",  "eeq",  "nnull", "null", "seq", "ngap",
                                         "nbegin", "nc", "neeq", "nseq",  "meq"};
    const int i = int(c);
    // Every value from the year comparison on reads as the year comparison.
    if (i >= int(TCondicaoFiltro::ANO_IGUAL))
        return QStringLiteral("yeq");
    return QString::fromLatin1(textos[i]);
}

TFilter::TFilter(const QString& campo, TCondicaoFiltro condicao, const QStringList& valores,
                 const QString& parametro)
    : Condition(condicao), Values(valores), FieldName(campo), ParamName(parametro) {}

TFilter::TFilter(const QString& campo, TCondicaoFiltro condicao, qint64 valor)
    : TFilter(campo, condicao, QStringList{QString::number(valor)}) {}

TFilter TFilter::NewCommand(const QString& comando, TCondicaoFiltro condicao, const QStringList& valores) {
    return TFilter(comando, condicao, valores, QStringLiteral("commands"));
}

TFilter& TFilter::AddValue(const QString& v) {
    Values << v;
    return *this;
}

QString TFilter::GetValues() const {
    return Values.join(QStringLiteral(", "));
}

QString TFilter::ToParams() const {
    // A field term with NOME, CONTENHA and "ana" gives "nome,c,ana". A command term starts with
    // FieldId instead, which is 0 until it is set.
    QString t = ParamName.trimmed() == u"commands" ? QString::number(FieldId) : FieldName.toLower();
    t += u',' + TextoCondicao(Condition);
    for (const QString& v : Values)
        t += u',' + v;
    return t;
}

QMap<QString, QString> ParametrosFiltros(const std::vector<TFilter>& filtros, const QStringList& ignorar) {
    QMap<QString, QString> r;
    for (const TFilter& f : filtros) {
        if (ignorar.contains(f.FieldName, Qt::CaseInsensitive))
            continue;
        // Terms keep their order within a parameter, as in "ano,eq,1;mes,gt,2".
        auto it = r.find(f.ParamName);
        if (it != r.end())
            *it += u';' + f.ToParams();
        else
            r.insert(f.ParamName, f.ToParams());
    }
    return r;
}
