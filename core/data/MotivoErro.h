#pragma once
#include <QString>

// The reason a system call, the database engine or a conversion gave, as the user reads it. The
// common reasons (no space left, read-only, permission denied, not found, in use, out of range,
// required field, not a number or date) come in Portuguese alone, with the file, field or value the
// original named; any other text comes back as it was. A whole engine or conversion message is
// replaced; a system reason inside a longer text ("...: Permission denied") is replaced where it
// stands. Already Portuguese texts pass unchanged, so applying it twice does no harm.
QString MotivoEmPortugues(const QString& motivo);

// The reason of a system error number (errno): Portuguese for the common ones, the system's own
// text for the rest.
QString MotivoSistema(int erro);
