/*
 * Runs an HTTP server on its own thread that records the requests of a test and answers them with
 * a fixed status and delay. The handler stores a request under fMutex before it starts the delay,
 * so a test can see a request whose answer is still pending. Pedidos() and Espera() return copies,
 * which a test can inspect while the server goes on recording.
 */
#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// A stand-in for the collection service on 127.0.0.1: records every request as it arrived (the
// raw target, so the encoding can be checked) and answers after `atraso` with `status`.
class TServidorColeta {
public:
    struct Pedido {
        std::string metodo;
        std::string alvo; // path and query exactly as sent
        // The comparator ignores case, so cabecalho("user-agent") also finds "User-Agent".
        std::multimap<std::string, std::string, httplib::detail::ci> cabecalhos;

        std::string caminho() const { return alvo.substr(0, alvo.find('?')); }
        // name=value pairs of the query, values still encoded, in order.
        std::vector<std::pair<std::string, std::string>> parametros() const {
            std::vector<std::pair<std::string, std::string>> r;
            const auto q = alvo.find('?');
            if (q == std::string::npos)
                return r;
            std::string resto = alvo.substr(q + 1);
            size_t de = 0;
            // The bound is inclusive so that an empty last piece still counts: "a=1&b" gives (a,
            // 1) and (b, empty), "a=1&" gives (a, 1) and an empty pair. A piece without "=" is all
            // name.
            while (de <= resto.size()) {
                const size_t ate = std::min(resto.find('&', de), resto.size());
                const std::string par = resto.substr(de, ate - de);
                const auto igual = par.find('=');
                r.emplace_back(par.substr(0, igual), igual == std::string::npos ? "" : par.substr(igual + 1));
                de = ate + 1;
            }
            return r;
        }
        std::string valor(const std::string& nome) const {
            for (const auto& [n, v] : parametros())
                if (n == nome)
                    return v;
            return "<ausente>";
        }
        std::string cabecalho(const std::string& nome) const {
            const auto it = cabecalhos.find(nome);
            return it == cabecalhos.end() ? "<ausente>" : it->second;
        }
    };

    explicit TServidorColeta(int status = 204, std::chrono::milliseconds atraso = {}) {
        fServidor.Get(".*", [this, status, atraso](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard trava(fMutex);
                fPedidos.push_back({req.method, req.target, {req.headers.begin(), req.headers.end()}});
            }
            // Slow, but never holding up the end of the test.
            const auto fim = std::chrono::steady_clock::now() + atraso;
            while (!fParando && std::chrono::steady_clock::now() < fim)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.status = status;
        });
        fPorta = fServidor.bind_to_any_port("127.0.0.1");
        fThread = std::thread([this] { fServidor.listen_after_bind(); });
        // stop() acts only on a running server, so the constructor waits until the destructor is
        // able to end the thread.
        while (!fServidor.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TServidorColeta() {
        // Set before stop() so that a handler still in its delay leaves within about 10 ms; join()
        // then comes before the members the thread uses are destroyed.
        fParando = true;
        fServidor.stop();
        fThread.join();
    }

    QString Endereco() const { return QStringLiteral("http://127.0.0.1:%1").arg(fPorta); }
    std::vector<Pedido> Pedidos() const {
        std::lock_guard trava(fMutex);
        return fPedidos;
    }
    // Waits until `n` requests arrived (at most a few seconds).
    std::vector<Pedido> Espera(size_t n) const {
        // 500 turns of 10 ms make about 5 s. On timeout the list is shorter than n, so callers
        // check its size.
        for (int i = 0; i < 500 && Pedidos().size() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Pedidos();
    }

private:
    httplib::Server fServidor;
    int fPorta = 0;
    std::thread fThread;
    mutable std::mutex fMutex;
    std::vector<Pedido> fPedidos;
    std::atomic<bool> fParando{false};
};
