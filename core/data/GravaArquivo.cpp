#include "core/data/GravaArquivo.h"

#include "core/data/FileCase.h"
#include "core/data/MotivoErro.h"
#include "core/data/Sobras.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

QMutex g_falhaMutex;
std::function<int(const QString&)> g_falha;

QString motivoSistema(int erro) {
    return MotivoSistema(erro);
}

bool nomeConfere(const char* variavel, const QString& caminho) {
    const QString nome = qEnvironmentVariable(variavel);
    return !nome.isEmpty() && QFileInfo(caminho).fileName().compare(nome, Qt::CaseInsensitive) == 0;
}

int falhaInjetada(const QString& caminho) {
    {
        QMutexLocker lock(&g_falhaMutex);
        if (g_falha)
            if (const int erro = g_falha(caminho))
                return erro;
    }
    return nomeConfere("VORM_TESTE_FALHA_GRAVACAO", caminho) ? ENOSPC : 0;
}

// Closes and removes the temporary file unless it was renamed.
struct Temporario {
    int fd = -1;
    QByteArray caminho;
    bool renomeado = false;
    Temporario() = default;
    Temporario(Temporario&& o) noexcept : fd(o.fd), caminho(std::move(o.caminho)), renomeado(o.renomeado) {
        o.fd = -1;
        o.caminho.clear();
    }
    Temporario& operator=(Temporario&&) = delete;
    ~Temporario() {
        if (fd >= 0)
            ::close(fd);
        if (!caminho.isEmpty() && !renomeado)
            ::unlink(caminho.constData());
    }
};

bool escreveTudo(int fd, const char* p, qsizetype n, int& erro) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, static_cast<size_t>(n));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            erro = errno;
            return false;
        }
        if (w == 0) {
            erro = ENOSPC;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

#if defined(__linux__)
// A large buffer reaches the file through a pipe: its pages are lent to the kernel (vmsplice) and
// copied from the kernel's own mapping of them (splice), instead of being read by write() through
// the process's addresses. The bytes are the same. On virtual machines with shadow page tables the
// kernel's first read of freshly written memory through the process's addresses costs about as
// much again as writing it did, and a generated document of 100 MB paid that on its save.
// Answers the bytes written (all of them, or fewer when this way is not available for the file:
// the caller writes the rest), or -1 with `erro` set when the file refused them.
constexpr qsizetype kMinPipe = qsizetype(1) << 20;

qsizetype escrevePorPipe(int fd, const char* p, qsizetype n, int& erro) {
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0)
        return 0;
    // A larger pipe takes more at a time; the default size works too.
    ::fcntl(tubo[1], F_SETPIPE_SZ, int(kMinPipe));
    qsizetype feito = 0;
    bool falhou = false;
    while (feito < n && !falhou) {
        iovec iov{const_cast<char*>(p + feito), size_t(n - feito)};
        const ssize_t emprestado = ::vmsplice(tubo[1], &iov, 1, 0);
        if (emprestado < 0) {
            if (errno == EINTR)
                continue;
            break; // not available: write() takes the rest
        }
        // Whatever entered the pipe must reach the file before anything else is written.
        for (ssize_t falta = emprestado; falta > 0;) {
            const ssize_t s = ::splice(tubo[0], nullptr, fd, nullptr, size_t(falta), 0);
            if (s > 0) {
                falta -= s;
                feito += s;
            } else if (s < 0 && errno == EINTR) {
                continue;
            } else {
                erro = s == 0 ? EIO : errno;
                falhou = true;
                break;
            }
        }
    }
    ::close(tubo[0]);
    ::close(tubo[1]);
    if (falhou) {
        // A file that takes no splice at all, before any byte: write() takes it all.
        if (feito == 0 && (erro == EINVAL || erro == ENOSYS || erro == EOPNOTSUPP))
            return 0;
        return -1;
    }
    return feito;
}
#endif

// The n bytes at p, whole, to the file.
bool escreveParte(int fd, const char* p, qsizetype n, int& erro) {
#if defined(__linux__)
    if (n >= kMinPipe) {
        const qsizetype feito = escrevePorPipe(fd, p, n, erro);
        if (feito < 0)
            return false;
        p += feito;
        n -= feito;
    }
#endif
    return escreveTudo(fd, p, n, erro);
}

