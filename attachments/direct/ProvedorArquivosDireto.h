#pragma once
#include "attachments/direct/KvFileManagerArquivo.h"
#include "attachments/direct/KvFileManagerConfiguracao.h"
#include "core/data/FDConnection.h"

#include <QList>
#include <QString>
#include <memory>

class TDataSet;
class TFDQuery;

// Storage of the attachments: registrations of owner records, their folder trees and the files.
// Every failure (database or check) reaches the caller as an exception.
class IKvFileManagerProvedorArquivos {
public:
    virtual ~IKvFileManagerProvedorArquivos() = default;
    virtual qint64 GetUltimoArquivoSincronizacao(int exercicio) = 0;
    virtual qint64 GravarCadastro(const QString& nomeTabela, const QString& chavePrimaria,
                                  const QString& nomePastaRaiz) = 0;
    virtual void ExcluirCadastro(qint64 cadastroId) = 0;
    virtual void RemoverCadastrosExcluidos(qint64 cadastroPaiId, const QString& tabelaFilhos,
                                           TDataSet& dataSetFilhos) = 0;
    virtual qint64 GetPastaRaizId(qint64 cadastroId) = 0;
    virtual qint64 GetPastaRaizId(const QString& nomeTabela, const QString& chavePrimaria) = 0;
    virtual void GetPastas(TDataSet& dataSet, qint64 pastaPaiId) = 0;
    virtual void GetPastas(TListaPastas* pastas, qint64 pastaPaiId) = 0;
    virtual qint64 GetSubPastaId(const QString& nomeSubPasta, qint64 pastaPaiId) = 0;
    virtual void CarregarListaSubPastas(const QList<qint64>& pastas, QList<qint64>& lista) = 0;
    virtual qint64 GravarPasta(qint64 cadastroId, const TKvFileManagerPasta& pasta, qint64 pastaPaiId) = 0;
    virtual void AtualizarPasta(qint64 pastaId, const QString& novaDescricao) = 0;
    virtual void ExcluirPasta(qint64 pastaId) = 0;
    virtual qint64 GetArquivoId(qint64 pastaId, const QString& nomeArquivo) = 0;
    virtual QString GetArquivoNome(qint64 idArquivo) = 0;
    virtual void GetArquivo(TDataSet& dataSet, qint64 arquivoId) = 0;
    virtual void GetArquivo(TKvFileManagerArquivo* arquivo, qint64 arquivoId) = 0;
    virtual void GetArquivos(TDataSet& dataSet, qint64 pastaId) = 0;
    virtual void GetArquivos(TListaArquivos* arquivos, qint64 pastaId) = 0;
    virtual int GetTotalArquivos(qint64 pastaId) = 0;
    virtual void GravarArquivo(TKvFileManagerArquivo& arquivo, TDataSet* dataSet) = 0;
    virtual void AtualizarArquivo(TKvFileManagerArquivo& arquivo, TDataSet* dataSet) = 0;
    virtual void ExcluirArquivo(qint64 arquivoId) = 0;
    virtual void GetPastasEArquivos(TKvFileManagerNavegacao& navegacao) = 0;
    virtual bool TestarConexaoBancoAnexos() = 0;
    virtual void AtualizarCadastroEPasta(qint64 cadastroId, const QString& novaOrigemCad,
                                         const QString& novaDescrPasta) = 0;
};

using TProvedorAnexos = std::shared_ptr<IKvFileManagerProvedorArquivos>;

// Account of the attachments database: settings VORM_ANEXOS_USER (default "ZYLANEXOS") and
// VORM_ANEXOS_PASSWORD.
QString UsuarioBancoAnexos();
QString SenhaBancoAnexos();

// The provider over the attachments database itself ("FILESERVER.FDB"), with its own connection:
// embedded for a local path, a server when the configuration names one. A local database that
// does not exist yet is created, with its whole schema, by the connection test.
class TProvedorArquivosDireto : public IKvFileManagerProvedorArquivos {
public:
    explicit TProvedorArquivosDireto(TConfiguracaoAnexos configuracao);
    ~TProvedorArquivosDireto() override;

