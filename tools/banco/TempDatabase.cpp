/*
 * Builds a throwaway database in its own temporary folder and hands out connections to it. The
 * constructor creates the file, then runs the DDL scripts over one connection; later calls to
 * connect and exec open connections of their own to the same path. The destructor drops the
 * database in its body, before the folder member is destroyed.
 */
#include "tools/banco/TempDatabase.h"

#include "core/data/SqlScript.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

QString TempDatabase::dbSourceDir() {
    const QByteArray env = qgetenv("VORM_DB_DIR");
    return env.isEmpty() ? QStringLiteral(VORM_SOURCE_DB_DIR) : QString::fromLocal8Bit(env);
}

TempDatabase::TempDatabase(const QStringList& ddlFolders, const QString& fileName) {
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_path = QDir(m_dir.path()).filePath(fileName);
    TFDConnection::CreateDatabase(m_path, user(), password());
    auto conn = connect();
    // Folders run in the order given and the scripts of a folder by name, so a script can rely on
    // what earlier ones created.
    for (const QString& folder : ddlFolders) {
        QDir dir(QDir(dbSourceDir()).filePath(folder));
        const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        for (const QString& f : files) {
            QFile file(dir.filePath(f));
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error(("cannot read " + dir.filePath(f)).toStdString());
            RunSqlScript(*conn, QString::fromUtf8(file.readAll()));
        }
    }
}

TempDatabase::~TempDatabase() {
    try {
        TFDConnection::DropDatabase(m_path, user(), password());
    } catch (...) {
        // The folder goes with the object anyway.
    }
}

std::unique_ptr<TFDConnection> TempDatabase::connect() const {
    auto c = std::make_unique<TFDConnection>();
    c->DatabaseName = m_path;
    c->UserName = user();
    c->Password = password();
    c->CharacterSet = QStringLiteral("WIN1252");
    c->Open();
    return c;
}

void TempDatabase::exec(const QString& script) const {
    auto c = connect();
    RunSqlScript(*c, script);
}
