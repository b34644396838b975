#include "generators/common/PastasAnexos.h"

#include "core/data/GravaArquivo.h"
#include "core/data/Sobras.h"
#include "core/data/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <zip.h>

namespace {

// A zip file without members: only its end-of-central-directory record (libzip removes an
// archive that would have no members instead of writing it).
QByteArray zipVazio() { return QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'); }

QString erroZip(zip_t* z) { return QString::fromLocal8Bit(zip_strerror(z)); }

// The archive's failure as the user can act on it: the archive and the output folder (the
// temporary folder and file are gone by the time it is read), and the library's reason.
EAnexos falhaArquivo(const QString& caminho, const QString& motivo) {
    const QFileInfo info(caminho);
    return EAnexos(QStringLiteral("Não foi possível gravar o arquivo compactado \"%1\" na pasta \"%2\": %3")
                       .arg(info.fileName(), info.absolutePath(), motivo));
}

// Writes the archive `caminho` into the file `temporario` beside it.
void escreveZip(const QString& caminho, const QString& temporario, const QString& pasta, const QStringList& arquivos) {
    int codigo = 0;
    zip_t* z = zip_open(QFile::encodeName(temporario).constData(), ZIP_TRUNCATE, &codigo);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, codigo);
        const QString motivo = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        throw falhaArquivo(caminho, motivo);
    }
    const auto falha = [&](const QString& motivo) {
        zip_discard(z);
        throw falhaArquivo(caminho, motivo);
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

QString NomeArquivoCompactado(const QString& nomeArquivo) {
    if (nomeArquivo.toUpper().contains(QLatin1String(".ZIP")))
        return nomeArquivo;
    return nomeArquivo + QStringLiteral(".zip");
}

QString CompactaPasta(const QString& pasta, const QString& destino, const QString& nomeArquivo) {
    const QString caminho = QDir(destino).filePath(NomeArquivoCompactado(nomeArquivo));
    const QStringList arquivos =
        QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    if (arquivos.isEmpty())
        GravaArquivoInteiro(caminho, zipVazio());
    else
        GravaArquivoPor(caminho, [&](const QString& temporario) { escreveZip(caminho, temporario, pasta, arquivos); });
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

namespace {

const QString kPrefixoPasta = QStringLiteral("TCE_RO_PDF_");

} // namespace

int RemovePastasAbandonadas(const QString& base) {
    // "TCE_RO_PDF_<word>-vorm-<machine>-<pid>-XXXXXX" (the machine's name has no "-").
    static const QRegularExpression padrao(QStringLiteral("-vorm-([A-Za-z0-9_]+)-([0-9]{1,10})-[A-Za-z0-9]{6}$"));
    QDir d(base);
    int removidas = 0;
    for (const QString& nome : d.entryList({kPrefixoPasta + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = padrao.match(nome);
        if (m.hasMatch() && MarcaAbandonada(m.captured(1), m.captured(2).toLongLong()) &&
            QDir(d.filePath(nome)).removeRecursively())
            ++removidas;
    }
    return removidas;
}

TPastasAnexos::TPastasAnexos(const std::vector<TArquivoAnexos>& arquivos) : m_arquivos(arquivos) {
    const QString base = PastaTrabalho();
    for (const TArquivoAnexos& a : m_arquivos) {
        // Marked with this process: a run after a kill removes the folder, and never one of a
        // run going on.
        auto p = std::make_unique<QTemporaryDir>(QDir(base).filePath(
            kPrefixoPasta + NomeMembroSeguro(a.pasta) + u'-' + MarcaProcesso() + QStringLiteral("-XXXXXX")));
        if (!p->isValid())
            throw EAnexos(QStringLiteral("Não foi possível criar a pasta temporária dos anexos em \"%1\": %2")
                              .arg(base, p->errorString()));
        m_pastas.push_back(std::move(p));
    }
    m_nomes.resize(m_pastas.size());
}

TPastasAnexos::~TPastasAnexos() = default; // QTemporaryDir removes what is left

QString TPastasAnexos::pasta(int i) const { return m_pastas.at(static_cast<size_t>(i))->path() + u'/'; }

QString TPastasAnexos::nomeMembro(int i, const QString& membro, const QByteArray* conteudo, bool& nova) {
    const QString seguro = NomeMembroSeguro(membro);
    QHash<QString, bool>& tomados = m_nomes.at(size_t(i));
    // "PPADOC_1.PDF" -> "PPADOC_1_2.PDF"; a name without extension takes the suffix at its end.
    const qsizetype ponto = seguro.lastIndexOf(u'.');
    const QString base = ponto > 0 ? seguro.left(ponto) : seguro;
    const QString extensao = ponto > 0 ? seguro.mid(ponto) : QString();
    QString candidato = seguro;
    for (int n = 2;; ++n) {
        const QString chave = candidato.toUpper();
        const auto t = tomados.constFind(chave);
        if (t == tomados.cend()) {
            tomados.insert(chave, conteudo != nullptr);
            nova = true;
            return candidato;
        }
        // The same document: both missing, or the member on disk holds the same bytes (read only
        // when names meet, which is rare).
        if (!*t && !conteudo) {
            nova = false;
            return candidato;
        }
        if (*t && conteudo && conteudo->size() == QFileInfo(pasta(i) + candidato).size()) {
            QFile f(pasta(i) + candidato);
            if (f.open(QIODevice::ReadOnly) && f.readAll() == *conteudo) {
                nova = false;
                return candidato;
            }
        }
        candidato = base + u'_' + QString::number(n) + extensao;
    }
}

QString TPastasAnexos::reserva(int i, const QString& membro) {
    bool nova = false;
    return nomeMembro(i, membro, nullptr, nova);
}

QString TPastasAnexos::guarda(int i, const QString& membro, const QByteArray& conteudo) {
    // A member is only a step towards the archive, which is written whole; no flush here.
    bool nova = false;
    const QString nome = nomeMembro(i, membro, &conteudo, nova);
    if (!nova)
        return nome; // the same content is there already
    QFile f(pasta(i) + nome);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size() || !f.flush())
        // The temporary folder is gone when this is read: the member and the work folder it lay in.
        throw EAnexos(QStringLiteral("Não foi possível gravar o anexo \"%1\" na pasta de trabalho \"%2\": %3")
                          .arg(nome, QFileInfo(m_pastas.at(size_t(i))->path()).absolutePath(), f.errorString()));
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
