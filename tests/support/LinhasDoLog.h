#pragma once
// The rows of an error log file as tests compare them. Include only where the generators are linked.
#include "core/data/ClientDataSet.h"
#include "generators/common/ErrosGeracao.h"

#include <QStringList>

// "TIPO|ID|ERRO" of each row of the "LOG_ERROS.XML" in `pasta`, ordered by TIPO and ID (as the
// report reads them); ERRO cut to `larguraErro` characters when that is given.
inline QStringList LinhasDoLog(const QString& pasta, qsizetype larguraErro = -1) {
    TErrosGeracao lido;
    lido.Pasta = pasta;
    lido.Carrega();
    QStringList r;
    TClientDataSet& d = lido.Dados();
    for (d.First(); !d.Eof(); d.Next())
        r << d.FieldByName("TIPO").AsString() + u'|' + d.FieldByName("ID").AsString() + u'|' +
                 d.FieldByName("ERRO").AsString().left(larguraErro);
    return r;
}
