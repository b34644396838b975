#pragma once
#include "attachments/file_server/Modelos.h"
#include "attachments/file_server/Resposta.h"

#include <QByteArray>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Files of the store.
class TArquivo {
public:
    ~TArquivo(); // removes the files it downloaded for viewing

    std::atomic<qint64> MaxFileSize{0}; // bytes; 0: no limit

    TGrArquivo GetFile(const QString& id);
    std::vector<TGrArquivo> GetFiles(const QString& idRegister);
    bool DeleteFileById(qint64 id);
    IResponse UploadFile(TGrArquivo& arquivo, IResponse resposta);
    IResponse UploadFiles(std::vector<TGrArquivo>& arquivos);
    IResponse CompressFile(TGrArquivo& arquivo, IResponse resposta);
    QByteArray DownloadFile(qint64 id, bool gerarLinkAssinatura);
    // Saves the file in `pasta` (the temporary folder when empty, then opens it); answers the path.
    QString DownloadFile(const TGrArquivo& arquivo, const QString& pasta);
    void DownloadFiles(const QString& idRegister, const QString& pasta);

    // Background variants: the call runs on a pool thread, the callback on the GUI thread.
    using TRespostaCallBack = std::function<void(IResponse)>;
    void UploadFile(TGrArquivo* arquivo, TRespostaCallBack callback);
    void CompressFile(TGrArquivo* arquivo, TRespostaCallBack callback);
    void EditFile(const TGrArquivo& arquivo, TRespostaCallBack callback);
    void DeleteFiles(const QString& idArquivo, TRespostaCallBack callback);

    // How a downloaded file is opened (tests replace it); empty: the desktop's program.
    static void DefineAbreArquivo(std::function<void(const QString&)> abre);

private:
    std::mutex m_mutex;
    QStringList m_temporarios;
};

// Registers (one per owner of attachments, with a main folder).
class TCadastro {
public:
    TGrCadastro& CreateRegister(TGrCadastro& registro);
    std::vector<TGrCadastro> InsertRegisterBatch(const std::vector<TGrCadastro>& cadastros,
                                                 bool* sucesso = nullptr);
    IResponse DeleteRegister(const QString& id);
    bool HasFiles(const QString& id);
    IResponse MakeRelation(qint64 filho, const QStringList& registros);
    bool RegisterExists(const QString& id);
};

// Folders.
class TPasta {
public:
    IResponse DeleteFolder(const QString& id);
    IResponse EditFolder(const json& dados);
    IResponse MakeRelation(const QString& registroPai, const QString& pastaFilha);
    TFolderPermissions GetFolderPermisions(const QString& id);
    QString GetMainFolderId(const QString& registroPai);
    bool HasRelation(const QString& pai, const QString& filha);
};

// The provider of the three resources, shared by the process; rebuilt after Libera().
class TServer {
public:
    static std::shared_ptr<TServer> GetInstance();
    static void Libera();
    TCadastro Cadastro;
    TPasta Pasta;
    TArquivo Arquivo;
};
