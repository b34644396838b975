#pragma once
#include <httplib.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A fake HTTP service on 127.0.0.1 with a free port. Every request is recorded; `responde`
// answers it (an answer left without status is 200 with content, 404 without).
class ServicoFalso {
public:
    struct Pedido {
        std::string metodo, caminho, corpo;
        std::multimap<std::string, std::string> consulta;
        httplib::Headers cabecalhos;
        httplib::MultipartFormDataMap partes;
        std::string cabecalho(const std::string& nome) const {
            auto it = cabecalhos.find(nome);
            return it == cabecalhos.end() ? std::string() : it->second;
        }
        bool temCabecalho(const std::string& nome) const { return cabecalhos.count(nome) > 0; }
        std::string parametro(const std::string& nome) const {
            auto it = consulta.find(nome);
            return it == consulta.end() ? std::string() : it->second;
        }
    };
    using Responde = std::function<void(const Pedido&, httplib::Response&)>;

    ServicoFalso() {
        const auto trata = [this](const httplib::Request& req, httplib::Response& res) {
            Pedido p{req.method, req.path, req.body, {}, req.headers, req.files};
            for (const auto& [k, v] : req.params)
                p.consulta.emplace(k, v);
            Responde r;
            {
                std::lock_guard lock(m_mutex);
                m_pedidos.push_back(p);
                r = responde;
            }
            res.status = -1;
            if (r)
                r(p, res);
            // Content without a status is a success; nothing at all, an unknown address.
            if (res.status == -1)
                res.status = res.body.empty() ? 404 : 200;
        };
        m_srv.Get(".*", trata);
        m_srv.Post(".*", trata);
        m_srv.Put(".*", trata);
        m_srv.Patch(".*", trata);
        m_srv.Delete(".*", trata);
        m_porta = m_srv.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_srv.listen_after_bind(); });
        while (!m_srv.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ServicoFalso() {
        m_srv.stop();
        m_thread.join();
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_porta); }
    std::vector<Pedido> pedidos() const {
        std::lock_guard lock(m_mutex);
        return m_pedidos;
    }
    void limpa() {
        std::lock_guard lock(m_mutex);
        m_pedidos.clear();
    }
    void defineResposta(Responde r) {
        std::lock_guard lock(m_mutex);
        responde = std::move(r);
    }

private:
    httplib::Server m_srv;
    int m_porta = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<Pedido> m_pedidos;
    Responde responde;
};

inline void Json(httplib::Response& res, int status, const std::string& corpo) {
    res.status = status;
    res.set_content(corpo, "application/json");
}

// Writes `conteudo` to a new file and answers its path.
inline QString EscreveArquivo(const QString& caminho, const QByteArray& conteudo) {
    QFile arq(caminho);
    if (!arq.open(QIODevice::WriteOnly) || arq.write(conteudo) != conteudo.size())
        throw std::runtime_error("cannot write the test file");
    return caminho;
}
