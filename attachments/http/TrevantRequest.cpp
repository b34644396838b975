/*
 * Builds one HTTP call to the service, sends it and reads the answer as JSON. The chained setters
 * only gather state, in the pending request and in separate address fields; nothing goes out until
 * a verb runs. The verb joins the address, sends, and on a 403 renews the token and sends once
 * more. The parsed answer is kept until the next verb, and an attached data set is filled from it.
 * The free functions parse loose texts and give nothing, instead of raising, on bad JSON.
 */
#include "attachments/http/TrevantRequest.h"

#include "attachments/http/TrevantConfig.h"
#include "core/data/ClientDataSet.h"

#include <QUrl>

namespace {

constexpr long TempoLimiteMs = 120000;

// Leaves one slash at the joint: "api/" with "/users" and "api" with "users" both give
// "api/users". When either part is empty, the other comes back unchanged.
QString junta(const QString& base, const QString& recurso) {
    if (recurso.isEmpty())
        return base;
    if (base.endsWith(u'/') && recurso.startsWith(u'/'))
        return base + recurso.mid(1);
    if (base.endsWith(u'/') || recurso.startsWith(u'/') || base.isEmpty())
        return base + recurso;
    return base + u'/' + recurso;
}

} // namespace

std::optional<json> StrToJSONObject(const QByteArray& texto) {
    // The last argument turns parser exceptions off, so malformed text arrives as a discarded
    // value; valid JSON of another kind, such as [1], is refused by the type test.
    json v = json::parse(texto.constData(), texto.constData() + texto.size(), nullptr, false);
    if (v.is_discarded() || !v.is_object())
        return std::nullopt;
    return v;
}

std::optional<json> StrToJSONArray(const QByteArray& texto) {
    json v = json::parse(texto.constData(), texto.constData() + texto.size(), nullptr, false);
    if (v.is_discarded() || !v.is_array())
        return std::nullopt;
    return v;
}

QString ErroDaResposta(const QByteArray& corpo, const QString& padrao) {
    if (const auto o = StrToJSONObject(corpo); o && o->contains("error")) {
        const QString e = TextoJson((*o)["error"]);
        if (!e.isEmpty())
            return e;
    }
    return padrao;
}

TTrevantRequest::TTrevantRequest(bool usaToken) {
    m_pedido.conectaMs = TempoLimiteMs;
    m_pedido.leituraMs = TempoLimiteMs;
    // The token goes into the header as stored, since RefreshToken saves it with its "Bearer "
    // prefix. A blank token adds no header.
    if (usaToken) {
        const QString token = TTrevantConfig::GetInstance().AccessToken();
        if (!token.trimmed().isEmpty())
            DefineCabecalho(m_pedido, "Authorization", token.toUtf8());
    }
}

TTrevantRequest& TTrevantRequest::AddBody(const json& objeto) {
    // A null value leaves an earlier body in place; ClearBody is the way to drop one.
    if (objeto.is_null())
        return *this;
    m_pedido.corpo = QByteArray::fromStdString(objeto.dump());
    m_pedido.temCorpo = true;
    DefineCabecalho(m_pedido, "Content-Type", "application/json");
    return *this;
}

TTrevantRequest& TTrevantRequest::AddHeader(const QString& nome, const QString& valor) {
    // Trimming serves the test alone: a value that passes is sent with its blanks.
    if (nome.trimmed().isEmpty() || valor.trimmed().isEmpty())
        return *this;
    DefineCabecalho(m_pedido, nome.toUtf8(), valor.toUtf8());
    return *this;
}

TTrevantRequest& TTrevantRequest::AddFile(const QString& nome, const QByteArray& conteudo) {
    THttpParte p;
    p.nome = nome.toUtf8();
    p.nomeArquivo = nome.toUtf8();
    p.dados = conteudo;
    m_pedido.partes.push_back(std::move(p));
    return *this;
}

TTrevantRequest& TTrevantRequest::AddParam(const QString& nome, const QString& valor) {
    if (nome.trimmed().isEmpty() || valor.trimmed().isEmpty())
        return *this;
    // Repeated names are kept, each as its own pair, in the order added.
    m_parametros.append({nome, valor});
    return *this;
}

TTrevantRequest& TTrevantRequest::BasicAuthentication(const QString& usuario, const QString& senha) {
    m_pedido.usuario = usuario;
    m_pedido.senha = senha;
    return *this;
}

TTrevantRequest& TTrevantRequest::ClearBody() {
    m_pedido.corpo.clear();
    m_pedido.temCorpo = false;
    m_pedido.partes.clear();
    return *this;
}

