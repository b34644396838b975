#pragma once
#include "core/data/FDConnection.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A fresh embedded database in a temporary folder, built from the DDL scripts of db/<folders>
// (files run in name order). Dropped when the object goes away.
class TempDatabase {
public:
    explicit TempDatabase(const QStringList& ddlFolders = {QStringLiteral("accounting")},
                          const QString& fileName = QStringLiteral("TEST.FDB"));
    ~TempDatabase();

    const QString& path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    // A new connection to the database (embedded, test account).
    std::unique_ptr<TFDConnection> connect() const;
    // Runs a script (statements separated by ";", SET TERM understood).
    void exec(const QString& script) const;

    static QString user() { return QStringLiteral("SYSDBA"); }
    static QString password() { return QStringLiteral("test"); }
    static QString dbSourceDir();

private:
    QTemporaryDir m_dir;
    QString m_path;
};
