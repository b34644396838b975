/*
 * Builds and sends the hits of the process-wide analytics client. A hit operation checks the
 * measurement id on the caller's thread, fills a command from the factory and hands it to an
 * invoker, which runs it on another thread; there the command calls back PrepareParams and then
 * SendRequest, which drops the hit or turns it into one encoded address. The ids, the URL and the
 * counters sit in mutex-guarded texts or atomics because hit threads read them while setters may
 * run; the plain strings are written in the constructor only.
 */
#include "analytics/GoogleAnalytics.h"

#include "analytics/Conectividade.h"
#include "analytics/HttpGet.h"
#include "core/Caminho.h"
#include "core/DM.h"
#include "core/RotinasGerais.h"
#include "core/data/CadCli.h"
#include "core/data/IniFile.h"
#include "core/data/WorkFolder.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QSysInfo>
#include <QUrl>

#include <mutex>
#include <stdexcept>

namespace {

std::mutex& travaInstancia() {
    static std::mutex m;
    return m;
}

std::shared_ptr<TGoogleAnalytics>& instancia() {
    static std::shared_ptr<TGoogleAnalytics> p;
    return p;
}

// The reference GoogleAnalyticsInstance keeps between calls.
std::shared_ptr<IGoogleAnalytics>& referenciaMantida() {
    static std::shared_ptr<IGoogleAnalytics> p;
    return p;
}

const QString kSecao = QStringLiteral("analytics");

// Takes a pointer to a TCadCli getter, so one null check on the data module and its client record
// serves each field; without them the result is empty.
QString clienteCampo(QString (TCadCli::*campo)() const) {
    return DM && DM->CadCli ? (DM->CadCli.get()->*campo)() : QString();
}

// A key of [analytics]: written with `padrao` when missing, then read; empty when the file fails.
QString chaveAnalytics(TIniFile& ini, const QString& chave, const std::function<QString()>& padrao) {
    try {
        // The default is computed even when the key exists, and inside the try, so a source that
        // throws also ends in an empty text.
        const QString valorPadrao = padrao ? padrao() : QString();
        if (!ini.ValueExists(kSecao, chave))
            ini.WriteString(kSecao, chave, valorPadrao);
        return ini.ReadString(kSecao, chave, valorPadrao);
    } catch (...) {
        return {};
    }
}

// Without the key this writes "N" and answers true, so the next start reads "N" and answers false.
// A stored "S" still counts as a first visit, and so does a settings file that fails.
bool leituraPrimeiraVisita(TIniFile& ini) {
    try {
        const QString chave = QStringLiteral("first_open");
        if (ini.ValueExists(kSecao, chave))
            return ini.ReadString(kSecao, chave, QStringLiteral("S")) == u"S";
        ini.WriteString(kSecao, chave, QStringLiteral("N"));
    } catch (...) {
    }
    return true;
}

// Ten digits (the first from 1 to 7, the others from 0 to 8), as the suite has always made them.
QString digitosCliente() {
    auto* r = QRandomGenerator::global();
    QString s = QString::number(1 + r->bounded(7));
    for (int i = 0; i < 9; ++i)
        s += QString::number(r->bounded(9));
    return s;
}

// The range test comes first, so QChar(c) is built only for values from 33 to 127.
bool caractereCodificado(char32_t c) {
    return c < 33 || c > 127 || QStringView(u"*<>#%{}|\\^[]`\"").contains(QChar(c));
}

bool hex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

} // namespace

// Returns the one shared set by reference, so a replaced source takes effect at its next use. The
// exception is Conectado, which each client copies when it is constructed.
TFontesGoogleAnalytics& FontesGoogleAnalytics() {
    static TFontesGoogleAnalytics f{
        [] { return LeVariavelAmbiente(QStringLiteral("VORM_ANALYTICS_ID")); },
        [] { return LeVariavelAmbiente(QStringLiteral("VORM_ANALYTICS_URL")); },
        [] { return vLoginUsuario; },
        [] { return clienteCampo(&TCadCli::CIDADE); },
        [] { return clienteCampo(&TCadCli::Estado); },
        [] { return ConectadoAInternet(); },
    };
    return f;
}

// Relabels the local date and time as UTC without converting: at 12:00 in a UTC-3 zone the result
// is the count for 12:00 UTC, 10800 seconds below the real epoch time.
qint64 SegundosLocais() {
    const QDateTime agora = QDateTime::currentDateTime();
    return QDateTime(agora.date(), agora.time(), Qt::UTC).toSecsSinceEpoch();
}