TTrevantRequest& TTrevantRequest::ClearHeaders() {
    // This also drops the "Authorization" header the constructor may have set.
    m_pedido.cabecalhos.clear();
    return *this;
}

TTrevantRequest& TTrevantRequest::ClearParams() {
    m_parametros.clear();
    return *this;
}

// Address parts, credentials, time-outs and the data set survive this call.
TTrevantRequest& TTrevantRequest::Clear() {
    return ClearBody().ClearParams().ClearHeaders();
}

TTrevantRequest& TTrevantRequest::BaseURL(const QString& v) {
    m_base = v;
    return *this;
}
TTrevantRequest& TTrevantRequest::Resource(const QString& v) {
    m_recurso = v;
    // A suffix belongs to one resource, so ResourceSuffix must be called after Resource.
    m_sufixo.clear();
    return *this;
}
TTrevantRequest& TTrevantRequest::ResourceSuffix(const QString& v) {
    m_sufixo = v;
    return *this;
}
TTrevantRequest& TTrevantRequest::DataSet(TClientDataSet* ds) {
    m_dataSet = ds;
    return *this;
}
TTrevantRequest& TTrevantRequest::Timeout(long ms) {
    m_pedido.conectaMs = ms;
    m_pedido.leituraMs = ms;
    return *this;
}

QString TTrevantRequest::Url() const {
    QString url = junta(m_base, m_recurso);
    if (!m_sufixo.isEmpty())
        url = junta(url, m_sufixo);
    url = CodificaUrl(url);
    QStringList consulta;
    // Names and values are encoded apart from the address, so that a value such as "a&b" becomes
    // "a%26b" and cannot split the query.
    for (const auto& [nome, valor] : m_parametros)
        consulta << QString::fromLatin1(QUrl::toPercentEncoding(nome) + '=' + QUrl::toPercentEncoding(valor));
    if (!consulta.isEmpty())
        url += u'?' + consulta.join(u'&');
    return url;
}

const json& TTrevantRequest::JSONValue() {
    // Parsed on first use only; the reference returned holds until the next verb resets the value.
    if (!m_json) {
        const QByteArray t = m_resposta.corpo.trimmed();
        if (!t.startsWith('{') && !t.startsWith('['))
            throw ETrevant(MsgJsonInvalido);
        json v = json::parse(t.constData(), t.constData() + t.size(), nullptr, false);
        // A truncated answer is no JSON value either.
        if (v.is_discarded())
            throw ETrevant(MsgJsonInvalido);
        m_json = std::move(v);
    }
    return *m_json;
}

bool TTrevantRequest::Execute(const QByteArray& verbo) {
    // Dropped before sending, so that JSONValue cannot hand back the previous answer's value.
    m_json.reset();
    m_pedido.metodo = verbo;
    m_pedido.url = Url();
    m_resposta = ExecutaHttp(m_pedido);
    // There is no loop: if the second attempt also gets a 403, that answer stands. A refused
    // refresh keeps the first one.
    if (m_resposta.status == 403 && RefreshToken()) {
        DefineCabecalho(m_pedido, "Authorization", TTrevantConfig::GetInstance().AccessToken().toUtf8());
        m_resposta = ExecutaHttp(m_pedido);
    }
    // With a data set attached the answer must be JSON whatever its status, or JSONValue raises
    // before a result is returned.
    if (m_dataSet) {
        const json& v = JSONValue();
        // {"data": [...]} loads the inner array, anything else the whole value. The test for the
        // key must come first, as indexing a const object by a missing key is undefined.
        if (v.is_object() && v.contains("data") && v["data"].is_array())
            CarregaDataSet(*m_dataSet, v["data"]);
        else
            CarregaDataSet(*m_dataSet, v);
    }
    return m_resposta.status < 400;
}

bool TTrevantRequest::RefreshToken() {
    TTrevantConfig& cfg = TTrevantConfig::GetInstance();
    THttpPedido p;
    p.url = CodificaUrl(cfg.TrevantApiUrl() + QStringLiteral("api/auth/refresh"));
    DefineCabecalho(p, "Authorization", cfg.RefreshToken().toUtf8());
    const THttpResposta r = ExecutaHttp(p);
    // Any other status means no new token, and Execute keeps its 403; a 200 without "access"
    // raises instead.
    if (r.status != 200)
        return false;
    const auto o = StrToJSONObject(r.corpo);
    if (!o || !o->contains("access"))
        throw ETrevant(QStringLiteral("Resposta da renovação do token sem \"access\"."));
    cfg.setAccessToken(QStringLiteral("Bearer ") + TextoJson((*o)["access"]));
    return true;
}
