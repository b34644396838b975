// Hits as the collection server receives them, and the cases in which nothing may leave.
#include "GoogleAnalyticsFixture.h"

#include "core/RotinasGerais.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

namespace {

using Pares = std::vector<std::pair<std::string, std::string>>;

// Keeps order and repetitions, so comparing the result also catches a parameter that moved, is
// missing or was added.
std::vector<std::string> nomes(const Pares& pares) {
    std::vector<std::string> r;
    for (const auto& p : pares)
        r.push_back(p.first);
    return r;
}

} // namespace

TEST_F(GoogleAnalyticsTeste, PageViewLevaTodosOsParametrosNaOrdemECabecalhos) {
    Servidor();
    Cliente()->PageView("TFrmFileManager", "TFrmFileManager");
    const auto pedidos = servidor->Espera(1);
    ASSERT_EQ(pedidos.size(), 1u);
    const auto& p = pedidos[0];
    EXPECT_EQ(p.metodo, "GET");
    EXPECT_EQ(p.caminho(), "/g/collect");

    const Pares pares = p.parametros();
    const std::vector<std::string> ordem = {"v",   "tid", "cid",   "uid", "ul",  "sr",  "uap", "uapv",
                                            "an",  "ds",  "geoid", "de",  "sd",  "gtm", "uaw", "_s",
                                            "sid", "sct", "seg",   "_ee", "_ss", "en",  "dl",  "dt"};
    EXPECT_EQ(nomes(pares), ordem);
    const Pares fixos = {{"v", "2"},
                         {"tid", "G-TESTE12345"},
                         {"uid", "maria"},
                         {"ul", "pt-br"},
                         {"an", "Ramox%208.26.1.0"},
                         {"ds", "app"},
                         {"geoid", "Porto%20Velho,RO,Brasil"},
                         {"de", "UTF-8"},
                         {"sd", "32-bits"},
                         {"gtm", "2oeb90"},
                         {"uaw", "0"},
                         {"_s", "1"},
                         {"sct", "1"},
                         {"seg", "1"},
                         {"_ee", "1"},
                         {"en", "page_view"},
                         {"dl", "TFrmFileManager"},
                         {"dt", "TFrmFileManager"}};
    for (const auto& [n, v] : fixos)
        EXPECT_EQ(p.valor(n), v) << n;
    const QSize tela = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(p.valor("sr"), QStringLiteral("%1x%2").arg(tela.width()).arg(tela.height()).toStdString());
    // Whether the hit sees its own operation's time is left open; either way the flag is whole.
    EXPECT_TRUE(p.valor("_ss") == "0" || p.valor("_ss") == "1");
    // Client id: ten digits and the start time; the session id is that same time.
    const std::string cid = p.valor("cid");
    // The first digit runs from 1 to 7 and the nine others from 0 to 8, so 7080123456.1700000000
    // matches, while a leading 0 or a 9 among the ten digits does not.
    EXPECT_TRUE(QRegularExpression("^[1-7][0-8]{9}\\.\\d+$").match(QString::fromStdString(cid)).hasMatch())
        << cid;
    // Ten digits and the dot fill positions 0 to 10, so the time starts at 11.
    EXPECT_EQ(cid.substr(11), p.valor("sid"));

    // The value <ausente> is what the lookup gives for a header that did not come: no user-agent
    // may be sent.
    const std::pair<const char*, const char*> cabecalhos[] = {
        {"authority", "127.0.0.1"},
        {"accept", "*/*"},
        {"accept-language", "pt-BR,pt;q=0.9,en-US;q=0.8,en;q=0.7"},
        {"content-length", "0"},
        {"sec-ch-ua", "\"Ramox\";v=\"8.26.1.0\""},
        {"sec-ch-ua-mobile", "?0"},
        {"sec-ch-ua-platform", "\"Windows\""},
        {"sec-fetch-mode", "no-cors"},
        {"sec-fetch-site", "cross-site"},
        {"user-agent", "<ausente>"},
    };
    for (const auto& [n, v] : cabecalhos)
        EXPECT_EQ(p.cabecalho(n), v) << n;
}

