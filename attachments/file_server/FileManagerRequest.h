#pragma once
#include "attachments/file_server/Modelos.h"
#include "attachments/file_server/Resposta.h"
#include "attachments/http/HttpCliente.h"

#include <optional>

class TClientDataSet;

// One request to the file store below FileServerURL. Statuses 200 and 204 are success; with a
// response object, errors of the answer ("error") become its lines and the result is its success.
class TFileManagerRequest {
public:
    explicit TFileManagerRequest(IResponse resposta = nullptr);

    TFileManagerRequest& Body(const json& valor);
    TFileManagerRequest& AddFile(const QString& caminho);
    TFileManagerRequest& AddQueryParam(const QString& nome, const QString& valor);
    TFileManagerRequest& ClearBody();
    TFileManagerRequest& ClearQueryParams();
    TFileManagerRequest& Clear();
    TFileManagerRequest& Resource(const QString& v);
    TFileManagerRequest& DataSet(TClientDataSet* ds);

    // The last JSON answer; raises when it is not an object or array.
    const json& JSONValue();
    long StatusCode() const { return m_resposta.status; }

    bool Get(bool ignora404 = false) { return Execute("GET", ignora404); }
    bool Delete() { return Execute("DELETE", false); }
    bool Post() { return Execute("POST", false); }
    bool Put() { return Execute("PUT", false); }

    QString Url() const;

private:
    bool Execute(const QByteArray& verbo, bool ignora404, bool repeticao = false);
    bool CheckErrors(bool ignora404);
    static bool RefreshToken();

    IResponse m_response;
    THttpPedido m_pedido;
    std::optional<QByteArray> m_corpo;
    QStringList m_consulta;
    QString m_arquivo;
    TClientDataSet* m_dataSet = nullptr;
    std::optional<json> m_json;
    QString m_recurso;
    QByteArray m_retorno;
    THttpResposta m_resposta;
};

// The HTTP client every file-store call starts from: long time-outs and the user's token (or the
// deployment's fallback login).
THttpPedido NovoPedidoArquivos();
// Time-out of the file-store calls; 900 s by default (tests lower it).
void DefineTempoLimiteArquivos(long ms);
