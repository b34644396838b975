/*
 * Builds a call to the file server step by step, sends it and reports the outcome. The setters
 * gather resource, query, body and file; Execute turns them into an HTTP request, sends it, keeps
 * the answer and, where a data set or response object is attached, fills the first before errors
 * are passed to the second. An answer of 403 makes it renew the access token and repeat the call.
 * The token lives in the TFileManagerConfig instance, which all requests share, while each request
 * keeps its own copy in a header.
 */
#include "attachments/file_server/FileManagerRequest.h"

#include "attachments/http/TrevantConfig.h"
#include "attachments/http/TrevantRequest.h"
#include "core/data/ClientDataSet.h"

#include <QFileInfo>
#include <QUrl>

#include <atomic>

namespace {
// In milliseconds. It is atomic because requests may be built on one thread while another changes
// the limit.
std::atomic<long> tempoLimite{900000};
}

// Reaches only requests built afterwards: NovoPedidoArquivos reads the limit once, when the
// request object is constructed.
void DefineTempoLimiteArquivos(long ms) {
    tempoLimite = ms;
}

THttpPedido NovoPedidoArquivos() {
    THttpPedido p;
    PreparaPedidoArquivos(p, TFileManagerConfig::GetInstance().AccessToken(), tempoLimite.load());
    DefineCabecalho(p, "Content-Type", "application/json");
    return p;
}

TFileManagerRequest::TFileManagerRequest(IResponse resposta)
    : m_response(std::move(resposta)), m_pedido(NovoPedidoArquivos()) {}

TFileManagerRequest& TFileManagerRequest::Body(const json& valor) {
    m_corpo = QByteArray::fromStdString(valor.dump());
    return *this;
}
TFileManagerRequest& TFileManagerRequest::AddFile(const QString& caminho) {
    m_arquivo = caminho;
    return *this;
}
TFileManagerRequest& TFileManagerRequest::AddQueryParam(const QString& nome, const QString& valor) {
    // Kept as plain text; Url() joins the pairs with '&' and encodes the address as a whole.
    m_consulta << nome + u'=' + valor;
    return *this;
}
TFileManagerRequest& TFileManagerRequest::ClearBody() {
    m_arquivo.clear();
    m_corpo.reset();
    return *this;
}
TFileManagerRequest& TFileManagerRequest::ClearQueryParams() {
    m_consulta.clear();
    return *this;
}
TFileManagerRequest& TFileManagerRequest::Clear() {
    return ClearBody().ClearQueryParams();
}
TFileManagerRequest& TFileManagerRequest::Resource(const QString& v) {
    m_recurso = v;
    return *this;
}
TFileManagerRequest& TFileManagerRequest::DataSet(TClientDataSet* ds) {
    m_dataSet = ds;
    return *this;
}

QString TFileManagerRequest::Url() const {
    QString url = TFileManagerConfig::GetInstance().FileServerURL();
    if (!m_recurso.trimmed().isEmpty()) {
        // The slash is added only if neither side brings one: "base" and "arquivos" give
        // "base/arquivos".
        if (!url.endsWith(u'/') && !m_recurso.startsWith(u'/'))
            url += u'/';
        url += m_recurso;
    }
    if (!m_consulta.isEmpty())
        url += u'?' + m_consulta.join(u'&');
    return CodificaUrl(url);
}

// Parses on first use and keeps the result, so the reference holds until the next Execute resets
// m_json.
const json& TFileManagerRequest::JSONValue() {
    if (!m_json) {
        const QByteArray t = m_retorno.trimmed();
        // Bare values such as 12 or "x" are valid JSON but are refused here, as is an empty
        // answer.
        if (!t.startsWith('{') && !t.startsWith('['))
            throw std::runtime_error(MsgJsonInvalido);
        json v = json::parse(t.constData(), t.constData() + t.size(), nullptr, false);
        if (v.is_discarded())
            throw std::runtime_error(MsgJsonInvalido);
        m_json = std::move(v);
    }
    return *m_json;
}

