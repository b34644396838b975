/*
 * Runs a blocking libcurl GET on the calling thread. Smart pointers own the handle and the header
 * list, so each early return frees them, and two callbacks discard the body and let the caller's
 * predicate cut the transfer short.
 */
#include "analytics/HttpGet.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

struct LiberaCurl {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct LiberaLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

constexpr long kConexaoSegundos = 5;
constexpr long kTransferenciaSegundos = 15;

// Reporting the full byte count marks the data as consumed; a smaller number would make libcurl
// abort with a write error.
size_t descarta(char*, size_t tamanho, size_t n, void*) {
    return tamanho * n;
}

// Nonzero makes libcurl abort; an empty `desiste` gives 0, leaving only the time-outs to end a
// stalled transfer.
int progresso(void* dados, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& desiste = *static_cast<const std::function<bool()>*>(dados);
    return desiste && desiste() ? 1 : 0;
}

} // namespace

void HttpGetSemResposta(const QByteArray& url, const QList<QByteArray>& cabecalhos,
                        const std::function<bool()>& desiste) {
    // Not thread-safe in every libcurl build: once per process, never undone (hits may still
    // run while the program ends).
    static std::once_flag inicio;
    std::call_once(inicio, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, LiberaCurl> c(curl_easy_init());
    if (!c)
        return;
    std::unique_ptr<curl_slist, LiberaLista> lista;
    for (const QByteArray& h : cabecalhos) {
        curl_slist* nova = curl_slist_append(lista.get(), h.constData());
        if (!nova)
            return;
        // Append normally returns the head already owned here, so a reset without this release
        // would free the list just extended.
        lista.release();
        lista.reset(nova);
    }
    curl_easy_setopt(c.get(), CURLOPT_URL, url.constData());
    curl_easy_setopt(c.get(), CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, lista.get());
    curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, kConexaoSegundos);
    curl_easy_setopt(c.get(), CURLOPT_TIMEOUT, kTransferenciaSegundos);
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, descarta);
    // Without this 0, libcurl never calls the progress callback.
    curl_easy_setopt(c.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c.get(), CURLOPT_XFERINFOFUNCTION, progresso);
    curl_easy_setopt(c.get(), CURLOPT_XFERINFODATA, const_cast<std::function<bool()>*>(&desiste));
    curl_easy_perform(c.get());
}
