#pragma once
#include <QString>

// Action written with an audit-log entry, by its upper-case name.
enum class TAcaoLogDB {
    INCLUIU,
    ALTEROU,
    EXCLUIU,
    EXECUTOU,
    ENTROU,
    SAIU,
    SQL,
    ERRO,
    MSG,
    BACKUP,
    IMPLANTA,
    REIMPL,
    ACESSO,
    TERMO,
    AUTORIZA,
    LAYOUT,
    INCORPDE,
    DESINCDE,
    DESINCLE,
    TABDEF,
};
QString NomeAcaoLogDB(TAcaoLogDB acao);

// Client side of the database's audit log: the connection's context values and log entries.
// Every operation returns the log itself so calls chain.
class ILogDB {
public:
    virtual ~ILogDB() = default;
    // Identity of the program and the workstation.
    virtual ILogDB& iniciaLog() = 0;
    virtual ILogDB& logLigado() = 0;
    virtual ILogDB& logDesligado() = 0;
    virtual ILogDB& logNomeUsuarioVorm(const QString& ANomeUsuarioVorm) = 0;
    virtual ILogDB& logCpfUsuarioVorm(const QString& ACpfUsuarioVorm) = 0;
    virtual ILogDB& logAddHeaderLog(const QString& ATexto) = 0;
    // Tables the log ignores on this connection.
    virtual ILogDB& addTabelaIgnoraLog(const QString& ATabela) = 0;
    virtual ILogDB& removeTabelaIgnoraLog(const QString& ATabela) = 0;
    virtual ILogDB& addTextoLog(const QString& ATexto, int ADB) = 0;
    virtual ILogDB& addTextoLog(const QString& ATexto, TAcaoLogDB AAcao, int ADB) = 0;
    virtual ILogDB& addTextoLog(const QString& ATexto, TAcaoLogDB AAcao, const QString& ATabela, int ADB) = 0;
};
