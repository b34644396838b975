#include "core/data/Interrupcao.h"

#include "core/data/FDConnection.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> g_sinal{0};
// Signals received since the handlers were set; the second one ends the process.
std::atomic<int> g_recebidos{0};
int g_tubo[2] = {-1, -1};
std::mutex g_instalacao;
bool g_vigiando = false;
std::function<void(int)> g_aviso;
Interrupcao::Alcance g_alcance = Interrupcao::Alcance::Programa;
std::atomic<int> g_execucoes{0};

constexpr int kSinais[] = {SIGINT, SIGTERM};

extern "C" void aoReceberSinal(int sinal) {
    if (g_recebidos.fetch_add(1) >= 1)
        ::_exit(128 + sinal);
    const int errnoAntes = errno;
    const unsigned char byte = static_cast<unsigned char>(sinal);
    [[maybe_unused]] const ssize_t n = ::write(g_tubo[1], &byte, 1);
    errno = errnoAntes;
}

// Reads the pipe until its end; a byte is a signal, 0 the end. The thread is never joined (it may
// outlive main), so it holds its own end of the pipe.
//
// A cancel that crosses a statement on its way may leave that statement without an answer: the
// server sits idle while the client waits for ever (seen once in about fifty stops). So once the
// stop was asked, the server is given the close's time limit, and then every connection is dropped
// at our end, which ends whatever still waits on one (the server rolls its work back).
void vigia(int leitura) {
    bool derrubar = false;
    for (;;) {
        if (derrubar) {
            pollfd p{leitura, POLLIN, 0};
            const int r = ::poll(&p, 1, int(TFDConnection::LimiteFechamento().count()));
            if (r < 0 && errno == EINTR)
                continue;
            if (r == 0) {
                derrubar = false;
                TFDConnection::DerrubaTodas();
                continue;
            }
        }
        unsigned char byte = 0;
        const ssize_t n = ::read(leitura, &byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != 1 || byte == 0) {
            ::close(leitura);
            return;
        }
        if (g_alcance == Interrupcao::Alcance::Programa || g_execucoes.load() > 0) {
            Interrupcao::Pede(byte);
            derrubar = true;
        }
        // Under the lock: RestauraSinais lets go of what the notice reaches.
        const std::lock_guard g(g_instalacao);
        if (g_aviso)
            g_aviso(byte);
    }
}

void define(void (*tratador)(int)) {
    struct sigaction acao = {};
    acao.sa_handler = tratador;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (int s : kSinais)
        ::sigaction(s, &acao, nullptr);
}

} // namespace

namespace Interrupcao {

void InstalaSinais(std::function<void(int)> aviso, Alcance alcance) {
    const std::lock_guard g(g_instalacao);
    if (!g_vigiando) {
        if (::pipe2(g_tubo, O_CLOEXEC) != 0)
            throw std::runtime_error("Não foi possível preparar o tratamento de sinais do sistema.");
        g_aviso = std::move(aviso);
        g_alcance = alcance;
        std::thread(vigia, g_tubo[0]).detach();
        g_vigiando = true;
    }
    define(aoReceberSinal);
}

void RestauraSinais() {
    const std::lock_guard g(g_instalacao);
    define(SIG_DFL);
    if (!g_vigiando)
        return;
    const unsigned char fim = 0;
    [[maybe_unused]] const ssize_t n = ::write(g_tubo[1], &fim, 1);
    ::close(g_tubo[1]);
    g_tubo[0] = g_tubo[1] = -1;
    g_vigiando = false;
    g_aviso = nullptr;
    g_alcance = Alcance::Programa;
    g_recebidos = 0;
}

void Pede(int sinal) {
    int nenhum = 0;
    if (!g_sinal.compare_exchange_strong(nenhum, sinal))
        return;
    TFDConnection::CancelaTodas();
}

int Sinal() {
    return g_sinal.load(std::memory_order_relaxed);
}

QString Motivo() {
    const int s = Sinal();
    const QString nome = s == SIGINT    ? QStringLiteral("SIGINT")
                         : s == SIGTERM ? QStringLiteral("SIGTERM")
                                        : QString::number(s);
    return QStringLiteral("execução interrompida pelo sinal %1").arg(nome);
}

void Esquece() {
    g_sinal = 0;
    g_recebidos = 0;
}

Execucao::Execucao() { ++g_execucoes; }
Execucao::~Execucao() { --g_execucoes; }

} // namespace Interrupcao