bool TFileManagerRequest::Execute(const QByteArray& verbo, bool ignora404, bool repeticao) {
    m_retorno.clear();
    m_json.reset();
    bool resultado = false;
    try {
        // Works on a copy, so the verb, the parts and the removed Content-Type do not leak into
        // the next call.
        THttpPedido p = m_pedido;
        p.metodo = verbo;
        p.url = Url();
        p.partes.clear();
        p.temCorpo = false;
        // Only POST sends the file. The "json" part goes along even without a body, and is then
        // empty.
        if (verbo == "POST" && !m_arquivo.trimmed().isEmpty()) {
            THttpParte arquivo;
            arquivo.nome = "file";
            arquivo.caminho = m_arquivo;
            arquivo.nomeArquivo = QFileInfo(m_arquivo).fileName().toUtf8();
            THttpParte dados;
            dados.nome = "json";
            dados.dados = m_corpo.value_or(QByteArray());
            dados.tipoConteudo = "application/json; charset=utf-8";
            dados.cabecalhos << "Content-Transfer-Encoding: 8bit";
            p.partes = {arquivo, dados};
            // libcurl writes the multipart type with its boundary.
            p.cabecalhos.removeIf(
                [](const auto& c) { return c.first.compare("Content-Type", Qt::CaseInsensitive) == 0; });
        } else if ((verbo == "POST" || verbo == "PUT") && m_corpo) {
            p.corpo = *m_corpo;
            p.temCorpo = true;
        }
        m_resposta = ExecutaHttp(p);
        // One refresh and one repetition; a second 403 is the answer.
        if (m_resposta.status == 403 && !repeticao && RefreshToken()) {
            // m_pedido still carries the token it was built with; without this the repetition
            // would send the old one again.
            DefineCabecalho(m_pedido, "Authorization",
                            TFileManagerConfig::GetInstance().AccessToken().toUtf8());
            return Execute(verbo, ignora404, true);
        }
        resultado = m_resposta.status == 200 || m_resposta.status == 204;
        if (m_resposta.tipoMidia() == "application/json") {
            m_retorno = m_resposta.corpo;
            // Must come before CheckErrors, which reads the errors out of the data set when there
            // is one.
            if (m_dataSet && !m_retorno.trimmed().isEmpty())
                CarregaDataSet(*m_dataSet, JSONValue());
            if (m_response)
                resultado = CheckErrors(ignora404);
        }
    } catch (const std::exception& e) {
        if (m_resposta.status == 404 && ignora404)
            return true;
        // Without a response object to collect the message, the caller gets the exception itself.
        if (!m_response)
            throw;
        m_response->Error(QString::fromUtf8(e.what()));
        return false;
    }
    return resultado;
}

// Needs m_response. Even a good status yields the response's own verdict, so errors it already
// holds still count.
bool TFileManagerRequest::CheckErrors(bool ignora404) {
    const long s = m_resposta.status;
    if (s == 200 || s == 204 || (s == 404 && ignora404))
        return m_response->IsSuccess();
    if (!m_dataSet) {
        const json& v = JSONValue();
        if (v.is_object() && v.contains("error"))
            m_response->Error(TextoJson(v["error"]));
        else if (v.is_array())
            for (const json& e : v)
                if (e.is_object() && e.contains("error"))
                    m_response->Error(TextoJson(e["error"]));
    } else {
        const int campo = m_dataSet->FieldIndex(u"error");
        // Takes the records from the last to the first and deletes each one, so error rows do not
        // stay behind as data.
        for (m_dataSet->Last(); !m_dataSet->IsEmpty(); m_dataSet->Last()) {
            m_response->Error(campo >= 0 ? m_dataSet->Fields(campo).AsString()
                                         : QStringLiteral("An error happened, but the error field is not "
                                                          "declared in the dataset!"));
            m_dataSet->Delete();
        }
    }
    return m_response->IsSuccess();
}

bool TFileManagerRequest::RefreshToken() {
    THttpPedido p = NovoPedidoArquivos();
    // Drops the login so that the call identifies itself by the refresh token in the Authorization
    // header.
    p.usuario.clear();
    DefineCabecalho(p, "Authorization", TFileManagerConfig::GetInstance().RefreshToken().toUtf8());
    p.url = CodificaUrl(TFileManagerConfig::GetInstance().AuthServerURL() + QStringLiteral("/refresh"));
    const THttpResposta r = ExecutaHttp(p);
    if (r.status != 200)
        return false;
    const auto o = StrToJSONObject(r.corpo);
    if (!o || !o->contains("access"))
        return false;
    // Stored in the shared configuration, from where Execute and later requests read it.
    TFileManagerConfig::GetInstance().setAccessToken(TextoJson((*o)["access"]));
    return true;
}
