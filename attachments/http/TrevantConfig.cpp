/*
 * Holds the addresses, tokens and login used by the service clients, behind two separate locks.
 * ConfiguracaoFluxo gets the settings from a replaceable source or the settings file,
 * TTrevantConfig keeps its own copy of the addresses until Reinicia, and PreparaPedidoArquivos
 * applies token or login to a request.
 */
#include "attachments/http/TrevantConfig.h"

#include "attachments/http/HttpCliente.h"

#include "core/Caminho.h"
#include "core/data/IniFile.h"

namespace {

// A function-local static is built on first use, so it is ready even if called during the start-up
// of other globals. Hold this lock whenever fonte() is touched.
std::mutex& mutexFonte() {
    static std::mutex m;
    return m;
}

std::function<TConfiguracaoFluxo()>& fonte() {
    static std::function<TConfiguracaoFluxo()> f;
    return f;
}

QString comBarra(const QString& v) {
    return v.endsWith(u'/') ? v : v + u'/';
}

} // namespace

void DefineConfiguracaoFluxo(std::function<TConfiguracaoFluxo()> f) {
    std::lock_guard lock(mutexFonte());
    fonte() = std::move(f);
}

// The source is copied under the lock and called after its release, so it may be slow or call
// DefineConfiguracaoFluxo without a deadlock. Without a source, the file is read on each call.
TConfiguracaoFluxo ConfiguracaoFluxo() {
    std::function<TConfiguracaoFluxo()> f;
    {
        std::lock_guard lock(mutexFonte());
        f = fonte();
    }
    if (f)
        return f();
    const TIniFile ini(ArquivoIni());
    const QString sec = QStringLiteral("FLUXO");
    // The values are matched by position, so they must follow the member order of
    // TConfiguracaoFluxo.
    return {ini.ReadString(sec, QStringLiteral("UrlApi"), QString()),
            ini.ReadString(sec, QStringLiteral("UrlWeb"), QString()),
            ini.ReadString(sec, QStringLiteral("UsuarioArquivos"), QString()),
            ini.ReadString(sec, QStringLiteral("SenhaArquivos"), QString())};
}

TTrevantConfig& TTrevantConfig::GetInstance() {
    static TTrevantConfig instancia;
    return instancia;
}

TTrevantConfig::TTrevantConfig() {
    Reinicia();
}

// Settings are read before locking, so readers do not wait for the file. The tokens and callback
// are dropped with the old addresses.
void TTrevantConfig::Reinicia() {
    const TConfiguracaoFluxo c = ConfiguracaoFluxo();
    std::lock_guard lock(m_mutex);
    m_apiUrl = comBarra(c.urlApi);
    m_url = comBarra(c.urlWeb);
    m_access.clear();
    m_refresh.clear();
    m_callback.clear();
}

// The accessors return copies, so the text stays valid after the lock is released. Each locks
// separately: two calls in a row may straddle an update.
QString TTrevantConfig::TrevantApiUrl() const {
    std::lock_guard lock(m_mutex);
    return m_apiUrl;
}
void TTrevantConfig::setTrevantApiUrl(const QString& v) {
    std::lock_guard lock(m_mutex);
    m_apiUrl = comBarra(v);
}
QString TTrevantConfig::TrevantUrl() const {
    std::lock_guard lock(m_mutex);
    return m_url;
}
void TTrevantConfig::setTrevantUrl(const QString& v) {
    std::lock_guard lock(m_mutex);
    m_url = comBarra(v);
}
QString TTrevantConfig::AccessToken() const {
    std::lock_guard lock(m_mutex);
    return m_access;
}
void TTrevantConfig::setAccessToken(const QString& v) {
    std::lock_guard lock(m_mutex);
    m_access = v;
}
QString TTrevantConfig::RefreshToken() const {
    std::lock_guard lock(m_mutex);
    return m_refresh;
}
void TTrevantConfig::setRefreshToken(const QString& v) {
    std::lock_guard lock(m_mutex);
    m_refresh = v;
}
QString TTrevantConfig::CallbackUrl() const {
    std::lock_guard lock(m_mutex);
    return m_callback;
}
void TTrevantConfig::setCallbackUrl(const QString& v) {
    std::lock_guard lock(m_mutex);
    m_callback = v;
}

// `tempoMs` sets both limits; 0 leaves curl's connection default and no read limit.
void PreparaPedidoArquivos(THttpPedido& p, const QString& token, long tempoMs) {
    p.conectaMs = tempoMs;
    p.leituraMs = tempoMs;
    DefineCabecalho(p, "Connection", "Keep-Alive");
    DefineCabecalho(p, "User-Agent",
                    "User-Agent:Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
                    "Gecko) Chrome/58.0.3029.96 Safari/537.36");
    DefineCabecalho(p, "Accept-Charset", "utf-8");
    DefineCabecalho(p, "Content-Encoding", "utf-8");
    // The token goes out as given, so it must already carry its prefix. A blank one falls back to
    // the login, and if that user is empty too, no credentials are sent.
    if (!token.trimmed().isEmpty()) {
        DefineCabecalho(p, "Authorization", token.toUtf8());
    } else {
        const TConfiguracaoFluxo c = ConfiguracaoFluxo();
        p.usuario = c.usuarioArquivos;
        p.senha = c.senhaArquivos;
    }
}