// "a b%41" becomes "a%20b%41", "100%" becomes "100%25" and "ç" becomes "%C3%A7".
QByteArray CodificaEndereco(const QString& endereco) {
    QByteArray saida;
    // Works on whole code points: a character outside the basic plane is a surrogate pair in a
    // QString and must be encoded as one four-byte UTF-8 sequence.
    const QList<uint> pontos = endereco.toUcs4();
    for (qsizetype i = 0; i < pontos.size(); ++i) {
        const char32_t c = pontos[i];
        // "%41" stays "%41": the address may already hold encoded text.
        const bool jaCodificado =
            c == U'%' && i + 2 < pontos.size() && hex(QChar(pontos[i + 1])) && hex(QChar(pontos[i + 2]));
        if (!caractereCodificado(c) || jaCodificado) {
            // The cast loses nothing, since what gets here is at most 127. For text already
            // encoded only the "%" is copied now; its two digits follow as ordinary characters in
            // the next passes.
            saida += char(c);
            continue;
        }
        const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
        for (const char b : utf8)
            saida += '%' + QByteArray::number(uchar(b), 16).toUpper().rightJustified(2, '0');
    }
    return saida;
}

// ---- creation ----

TGoogleAnalytics::TGoogleAnalytics(const QString& googlePropertyID, const QString& userID) {
    fPropertyID.Grava(googlePropertyID);
    fUserID.Grava(userID);

    // One reading of the clock serves both the client id and the session id. The client id looks
    // like "3051872640.1700000000" and is made anew for each client object, as it is not stored in
    // the settings.
    const qint64 agora = SegundosLocais();
    fClienteID.Grava(digitosCliente() + QLatin1Char('.') + QString::number(agora));
    fInicioSessao = agora;

    fSistema = QSysInfo::prettyProductName();
    fVersaoSistema = QSysInfo::productVersion();
    // The cast gives null both without an application object and with a console-only one; the hit
    // then reports "0x0" and "0-bits" instead of asking for a screen.
    const QScreen* tela = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::primaryScreen()
                              : nullptr;
    fResolucao = tela ? QStringLiteral("%1x%2").arg(tela->size().width()).arg(tela->size().height())
                      : QStringLiteral("0x0");
    fProfundidade = QString::number(tela ? tela->depth() : 0) + QStringLiteral("-bits");

    const TFontesGoogleAnalytics& fontes = FontesGoogleAnalytics();
    TIniFile ini(ArquivoIni());
    // The sources only supply the first value: once a key is in the settings file, the stored text
    // wins over a later change in the client record.
    fCidade = chaveAnalytics(ini, QStringLiteral("cidade"), fontes.Cidade);
    fEstado = chaveAnalytics(ini, QStringLiteral("estado"), fontes.Estado);
    fPais = chaveAnalytics(ini, QStringLiteral("pais"), [] { return QStringLiteral("Brasil"); });
    fPrimeiraVisita = leituraPrimeiraVisita(ini);

    const QString base = fontes.Endereco ? fontes.Endereco().trimmed() : QString();
    // Without a collection address there is nowhere to send to: the URL stays empty.
    fURL.Grava(base.isEmpty() ? QString() : base + QStringLiteral("/g/collect"));
    fAppInfo = TGoogleAnalyticsFactory::New()->AppInfo();
    // Hit threads use their own copy: the sources may be replaced while hits are running.
    fConectado = fontes.Conectado;
}

std::shared_ptr<IGoogleAnalytics> TGoogleAnalytics::New(const QString& googlePropertyID,
                                                        const QString& userID) {
    // The lock spans both the test and the creation, so two threads calling at once cannot make
    // two clients.
    std::lock_guard trava(travaInstancia());
    auto& p = instancia();
    if (p) {
        // An existing client is changed in place, so whoever already holds it sees the new ids
        // too.
        p->GooglePropertyID(googlePropertyID);
        p->UserID(userID);
    } else {
        p = std::make_shared<TGoogleAnalytics>(googlePropertyID, userID);
    }
    return p;
}

// The client is moved out under the lock but waited for outside it, so New is not blocked
// meanwhile. Both static references have to go, or the client would outlive this call. Commands
// hold only weak references, so a hit that starts after the client is gone finds nothing to send
// with.
void TGoogleAnalytics::Libera() {
    std::shared_ptr<TGoogleAnalytics> p;
    {
        std::lock_guard trava(travaInstancia());
        p = std::move(instancia());
        instancia().reset();
        referenciaMantida().reset();
    }
    if (p)
        p->fHits->Encerra(std::chrono::milliseconds(500));
}

