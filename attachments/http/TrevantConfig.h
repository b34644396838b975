#pragma once
#include <QString>

#include <functional>
#include <mutex>

// Deployment settings of the document-flow and file-server clients. They live in the suite
// settings file, section [FLUXO]; none has a value in the source:
//   UrlApi, UrlWeb                 addresses used until the database settings give others
//   UsuarioArquivos, SenhaArquivos fallback login of the file store when there is no token
struct TConfiguracaoFluxo {
    QString urlApi;
    QString urlWeb;
    QString usuarioArquivos;
    QString senhaArquivos;
};
// Replaces where the settings come from (tests); empty: the settings file.
void DefineConfiguracaoFluxo(std::function<TConfiguracaoFluxo()> fonte);
TConfiguracaoFluxo ConfiguracaoFluxo();

struct THttpPedido;
// What every content transfer of both file stores sends: its time-outs, the common headers and the
// access token `token`, or the settings' file-store login when there is none.
void PreparaPedidoArquivos(THttpPedido& pedido, const QString& token, long tempoMs);

// Process-wide addresses and tokens of the document-flow service. Requests read them when they
// are built. Guarded: the start-up task writes them while the GUI thread may read.
class TTrevantConfig {
public:
    static TTrevantConfig& GetInstance();

    QString TrevantApiUrl() const;
    // Stores the address with a final "/" (an empty one becomes "/").
    void setTrevantApiUrl(const QString& v);
    QString TrevantUrl() const;
    void setTrevantUrl(const QString& v);
    // Both tokens are held with their "Bearer " prefix.
    QString AccessToken() const;
    void setAccessToken(const QString& v);
    QString RefreshToken() const;
    void setRefreshToken(const QString& v);
    QString CallbackUrl() const;
    void setCallbackUrl(const QString& v);

    // Back to the defaults of the settings (tests, a new login).
    void Reinicia();

private:
    TTrevantConfig();
    mutable std::mutex m_mutex;
    QString m_apiUrl, m_url, m_access, m_refresh, m_callback;
};

// Tokens of a service login. The setters add "Bearer "; a token read from an answer holds the raw
// values.
class TTrevantToken {
public:
    QString Access() const { return m_access; }
    QString Refresh() const { return m_refresh; }
    void setAccess(const QString& v) { m_access = QStringLiteral("Bearer ") + v; }
    void setRefresh(const QString& v) { m_refresh = QStringLiteral("Bearer ") + v; }
    void setAccessBruto(const QString& v) { m_access = v; }
    void setRefreshBruto(const QString& v) { m_refresh = v; }

private:
    QString m_access, m_refresh;
};
