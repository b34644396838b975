#pragma once
#include "core/ui/Form.h"

class QFileSystemModel;

// The picker's rule for a folder to save into: an absolute path to an existing folder that is not
// the file system's root. A folder typed elsewhere is held to the same rule, with the same message.
bool PastaSelecionavel(const QString& pasta);
// "Diretório Selecionado Não Existe ou Caminho Inválido!"
QString MensagemPastaInvalida();
// Why `pasta` cannot take a run's files (empty when it can): a folder the picker would refuse, or
// one the system does not let us write into, with the system's reason.
QString MotivoPastaRecusada(const QString& pasta);

class QLabel;
class QPushButton;
class QTreeView;

// Folder picker: a folder tree, the current folder in the status line, "Nova Pasta",
// "Deletar Pasta", "Selecionar" and "Sair". After it closes, DiretorioSelecionado holds the chosen
// folder (ending with "/"), or is empty.
class TfrmOpenDiretorio : public TForm {
    Q_OBJECT
public:
    explicit TfrmOpenDiretorio(QWidget* parent = nullptr);

    QString DiretorioSelecionado;

    QTreeView* RzShellTree1;
    QLabel* RzStatusBar1;
    QPushButton* BitNovaPasta;
    QPushButton* BitDeletePasta;
    QPushButton* BitOk;
    QPushButton* BitCancelar;

    // Selects `pasta` in the tree as a click would, its parents expanded.
    void SelecionaPasta(const QString& pasta);
    // Opens at `pasta` or, when it is gone, at its nearest existing parent; at the home folder
    // when nothing of it exists.
    void AbreEm(const QString& pasta);
    QString StatusTexto() const;

    void BitNovaPastaClick();
    void BitDeletePastaClick();
    void BitOkClick();
    void BitCancelarClick();

private:
    void MostraPasta(const QString& caminho);
    // The status text names an existing folder other than the file system's root.
    bool StatusEhPasta() const;

    QFileSystemModel* m_modelo;
};
