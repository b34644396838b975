// Builds the demo municipality's databases in a folder and shows what they hold.
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/data/SqlScript.h"
#include "support/TempDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

void runFolder(TFDConnection& conn, const QString& folder, const QString& pattern) {
    QDir dir(QDir(TempDatabase::dbSourceDir()).filePath(folder));
    for (const QString& f : dir.entryList({pattern}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + dir.filePath(f)).toStdString());
        RunSqlScript(conn, QString::fromUtf8(file.readAll()));
    }
}

void printTables(TFDConnection& conn) {
    TFDQuery tables(&conn);
    tables.Open(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS T FROM RDB$RELATIONS "
                               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
    for (; !tables.Eof(); tables.Next()) {
        const QString t = tables.FieldByName(QStringLiteral("T")).AsString();
        TFDQuery count(&conn);
        // Table names come from the catalogue, not from outside.
        count.Open(QStringLiteral("SELECT COUNT(*) AS N FROM ") + t);
        std::printf("  %-28s %6d rows\n", qPrintable(t), count.FieldByName(QStringLiteral("N")).AsInteger());
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString root = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("demo-out")).absolutePath();
    try {
        const QString dataDir = QDir(root).filePath(QStringLiteral("ARQ2026"));
        QDir().mkpath(dataDir);
        const QString dbPath = QDir(dataDir).filePath(QStringLiteral("VORM2026.FDB"));
        if (QFile::exists(dbPath))
            QFile::remove(dbPath);
        TFDConnection::CreateDatabase(dbPath, QStringLiteral("SYSDBA"), QString());
        TFDConnection conn;
        conn.DatabaseName = dbPath;
        conn.UserName = QStringLiteral("SYSDBA");
        conn.Open();
        runFolder(conn, QStringLiteral("accounting"), QStringLiteral("*.sql"));
        runFolder(conn, QStringLiteral("demo"), QStringLiteral("2026_*.sql"));
        std::printf("Demo accounting database: %s\n", qPrintable(dbPath));
        printTables(conn);
        TFDQuery q(&conn);
        q.Open(QStringLiteral("SELECT EST, MEXER, CLNT1 FROM CADCLI"));
        std::printf("Client: %s (%s), exercise %s\n", qPrintable(q.FieldByName(QStringLiteral("CLNT1")).AsString()),
                    qPrintable(q.FieldByName(QStringLiteral("EST")).AsString()),
                    qPrintable(q.FieldByName(QStringLiteral("MEXER")).AsString()));
        q.Open(QStringLiteral("SELECT EMPRESA, NOME, CODAUDESP FROM TABEMPRESA ORDER BY EMPRESA"));
        for (; !q.Eof(); q.Next())
            std::printf("  entity %s  court code %s  %s\n", qPrintable(q.FieldByName(QStringLiteral("EMPRESA")).AsString()),
                        qPrintable(q.FieldByName(QStringLiteral("CODAUDESP")).AsString()),
                        qPrintable(q.FieldByName(QStringLiteral("NOME")).AsString()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
