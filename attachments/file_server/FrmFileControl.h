#pragma once
#include "attachments/file_server/Modelos.h"
#include "attachments/file_server/Resposta.h"

#include <QDialog>
#include <QFrame>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class IBlockUI;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class QProgressBar;
class QFileDialog;
class QUrl;

// Picture of a file kind in the window's collection of 24 (by the extension with its dot).
enum class TTipoImagem {
    AI,
    AVI,
    CSS,
    CSV,
    DOC,
    EXE,
    HTML,
    ISO,
    JPG,
    JS,
    JSON,
    MP3,
    MP4,
    PDF,
    PNG,
    PPT,
    PSD,
    RTF,
    SVG,
    TXT,
    OUTRO,
    XLS,
    XML,
    ZIP
};
TTipoImagem ExtensionToImage(const QString& extensao);
int ImageIndex(TTipoImagem tipo);

// The picture of a file kind, from the shared collection of 24.
QPixmap ImagemDoTipo(TTipoImagem tipo);

// The one-line input box: "Descrição", the edit and "Salvar" / "Cancelar", over a dark layer on
// the main window. Enter moves on to the next control.
class TFrmInput : public QDialog {
    Q_OBJECT
public:
    TFrmInput();
    ~TFrmInput() override;
    QLineEdit* edtDescricao;
    QPushButton* btnSalvar;
    QPushButton* btnCancelar;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<IBlockUI> m_bloqueio;
};

// Shows the input box: true when closed with "Salvar" and a text that is not blank. `descricao`
// always receives the text as typed, also after "Cancelar".
namespace TDialogsInput {
bool Show(const QString& titulo, QString& descricao, const QString& padrao);
}

// A row of the list page: white, 30 high, painted when hovered.
class TFrameFileManagerBase : public QFrame {
    Q_OBJECT
public:
    explicit TFrameFileManagerBase(QWidget* pai);

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    virtual void realce(bool sobre);
};

class TFrameArquivo : public TFrameFileManagerBase {
    Q_OBJECT
public:
    explicit TFrameArquivo(QWidget* pai);
    void SetFile(std::unique_ptr<TGrArquivo> arquivo);
    const TGrArquivo& File() const { return *m_arquivo; }
    const TFilePermissions& Permissoes() const { return m_permissoes; }

    std::function<void(const QString&)> OnDownloadFile;
    std::function<void(TGrArquivo&, std::function<void(bool)>)> OnEditFile;
    std::function<void(const QString&, QWidget*)> OnDeleteFile;

    QLabel* lblFileName;
    QLabel* lblFileSize;
    QLabel* lblDataInclusao;
    QLabel* imgFileKind;
    QToolButton* imgEdit;
    QToolButton* imgDelete;

protected:
    void realce(bool sobre) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void baixa();
    void edita();
    std::unique_ptr<TGrArquivo> m_arquivo;
    TFilePermissions m_permissoes;
};

class TFramePasta : public TFrameFileManagerBase {
    Q_OBJECT
public:
    explicit TFramePasta(QWidget* pai);
    void LoadFolderData(const json& pasta);
    QString GetIdFolder() const;
    const json& FolderData() const { return m_pasta; }

    std::function<void(const QString&, const QString&)> OnOpenFolder;
    std::function<void(json&, std::function<void(bool)>)> OnEditFolder;
    std::function<void(const QString&, QWidget*)> OnDeleteFolder;

    QLabel* lblFolderName;
    QLabel* lblDataInclusao;
    QLabel* lblFolderSize;
    QToolButton* imgEdit;
    QToolButton* imgDelete;

protected:
    void realce(bool sobre) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void abre();
    void edita();
    json m_pasta;
    TFolderPermissions m_permissoes;
};

// A file waiting to be sent, on the upload page.
class TFrameFileUpload : public QFrame {
    Q_OBJECT
public:
    explicit TFrameFileUpload(QWidget* pai);
    void LoadFileData(const QString& caminho, const QString& idPasta, const TFilePermissions& permissoes,
                      TViewMode modo);
    void StartUpload();
    void EndUpload(bool enviado);
    TGrArquivo& GetFile() { return *m_arquivo; }
    void SetDeleteFile(std::function<void(TFrameFileUpload*)> f) { m_apaga = std::move(f); }
    void DeleteFile();
    void SetFolderId(const QString& id);
    bool FileCompressed = false;
    QString NomeMostrado() const;
    void MostraErro(const QString& erro);
    void MostraTamanho(qint64 tamanho);

    QLabel* imgFile;
    QLabel* lblName;
    QLabel* lblSize;
    QLabel* lblError;
    QToolButton* imgEdit;
    QToolButton* imgRemove;
    QLabel* imgOk;
    QProgressBar* busy;

private:
    std::unique_ptr<TGrArquivo> m_arquivo;
    std::function<void(TFrameFileUpload*)> m_apaga;
    TViewMode m_modo = TViewMode::LARGE;
};

// The area on the upload page that takes files dropped from the desktop.
class TFrmDragDropArea : public QFrame {
    Q_OBJECT
public:
    TFrmDragDropArea(QWidget* pai, std::function<void(const QString&)> adiciona);
    // The files of a drop, in the order the desktop gives them.
    void Solta(const QList<QUrl>& urls);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    std::function<void(const QString&)> m_adiciona;
};

// The file window: the list page of a folder and the upload page. It knows nothing of the store:
// every action goes to a callback the facade sets.
class TFrmFileControl : public QDialog {
    Q_OBJECT
public:
    explicit TFrmFileControl(QWidget* pai = nullptr);
    ~TFrmFileControl() override;

    std::function<void()> FCreateFolder, FPreviousFolder, FRefreshFolder;
    std::function<QString()> FGetCurrentFolder, FGetNewFrameName;
    std::function<IResponse(const std::vector<TFrameFileUpload*>&, bool)> FUploadFiles, FCompressFiles;
    TFilePermissions FFilePermissions;
    TViewMode FUploadFileViewMode = TViewMode::LARGE;
    bool FWaitAll = false;
    bool FCanRefresh = false;
    // Keeps the facade alive while the window is open.
    std::shared_ptr<void> Dono;

    void AddFileItem(const QString& caminho);
    void RemoveFileItem(TFrameFileUpload* linha);
    const std::vector<TFrameFileUpload*>& Linhas() const { return m_linhas; }
    void MostraLista();
    void MostraEnvio();
    void LimpaLista();
    QWidget* ListaArquivos() const;
    void AdicionaLinha(QWidget* linha);

    QStackedWidget* paginas;
    QWidget* tabFilesList;
    QWidget* tabUploadFiles;
    QToolButton* imgPreviousFolder;
    QLabel* lblCurrentPath;
    QLabel* lblCurrentPath2;
    QScrollArea* pnlFileList;
    QPushButton* btnNovaPasta;
    QPushButton* btnUpload;
    QToolButton* imgBack;
    QWidget* pnlDragToUpload;
    TFrmDragDropArea* FDragDropArea;
    QScrollArea* pnlContentFiles;
    QLabel* lblZeroFiles;
    QPushButton* btnAnexar;
    QPushButton* btnComprimir;
    QPushButton* btnEnviar;

private:
    QVBoxLayout* m_listaLayout;
    QVBoxLayout* m_envioLayout;
    std::vector<TFrameFileUpload*> m_linhas;
    QString m_pastaDialogo;
};