// The process's umask, read without changing it: setting it to find it would leave, for a moment,
// every file another thread creates open to anyone.
mode_t mascaraProcesso() {
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char linha[256];
        unsigned mascara = 0;
        bool achou = false;
        while (!achou && std::fgets(linha, sizeof linha, f))
            achou = std::sscanf(linha, "Umask: %o", &mascara) == 1;
        std::fclose(f);
        if (achou)
            return mode_t(mascara);
    }
    // Kernels without the field: the only way left.
    static std::mutex trava;
    const std::lock_guard<std::mutex> guarda(trava);
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    return mascara;
}

mode_t modoNovo() {
    return 0666 & ~mascaraProcesso();
}

// A temporary file beside `caminho`, open. Hidden, and marked with this process, so that a later
// run can remove it when this process is killed before it is renamed.
Temporario criaTemporario(const QString& caminho) {
    if (caminho.isEmpty())
        throw EGravaArquivo(caminho, QStringLiteral("nome de arquivo vazio"));
    const QFileInfo info(caminho);
    Temporario tmp;
    tmp.caminho = QFile::encodeName(
        QDir(info.absolutePath())
            .filePath(QStringLiteral(".%1.%2.XXXXXX").arg(info.fileName(), MarcaProcesso())));
    tmp.fd = ::mkstemp(tmp.caminho.data());
    if (tmp.fd < 0) {
        const int erro = errno;
        tmp.caminho.clear();
        throw EGravaArquivo(caminho, motivoSistema(erro));
    }
    return tmp;
}

