#include "app/ZylModulo.h"

#include "core/data/EvCriptografa.h"
#include "core/data/Win1252.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString leSlot(const QByteArray& bloco, TfrmZylModulo::Slot slot, const TEvCriptografa& crip) {
    if (slot.deslocamento >= bloco.size())
        return {};
    const int tamanho = static_cast<unsigned char>(bloco.at(slot.deslocamento));
    // Never past the slot, nor past the block.
    const qsizetype inicio = slot.deslocamento + 1;
    const qsizetype n = std::min<qsizetype>({tamanho, slot.limite, bloco.size() - inicio});
    const QString hex = Win1252::decode(bloco.constData() + inicio, n);
    const QString texto = crip.CriptoHexToText(hex);
    // Through the code page: what it cannot hold becomes "?".
    return Win1252::decode(Win1252::encode(texto)).left(slot.limite);
}

QByteArray leTudo(int fd) {
    QByteArray dados;
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            // Nothing past the block is read, so a huge input costs nothing.
            dados.append(buf, n);
            if (dados.size() >= TfrmZylModulo::kTamanhoBloco)
                break;
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    return dados.left(TfrmZylModulo::kTamanhoBloco);
}

} // namespace

void TfrmZylModulo::WMCopyData(const QByteArray& bloco) {
    const TEvCriptografa crip(chaveCriptografia(ChaveCriptografia::Passagem));
    m_login = leSlot(bloco, kLogin, crip);
    m_senha = leSlot(bloco, kSenha, crip);
    m_nome = leSlot(bloco, kNome, crip);
    m_codigo = leSlot(bloco, kCodigo, crip);
}

bool TfrmZylModulo::LeArquivo(const QString& arquivo, QString* erro) {
    auto falha = [erro](const QString& motivo) {
        if (erro)
            *erro = motivo;
        return false;
    };
    if (arquivo == u"-") {
        WMCopyData(leTudo(STDIN_FILENO));
        return true;
    }
    const QByteArray caminho = QFile::encodeName(arquivo);
    const int fd = ::open(caminho.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return falha(QStringLiteral("Não foi possível abrir o arquivo do usuário: ") + arquivo);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return falha(QStringLiteral("Não foi possível ler o arquivo do usuário: ") + arquivo);
    }
    const bool doUsuario = st.st_uid == ::getuid();
    QString motivo;
    if (!S_ISREG(st.st_mode))
        motivo = QStringLiteral("O arquivo do usuário não é um arquivo comum: ") + arquivo;
    else if (!doUsuario)
        motivo = QStringLiteral("O arquivo do usuário pertence a outro usuário: ") + arquivo;
    else if (st.st_mode & (S_IRWXG | S_IRWXO))
        motivo = QStringLiteral("O arquivo do usuário pode ser lido por outros usuários: ") + arquivo;
    else if (st.st_nlink > 1)
        // Deleting this name would leave the block on disk under the other one.
        motivo = QStringLiteral("O arquivo do usuário tem mais de um nome (ligação física): ") + arquivo;
    QByteArray bloco;
    if (motivo.isEmpty()) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        bloco = leTudo(fd);
    }
    ::close(fd);
    // A hand-over file is used once; one that others could read must not stay around either. Only
    // the file that was opened goes, not whatever was put at its path meanwhile.
    struct stat agora {};
    if (doUsuario && S_ISREG(st.st_mode) && ::lstat(caminho.constData(), &agora) == 0 &&
        agora.st_dev == st.st_dev && agora.st_ino == st.st_ino)
        ::unlink(caminho.constData());
    if (!motivo.isEmpty())
        return falha(motivo);
    WMCopyData(bloco);
    return true;
}
