/*
 * Runs one blocking libcurl transfer per call. ExecutaHttp turns a THttpPedido into curl options
 * and performs it, while recebeCabecalho and recebeCorpo, called back by curl on the same thread,
 * fill the THttpResposta or the destination file through one shared Recepcao. The status is read
 * once the transfer succeeds, and the file is committed last. Each call owns its curl handle, so
 * concurrent calls share no transfer state, only the one-time curl initialization.
 */
#include "attachments/http/HttpCliente.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

struct FechaCurl {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct FechaLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct FechaMime {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};

// curl_global_init is not guaranteed to be thread-safe in every libcurl, so call_once makes
// concurrent first requests wait for a single initialization.
void iniciaCurl() {
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// `arquivo` null means the body is collected in memory. `falhaEscrita` records that the disk, not
// the network, stopped the transfer, since curl reports both through the same return code path.
struct Recepcao {
    THttpResposta* resposta;
    QSaveFile* arquivo;
    bool falhaEscrita = false;
};

size_t recebeCorpo(char* dados, size_t tamanho, size_t n, void* usuario) {
    auto* r = static_cast<Recepcao*>(usuario);
    const size_t total = tamanho * n;
    if (r->arquivo) {
        // Returning fewer bytes than were offered makes curl abort the transfer, so a full disk
        // ends the download at once.
        if (r->arquivo->write(dados, qint64(total)) != qint64(total)) {
            r->falhaEscrita = true;
            return 0;
        }
    } else {
        r->resposta->corpo.append(dados, qsizetype(total));
    }
    return total;
}

// curl calls this once per header line. The clear below keeps a redirect's type from surviving: a
// 302 with text/html followed by a 200 without Content-Type leaves `tipoConteudo` empty.
size_t recebeCabecalho(char* dados, size_t tamanho, size_t n, void* usuario) {
    auto* r = static_cast<Recepcao*>(usuario);
    const size_t total = tamanho * n;
    const QByteArray linha = QByteArray(dados, qsizetype(total)).trimmed();
    // A new status line starts the headers of the next answer (after a redirect or a 100).
    if (linha.startsWith("HTTP/")) {
        r->resposta->linhaStatus = linha;
        r->resposta->tipoConteudo.clear();
    } else if (linha.toLower().startsWith("content-type:")) {
        // 13 is the length of "content-type:"; the value is cut from the untouched line, so its
        // case is preserved.
        r->resposta->tipoConteudo = linha.mid(13).trimmed();
    }
    return total;
}

// The address without its query, for messages.
QString enderecoSemConsulta(const QString& url) {
    const qsizetype q = url.indexOf(u'?');
    return q < 0 ? url : url.left(q);
}

} // namespace

// "Text/HTML; charset=utf-8" gives "text/html"; an answer without a Content-Type gives an empty
// array.
QByteArray THttpResposta::tipoMidia() const {
    const qsizetype p = tipoConteudo.indexOf(';');
    return (p < 0 ? tipoConteudo : tipoConteudo.left(p)).trimmed().toLower();
}

// A replaced header keeps its position and the spelling of its first name; only the value changes.
void DefineCabecalho(THttpPedido& pedido, const QByteArray& nome, const QByteArray& valor) {
    for (auto& c : pedido.cabecalhos)
        if (c.first.compare(nome, Qt::CaseInsensitive) == 0) {
            c.second = valor;
            return;
        }
    pedido.cabecalhos.append({nome, valor});
}

// A missing header and one with an empty value both give an empty array.
QByteArray Cabecalho(const THttpPedido& pedido, const QByteArray& nome) {
    for (const auto& c : pedido.cabecalhos)
        if (c.first.compare(nome, Qt::CaseInsensitive) == 0)
            return c.second;
    return {};
}

// "%" is among the kept characters, so an address already encoded is not encoded twice: "a b%20ç"
// becomes "a%20b%20%C3%A7".
QString CodificaUrl(const QString& url) {
    return QString::fromLatin1(url.toUtf8().toPercentEncoding("-._~:/?#[]@!$&'()*+,;=%"));
}

// Any exception leaves through the destructors: an uncommitted QSaveFile drops its temporary file,
// so an earlier file at the destination survives a failed transfer. An HTTP error status is not a
// failure here, so its body is committed too and the caller has to check `status` before using the
// file.
THttpResposta ExecutaHttp(const THttpPedido& pedido) {
    iniciaCurl();
    std::unique_ptr<CURL, FechaCurl> curl(curl_easy_init());
    if (!curl)
        throw EHttpFalha("Não foi possível iniciar o cliente HTTP.");
    CURL* c = curl.get();

    THttpResposta resposta;
    std::unique_ptr<QSaveFile> arquivo;
    if (!pedido.arquivoDestino.isEmpty()) {
        arquivo = std::make_unique<QSaveFile>(pedido.arquivoDestino);
        if (!arquivo->open(QIODevice::WriteOnly))
            throw EHttpFalha(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                                 .arg(pedido.arquivoDestino, arquivo->errorString())
                                 .toStdString());
    }
    Recepcao recepcao{&resposta, arquivo.get()};
    // Zeroed because curl may fail without writing a message; the test of `erro[0]` below relies
    // on it.
    char erro[CURL_ERROR_SIZE] = {};

    const QByteArray url = pedido.url.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Stops curl from using signals for its time-outs, which would be unsafe with requests on
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recebeCorpo);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &recepcao);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, recebeCabecalho);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &recepcao);
    if (pedido.conectaMs > 0)
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, pedido.conectaMs);
    if (pedido.leituraMs > 0) {
        // A read time-out: the transfer stops when nothing arrives for that long.
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // The option takes whole seconds, so milliseconds are rounded up: 1500 gives 2 and 200
        // gives 1, never 0, which would switch the limit off.
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, (pedido.leituraMs + 999) / 1000));
    }

    const QByteArray usuario = pedido.usuario.toUtf8();
    const QByteArray senha = pedido.senha.toUtf8();
    if (!pedido.usuario.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    }

    curl_slist* lista = nullptr;
    // No "Expect: 100-continue" round trip before bodies.
    lista = curl_slist_append(lista, "Expect:");
    for (const auto& [nome, valor] : pedido.cabecalhos) {
        // curl sends "Name;" as a header with no value, whereas "Name:" would tell it to leave the
        // header out. The list copies each string, so `linha` may die with the iteration.
        const QByteArray linha = valor.isEmpty() ? nome + ";" : nome + ": " + valor;
        lista = curl_slist_append(lista, linha.constData());
    }
    std::unique_ptr<curl_slist, FechaLista> cabecalhos(lista);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.get());

    std::unique_ptr<curl_mime, FechaMime> mime;
    // curl_mime_headers is called with 0 and does not take ownership, so these lists must stay
    // alive until the transfer ends.
    std::vector<std::unique_ptr<curl_slist, FechaLista>> cabecalhosPartes;
    // Parts win over `corpo`: when both are given, only the multipart body is sent.
    if (!pedido.partes.empty()) {
        mime.reset(curl_mime_init(c));
        for (const THttpParte& p : pedido.partes) {
            curl_mimepart* parte = curl_mime_addpart(mime.get());
            curl_mime_name(parte, p.nome.constData());
            if (!p.caminho.isEmpty()) {
                if (curl_mime_filedata(parte, p.caminho.toLocal8Bit().constData()) != CURLE_OK)
                    throw EHttpFalha(
                        QStringLiteral("Não foi possível ler o arquivo %1").arg(p.caminho).toStdString());
            } else {
                // The explicit size lets the content hold zero bytes.
                curl_mime_data(parte, p.dados.constData(), size_t(p.dados.size()));
            }
            // Must follow curl_mime_filedata, which sets the local file's base name as the part's
            // file name; this replaces it.
            if (!p.nomeArquivo.isEmpty())
                curl_mime_filename(parte, p.nomeArquivo.constData());
            if (!p.tipoConteudo.isEmpty())
                curl_mime_type(parte, p.tipoConteudo.constData());
            if (!p.cabecalhos.isEmpty()) {
                curl_slist* l = nullptr;
                for (const QByteArray& h : p.cabecalhos)
                    l = curl_slist_append(l, h.constData());
                cabecalhosPartes.emplace_back(l);
                curl_mime_headers(parte, l, 0);
            }
        }
        curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    } else if (pedido.temCorpo) {
        // curl does not copy POSTFIELDS, it reads `pedido.corpo` during the transfer; the size set
        // first allows zero bytes in it.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(pedido.corpo.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, pedido.corpo.constData());
    }
    const QByteArray metodo = pedido.metodo.toUpper();
    // The body options already select POST, so other verbs only rename the request: PUT with a
    // body is that POST sent as "PUT", and DELETE without one is a GET sent as "DELETE". A POST
    // without content gets an explicit empty body.
    if (metodo == "GET" && !pedido.temCorpo && pedido.partes.empty())
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    else if (metodo == "POST" && (pedido.temCorpo || !pedido.partes.empty()))
        ; // POSTFIELDS / MIMEPOST already make it a POST
    else if (metodo == "POST") {
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(0));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, "");
    } else
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, metodo.constData());

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        // Checked before the general message, because curl's own text would blame the exchange for
        // what was a disk error.
        if (recepcao.falhaEscrita && arquivo)
            throw EHttpFalha(QStringLiteral("Falha ao gravar o arquivo %1: %2")
                                 .arg(pedido.arquivoDestino, arquivo->errorString())
                                 .toStdString());
        const QString motivo = erro[0] ? QString::fromUtf8(erro) : QString::fromUtf8(curl_easy_strerror(rc));
        throw EHttpFalha(QStringLiteral("Falha na comunicação com %1: %2")
                             .arg(enderecoSemConsulta(pedido.url), motivo)
                             .toStdString());
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &resposta.status);
    // Only the commit puts the finished file in place under its final name; until then the data
    // sits in a temporary file.
    if (arquivo && !arquivo->commit())
        throw EHttpFalha(QStringLiteral("Falha ao gravar o arquivo %1: %2")
                             .arg(pedido.arquivoDestino, arquivo->errorString())
                             .toStdString());
    return resposta;
}

// Only the name is examined, so the file need not exist; an unknown extension gives
// "application/octet-stream".
QString TipoMidiaArquivo(const QString& caminho) {
    static const QMimeDatabase db;
    return db.mimeTypeForFile(QFileInfo(caminho).fileName(), QMimeDatabase::MatchExtension).name();
}
