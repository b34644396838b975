#pragma once
#include "attachments/http/HttpCliente.h"
#include "attachments/http/JsonDataSet.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

class TClientDataSet;

// The message both clients give when an answer is not JSON.
inline constexpr const char* MsgJsonInvalido = "The return content is not a valid JSON value.";

// An error of the document-flow service as the user sees it.
class ETrevant : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit ETrevant(const QString& msg) : std::runtime_error(msg.toStdString()) {}
};

// One request to the document-flow service: base address, resource, headers, query parameters,
// body or file parts; a 120 s time-out; the access token as "Authorization" when asked; on a 403,
// one token refresh and one repetition. The verbs answer whether the final status is below 400;
// network failures raise EHttpFalha.
class TTrevantRequest {
public:
    explicit TTrevantRequest(bool usaToken);

    TTrevantRequest& AddBody(const json& objeto);
    TTrevantRequest& AddHeader(const QString& nome, const QString& valor);
    TTrevantRequest& AddFile(const QString& nome, const QByteArray& conteudo);
    TTrevantRequest& AddParam(const QString& nome, const QString& valor);
    TTrevantRequest& BasicAuthentication(const QString& usuario, const QString& senha);
    TTrevantRequest& ClearBody();
    TTrevantRequest& ClearHeaders();
    TTrevantRequest& ClearParams();
    TTrevantRequest& Clear();
    TTrevantRequest& BaseURL(const QString& v);
    TTrevantRequest& Resource(const QString& v);
    TTrevantRequest& ResourceSuffix(const QString& v);
    TTrevantRequest& DataSet(TClientDataSet* ds);
    TTrevantRequest& Timeout(long ms);

    // The last answer parsed as JSON; raises MsgJsonInvalido when it is not an object or array.
    const json& JSONValue();
    QByteArray RawBytes() const { return m_resposta.corpo; }
    long StatusCode() const { return m_resposta.status; }
    QString Content() const { return QString::fromUtf8(m_resposta.corpo); }
    const THttpResposta& Resposta() const { return m_resposta; }

    bool Get() { return Execute("GET"); }
    bool Delete() { return Execute("DELETE"); }
    bool Post() { return Execute("POST"); }
    bool Put() { return Execute("PUT"); }
    bool Patch() { return Execute("PATCH"); }

    // The address the next verb goes to.
    QString Url() const;

private:
    bool Execute(const QByteArray& verbo);
    static bool RefreshToken();

    THttpPedido m_pedido;
    QString m_base, m_recurso, m_sufixo;
    QList<QPair<QString, QString>> m_parametros;
    TClientDataSet* m_dataSet = nullptr;
    THttpResposta m_resposta;
    std::optional<json> m_json;
};

// Parses a text as a JSON object/array; nothing when it is not one.
std::optional<json> StrToJSONObject(const QByteArray& texto);
std::optional<json> StrToJSONArray(const QByteArray& texto);
// The "error" text of an answer, or `padrao` when it carries none (or is not JSON).
QString ErroDaResposta(const QByteArray& corpo, const QString& padrao);
