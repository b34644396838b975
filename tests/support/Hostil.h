#pragma once
#include <QString>
#include <QStringList>

class TFDQuery;

// Every control character, references beside a bare "&", markup characters, quotes and characters
// the code page lacks.
QString TextoHostil();

// What xmllint --noout says of a file: empty when it is well-formed XML.
QString XmlMalFormado(const QString& arquivo);

// Runs `sql`, whose parameters :T0, :T1, ... take `textos` in order (hostile texts into the fixture).
void ExecutaComTextos(TFDQuery& q, const QString& sql, const QStringList& textos);
