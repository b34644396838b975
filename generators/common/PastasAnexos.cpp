#include "generators/common/PastasAnexos.h"

#include "core/data/GravaArquivo.h"
#include "core/data/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace {

// A zip file without members: only its end-of-central-directory record (libzip removes an
// archive that would have no members instead of writing it).
QByteArray zipVazio() { return QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'); }

QString erroZip(zip_t* z) { return QString::fromLocal8Bit(zip_strerror(z)); }

void escreveZip(const QString& temporario, const QString& pasta, const QStringList& arquivos) {
    int codigo = 0;
    zip_t* z = zip_open(QFile::encodeName(temporario).constData(), ZIP_TRUNCATE, &codigo);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, codigo);
        const QString motivo = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        throw EAnexos(QStringLiteral("Não foi possível criar o arquivo compactado \"%1\": %2").arg(temporario, motivo));
    }
    const auto falha = [&](const QString& motivo) {
        zip_discard(z);
        throw EAnexos(QStringLiteral("Não foi possível compactar a pasta \"%1\": %2").arg(pasta, motivo));
    };
    for (const QString& nome : arquivos) {
        const QByteArray caminho = QFile::encodeName(QDir(pasta).filePath(nome));
        zip_source_t* fonte = zip_source_file(z, caminho.constData(), 0, -1);
        if (!fonte)
            falha(erroZip(z));
        const zip_int64_t i = zip_file_add(z, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (i < 0) {
            zip_source_free(fonte);
            falha(erroZip(z));
        }
        if (zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 0) != 0)
            falha(erroZip(z));
    }
    if (zip_close(z) != 0)
        falha(erroZip(z));
}

} // namespace

QString CompactaPasta(const QString& pasta, const QString& destino, const QString& nomeArquivo) {
    QString nome = nomeArquivo;
    if (!nome.toUpper().contains(QLatin1String(".ZIP")))
        nome += QStringLiteral(".zip");
    const QString caminho = QDir(destino).filePath(nome);
    const QStringList arquivos =
        QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    if (arquivos.isEmpty())
        GravaArquivoInteiro(caminho, zipVazio());
    else
        GravaArquivoPor(caminho, [&](const QString& temporario) { escreveZip(temporario, pasta, arquivos); });
    return caminho;
}

bool ApagaPasta(const QString& pasta) {
    QDir d(pasta);
    if (!d.exists())
        return true;
    for (const QString& nome : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!d.remove(nome))
            return false;
    return d.rmdir(d.absolutePath());
}

TPastasAnexos::TPastasAnexos(const std::vector<TArquivoAnexos>& arquivos) : m_arquivos(arquivos) {
    const QString base = PastaTrabalho();
    for (const TArquivoAnexos& a : m_arquivos) {
        auto p = std::make_unique<QTemporaryDir>(
            QDir(base).filePath(QStringLiteral("TCE_RO_PDF_") + NomeMembroSeguro(a.pasta) + QStringLiteral("-XXXXXX")));
        if (!p->isValid())
            throw EAnexos(QStringLiteral("Não foi possível criar a pasta temporária dos anexos em \"%1\": %2")
                              .arg(base, p->errorString()));
        m_pastas.push_back(std::move(p));
    }
}

TPastasAnexos::~TPastasAnexos() = default; // QTemporaryDir removes what is left

QString TPastasAnexos::pasta(int i) const { return m_pastas.at(static_cast<size_t>(i))->path() + u'/'; }

QString TPastasAnexos::guarda(int i, const QString& membro, const QByteArray& conteudo) {
    // A member is only a step towards the archive, which is written whole; no flush here.
    const QString nome = NomeMembroSeguro(membro);
    QFile f(pasta(i) + nome);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size() || !f.flush())
        throw EAnexos(QStringLiteral("Não foi possível gravar o anexo \"%1\": %2").arg(f.fileName(), f.errorString()));
    return nome;
}

void TPastasAnexos::conclui(const QString& destino) {
    // Every folder is zipped before a failure is reported, so one bad archive does not cost the
    // others; the folders are removed either way.
    std::exception_ptr primeira;
    for (size_t i = 0; i < m_pastas.size(); ++i) {
        try {
            CompactaPasta(m_pastas[i]->path(), destino, m_arquivos[i].nome);
        } catch (...) {
            if (!primeira)
                primeira = std::current_exception();
        }
        ApagaPasta(m_pastas[i]->path() + u'/');
    }
    m_pastas.clear();
    if (primeira)
        std::rethrow_exception(primeira);
}
