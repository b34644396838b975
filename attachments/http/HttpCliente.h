#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <stdexcept>
#include <vector>

// One synchronous HTTP exchange over libcurl, usable from any thread. Both REST clients (the
// document-flow service and the file server) go through it.

// A network failure (no answer, time-out, refused connection, TLS). The message names the cause
// and the address without its query, never a header, so a token cannot leak through it.
class EHttpFalha : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct THttpParte {
    QByteArray nome;
    QByteArray nomeArquivo; // empty: a plain field
    QString caminho;        // local file sent as the part's content (wins over `dados`)
    QByteArray dados;
    QByteArray tipoConteudo;      // empty: libcurl's choice
    QList<QByteArray> cabecalhos; // extra part headers, "Name: value"
};

struct THttpPedido {
    QByteArray metodo = "GET";
    QString url;
    QList<QPair<QByteArray, QByteArray>> cabecalhos;
    QByteArray corpo;
    bool temCorpo = false;
    std::vector<THttpParte> partes; // not empty: multipart/form-data
    QString usuario, senha;         // basic authentication when `usuario` is not empty
    long conectaMs = 0;             // 0: libcurl's default
    long leituraMs = 0;             // longest wait without a byte of answer; 0: no limit
    QString arquivoDestino;         // not empty: the body is written there instead of memory
};

struct THttpResposta {
    long status = 0;
    QByteArray corpo;
    QByteArray tipoConteudo; // Content-Type as sent
    QByteArray linhaStatus;  // e.g. "HTTP/1.1 404 Not Found"
    // The media type alone, lower case, without parameters.
    QByteArray tipoMidia() const;
};

// Sends the request. HTTP error statuses are answers, not exceptions; EHttpFalha for the rest.
THttpResposta ExecutaHttp(const THttpPedido& pedido);

// Sets or replaces a header (names compared ignoring case).
void DefineCabecalho(THttpPedido& pedido, const QByteArray& nome, const QByteArray& valor);
QByteArray Cabecalho(const THttpPedido& pedido, const QByteArray& nome);

// Percent-encodes what cannot stand in an address (letters, digits and the reserved characters
// "-._~:/?#[]@!$&'()*+,;=%" stay as they are).
QString CodificaUrl(const QString& url);

// Media type of a file name (by its extension), as both clients send it.
QString TipoMidiaArquivo(const QString& caminho);
