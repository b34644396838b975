#pragma once
#include "attachments/direct/KvFileManagerArquivo.h"

#include <QFrame>
#include <functional>
#include <memory>

class QLabel;
class QToolButton;

// Opens a file with the desktop's program for its type (tests replace it).
using TAbreArquivo = std::function<void(const QString& caminho)>;
void DefineAbreArquivo(TAbreArquivo abre);

// A row of the manager window: white, light grey under the pointer.
class TKvFrameBase : public QFrame {
    Q_OBJECT
public:
    explicit TKvFrameBase(QWidget* parent);
    static QColor CorDestaque();

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void pintaFundo(const QColor& cor);
};

// A subfolder: a click opens it; the pencil renames it and the cross deletes it, each shown only
// where the folder allows it.
class TKvFramePasta : public TKvFrameBase {
    Q_OBJECT
public:
    using TAcaoPasta = std::function<void(TKvFileManagerPasta*)>;
    using TAcaoExcluir = std::function<void(TKvFramePasta*, TKvFileManagerPasta*)>;
    TKvFramePasta(QWidget* parent, TKvFileManagerPasta* pasta, TAcaoPasta onClick, TAcaoPasta onEditar,
                  TAcaoExcluir onExcluir);
    TKvFileManagerPasta* Pasta() const { return FPasta; }

    QLabel* Image1;
    QLabel* lblNomePasta;
    QLabel* lblDataInclusao;
    QToolButton* imgExcluir;
    QToolButton* imgEdit;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TKvFileManagerPasta* FPasta; // owned by the window's navigation
    TAcaoPasta FOnClick;
    TAcaoPasta FOnEditar;
    TAcaoExcluir FOnExcluir;
};

// A stored file: a click opens a temporary copy; the cross deletes it when allowed.
class TKvFrameArquivo : public TKvFrameBase {
    Q_OBJECT
public:
    using TAcaoArquivo = std::function<void(TKvFrameArquivo*, TKvFileManagerArquivo*)>;
    TKvFrameArquivo(QWidget* parent, TKvFileManagerArquivo* arquivo, bool habilitaExclusao,
                    TAcaoArquivo onExcluir, TAcaoArquivo onAfterCreate);
    ~TKvFrameArquivo() override;
    TKvFileManagerArquivo* Arquivo() const { return FArquivo; }
    bool HabilitaExclusao() const { return FHabilitaExclusao; }
    const QString& ArquivoTemp() const { return FArquivoTemp; }
    void FrameClick();

    QLabel* imgArquivo;
    QLabel* lblNomeArquivo;
    QLabel* lblTamanhoArquivo;
    QLabel* lblDataInclusao;
    QToolButton* imgExcluir;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TKvFileManagerArquivo* FArquivo; // owned by the window's navigation
    bool FHabilitaExclusao;
    TAcaoArquivo FOnExcluir;
    QString FArquivoTemp;
};

// A file picked from disk, waiting to be saved; the cross takes it off the list.
class TKvFrameNovoArquivo : public TKvFrameBase {
    Q_OBJECT
public:
    TKvFrameNovoArquivo(QWidget* parent, const QString& caminhoArquivo, qint64 pastaId,
                        const QString& loginUsuario);
    TKvFileManagerArquivo& Arquivo() { return *FArquivo; }
    void MostraErro(const QString& texto);

    QLabel* imgArquivo;
    QLabel* lblNomeArquivo;
    QLabel* lblTamanhoArquivo;
    QLabel* lblErro;
    QToolButton* imgExcluir;

private:
    std::unique_ptr<TKvFileManagerArquivo> FArquivo;
};
