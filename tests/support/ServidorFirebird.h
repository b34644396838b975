#pragma once
#include "core/data/FDConnection.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A private Firebird server for tests: the distribution's server binary run as a child process of
// the test, listening on a free loopback port, with its own configuration, lock folder and
// security database in a temporary folder. No system service or system security database is
// touched. Stopped when the object goes (and killed with the test process if that dies first).
class ServidorFirebird {
public:
    ServidorFirebird();
    ~ServidorFirebird();
    ServidorFirebird(const ServidorFirebird&) = delete;
    ServidorFirebird& operator=(const ServidorFirebird&) = delete;

    // Empty when the server runs; otherwise why it could not be started.
    const QString& falha() const { return m_falha; }
    int porta() const { return m_porta; }
    // "127.0.0.1/<port>"
    QString servidor() const;
    // "127.0.0.1/<port>:<path>"
    QString endereco(const QString& caminho) const;
    QString pasta() const { return m_raiz.path(); }
    static QString usuario() { return QStringLiteral("SYSDBA"); }
    const QString& senha() const { return m_senha; }

    // A database created through the server in the server's folder, built from the DDL of
    // db/<folders> and the extra script; answers its path on the server.
    QString criaBanco(const QString& relativo, const QStringList& pastasDdl,
                      const QString& script = {}) const;
    std::unique_ptr<TFDConnection> conecta(const QString& caminho) const;

    // The server binary: VORM_FIREBIRD_SERVER, the distribution's place, or where the install
    // script puts it; empty when there is none.
    static QString binario();
    // A loopback port nobody listens on right now.
    static int portaLivre();

private:
    bool prepara();
    bool isql(const QString& banco, const QString& script, const QStringList& extra = {});

    QTemporaryDir m_raiz;
    QProcess m_processo;
    QString m_falha;
    QString m_senha;
    int m_porta = 0;
};
