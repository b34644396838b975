#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

// A file that could not be written whole. The message names the file and the system's reason.
class EGravaArquivo : public std::runtime_error {
public:
    EGravaArquivo(const QString& caminho, const QString& motivo);
    const QString& message() const { return m_message; }
    const QString& caminho() const { return m_caminho; }
    const QString& motivo() const { return m_motivo; }

private:
    QString m_caminho, m_motivo, m_message;
};

// Writes `dados` to `caminho` whole or not at all: a temporary file in the same folder (hidden, named
// with the mark of this process, see Sobras.h) is written,
// flushed to disk and checked, then renamed over the old file. On any failure (short write, full
// disk, failed flush or rename) the temporary file is removed, the old file stays byte for byte and
// EGravaArquivo is raised. A new file gets the usual permissions (0666 less the umask); a replaced
// file keeps its own.
void GravaArquivoInteiro(const QString& caminho, const QByteArray& dados);

// The same, the file getting exactly the permissions `modo` (e.g. 0600 for a copy of a private
// file), whatever the old file had: it is never readable by others, not even for a moment.
void GravaArquivoInteiro(const QString& caminho, const QByteArray& dados, unsigned modo);

// Several buffers written one after the other as one file (saves joining large buffers).
void GravaArquivoInteiro(const QString& caminho, std::initializer_list<QByteArrayView> partes);

// The same for a file another library writes by name: `escreve` gets the name of a temporary file
// beside `caminho` and writes it whole (it may replace it); the file is then flushed and renamed over
// `caminho`. Whatever `escreve` raises passes on, with the temporary file removed and the old file
// untouched.
void GravaArquivoPor(const QString& caminho, const std::function<void(const QString& temporario)>& escreve);

// A file written part by part over a while, then made durable and renamed over `caminho` whole, as
// GravaArquivoInteiro does at once: until `confirma` the old file stays untouched, and an object
// that goes without it removes its temporary file.
class TGravacaoEmPartes {
public:
    // Creates the temporary file beside `caminho`; EGravaArquivo when it cannot.
    explicit TGravacaoEmPartes(const QString& caminho);
    ~TGravacaoEmPartes();
    TGravacaoEmPartes(const TGravacaoEmPartes&) = delete;
    TGravacaoEmPartes& operator=(const TGravacaoEmPartes&) = delete;

    // Appends the bytes; on failure answers the errno (a full disk) and the file may hold part of
    // them: `gravados` counts only the calls that succeeded.
    int acrescenta(QByteArrayView parte);
    qint64 gravados() const { return m_gravados; }
    // Bytes [de, de + n) of what was written, read back; EGravaArquivo when they cannot be.
    QByteArray le(qint64 de, qint64 n) const;
    // Flushes the file to disk and renames it over `caminho` (permissions as GravaArquivoInteiro
    // gives); EGravaArquivo on failure, the old file untouched and the temporary file still there.
    void confirma();

private:
    struct Estado;
    std::unique_ptr<Estado> m_estado;
    QString m_caminho;
    qint64 m_gravados = 0;
};

// Test seams.
namespace GravaArquivoTeste {
// Called before a file is written; an answer other than 0 is taken as the errno of a failed write
// (ENOSPC for a full disk). Empty = no failure. The environment variable
// VORM_TESTE_FALHA_GRAVACAO=<file name> does the same with ENOSPC for files of that name
// (case ignored), for tests that run a whole program.
void DefineFalha(std::function<int(const QString& caminho)> falha);
// VORM_TESTE_MATA_ANTES_RENOMEAR=<file name>: the process is killed (SIGKILL) after the
// temporary file is written and before it is renamed: what a power cut or a kill leaves behind.
} // namespace GravaArquivoTeste
