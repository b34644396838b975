#include "app/ProgramaSinais.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// Self-pipe: the handler may only write a byte; the event loop reads it.
int g_tubo[2] = {-1, -1};

extern "C" void aoReceberSinal(int sinal) {
    const int errnoAntes = errno;
    const unsigned char byte = static_cast<unsigned char>(sinal);
    // A full pipe already holds a pending end: losing this byte changes nothing.
    [[maybe_unused]] const ssize_t n = ::write(g_tubo[1], &byte, 1);
    errno = errnoAntes;
}

constexpr int kSinais[] = {SIGTERM, SIGINT};

} // namespace

TSinaisTermino::TSinaisTermino(QObject* parent) : QObject(parent) {
    if (g_tubo[0] >= 0)
        throw std::logic_error("TSinaisTermino: only one instance");
    if (::pipe2(g_tubo, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("Não foi possível preparar o tratamento de sinais do sistema.");
    m_aviso = new QSocketNotifier(g_tubo[0], QSocketNotifier::Read, this);
    connect(m_aviso, &QSocketNotifier::activated, this, &TSinaisTermino::le);
}

TSinaisTermino::~TSinaisTermino() {
    // Back to the system's default: a signal after this ends the process as usual.
    struct sigaction padrao = {};
    padrao.sa_handler = SIG_DFL;
    sigemptyset(&padrao.sa_mask);
    for (int s : kSinais)
        ::sigaction(s, &padrao, nullptr);
    delete m_aviso;
    for (int& fd : g_tubo) {
        ::close(fd);
        fd = -1;
    }
}

void TSinaisTermino::Instala() {
    struct sigaction acao = {};
    acao.sa_handler = aoReceberSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (int s : kSinais)
        ::sigaction(s, &acao, nullptr);
}

void TSinaisTermino::le() {
    unsigned char byte = 0;
    while (::read(g_tubo[0], &byte, 1) == 1)
        emit Recebido(byte);
}
