#pragma once
#include "attachments/direct/KvFileManagerArquivo.h"
#include "attachments/direct/ProvedorArquivosDireto.h"

#include <QDialog>
#include <QTimer>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class TKvFrameArquivo;
class TKvFrameNovoArquivo;
class TKvFramePasta;

// Semi-transparent cover with a message, shown over the manager window during long steps.
class TFrmAguardeKvFileManager : public QWidget {
    Q_OBJECT
public:
    explicit TFrmAguardeKvFileManager(QWidget* parent);
    QLabel* lblAguarde;
    QLabel* lblMensagem;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

// The attachments of one owner record: a folder list with navigation into subfolders and back,
// new folders, renaming and deleting folders, opening and deleting stored files, and a second page
// where files are picked or dropped from the desktop and saved into the current folder.
class TFrmFileManager : public QDialog {
    Q_OBJECT
public:
    explicit TFrmFileManager(QWidget* parent = nullptr);
    ~TFrmFileManager() override;

    // What the manager hands over before showing the window.
    void Inicializa(const QString& nomePastaRaiz, qint64 pastaRaizId, qint64 cadastroId,
                    const QString& loginUsuario, TProvedorAnexos provedor);
    std::function<void(TKvFileManagerArquivo&)> FOnBeforeAddArquivo;
    std::function<void(TKvFileManagerArquivo&)> FOnAfterAddArquivo;
    std::function<void()> FOnBeforeAddArquivos;
    std::function<void(TFrmFileManager&)> FOnAfterFormShow;
    std::function<void(TFrmFileManager&, TKvFrameArquivo&, TKvFileManagerArquivo&)>
        FOnAfterCreateFrameArquivo;

    TKvFileManagerNavegacao& Navegacao() { return FNavegacao; }
    bool SalvandoArquivos() const { return FSalvandoArquivos; }
    // The frames shown, in order.
    QList<TKvFramePasta*> FramesPastas() const;
    QList<TKvFrameArquivo*> FramesArquivos() const;
    QList<TKvFrameNovoArquivo*> FramesNovosArquivos() const;
    // Picked or dropped files, listed on the add page.
    void AdicionarArquivos(const QStringList& caminhos);

    QStackedWidget* pgcFileManager;
    QWidget* tbsListagem;
    QWidget* tbsAdicionaArquivos;
    QLabel* lblTituloListagem;
    QLabel* lblPastaAtualListagem;
    QLabel* lblTituloAdicionaArquivos;
    QLabel* lblPastaAtualAdicionaArquivos;
    QLabel* imgDragDrop;
    QToolButton* imgVoltarPasta;
    QToolButton* imgClose;
    QToolButton* imgVoltarParaListagem;
    QScrollArea* sbxListagemArquivos;
    QScrollArea* sbxNovosArquivos;
    QPushButton* btnCarregarArquivos;
    QPushButton* btnNovaPasta;
    QPushButton* btnProcurar;
    QPushButton* btnSalvar;
    QTimer tmrAfterShow;
    TFrmAguardeKvFileManager* FFrmAguarde;

public slots:
    void tmrAfterShowTimer();
    void btnCarregarArquivosClick();
    void btnNovaPastaClick();
    void btnProcurarClick();
    void btnSalvarClick();
    void imgCloseClick();
    void imgVoltarPastaClick();
    void imgVoltarParaListagemClick();

protected:
    void showEvent(QShowEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void AtualizarListagem();
    void BloquearListagem(bool bloquear);
    void BloquearAdicao(bool bloquear);
    void LimparListagem();
    void HistoricoNotify();
    void MostrarAguarde(const QString& mensagem, void (TFrmFileManager::*bloquear)(bool));
    void EscondeAguarde();
    static QString RemoverUltimaPasta(const QString& caminho);
    void AdicionarNovoArquivo(const QString& caminhoArquivo);
    bool aceitaSoltar() const;

    void abrePasta(TKvFileManagerPasta* pasta);
    void renomeiaPasta(TKvFileManagerPasta* pasta);
    // Asks, deletes and takes the frame off the list; a refusal of the store is shown as
    // "Erro ao tentar excluir <oQue>...". Answers whether it was deleted.
    bool excluiConfirmado(QWidget* frame, const QString& pergunta, const QString& oQue,
                          const std::function<void()>& exclui);
    void excluiPasta(TKvFramePasta* frame, TKvFileManagerPasta* pasta);
    void excluiArquivo(TKvFrameArquivo* frame, TKvFileManagerArquivo* arquivo);

    TKvFileManagerNavegacao FNavegacao;
    QString FNomePastaRaiz;
    qint64 FPastaRaizId = 0;
    qint64 FCadastroId = 0;
    QString FLoginUsuario;
    TProvedorAnexos FProvedorArquivos;
    bool FSalvandoArquivos = false;
    bool FAtualizarListagem = false;
    QVBoxLayout* m_listagem;
    QVBoxLayout* m_novos;
};
