#pragma once
#include "attachments/http/JsonDataSet.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <bitset>
#include <mutex>

// Addresses and tokens of the file-store client (process-wide).
class TFileManagerConfig {
public:
    static TFileManagerConfig& GetInstance();
    QString AccessToken() const;
    // Ignores a blank value; keeps a value that already starts with "bearer" (any case), otherwise
    // puts "bearer " in front.
    void setAccessToken(const QString& v);
    QString RefreshToken() const;
    void setRefreshToken(const QString& v);
    QString FileServerURL() const;
    void setFileServerURL(const QString& v);
    QString AuthServerURL() const;
    void setAuthServerURL(const QString& v);
    bool ShowNovaPasta = true;
    bool ShowSubPastas = true;
    void Reinicia();

private:
    mutable std::mutex m_mutex;
    QString m_access, m_refresh, m_fileServer, m_authServer;
};

// Permission sets of files and folders.
enum class TFilePermission { UPDATE, DELETE, DOWNLOAD };
enum class TFolderPermission { UPDATE, DELETE, CREATE, OPEN, UPLOAD };
template <typename E, size_t N> struct TPermissoes {
    std::bitset<N> bits;
    static TPermissoes All() {
        TPermissoes p;
        p.bits.set();
        return p;
    }
    void Include(E e) { bits.set(size_t(e)); }
    void Clear() { bits.reset(); }
    bool Has(E e) const { return bits.test(size_t(e)); }
    QString AsFlag(E e) const { return Has(e) ? QStringLiteral("S") : QStringLiteral("N"); }
};
using TFilePermissions = TPermissoes<TFilePermission, 3>;
using TFolderPermissions = TPermissoes<TFolderPermission, 5>;

enum class TViewMode { LARGE, SMALL };

// A file of the store.
class TGrArquivo {
public:
    TGrArquivo();                               // the defaults
    TGrArquivo(qint64 id, const QString& nome); // id and raw name, nothing else

    qint64 Id = 0;
    qint64 IdPasta = 0;
    QString ContentType;
    QString Nome() const { return m_nome; }
    // Stores the name lower-cased and made safe, keeps its extension (see the .cpp).
    void setNome(const QString& v);
    QString Descricao;
    int Tamanho = 0;
    QString Download, Alterar, Excluir;
    QDateTime DataInclusao;
    int Status = 0;
    QString Ocerizar, Ocerizado, Assinar;
    bool ValidarDuplicado = false;
    QString Oculto;
    qint64 Processo = 0;
    int Ordem = 0;
    QString Temporario;
    QDateTime DataExpiracao;
    QString Path; // never sent
    QString Extension;
    QString AssinarVertical, EhPades;

    json ToJson() const;
    static TGrArquivo FromJson(const json& o);

private:
    QString m_nome;
};

struct TGrPasta {
    qint64 Id = 0;
    QString Descricao;
    qint64 IdCadastro = 0;
    QString Raiz = QStringLiteral("N");
    QString Alterar = QStringLiteral("S"), Excluir = QStringLiteral("S"), Abrir = QStringLiteral("S"),
            Criar = QStringLiteral("S"), Upload = QStringLiteral("S");
    int MaxFileSize = 0;
    QDateTime DataInclusao;
    QString Oculto = QStringLiteral("N");
    json ToJson() const;
};

struct TGrCadastro {
    qint64 Id = 0;
    QString Tabela, Sistema, Origem, DescricaoPasta;
    TGrPasta MainFolder;
    QStringList FatherRegisters;
    TGrCadastro& AddFatherId(const QString& v) {
        FatherRegisters << v;
        return *this;
    }
    json ToJson() const;
    static TGrCadastro FromJson(const json& o);
};

struct TFileServerConnection {
    QString Server, Port, Database;
};

// Small routines of the client.
namespace TFunctions {
// "1024 Bytes", "1,5 KB", "5 MB": the largest unit the size exceeds, at most two decimals.
QString FormatFileSize(qint64 tamanho);
// Lower case, plain ASCII, and "_" for blanks and the characters "\/:,%+-".
QString FormatFileName(const QString& nome);
QString GetFileMIMEType(const QString& caminho);
qint64 GetFileSize(const QString& caminho);
QString GetTempDirectory();
} // namespace TFunctions
