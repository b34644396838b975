#pragma once
#include <QString>
#include <memory>

class TFDConnection;

// What the attachments manager asks the module that uses it: system, user, exercise, size limit
// and where the attachments database lives.
class IKvFileManagerConfiguracao {
public:
    virtual ~IKvFileManagerConfiguracao() = default;
    virtual QString GetSistema() = 0;
    // Connection of the owner tables (the accounting database).
    virtual TFDConnection* GetConexao() = 0;
    virtual QString GetUsuario() = 0;
    virtual int GetExercicio() = 0;
    virtual qint64 GetTamanhoMaximoArquivo() = 0;
    virtual QString GetServidor() = 0;
    virtual int GetPorta() = 0;
    virtual QString GetArquivoBanco() = 0;
    virtual QString GetConnectionDefName() = 0;
    virtual QString GetCaminhoDLL() = 0;
};

using TConfiguracaoAnexos = std::shared_ptr<IKvFileManagerConfiguracao>;

// The attachments database file below a base folder: <base>/FILESERVER/FILESERVER.FDB, with the
// base's own delimiter ("\" when it holds one, else "/").
QString ArquivoBancoAnexos(const QString& base);

// The module's answers. The location is read once, at creation: the INTEGRACAO rows of
// 'DB_ANEXOS' when there are any, otherwise the suite settings file; exercise and size limit are
// read anew at every call.
class TKvFileManagerConfiguracao : public IKvFileManagerConfiguracao {
public:
    // `conexao`: the accounting database (default: the main data module's); `arquivoIni`: the suite
    // settings file (default: VORM.INI in the settings folder).
    explicit TKvFileManagerConfiguracao(TFDConnection* conexao = nullptr, const QString& arquivoIni = {});

    QString GetSistema() override { return QStringLiteral("VORM"); }
    TFDConnection* GetConexao() override { return m_conexao; }
    QString GetUsuario() override;
    int GetExercicio() override;
    qint64 GetTamanhoMaximoArquivo() override;
    QString GetServidor() override { return FServidor; }
    int GetPorta() override { return FPorta.trimmed().toInt(); }
    QString GetArquivoBanco() override { return ArquivoBancoAnexos(FDiretorioBase); }
    QString GetConnectionDefName() override { return {}; }
    QString GetCaminhoDLL() override { return {}; }

private:
    QString campoCliente(const QString& coluna);

    QString FServidor;
    QString FPorta;
    QString FDiretorioBase;
    TFDConnection* m_conexao;
};
