#pragma once
#include <QString>

// Every control character, references beside a bare "&", markup characters, quotes and characters
// the code page lacks.
QString TextoHostil();

// What xmllint --noout says of a file: empty when it is well-formed XML.
QString XmlMalFormado(const QString& arquivo);
