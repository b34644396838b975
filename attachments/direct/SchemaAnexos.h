#pragma once
#include <QString>
#include <QStringList>

// The schema of a new attachments database (db/attachments), as one script.
QString SchemaBancoAnexos();
