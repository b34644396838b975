#pragma once
#include <QByteArray>
#include <QString>
#include <map>

// The members of a zip archive, by name, with their bytes; empty when the file cannot be opened.
std::map<QString, QByteArray> MembrosZip(const QString& arquivo);

// What `unzip -t` says of an archive: empty when it accepts it.
QString ZipInvalido(const QString& arquivo);