TEST_F(GoogleAnalyticsTeste, CadaTipoDeHitComSeusParametros) {
    Servidor();
    auto c = Cliente();
    TListaParametros lista;
    lista.Adiciona("user_city", "Porto Velho");
    lista.Adiciona("municipio", "São Francisco do Guaporé");
    // Accepted by the list but dropped from the hit, as the tail of the event's parameters shows
    // below.
    lista.Adiciona("vazio", "");
    c->Event("relatorio", &lista);
    c->ScreenView("Gerador 2026");
    c->Exception("Falha ao abrir", true);
    c->Exception("Aviso", false);
    c->FormOpen("TFrmBalanceteDetalha");
    const auto pedidos = servidor->Espera(5);
    ASSERT_EQ(pedidos.size(), 5u);

    // The hits run on threads of their own and may arrive in any order, so they are found by event
    // name instead of position. The map points into pedidos, which must stay unchanged while it is
    // used.
    std::map<std::string, const TServidorColeta::Pedido*> porEvento;
    std::set<std::string> seg;
    for (const auto& p : pedidos) {
        // Both exceptions have the event name error, so the fatal flag is added to tell them
        // apart: true travels as -1 and gives error-1, false gives error0.
        porEvento[p.valor("en") + (p.valor("en") == "error" ? p.valor("ep.fatal") : "")] = &p;
        seg.insert(p.valor("seg"));
    }
    // Every hit takes its own number of the run.
    EXPECT_EQ(seg, (std::set<std::string>{"1", "2", "3", "4", "5"}));

    const auto& evento = *porEvento.at("relatorio");
    const Pares paresEvento = evento.parametros();
    // The event name and its own parameters close the address. Had the empty one travelled, these
    // last three pairs would start at ep.user_city instead of en.
    const Pares fimEvento(paresEvento.end() - 3, paresEvento.end());
    EXPECT_EQ(fimEvento, (Pares{{"en", "relatorio"},
                                {"ep.user_city", "Porto%20Velho"},
                                {"ep.municipio", "S%C3%A3o%20Francisco%20do%20Guapor%C3%A9"}}));

    const auto& tela = *porEvento.at("screen_view");
    EXPECT_EQ(tela.valor("ep.app_name"), "Ramox");
    EXPECT_EQ(tela.valor("ep.screen_name"), "Gerador%202026");

    EXPECT_EQ(porEvento.at("error-1")->valor("ep.description"), "Falha%20ao%20abrir");
    EXPECT_EQ(porEvento.at("error0")->valor("ep.description"), "Aviso");

    // A form opening is a page view without a title; the host name does not travel.
    const auto& form = *porEvento.at("page_view");
    EXPECT_EQ(form.valor("dl"), "TFrmBalanceteDetalha");
    EXPECT_EQ(form.valor("dt"), "<ausente>");
    // The search starts at the event name because the application name rightly appears before it,
    // in an.
    EXPECT_EQ(form.alvo.find("Ramox", form.alvo.find("&en=")), std::string::npos);
}

TEST_F(GoogleAnalyticsTeste, CidadeComEComercialPartidaNoEndereco) {
    // Values are not encoded one by one, so the "&" separates them.
    cidade = "Alta & Baixa";
    Servidor();
    Cliente()->ScreenView("x");
    const auto pedidos = servidor->Espera(1);
    ASSERT_EQ(pedidos.size(), 1u);
    // The value ends at the raw ampersand, keeping only the encoded blank before it. The rest,
    // %20Baixa,RO,Brasil, becomes a piece without a name, so the next check looks for it in the
    // whole address.
    EXPECT_EQ(pedidos[0].valor("geoid"), "Alta%20");
    EXPECT_NE(pedidos[0].alvo.find("&%20Baixa,RO,Brasil&"), std::string::npos);
}

