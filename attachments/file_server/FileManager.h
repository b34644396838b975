#pragma once
#include "attachments/file_server/FrmFileControl.h"
#include "attachments/file_server/Modelos.h"
#include "attachments/file_server/Resposta.h"
#include "attachments/file_server/Servidor.h"
#include "core/data/ClientDataSet.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QLabel;
class QWidget;

// The current register, folders and files of the file window, in in-memory tables filled from
// the store's answers.
class TControllerFileManager {
public:
    TControllerFileManager();
    TClientDataSet mtCadastro, mtPastas, mtArquivos;

    IResponse GetRegister(const QString& codigo);
    IResponse GetMainFolder();
    IResponse GetSubFolders(const QString& idPasta);
    IResponse GetFiles(const QString& idPasta);
    IResponse CreateRegister(TGrCadastro& registro);
    IResponse CreateFolder(const QString& pastaPai, const QString& nome,
                           const TFolderPermissions& permissoes);
    void LoadFolder(const QString& nome, const TFolderPermissions& permissoes);
    IResponse DownloadFile(const QString& idArquivo);
};

// The folder path shown above the list, with a stack of the folders walked through.
class TPathControl {
public:
    TPathControl(QLabel* caminho, QWidget* anterior);
    QString GetCurrentFolderId() const { return m_idAtual; }
    bool HasPrevious() const { return !m_ids.isEmpty(); }
    void Next(const QString& id, const QString& nome);
    bool Previous();

private:
    void atualiza();
    QString m_idAtual, m_nomeAtual;
    QStringList m_ids, m_nomes;
    QPointer<QLabel> m_caminho;
    QPointer<QWidget> m_anterior;
};

// The facade of the file store: plain operations, and, unless in console mode, the file window.
class TFileManager : public std::enable_shared_from_this<TFileManager> {
public:
    static std::shared_ptr<TFileManager> New(bool console);
    explicit TFileManager(bool console);
    ~TFileManager();

    TFileManager& AddFilePermission(TFilePermission p);
    TFileManager& AddFolderPermission(TFolderPermission p);
    TFileManager& MaxFileSize(qint64 megabytes);
    QString GetRegister() const { return m_registro; }
    std::vector<TGrArquivo> GetFiles(const QString& idRegistro);
    TGrCadastro& CreateRegister(TGrCadastro& registro);
    TFileManager& ClearPermissions();
    bool RegisterExists(const QString& id);
    bool HasFiles(const QString& id);
    bool Ping();
    TFileServerConnection GetConnection();
    QString GetNewFrameName();
    QString GetCurrentFolder() const;
    TFileManager& UploadWaitAll(bool v);
    TFileManager& UploadFileViewMode(TViewMode modo);
    IResponse UploadFileItems(const std::vector<TFrameFileUpload*>& linhas, bool esperaTodos);
    IResponse CompressFileItems(const std::vector<TFrameFileUpload*>& linhas, bool esperaTodos);
    bool DeleteFileById(qint64 id);
    IResponse UploadFiles(std::vector<TGrArquivo>& arquivos);
    IResponse UploadFile(TGrArquivo& arquivo);
    QString GetMainFolderId(const QString& registroPai);
    IResponse MakeRelation(qint64 filho, const QStringList& registros);
    std::vector<TGrCadastro> InsertRegisterBatch(const std::vector<TGrCadastro>& cadastros);
    TGrArquivo GetNewFile(const QString& caminho, qint64 idPasta);
    IResponse DeleteRegister(const QString& id);
    QByteArray DownloadFile(qint64 id, bool gerarLinkAssinatura);
    TGrArquivo GetFile(qint64 id);
    void DownloadFileView(const QString& idArquivo);
    void RefreshFolder();
    void CreateFolder();
    void PreviousFolder();
    // Opens a register in the window (its main folder unless a folder is given).
    void Start(const QString& idRegistro, const QString& idPasta);
    // Creates a register, relates it to a father register when given, and opens it.
    void Start(std::unique_ptr<TGrCadastro> registro, const QString& registroPai);
    void DownloadFiles(const QString& idRegistro, const QString& pasta);

    TFrmFileControl* Janela() const { return m_janela; }
    TControllerFileManager* Controller() const { return m_controller.get(); }

private:
    void montaJanela();
    void OpenFolder(const QString& id, const QString& nome);
    // Opens a folder from the work of a wait object (on the GUI thread, waiting for it).
    void abreNaThreadPrincipal(const QString& idPasta);
    void carregaPastaAtual();
    void adicionaPasta(const json& pasta, int linha);
    void adicionaArquivo(const TGrArquivo& arquivo, int linha);

    bool m_console;
    std::shared_ptr<TServer> m_servidor;
    std::unique_ptr<TControllerFileManager> m_controller;
    std::unique_ptr<TPathControl> m_caminho;
    QPointer<TFrmFileControl> m_janela;
    int m_frames = 0;
    QString m_registro;
    TFilePermissions m_permArquivos = TFilePermissions::All();
    TFolderPermissions m_permPastas = TFolderPermissions::All();
};
using IFileManager = TFileManager;

// The entry through which the rest of the system reaches the file store.
namespace TFileManagerUtils {
// A facade on the addresses and tokens of the document-flow configuration; size limit in MB.
std::shared_ptr<TFileManager> GetNew(int maxFileSizeMb, bool console);
std::unique_ptr<TGrCadastro> GetNewRegister(const QString& origem, const QString& tabela,
                                            const QString& nomePasta);
QString GetNewIndex(const QString& tabela, const QString& idOrigem, const QString& nomePasta);
// Writes a register's index into a field as text (nothing when it is blank): only the value while
// its dataset is being edited or inserted; otherwise the row is edited, posted and applied to the
// database, every error going to the dataset's reconcile handler.
IResponse Save(const QString& indice, TField& campo);
QString GetMainFolder(const QString& idCadastro);
} // namespace TFileManagerUtils
