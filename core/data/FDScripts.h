#pragma once
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"

#include <QString>
#include <QStringList>

// Where and how to reach the database the maintenance runner works on.
struct TParamsConfig {
    // "server/port:database", or a database path or alias alone (embedded).
    QString Server_Port_Database;
    QString User_Name;
    QString Password;
    // The client library is linked into the module; kept for callers that fill it.
    QString ClientLib;
    QString PageSize = QStringLiteral("8192");
    QString DefaultCharacter = QStringLiteral("WIN1252");
    QString Default_User_Name = QStringLiteral("SYSDBA");
    // Setting VORM_SENHA_ADMIN_FB; default "rubyplank".
    QString Default_Password;
};

// Versions found by getVrsFD and getVrsDB.
struct TGetParams {
    QString GetFD, GetDescFD, GetSiglaFD, GetVrsFBClientRequired;
    QString GetODS, GetDescODS, GetSiglaODS, GetPageSize, GetDescPageSize;
};

// Maintenance of one Firebird database: scripts with their transaction and audit-log settings, and
// the server's backup, restore, sweep and analysis services, versions, attached processes and the
// database user.
class TFDScripts {
public:
    TFDScripts();
    ~TFDScripts();
    TFDScripts(const TFDScripts&) = delete;
    TFDScripts& operator=(const TFDScripts&) = delete;

    TParamsConfig _paramsConfig;
    TGetParams _getParams;
    TFDQuery _qrConsulta;
    TFDQuery _qrAux;

    // Splits Server_Port_Database and applies the record to the connection (closed afterwards).
    void setParamsConfig();
    bool testCnx(bool vMsgError);
    void closeCnx();
    TFDConnection& Conexao() { return m_conexao; }

    // Runs every statement of the script; each statement error is added to pErrorScriptExec and
    // the next one runs. With usaTransaction the whole script is one transaction, rolled back when
    // any statement failed ("Erro script " + number; the result is then false).
    bool execScripts(const QString& _sqls, int _nroScript, bool usaTransaction, bool logLigado,
                     const QString& logUsuarioSistema);
    // The backup is written beside the target under a temporary name and takes the target's name
    // only once the server reports success, so a failed backup leaves no half-written file.
    bool execBackup(const QString& pathBackupFile, bool showUserNameMsgProgress, QStringList* vMemoLines);
    // A local database is restored beside itself under a temporary name and replaces the old file
    // only when the restore succeeded, so that a file that is not a backup leaves it untouched.
    bool execRestore(const QString& pathBackupFile, bool showUserNameMsgProgress, QStringList* vMemoLines);
    bool execSweep(bool showUserNameMsgProgress, QStringList* vMemoLines);
    bool execAnalyze(bool showUserNameMsgProgress, QStringList* vMemoLines);

    QString getCaminhoFD();
    QString getVrsFD();
    QString getVrsDB();
    QString getListaProcessosConectados();
    bool verifFD_addUsrDB();

    QString vServer = QStringLiteral("localhost");
    QString vPort = QStringLiteral("3050");
    QString vDatabase;
    QString pDatabase() const { return vDatabase; }
    int FNroScriptExec = -1;
    QString FScriptExec;
    QString pErrorScriptExec;
    QString pErrorValidateExec;
    QString pErrorBackupExec;
    QString pErrorRestoreExec;

    // Family of a server version text, first match wins (description, code, client required).
    static void FamiliaServidor(const QString& versao, TGetParams& p);
    // Family of an on-disk structure "major.minor".
    static void FamiliaODS(const QString& ods, TGetParams& p);
    // A progress line as shown: the account names masked unless names may be shown.
    QString LinhaProgresso(const QString& linha, bool mostraUsuario) const;

private:
    enum class Servico { Backup, Restore, Validacao };
    // Runs one service action and collects its output lines; raises the server's error.
    void executaServico(Servico tipo, const QByteArray& spbStart, bool mostraUsuario, QStringList* linhas);
    QString nomeServiceManager() const;
    static void acrescenta(QString& texto, const QString& mais);

    TFDConnection m_conexao;
};
