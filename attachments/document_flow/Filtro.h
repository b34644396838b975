#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// Filter terms of the service's lists: "field,operator,value,...", several joined with ";" in one
// query parameter ("fields" unless told otherwise).

enum class TCondicaoFiltro {
    IGUAL,
    MAIOR,
    MAIOR_IGUAL,
    MENOR,
    MENOR_IGUAL,
    DIFERENTE,
    INTERVALO,
    COMECE,
    CONTENHA,
    TERMINE,
    NAO_NULO,
    NULO,
    SEQUENCIA,
    INTERVALO_NAO,
    COMECE_NAO,
    CONTENHA_NAO,
    TERMINE_NAO,
    SEQUENCIA_NAO,
    MES_IGUAL,
    ANO_IGUAL,
};

QString TextoCondicao(TCondicaoFiltro c);

class TFilter {
public:
    TFilter(const QString& campo, TCondicaoFiltro condicao, const QStringList& valores = {},
            const QString& parametro = QStringLiteral("fields"));
    TFilter(const QString& campo, TCondicaoFiltro condicao, qint64 valor);
    // A command term: its number stands in place of the field name.
    static TFilter NewCommand(const QString& comando, TCondicaoFiltro condicao, const QStringList& valores);

    TFilter& AddValue(const QString& v);
    QString GetValues() const;
    QString ToParams() const;

    TCondicaoFiltro Condition = TCondicaoFiltro::IGUAL;
    QStringList Values;
    QString FieldName;
    QString ParamName = QStringLiteral("fields");
    int FieldId = 0;
};

// Query parameter name to its text, terms of one parameter joined with ";". Fields named in
// `ignorar` (ignoring case) are left out.
QMap<QString, QString> ParametrosFiltros(const std::vector<TFilter>& filtros,
                                         const QStringList& ignorar = {});