// Gives the written temporary file its permissions (`modoFixo` when given, else those of the file
// it replaces or the usual ones), flushes it to disk and renames it over `caminho`; the old file
// stays untouched on any failure.
void confirma(Temporario& tmp, const QString& caminho, std::optional<unsigned> modoFixo = std::nullopt) {
    const QFileInfo info(caminho);
    const QByteArray destino = QFile::encodeName(info.absoluteFilePath());
    struct stat antigo {};
    const mode_t modo = modoFixo                                    ? mode_t(*modoFixo & 07777)
                        : ::stat(destino.constData(), &antigo) == 0 ? (antigo.st_mode & 07777)
                                                                    : modoNovo();
    int erro = 0;
    bool ok = true;
    if (::fchmod(tmp.fd, modo) != 0) {
        erro = errno;
        ok = false;
    }
    if (ok && ::fsync(tmp.fd) != 0) {
        erro = errno;
        ok = false;
    }
    if (ok) {
        const int fd = tmp.fd;
        tmp.fd = -1;
        if (::close(fd) != 0) {
            erro = errno;
            ok = false;
        }
    }
    if (!ok)
        throw EGravaArquivo(caminho, motivoSistema(erro));

    if (nomeConfere("VORM_TESTE_MATA_ANTES_RENOMEAR", caminho))
        ::raise(SIGKILL);

    if (::rename(tmp.caminho.constData(), destino.constData()) != 0) {
        erro = errno;
        throw EGravaArquivo(caminho, motivoSistema(erro));
    }
    tmp.renomeado = true;
    // One spelling per name: on the court's side, and wherever the files are copied to, names
    // ignore letter case, and last month's "PPA.XML" could be delivered instead of this "PPA.xml".
    for (const QString& outro : FileCase::otherSpellings(info.absoluteFilePath()))
        if (::unlink(QFile::encodeName(outro).constData()) != 0 && errno != ENOENT) {
            erro = errno;
            throw EGravaArquivo(caminho,
                                QStringLiteral("não foi possível apagar o arquivo \"%1\", o mesmo nome "
                                               "com outras letras maiúsculas e minúsculas: %2")
                                    .arg(outro, motivoSistema(erro)));
        }
    // The new name is only durable once the folder itself reaches the disk.
    const int dir = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

EGravaArquivo::EGravaArquivo(const QString& caminho, const QString& motivo)
    : std::runtime_error(
          QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(caminho, motivo).toStdString()),
      m_caminho(caminho), m_motivo(motivo),
      m_message(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(caminho, motivo)) {}

void GravaArquivoInteiro(const QString& caminho, const QByteArray& dados) {
    GravaArquivoInteiro(caminho, {QByteArrayView(dados)});
}

namespace {

void gravaPartes(const QString& caminho, std::initializer_list<QByteArrayView> partes,
                 std::optional<unsigned> modo) {
    Temporario tmp = criaTemporario(caminho);
    int erro = falhaInjetada(caminho);
    bool ok = erro == 0;
    for (const QByteArrayView& parte : partes) {
        if (!ok)
            break;
        ok = escreveParte(tmp.fd, parte.constData(), parte.size(), erro);
    }
    if (!ok)
        throw EGravaArquivo(caminho, motivoSistema(erro));
    confirma(tmp, caminho, modo);
}

} // namespace

void GravaArquivoInteiro(const QString& caminho, std::initializer_list<QByteArrayView> partes) {
    gravaPartes(caminho, partes, std::nullopt);
}

void GravaArquivoInteiro(const QString& caminho, const QByteArray& dados, unsigned modo) {
    gravaPartes(caminho, {QByteArrayView(dados)}, modo);
}

void GravaArquivoPor(const QString& caminho, const std::function<void(const QString& temporario)>& escreve) {
    Temporario tmp = criaTemporario(caminho);
    if (const int erro = falhaInjetada(caminho))
        throw EGravaArquivo(caminho, motivoSistema(erro));
    ::close(tmp.fd);
    tmp.fd = -1;
    escreve(QFile::decodeName(tmp.caminho));
    // The writer may have replaced the file by its own rename: open it again by name.
    tmp.fd = ::open(tmp.caminho.constData(), O_RDWR | O_CLOEXEC);
    if (tmp.fd < 0)
        throw EGravaArquivo(caminho, motivoSistema(errno));
    confirma(tmp, caminho);
}

struct TGravacaoEmPartes::Estado {
    Temporario tmp;
};

TGravacaoEmPartes::TGravacaoEmPartes(const QString& caminho)
    : m_estado(std::make_unique<Estado>(Estado{criaTemporario(caminho)})), m_caminho(caminho) {}

TGravacaoEmPartes::~TGravacaoEmPartes() = default;

int TGravacaoEmPartes::acrescenta(QByteArrayView parte) {
    int erro = falhaInjetada(m_caminho);
    if (erro == 0 && m_estado->tmp.fd < 0)
        erro = EBADF;
    if (erro == 0 && !escreveParte(m_estado->tmp.fd, parte.constData(), parte.size(), erro))
        return erro != 0 ? erro : EIO;
    if (erro == 0)
        m_gravados += parte.size();
    return erro;
}

QByteArray TGravacaoEmPartes::le(qint64 de, qint64 n) const {
    // By name: `confirma` may have closed the file before it failed.
    const int fd = ::open(m_estado->tmp.caminho.constData(), O_RDONLY | O_CLOEXEC);
    QByteArray r(n, Qt::Uninitialized);
    qint64 lidos = 0;
    int erro = fd < 0 ? errno : 0;
    while (erro == 0 && lidos < n) {
        const ssize_t k = ::pread(fd, r.data() + lidos, size_t(n - lidos), off_t(de + lidos));
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            erro = k < 0 ? errno : EIO;
        else
            lidos += k;
    }
    if (fd >= 0)
        ::close(fd);
    if (erro != 0)
        throw EGravaArquivo(m_caminho, motivoSistema(erro));
    return r;
}

void TGravacaoEmPartes::confirma() {
    if (const int erro = falhaInjetada(m_caminho))
        throw EGravaArquivo(m_caminho, motivoSistema(erro));
    ::confirma(m_estado->tmp, m_caminho);
}

namespace GravaArquivoTeste {
void DefineFalha(std::function<int(const QString&)> falha) {
    QMutexLocker lock(&g_falhaMutex);
    g_falha = std::move(falha);
}
} // namespace GravaArquivoTeste
