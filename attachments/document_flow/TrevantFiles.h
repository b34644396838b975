#pragma once
#include "attachments/http/HttpCliente.h"
#include "attachments/http/JsonDataSet.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Wire models of the document-flow file store. Every field travels, empty texts too.
struct TTrevantFilesArquivo {
    QString Download = QStringLiteral("S");
    QString Alterar = QStringLiteral("S");
    QString Excluir = QStringLiteral("S");
    qint16 Status = 0;
    QString ContentType = QStringLiteral("application/pdf");
    qint64 Pasta = 0;
    QString Descricao;
    QString Ocerizar = QStringLiteral("S");
    QString Assinar = QStringLiteral("N");
    qint64 Id = 0;
    // Local path of the content (never sent); setting it also sets the media type from the name.
    QString Arquivo() const { return m_arquivo; }
    void setArquivo(const QString& caminho);
    json ToJson() const;

private:
    QString m_arquivo;
};

struct TTrevantFilesPasta {
    TTrevantFilesPasta(); // description: the current date and time
    QString Descricao;
    qint64 Cadastro = 0;
    QString Raiz = QStringLiteral("N");
    QString Alterar = QStringLiteral("S");
    QString Excluir = QStringLiteral("S");
    QString Abrir = QStringLiteral("S");
    QString Criar = QStringLiteral("S");
    QString Upload = QStringLiteral("S");
    json ToJson() const;
};

struct TTrevantFilesCadastro {
    QString Tabela;
    QString Sistema = QStringLiteral("NUQ");
    QString Origem;
    qint64 Id = 0; // not sent
    json ToJson() const;
};

// Client of the file store below the service's API address. Operations that fail with an error
// status raise ETrevant with the service's "error" text, or answer 0/false where noted.
class TTrevantFiles {
public:
    bool AtualizarArquivo(const TTrevantFilesArquivo& arquivo);
    bool AtualizarCadastro(const TTrevantFilesCadastro& cadastro);
    QByteArray DownloadArquivo(qint64 id);
    QByteArray DownloadArquivoPAdES(qint64 id);
    qint64 NovoCadastro(const TTrevantFilesCadastro& cadastro);
    bool RelacionarPastas(const QString& pai, const QString& filha);
    qint64 NovaPasta(const TTrevantFilesPasta& pasta);
    qint64 NovaSubPasta(const TTrevantFilesPasta& pasta, qint64 pai);
    qint64 NovoArquivo(const TTrevantFilesArquivo& arquivo);
    qint64 GetCadastroId(const TTrevantFilesCadastro& cadastro);
    qint64 GetPastaRaizId(qint64 cadastro);
    qint64 GetPastaId(const QString& descricao, qint64 cadastro);
    void AssinarArquivo(const QByteArray& certificado, const QString& senha, qint64 id);
    void MarcarParaAssinar(qint64 id);
    void OcultarArquivo(qint64 id);
    void MoverArquivo(qint64 id, qint64 pasta);
    void ExcluirArquivo(qint64 id);
    void ExcluirPasta(qint64 id);
    void ExcluirCadastro(qint64 id);
    void ExcluirRelacionamentoPastas(qint64 pai, qint64 filha);

    // Time-out of the uploads and downloads (connect, and wait for data); 900 s by default.
    static void DefineTempoLimite(long ms);
    static long TempoLimite();

private:
    QByteArray baixa(const QString& recurso);
    qint64 enviaMultipart(const QByteArray& verbo, const QString& recurso, const TTrevantFilesArquivo& a,
                          bool* sucesso);
};

// A new GUID as 32 upper-case hexadecimal digits, and the 16 characters at its even positions.
QString GetNewGUID();
QString GetAuthenticityCode();
