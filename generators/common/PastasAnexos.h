#pragma once
#include "generators/layouts/familias/Anexos.h"

#include <QHash>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include <vector>

// An archive or a temporary folder of attachments that could not be made.
class EAnexos : public std::runtime_error {
public:
    explicit EAnexos(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString& message() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// The archive's file name: ".zip" appended when the upper-cased name does not contain ".ZIP".
QString NomeArquivoCompactado(const QString& nomeArquivo);

// Zips every file at the top level of `pasta`, deflated, into `destino` + `nomeArquivo`, replacing
// the file whole or not at all; ".zip" is appended when the upper-cased name does not contain
// ".ZIP". An empty folder gives an archive without members. Answers the archive's path.
QString CompactaPasta(const QString& pasta, const QString& destino, const QString& nomeArquivo);

// Deletes every file of the folder (subfolders are left) and then the folder. A file that cannot
// be deleted stops it at once and answers false, leaving the folder.
bool ApagaPasta(const QString& pasta);

// Removes from `base` (the work folder) the temporary attachment folders of runs that were killed:
// those whose mark names a process of this machine that no longer runs. Answers how many.
int RemovePastasAbandonadas(const QString& base);

// The temporary folders of one layout's archives: fresh ones under the work folder, never reused,
// named with this process's mark (Sobras.h), removed when the object goes, also after an error.
class TPastasAnexos {
public:
    // Raises EAnexos when a folder cannot be created.
    explicit TPastasAnexos(const std::vector<TArquivoAnexos>& arquivos);
    ~TPastasAnexos();
    TPastasAnexos(const TPastasAnexos&) = delete;
    TPastasAnexos& operator=(const TPastasAnexos&) = delete;

    bool vazio() const { return m_pastas.empty(); }
    // Folder of archive `i`, ending with "/".
    QString pasta(int i) const;
    // Member names are unique within an archive, compared without letter case (archives are
    // opened on systems that ignore it): a different document under a name already taken gets
    // "_2", "_3" ... before its extension. The same content under the same name is the same
    // member (a law's document named by every record of the law).
    // Stores a member in archive `i`; answers the name it got.
    QString guarda(int i, const QString& membro, const QByteArray& conteudo);
    // The name a document that did not come gets in archive `i`, kept from every delivered one so
    // that a record naming a missing document never names another record's. Documents missing
    // under one name share it.
    QString reserva(int i, const QString& membro);
    // Zips every folder into `destino` and removes the folders. Raises on a failed archive; the
    // folders go all the same.
    void conclui(const QString& destino);

private:
    std::vector<TArquivoAnexos> m_arquivos;
    std::vector<std::unique_ptr<QTemporaryDir>> m_pastas;
    // The name `membro` gets in archive `i` for `conteudo` (null: a missing document); `nova`
    // tells whether the name was not yet taken.
    QString nomeMembro(int i, const QString& membro, const QByteArray* conteudo, bool& nova);
    std::vector<QHash<QString, bool>> m_nomes; // upper-cased name -> delivered, per archive
};