std::shared_ptr<IGoogleAnalytics> GoogleAnalyticsInstance() {
    auto& ref = referenciaMantida();
    // The measurement id is read only when there is no kept reference; a change of that source is
    // picked up after Libera.
    if (!ref) {
        const auto& fontes = FontesGoogleAnalytics();
        ref = TGoogleAnalytics::New(fontes.MeasurementId ? fontes.MeasurementId() : QString(), QString());
    }
    ref->AppInfo()->AppName(QStringLiteral("Ramox")).AppVersion(VersaoExe());
    try {
        // A login source that throws, or is unset and so throws when called, leaves the user id
        // empty, and SendRequest then drops the hits.
        ref->UserID(FontesGoogleAnalytics().Login());
    } catch (...) {
        ref->UserID(QString());
    }
    return ref;
}

// ---- setters ----

IGoogleAnalytics& TGoogleAnalytics::GooglePropertyID(const QString& v) {
    fPropertyID.Grava(v);
    return *this;
}

IGoogleAnalytics& TGoogleAnalytics::ClienteID(const QString& v) {
    fClienteID.Grava(v);
    return *this;
}

IGoogleAnalytics& TGoogleAnalytics::UserID(const QString& v) {
    fUserID.Grava(v);
    return *this;
}

IGoogleAnalytics& TGoogleAnalytics::URL(const QString& v) {
    fURL.Grava(v);
    return *this;
}

// ---- hit operations ----

void TGoogleAnalytics::verificaPropertyID() const {
    // Runs before a command is built, so the error reaches the caller; thrown on the hit's thread
    // it would be swallowed. Trimming serves the test only, and the id is sent as it was set.
    if (GooglePropertyID().trimmed().isEmpty())
        throw std::runtime_error("Google Property ID \"TID\" não informado!");
}

IGoogleAnalytics& TGoogleAnalytics::dispara(std::shared_ptr<ICommand> comando) {
    // Each hit gets its own invoker, but they all share fHits, so Libera and HitsEmCurso see one
    // common count.
    TGoogleAnalyticsInvoker::New(fHits)->Add(std::move(comando)).Execute();
    fUltimoHit = SegundosLocais();
    return *this;
}

IGoogleAnalytics& TGoogleAnalytics::PageView(const QString& pagina, const QString& titulo) {
    verificaPropertyID();
    // shared_from_this needs a client already owned by a shared_ptr, as New makes it; on an object
    // built directly it throws bad_weak_ptr.
    auto c = TGoogleAnalyticsFactory::New()->PageView(shared_from_this());
    c->Page(pagina).Title(titulo);
    return dispara(c->Send());
}

IGoogleAnalytics& TGoogleAnalytics::FirstVisit(const QString& pagina, const QString& titulo) {
    verificaPropertyID();
    auto c = TGoogleAnalyticsFactory::New()->FirstVisit(shared_from_this());
    c->Page(pagina).Title(titulo);
    return dispara(c->Send());
}

IGoogleAnalytics& TGoogleAnalytics::FormOpen(const QString& nomeForm) {
    verificaPropertyID();
    auto c = TGoogleAnalyticsFactory::New()->PageView(shared_from_this());
    // A form opening goes out as a page view with the form's name as the page. The empty title
    // makes Define leave "dt" out.
    c->DocumentHostName(fAppInfo->AppName()).Page(nomeForm).Title(QString());
    return dispara(c->Send());
}

IGoogleAnalytics& TGoogleAnalytics::ScreenView(const QString& tela) {
    verificaPropertyID();
    auto c = TGoogleAnalyticsFactory::New()->ScreeView(shared_from_this());
    c->ScreenName(tela);
    return dispara(c->Send());
}

IGoogleAnalytics& TGoogleAnalytics::Event(const QString& acao, const TListaParametros* params) {
    verificaPropertyID();
    auto c = TGoogleAnalyticsFactory::New()->Event(shared_from_this());
    c->Action(acao);
    if (params)
        c->EventParams(*params);
    return dispara(c->Send());
}

IGoogleAnalytics& TGoogleAnalytics::Exception(const QString& descricao, bool fatal) {
    verificaPropertyID();
    auto c = TGoogleAnalyticsFactory::New()->Exception(shared_from_this());
    c->Description(descricao).isFatal(fatal);
    return dispara(c->Send());
}

IGoogleAnalytics& TGoogleAnalytics::StartSession(const QString& pagina, const QString& titulo) {
    // Empty facts are kept in this list but not sent: SendRequest copies the entries with Define,
    // which adds nothing for an empty value. The list may be local because Event copies it before
    // the thread starts.
    TListaParametros lista;
    lista.Adiciona(QStringLiteral("user_city"), fCidade);
    lista.Adiciona(QStringLiteral("user_region"), fEstado);
    lista.Adiciona(QStringLiteral("user_country"), fPais);
    lista.Adiciona(QStringLiteral("app_version"), fAppInfo->AppVersion());
    lista.Adiciona(QStringLiteral("user_login"), UserID());
    Event(QStringLiteral("session_start"), &lista);
    if (fPrimeiraVisita) {
        FirstVisit(pagina, titulo);
        // Cleared so that a second StartSession in the same process sends no other first visit.
        // The settings file was already marked in the constructor.
        fPrimeiraVisita = false;
    }
    return *this;
}