    qint64 GetUltimoArquivoSincronizacao(int exercicio) override;
    qint64 GravarCadastro(const QString& nomeTabela, const QString& chavePrimaria,
                          const QString& nomePastaRaiz) override;
    void ExcluirCadastro(qint64 cadastroId) override;
    void RemoverCadastrosExcluidos(qint64 cadastroPaiId, const QString& tabelaFilhos,
                                   TDataSet& dataSetFilhos) override;
    qint64 GetPastaRaizId(qint64 cadastroId) override;
    qint64 GetPastaRaizId(const QString& nomeTabela, const QString& chavePrimaria) override;
    void GetPastas(TDataSet& dataSet, qint64 pastaPaiId) override;
    void GetPastas(TListaPastas* pastas, qint64 pastaPaiId) override;
    qint64 GetSubPastaId(const QString& nomeSubPasta, qint64 pastaPaiId) override;
    void CarregarListaSubPastas(const QList<qint64>& pastas, QList<qint64>& lista) override;
    qint64 GravarPasta(qint64 cadastroId, const TKvFileManagerPasta& pasta, qint64 pastaPaiId) override;
    void AtualizarPasta(qint64 pastaId, const QString& novaDescricao) override;
    void ExcluirPasta(qint64 pastaId) override;
    qint64 GetArquivoId(qint64 pastaId, const QString& nomeArquivo) override;
    QString GetArquivoNome(qint64 idArquivo) override;
    void GetArquivo(TDataSet& dataSet, qint64 arquivoId) override;
    void GetArquivo(TKvFileManagerArquivo* arquivo, qint64 arquivoId) override;
    void GetArquivos(TDataSet& dataSet, qint64 pastaId) override;
    void GetArquivos(TListaArquivos* arquivos, qint64 pastaId) override;
    int GetTotalArquivos(qint64 pastaId) override;
    void GravarArquivo(TKvFileManagerArquivo& arquivo, TDataSet* dataSet) override;
    void AtualizarArquivo(TKvFileManagerArquivo& arquivo, TDataSet* dataSet) override;
    void ExcluirArquivo(qint64 arquivoId) override;
    void GetPastasEArquivos(TKvFileManagerNavegacao& navegacao) override;
    // Opens and closes the connection (creating a missing local database) and brings an old
    // database up to the folder tree.
    bool TestarConexaoBancoAnexos() override;
    void AtualizarCadastroEPasta(qint64 cadastroId, const QString& novaOrigemCad,
                                 const QString& novaDescrPasta) override;

    void AtualizarSincronizacao(qint64 arquivoId);
    // Turns the old folder groupings into the folder tree, when the database still has them,
    // through the maintenance runner: on a server the attachments account is made sure of first
    // (with the administrator's account). When the tree could not be made the groupings are kept
    // and the statements' errors raised.
    void Atualizacao01RelacionamentoPastas(const QString& servidor, const QString& porta,
                                           const QString& baseDados, const QString& caminhoDLL);
    // The statements of that update, in order, ended by "^": the script that builds the tree from
    // the groupings, then the one that drops the groupings and adds the rights columns.
    static QStringList GetScriptAtualizacao01();

private:
    void BeforeConnectAnexos();
    TFDConnection& conexao();
    void RenomearPasta(const QString& nome, qint64 pastaId);
    bool ArquivoExisteNaPasta(const TKvFileManagerArquivo& arquivo);
    void criaBanco(const QString& arquivo);
    // Database text of the row's columns, in the order GR_ARQUIVOS lists them.
    void gravaLinhaArquivo(TKvFileManagerArquivo& arquivo, bool novo);
    void copiaParaDataSet(TFDQuery& q, TDataSet& dataSet);

    TConfiguracaoAnexos FConfiguracao;
    TFDConnection FConexao;
};
