#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;

// One attachment with its content. An empty (invalid) date means "not set".
class TKvFileManagerArquivo {
public:
    qint64 Id = 0; // 0: not stored yet
    qint64 PastaId = 0;
    qint64 PastaPaiId = 0; // only from a query that returns PASTA_PAI_ID
    QString ContentType;
    QByteArray Conteudo;
    QString Nome;
    QString Descricao;
    qint32 Tamanho = 0;
    QString Download = QStringLiteral("S");
    QString Altera = QStringLiteral("S");
    QString LoginAlteracao;
    QDateTime DataAlteracao;
    QString LoginInclusao;
    QDateTime DataInclusao;
    QString Exclui = QStringLiteral("S");

    // Columns of GR_ARQUIVOS (and PASTA_PAI_ID) present in the current record; a missing column
    // leaves its value as it was.
    void LoadFromDataSet(TDataSet& ds);
    // Name, size, content, MIME type and description of a file on disk; nothing when it is missing.
    void LoadFromFile(const QString& caminho);
    // Writes the object into the current record (in insert or edit state) of a dataset with every
    // column of GR_ARQUIVOS.
    void SaveToDataSet(TDataSet& ds) const;
};

// One folder.
class TKvFileManagerPasta {
public:
    qint64 Id = 0;
    QString Descricao;
    qint64 CadastroId = 0;
    QString Raiz, Altera, Exclui, Abre, Cria, Upload;
    QString LoginInclusao;
    QDateTime DataInclusao;
    QString LoginAlteracao;
    QDateTime DataAlteracao;
    qint32 TamanhoArquivo = 0;

    // The five flags read "N" when their column is missing; Cria and CadastroId are not loaded.
    void LoadFormDataSet(TDataSet& ds);
};

using TListaArquivos = std::vector<std::unique_ptr<TKvFileManagerArquivo>>;
using TListaPastas = std::vector<std::unique_ptr<TKvFileManagerPasta>>;

// Stack of folder ids: the top is the folder shown, the bottom the root. Every push or pop is
// reported to OnNotify.
class THistoricoPastas {
public:
    void Push(qint64 id);
    qint64 Pop();
    qint64 Peek() const { return m_itens.empty() ? 0 : m_itens.back(); }
    int Count() const { return int(m_itens.size()); }
    std::function<void()> OnNotify;

private:
    std::vector<qint64> m_itens;
};

// Where the window stands in a folder tree and what the current folder holds.
class TKvFileManagerNavegacao {
public:
    THistoricoPastas Historico;
    TListaPastas Pastas;
    TListaArquivos Arquivos;
};
