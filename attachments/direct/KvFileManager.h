#pragma once
#include "attachments/direct/KvFileManagerArquivo.h"
#include "attachments/direct/KvFileManagerConfiguracao.h"
#include "attachments/direct/ProvedorArquivosDireto.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDataSet;
class TFDConnection;
class TKvFileManager;
class TFrmFileManager;
class TKvFrameArquivo;

// Hooks the module runs around additions and in the manager window.
class IKvFileManagerEventos {
public:
    virtual ~IKvFileManagerEventos() = default;
    virtual void OnBeforeAddArquivo(TKvFileManager& gestor, TKvFileManagerArquivo& arquivo, bool& abortar,
                                    QString& msgAbortar) = 0;
    virtual void OnAfterAddArquivo(TKvFileManager& gestor, TKvFileManagerArquivo& arquivo) = 0;
    virtual void OnBeforeAddArquivos(TKvFileManager& gestor, bool& abortar, QString& msgAbortar) = 0;
    virtual void OnAfterFormShow(TKvFileManager& gestor, TFrmFileManager& form) = 0;
    virtual void OnAfterCreateFrameArquivo(TKvFileManager& gestor, TFrmFileManager& form,
                                           TKvFrameArquivo& frame, TKvFileManagerArquivo& arquivo) = 0;
};

// The classes the module registers at start: a new configuration and a new events object are made
// for every manager. No configuration class: no manager can be built.
using TClasseConfiguracao = std::function<std::shared_ptr<IKvFileManagerConfiguracao>()>;
using TClasseEventos = std::function<std::shared_ptr<IKvFileManagerEventos>()>;
void DefineClasseConfiguracao(TClasseConfiguracao classe);
void DefineClasseEventos(TClasseEventos classe);

enum class TKvFileManagerConexao { Direta, TresCamada };

// Reads and writes the owner table's link column (the registration id of the record).
class TKvFileManagerServices {
public:
    // `chavePrimaria`: "COLUNA = valor" pairs of the owner record.
    TKvFileManagerServices(const QString& nomeTabela, const QString& campoLigacao,
                           const QStringList& chavePrimaria, TFDConnection* conexao);
    QString GetChaveComposta() const;
    qint64 GetCadastroId();
    void GravarCadastroId(qint64 cadastroId);

private:
    QString condicoes() const;
    void bind(class TFDQuery& q) const;

    QString FNomeTabela;
    QString FCampoLigacao;
    QStringList FCampos;
    QStringList FValores;
    TFDConnection* m_conexao;
};

// The attachments of one owner record: binds the record to its registration and offers folder and
// file operations relative to the record's root folder.
class TKvFileManager {
public:
    // `provedor`: storage already open and tested to use instead of a new one (the managers a run
    // builds record after record share one).
    TKvFileManager(const QString& nomeTabela, const QString& nomeCampoLigacao, const QString& nomePastaRaiz,
                   const QStringList& chavePrimaria, TKvFileManagerConexao tipoConexao,
                   bool criaCadastroSeNaoExistir, TProvedorAnexos provedor = nullptr);
    ~TKvFileManager();

    qint64 CadastroId() const { return FCadastroId; }
    qint64 PastaRaizId() const { return FPastaRaizId; }
    IKvFileManagerProvedorArquivos& Provedor() { return *FProvedorArquivos; }
    const TProvedorAnexos& ProvedorArquivos() const { return FProvedorArquivos; }
    IKvFileManagerConfiguracao& Configuracao() { return *FConfiguracao; }
    IKvFileManagerEventos* Eventos() { return FEventos.get(); }

    qint64 GetUltimoArquivoSincronizacao(int exercicio);
    qint64 GetPastaRaizId(qint64 cadastroId);
    void GetPastas(TListaPastas* pastas, qint64 pastaPaiId);
    qint64 GetSubPastaId(const QString& nomeSubPasta, qint64 pastaPaiId);
    qint64 AddPasta(const QString& nomePasta, qint64 pastaPaiId);
    qint64 GetArquivoId(const QString& nomeArquivo, qint64 pastaId);
    void GetArquivo(TDataSet& dataSet, qint64 arquivoId);
    void GetArquivo(TKvFileManagerArquivo* arquivo, qint64 arquivoId);
    void GetArquivos(TListaArquivos* arquivos, qint64 pastaId);
    int GetTotalArquivos(qint64 pastaId);
    qint64 AddArquivo(const QString& caminhoArquivo, bool permiteExclusao, qint64 pastaId);
    qint64 AddArquivo(TKvFileManagerArquivo& arquivo);
    void AtualizarArquivo(const QString& caminhoArquivo, qint64 arquivoId);
    void AtualizarArquivo(TKvFileManagerArquivo& arquivo);
    void ExcluirArquivo(qint64 arquivoId);
    QString GetArquivoNome(qint64 arquivoId);
    // Opens the manager window on the record's root folder.
    int ShowModal();

    // The hooks, as the window calls them (an abort raises with the hook's message).
    void BeforeAddArquivo(TKvFileManagerArquivo& arquivo);
    void AfterAddArquivo(TKvFileManagerArquivo& arquivo);
    void BeforeAddArquivos();

private:
    void CarregarCadastro(bool cria);
    qint64 pasta(qint64 id) const { return id > 0 ? id : FPastaRaizId; }
    void PreencherInclusao(TKvFileManagerArquivo& arquivo);
    void PreencherAlteracao(TKvFileManagerArquivo& arquivo);

    std::unique_ptr<TKvFileManagerServices> FKvFileManagerServices;
    TConfiguracaoAnexos FConfiguracao;
    std::shared_ptr<IKvFileManagerEventos> FEventos;
    TProvedorAnexos FProvedorArquivos;
    QString FNomeTabela;
    QString FNomeCampoLigacao;
    QString FNomePastaRaiz;
    QStringList FChavePrimaria;
    TKvFileManagerConexao FTipoConexao;
    qint64 FCadastroId = 0;
    qint64 FPastaRaizId = 0;
};

// The manager of one owner record over the direct provider; failures of construction are raised.
std::unique_ptr<TKvFileManager> CriarKvFileManager(const QString& tabela, const QString& campoLigacao,
                                                   const QString& pastaRaiz, bool criaCadastro,
                                                   const QStringList& chave);