TEST_F(GoogleAnalyticsTeste, NadaSaiSemUsuarioSemConexaoOuSemEndereco) {
    const struct {
        const char* caso;
        QString login;
        bool conectado;
        bool endereco;
    } casos[] = {
        {"sem usuário", "", true, true},
        {"usuário em branco", "   ", true, true},
        {"administrador da suíte", LoginAdministrador(), true, true},
        {"sem conexão", "maria", false, true},
        {"sem endereço de coleta", "maria", true, false},
    };
    Servidor();
    const QString enderecoServidor = servidor->Endereco();
    for (const auto& c : casos) {
        TGoogleAnalytics::Libera();
        login = c.login;
        conectado = c.conectado;
        // The address is captured by value, since the source is still called after this pass of
        // the loop has ended.
        FontesGoogleAnalytics().Endereco = [e = c.endereco ? enderecoServidor : QString()] { return e; };
        auto cliente = Cliente();
        cliente->PageView("TFrmX", "TFrmX").ScreenView("y").Event("z");
        // Without this wait, a count of zero could just mean that a hit had not arrived yet.
        EsperaHits(cliente);
        // The server is shared by the cases and its count adds up, so one stray hit also fails the
        // cases after it.
        EXPECT_EQ(servidor->Pedidos().size(), 0u) << c.caso;
    }
    // The same client sends as soon as a user is there and the machine is online.
    login = "maria";
    conectado = true;
    FontesGoogleAnalytics().Endereco = [enderecoServidor] { return enderecoServidor; };
    TGoogleAnalytics::Libera();
    auto cliente = Cliente();
    cliente->PageView("TFrmX", "TFrmX");
    EXPECT_EQ(servidor->Espera(1).size(), 1u);
}

TEST_F(GoogleAnalyticsTeste, SemMeasurementIdOHitFalhaENadaSai) {
    // An id made only of blanks counts as not informed.
    FontesGoogleAnalytics().MeasurementId = [] { return QStringLiteral("  "); };
    Servidor();
    auto c = Cliente();
    try {
        // The error must reach the caller from PageView itself, not be lost in a hit thread, so
        // code that opens a page has to expect it.
        c->PageView("TFrmX", "TFrmX");
        FAIL() << "sem erro";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Google Property ID \"TID\" não informado!");
    }
    // Reporting an exception is a hit too and needs the same id, so it raises as well.
    EXPECT_THROW(c->Exception("x", false), std::exception);
    EsperaHits(c);
    EXPECT_EQ(servidor->Pedidos().size(), 0u);
}

TEST_F(GoogleAnalyticsTeste, InicioDeSessaoComPrimeiraVisitaUmaVezEFimDeSessao) {
    Servidor();
    auto c = Cliente();
    ASSERT_TRUE(c->PrimeiraVisita());
    c->StartSession("Inicio", "Início");
    auto pedidos = servidor->Espera(2);
    ASSERT_EQ(pedidos.size(), 2u);
    // The two hits may arrive in either order, so each is picked by its event name.
    const auto& sessao = pedidos[0].valor("en") == "session_start" ? pedidos[0] : pedidos[1];
    const auto& visita = pedidos[0].valor("en") == "session_start" ? pedidos[1] : pedidos[0];
    const Pares paresSessao = sessao.parametros();
    // The session's own five parameters are the last ones, in this order.
    const Pares ep(paresSessao.end() - 5, paresSessao.end());
    EXPECT_EQ(ep, (Pares{{"ep.user_city", "Porto%20Velho"},
                         {"ep.user_region", "RO"},
                         {"ep.user_country", "Brasil"},
                         {"ep.app_version", "8.26.1.0"},
                         {"ep.user_login", "maria"}}));
    EXPECT_EQ(visita.valor("en"), "first_visit");
    EXPECT_EQ(visita.valor("dl"), "Inicio");
    EXPECT_EQ(visita.valor("dt"), "In%C3%ADcio");

    // The first StartSession cleared the flag, so the second sends only session_start: the total
    // goes from two to three, not four.
    EXPECT_FALSE(c->PrimeiraVisita());
    c->StartSession("Inicio", "Início");
    // Espera counts from the start of the server, not from the last call. Assigning here also ends
    // the use of sessao and visita, which refer to the old contents.
    pedidos = servidor->Espera(3);
    ASSERT_EQ(pedidos.size(), 3u);
    EXPECT_EQ(pedidos[2].valor("en"), "session_start");

    EXPECT_GT(c->UltimoHit(), 0);
    c->EndSession();
    // Read right after the call, before waiting for the server: ending the session clears the time
    // of the last hit at once, yet session_end is still delivered as the fourth request.
    EXPECT_EQ(c->UltimoHit(), 0);
    pedidos = servidor->Espera(4);
    ASSERT_EQ(pedidos.size(), 4u);
    EXPECT_EQ(pedidos[3].valor("en"), "session_end");
}