IGoogleAnalytics& TGoogleAnalytics::EndSession() {
    // The order matters: Event stamps fUltimoHit with the current time, which would overwrite a
    // zero set before it.
    Event(QStringLiteral("session_end"));
    // The next hit counts as the start of a new visit.
    fUltimoHit = 0;
    return *this;
}

// ---- on the hit's thread ----

void TGoogleAnalytics::PrepareParams(TListaParametros& p) {
    // The first hit gets 1. The increment is atomic because several hit threads may be here at
    // once, so numbers follow the order in which threads arrive, not the order of the calls.
    const qint64 seg = ++fContador;
    p.Define(QStringLiteral("v"), QStringLiteral("2"));
    p.Define(QStringLiteral("tid"), GooglePropertyID());
    p.Define(QStringLiteral("cid"), ClienteID());
    // With nobody logged in the value is empty and "uid" is left out.
    p.Define(QStringLiteral("uid"), UserID());
    p.Define(QStringLiteral("ul"), QStringLiteral("pt-br"));
    p.Define(QStringLiteral("sr"), fResolucao);
    p.Define(QStringLiteral("uap"), fSistema);
    p.Define(QStringLiteral("uapv"), fVersaoSistema);
    fAppInfo->PrepareParams(p);
    p.Define(QStringLiteral("ds"), QStringLiteral("app"));
    // The commas keep this value from being empty: without city and state it is ",,Brasil", so
    // "geoid" is always present.
    p.Define(QStringLiteral("geoid"), fCidade + QLatin1Char(',') + fEstado + QLatin1Char(',') + fPais);
    p.Define(QStringLiteral("de"), QStringLiteral("UTF-8"));
    p.Define(QStringLiteral("sd"), fProfundidade);
    p.Define(QStringLiteral("gtm"), QStringLiteral("2oeb90"));
    p.Define(QStringLiteral("uaw"), QStringLiteral("0"));
    p.Define(QStringLiteral("_s"), QStringLiteral("1"));
    // Stays the same for the client's whole life; EndSession does not renew it.
    p.Define(QStringLiteral("sid"), QString::number(fInicioSessao));
    p.Define(QStringLiteral("sct"), QStringLiteral("1"));
    p.Define(QStringLiteral("seg"), QString::number(seg));
    p.Define(QStringLiteral("_ee"), QStringLiteral("1"));
    p.Define(QStringLiteral("_ss"),
             SegundosLocais() > fUltimoHit.load() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TGoogleAnalytics::SendRequest(const TListaParametros& params, const TListaParametros* corpo) {
    // Captures the shared counter rather than `this`, so the callback does not depend on the
    // client's lifetime.
    const auto desiste = [hits = fHits] { return hits->Encerrando(); };
    const QString url = URL();
    if (url.isEmpty() || desiste())
        return;
    // An unset source counts as offline. The check comes after the cheaper ones because the
    // default source reads files.
    if (!fConectado || !fConectado())
        return;
    // Nothing leaves before a user is logged in, nor for the suite's administrator.
    const QString usuario = UserID().trimmed();
    if (usuario.isEmpty() || usuario == LoginAdministrador())
        return;

    const QString nome = fAppInfo->AppName();
    const QString versao = fAppInfo->AppVersion();
    const QList<QByteArray> cabecalhos = {
        "authority: " + QUrl(url).host().toUtf8(),
        "accept: */*",
        "accept-language: pt-BR,pt;q=0.9,en-US;q=0.8,en;q=0.7",
        "content-length: 0",
        "sec-ch-ua: \"" + nome.toUtf8() + "\";v=\"" + versao.toUtf8() + '"',
        "sec-ch-ua-mobile: ?0",
        "sec-ch-ua-platform: \"Windows\"",
        "sec-fetch-mode: no-cors",
        "sec-fetch-site: cross-site",
    };

    // The "ep." prefix keeps an event's entries apart from the common ones: "fatal" with "-1" goes
    // out as "ep.fatal=-1". If an event repeats a name, the later value replaces the earlier one
    // in its place.
    TListaParametros todos = params;
    if (corpo)
        for (const auto& [n, v] : corpo->Entradas())
            todos.Define(QStringLiteral("ep.") + n, v);

    QString endereco = url;
    if (todos.Tamanho() > 0)
        endereco += QLatin1Char('?') + todos.Junta();
    // Encoding comes last, on the joined text: "an=Ramox 1.0" leaves as "an=Ramox%201.0".
    HttpGetSemResposta(CodificaEndereco(endereco), cabecalhos, desiste);
}
