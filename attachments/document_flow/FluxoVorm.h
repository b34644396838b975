#pragma once
#include "attachments/document_flow/Trevant.h"
#include "core/IFluxoVorm.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class TFDConnection;
class TFDQuery;

// Folder and record ids of the file store; -1 until an operation finds them.
struct RecordCadPasta {
    qint64 IdPasta = -1;
    qint64 IdCad = -1;
};

// The module's one meeting point with the document-flow service and the integration settings of
// the accounting database (table INTEGRACAO). Built once, on the start-up task: reads the
// settings, logs in at the service and makes sure the cancellation-log folder exists. Building
// never raises; every failure ends with Integrado() and LoginEfetuado() false.
class TFluxoVorm : public IFluxoVorm {
public:
    TFluxoVorm(const QString& stringConexao, const QString& login, const QString& senha);
    ~TFluxoVorm() override;

    bool Integrado() override { return m_integrado; }
    bool LoginEfetuado() const { return m_loginEfetuado; }
    bool HabilitaServidorArquivos() override { return m_loginEfetuado; }
    bool PermiteProcesso() const { return m_loginEfetuado && m_permiteProcesso; }
    void setPermiteProcesso(bool v) { m_permiteProcesso = v; }
    bool IntegradoAPIArquivos() override;
    QString MsgErroLogin() const { return m_msgErroLogin; }
    QString ConfUrlAPI();
    QString ConfUrlFluxo();
    bool AssinarDocumentos() override;
    QString TokenAcessoUsuario() const;

    // The stored document, or its signed PAdES copy; nothing when none came (never raises).
    std::optional<QByteArray> DownloadArquivo(qint64 id) override;
    std::optional<QByteArray> DownloadArquivoPAdES(qint64 id);

    RecordCadPasta GetConfBucketCancelamento();
    RecordCadPasta CriarBucketLogCancelamento();
    RecordCadPasta CriarPastaVirtualAnexos(TTrevantFilesPasta& dadosPasta, const QString& idRegistro,
                                           const QString& tabela, bool subPasta, const QString& idPastaRaiz);

    // Folders, files and processes of the file store.
    bool ExcluirPastaVirtualAnexos(qint64 id, const QString& tpId);
    void CarregarPastaVirtual(const QString& idCadastro, const QString& idPasta);
    bool RelacionarPasta(const QString& pai, const QString& filha);
    bool ExcluirRelacionamentoPasta(const QString& pai, const QString& filha);
    qint64 UploadArquivo(QString& msgErro, const TTrevantFilesArquivo* arquivo);
    bool RemoverArquivo(QString& msgErro, qint64 id);
    bool AssinarArquivoUsuarioLogado(qint64 id, const QString& caminhoCertificado, const QString& senha,
                                     QString& msgErro);
    void MoverArquivoPasta(qint64 id, qint64 pasta);
    bool MoverArquivoLogCancelamento(QString& msgErro, qint64 id);
    void Processo(const QString& nomeArquivo, bool novoProcesso, qint64 idFluxo, qint64 idCadastro);

    // How an address is opened in the browser (tests replace it); empty: the desktop's browser.
    static void DefineAbreLink(std::function<void(const QString&)> abre);
    // How the login failure is shown; empty: an error box on the GUI thread.
    static void DefineAvisoFalhaLogin(std::function<void(const QString&)> aviso);

private:
    void Conecta(const QString& stringConexao);
    void Inicializa();
    bool EfetuarLogin();
    void Desconecta();
    void abre();
    QString leConfiguracao(const QString& sistema, const QString& campo, bool* achou = nullptr);
    void gravaConfiguracao(const QString& campo, const QString& valor);
    QString GetConfIntegrado();
    QString GetConfAssinaDigital();
    QString GetConfIntegraAPI();
    QString GetConfUrlCallback();
    RecordCadPasta GetCadastroPastaRaiz(const QString& idRegistro, const QString& tabela,
                                        const QString& nomePastaPrincipal);
    void AbrirLink(const QString& url);

    std::unique_ptr<TFDConnection> m_conexao;
    std::unique_ptr<TFDQuery> m_query;
    std::recursive_mutex m_mutex; // one settings statement at a time
    QString m_stringConexao;
    QString m_exercicio, m_uf;
    QString m_login, m_loginFlow, m_senha;
    QString m_confIntegrado, m_assinaDigital, m_confIntegraAPI;
    bool m_integrado = false;
    bool m_loginEfetuado = false;
    bool m_permiteProcesso = false;
    QString m_tokenAccess, m_tokenRefresh;
    QString m_msgErroLogin;
    std::unique_ptr<TTrevant> m_trevant; // the client kept from a successful login
};

// Registers how the start-up task builds the integration object.
void RegistraFluxoVorm();
