#pragma once
#include <QString>
#include <QStringList>

class TFDConnection;

// Splits a DDL/DML script into statements. Understands "SET TERM x ;" (procedure and trigger
// bodies), quoted text and comments; a "COMMIT" statement is kept as a statement.
QStringList SplitSqlScript(const QString& script);
// Runs every statement of the script, each committed on its own (DDL must be committed before later
// statements use what it created).
void RunSqlScript(TFDConnection& connection, const QString& script);
