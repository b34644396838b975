// The service client: login, people, anonymous access, links and filter terms.
#include "ServicoFalso.h"
#include "attachments/document_flow/Trevant.h"
#include "attachments/http/TrevantRequest.h"

#include <gtest/gtest.h>

namespace {

class Servico : public ::testing::Test {
protected:
    void SetUp() override {
        DefineConfiguracaoFluxo([] { return TConfiguracaoFluxo{}; });
        TTrevantConfig::GetInstance().Reinicia();
        TTrevantConfig::GetInstance().setTrevantApiUrl(QString::fromStdString(s.url()));
    }
    void TearDown() override { TTrevantConfig::GetInstance().Reinicia(); }
    ServicoFalso s;
    TTrevant t;
};

TEST_F(Servico, LoginSistemaPedeAChaveEDepoisOsTokens) {
    s.defineResposta([](const ServicoFalso::Pedido& p, httplib::Response& res) {
        if (p.metodo == "POST" && p.caminho == "/api/auth/login")
            return Json(res, 200, R"({"bearer":"CHAVE-1"})");
        if (p.metodo == "GET" && p.caminho == "/api/auth/login")
            return Json(res, 200, R"({"access":"AC","refresh":"RF"})");
    });
    const TTrevantToken tk =
        t.LoginSistema(QStringLiteral("maria"), QStringLiteral("s3nha"), QStringLiteral("VORM"));
    EXPECT_EQ(tk.Access(), "AC");
    EXPECT_EQ(tk.Refresh(), "RF");
    EXPECT_EQ(TTrevantConfig::GetInstance().AccessToken(), "Bearer AC");
    EXPECT_EQ(TTrevantConfig::GetInstance().RefreshToken(), "Bearer RF");
    const auto p = s.pedidos();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].corpo, R"({"username":"maria","password":"s3nha"})");
    EXPECT_FALSE(p[0].temCabecalho("Authorization"));
    EXPECT_EQ(p[1].cabecalho("x-system"), "VORM");
    EXPECT_EQ(p[1].cabecalho("Authorization"), "CHAVE-1");
}

TEST_F(Servico, LoginRecusadoLevantaOErroDoServicoOuAMensagemPropria) {
    s.defineResposta([](const ServicoFalso::Pedido& p, httplib::Response& res) {
        if (p.metodo == "POST")
            return Json(res, 200, R"({"bearer":"K"})");
        res.status = 401;
        res.set_content("<html>401</html>", "text/html");
    });
    try {
        t.LoginSistema(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("VORM"));
        ADD_FAILURE();
    } catch (const ETrevant& e) {
        EXPECT_STREQ(e.what(), "Não foi possível fazer o login pelo componente do Trevant!");
    }
    s.defineResposta([](const ServicoFalso::Pedido&, httplib::Response& res) {
        Json(res, 401, R"({"error":"Usuário ou senha inválidos"})");
    });
    try {
        t.GetChaveLogin(QStringLiteral("a"), QStringLiteral("b"));
        ADD_FAILURE();
    } catch (const ETrevant& e) {
        EXPECT_STREQ(e.what(), "Usuário ou senha inválidos");
    }
}

TEST_F(Servico, ConsultarDocumentoAchaPessoaEUsuarioInterno) {
    s.defineResposta([](const ServicoFalso::Pedido& p, httplib::Response& res) {
        if (p.caminho == "/api/auth/anonymous")
            return Json(res, 200, "{}");
        if (p.caminho == "/api/fluxo/pessoas")
            return Json(res, 200,
                        R"({"data":[{"id_pes":41,"nome_pes":"Maria","documento_pes":"12345678901"}]})");
        if (p.caminho == "/api/auth/users")
            return Json(res, 200, R"({"data":[{"id_usr":7,"login_usr":"maria.s"}]})");
    });
    const TTrevantPessoa pessoa = t.ConsultarDocumento(QStringLiteral("12345678901"));
    EXPECT_EQ(pessoa.Id, 41);
    EXPECT_EQ(pessoa.Nome, "Maria");
    EXPECT_EQ(pessoa.IdUsuario, 7);
    EXPECT_EQ(pessoa.Login, "maria.s");
    const auto p = s.pedidos();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].parametro("unsecure"), "S"); // the address is http://
    EXPECT_FALSE(p[0].temCabecalho("Authorization"));
    EXPECT_EQ(p[1].parametro("fields"), "documento_pes,eq,12345678901");
    EXPECT_EQ(p[1].parametro("unsecure"), "S");
    EXPECT_EQ(p[2].parametro("fields"), "id_pes_usr,eq,41;tipo_usr,eq,0");
    EXPECT_EQ(p[2].consulta.count("unsecure"), 0u);
}

TEST_F(Servico, ConsultarDocumentoFalhas) {
    const std::string doc = "111";
    const struct {
        const char* pessoas;
        const char* usuarios;
        int statusPessoas;
        const char* mensagem;
    } casos[] = {
        {R"({"count":0})", "", 200, "Erro ao extrair pessoas [ConsultarDocumento] 111"},
        {R"({"data":[]})", "", 200,
         "Nenhuma pessoa localizada com o documento informado [ConsultarDocumento] 111"},
        {R"({"x":1})", "", 500, "Erro ao localizar pessoa pelo documento [ConsultarDocumento] 111"},
        {R"({"error":"documento bloqueado"})", "", 500, "documento bloqueado"},
        {R"({"data":[{"id_pes":1}]})", R"({"data":[]})", 200,
         "Nenhum usuário interno localizado para a pessoa informada [ConsultarDocumento] 111"},
    };
    for (const auto& c : casos) {
        s.defineResposta([&c](const ServicoFalso::Pedido& p, httplib::Response& res) {
            if (p.caminho == "/api/auth/anonymous")
                return Json(res, 200, "{}");
            if (p.caminho == "/api/fluxo/pessoas")
                return Json(res, c.statusPessoas, c.pessoas);
            Json(res, 200, c.usuarios);
        });
        try {
            t.ConsultarDocumento(QString::fromStdString(doc));
            ADD_FAILURE() << c.mensagem;
        } catch (const ETrevant& e) {
            EXPECT_STREQ(e.what(), c.mensagem);
        }
    }
    s.defineResposta([](const ServicoFalso::Pedido&, httplib::Response& res) { Json(res, 503, "{}"); });
    EXPECT_THROW(
        {
            try {
                t.ConsultarDocumento(QStringLiteral("9"));
            } catch (const ETrevant& e) {
                EXPECT_STREQ(e.what(), "Erro ao fazer login anonymous [ConsultarDocumento] 9");
                throw;
            }
        },
        ETrevant);
}

// A service with one system (3) and its group (30), one person (41) with her internal user (7);
// every update succeeds.
void servicoComUmUsuario(const ServicoFalso::Pedido& p, httplib::Response& res) {
    if (p.caminho == "/api/fluxo/pessoas")
        return Json(res, 200, R"({"data":[{"id_pes":41}]})");
    if (p.caminho == "/api/auth/users")
        return Json(res, 200, R"({"data":[{"id_usr":7,"login_usr":"maria.s"}]})");
    if (p.caminho == "/api/auth/systems")
        return Json(res, 200, R"({"data":[{"id_sis":3}]})");
    if (p.caminho == "/api/auth/groups")
        return Json(res, 200, R"({"data":[{"id_grp":30}]})");
    if (p.metodo == "PUT")
        return (void)(res.status = 204);
    Json(res, 200, R"({"data":[{"documento_pes":"1"}]})");
}

// The "unsecure" of the anonymous access goes on with the operation's next query, until a step
// clears the parameters.
TEST_F(Servico, UnsecureDoAcessoAnonimoSegueAteOsParametrosSeremLimpos) {
    s.defineResposta(servicoComUmUsuario);
    using Pedidos = std::vector<std::pair<std::string, std::string>>; // path, "unsecure"
    const struct {
        const char* operacao;
        std::function<void(TTrevant&)> chama;
        Pedidos esperados;
    } casos[] = {
        {"GetCNPJPrefeitura",
         [](TTrevant& x) { x.GetCNPJPrefeitura(); },
         {{"/api/auth/anonymous", "S"}, {"/api/fluxo/empresas", "S"}}},
        {"ConsultarDocumento",
         [](TTrevant& x) { x.ConsultarDocumento(QStringLiteral("1")); },
         {{"/api/auth/anonymous", "S"}, {"/api/fluxo/pessoas", "S"}, {"/api/auth/users", ""}}},
        {"IsUsuarioAutorizado",
         [](TTrevant& x) { x.IsUsuarioAutorizado(QStringLiteral("VORM"), 5); },
         {{"/api/auth/anonymous", "S"}, {"/api/auth/users/5/authorized-systems", "S"}}},
        {"AutorizarUsuario",
         [](TTrevant& x) { x.AutorizarUsuario(QStringLiteral("VORM"), 5); },
         {{"/api/auth/anonymous", "S"},
          {"/api/auth/systems", "S"},
          {"/api/auth/groups", ""},
          {"/api/auth/users/5", ""}}},
    };
    for (const auto& c : casos) {
        s.limpa();
        c.chama(t);
        Pedidos feitos;
        for (const auto& p : s.pedidos())
            feitos.emplace_back(p.caminho, p.parametro("unsecure"));
        EXPECT_EQ(feitos, c.esperados) << c.operacao;
    }
}

TEST_F(Servico, AcessoAnonimoSemUnsecureFora_De_Http) {
    // An address that is not plain http gets no "unsecure"; the call itself fails before a request.
    TTrevantConfig::GetInstance().setTrevantApiUrl(
        QString::fromStdString(s.url()).replace(QStringLiteral("http://"), QStringLiteral("HTTP://")));
    s.defineResposta(
        [](const ServicoFalso::Pedido&, httplib::Response& res) { Json(res, 200, R"({"data":[]})"); });
    t.GetCNPJPrefeitura();
    ASSERT_FALSE(s.pedidos().empty());
    EXPECT_EQ(s.pedidos()[0].consulta.count("unsecure"), 0u);
}

TEST_F(Servico, RemoverAutorizacaoSemOGrupoDaFalsoSemPut) {
    s.defineResposta([](const ServicoFalso::Pedido& p, httplib::Response& res) {
        if (p.caminho == "/api/auth/systems")
            return Json(res, 200, R"({"data":[{"id_sis":3}]})");
        if (p.caminho == "/api/auth/groups")
            return Json(res, 200, R"({"data":[{"id_grp":30}]})");
        Json(res, 200, R"({"grupos":[{"id_grp_gru":31,"id_gru":900}]})");
    });
    EXPECT_FALSE(t.RemoverAutorizacaoUsuario(QStringLiteral("VORM"), 5));
    const auto p = s.pedidos();
    ASSERT_EQ(p.size(), 3u);
    for (const auto& x : p)
        EXPECT_EQ(x.metodo, "GET");
    EXPECT_EQ(p[1].parametro("fields"), "id_sis_grp,eq,3");
    EXPECT_EQ(p[2].caminho, "/api/auth/users/5");
}

TEST_F(Servico, AutorizarUsuarioEnviaOGrupo) {
    s.defineResposta(servicoComUmUsuario);
    EXPECT_TRUE(t.AutorizarUsuario(QStringLiteral("VORM"), 5));
    const auto put = s.pedidos().back();
    EXPECT_EQ(put.caminho, "/api/auth/users/5");
    EXPECT_EQ(put.corpo, R"({"grupos":[{"id_grp_gru":"30","object_state":"INSERTED"}]})");
}

TEST_F(Servico, AlterarSenhaSoComStatus204) {
    for (int status : {204, 200}) {
        s.defineResposta(
            [status](const ServicoFalso::Pedido&, httplib::Response& res) { res.status = status; });
        EXPECT_EQ(t.AlterarSenhaUsuario(QStringLiteral("x"), 2), status == 204);
    }
}

TEST_F(Servico, Links) {
    TTrevantConfig& c = TTrevantConfig::GetInstance();
    c.setTrevantUrl(QStringLiteral("https://web"));
    c.setCallbackUrl(QString());
    EXPECT_EQ(t.LinkCaixaEntrada(true, QString()), "https://web/admin/inbox&embed=true");
    EXPECT_EQ(t.LinkCaixaEntrada(false, QStringLiteral("K")),
              "https://web/credentials/login?key=K&sys=NUQ&continueTo=%2Fadmin%2Finbox");
    EXPECT_EQ(t.LinkPainel(0, QStringLiteral("VORM"), false, QStringLiteral("K")),
              "https://web/credentials/login?key=K&sys=VORM&continueTo=%2Fadmin%2Fdashboard");
    EXPECT_EQ(t.LinkPainel(5, QStringLiteral("VORM"), true, QString()),
              "https://web/admin/dashboard%2F5&embed=true");
    EXPECT_EQ(t.LinkNovoFluxo(false, QString(), true, QStringLiteral("12")),
              "https://web/admin/inbox/send?folderId=12");
    c.setCallbackUrl(QStringLiteral("http://cb"));
    EXPECT_EQ(t.LinkNovoFluxo(true, QString(), true, QString()),
              "https://web/admin/inbox/send?&embed=true&callback=http://cb");
    EXPECT_EQ(t.LinkAbrirFluxo(QStringLiteral("88"), false, QString()),
              "https://web/admin/inbox?openFlux=88");
    EXPECT_EQ(t.LinkEnvioFluxoTipo1(QStringLiteral("8"), QStringLiteral("9"), QString(), false),
              "https://web/admin/inbox/send/8?type=1&folderId=9");
    EXPECT_EQ(t.LinkEnvioFluxoTipo0(QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("K"), false),
              "https://web/credentials/login?key=K&sys=NUQ&continueTo=%2Fadmin%2Finbox%2Fsend/"
              "%2F8%3Ftype=0%26folderId=9");
    EXPECT_EQ(t.LinkGraficos(QStringLiteral("S"), QString(), false),
              "https://web/credentials/login?key=&sys=S&continueTo=%2Fadmin%2Fgraficos");
    // "ana" and "123" in Base64.
    EXPECT_EQ(
        t.LinkSolicitarAcessoFormulario(QStringLiteral("ana"), QStringLiteral("123"), QStringLiteral("555")),
        "https://web/credentials/solicitar-acesso-form?internal=S&user=YW5h&password=MTIz&document=555");
    EXPECT_EQ(t.LinkRecuperarSenha(), "https://web/credentials/recover");
}

TEST(Filtro, Termos) {
    EXPECT_EQ(
        TFilter(QStringLiteral("SIGLA_SIS"), TCondicaoFiltro::IGUAL, {QStringLiteral("NUQ")}).ToParams(),
        "sigla_sis,eq,NUQ");
    EXPECT_EQ(TFilter(QStringLiteral("c"), TCondicaoFiltro::NULO).ToParams(), "c,null");
    EXPECT_EQ(
        TFilter(QStringLiteral("v"), TCondicaoFiltro::INTERVALO, {QStringLiteral("1"), QStringLiteral("10")})
            .ToParams(),
        "v,gap,1,10");
    EXPECT_EQ(TFilter(QStringLiteral("n"), TCondicaoFiltro::MAIOR, qint64(42)).ToParams(), "n,gt,42");
    EXPECT_EQ(TFilter::NewCommand(QStringLiteral("ordem"), TCondicaoFiltro::IGUAL, {QStringLiteral("x")})
                  .ToParams(),
              "0,eq,x");
    TFilter f(QStringLiteral("a"), TCondicaoFiltro::SEQUENCIA);
    f.AddValue(QStringLiteral("a")).AddValue(QStringLiteral("b"));
    EXPECT_EQ(f.GetValues(), "a, b");
    EXPECT_EQ(TextoCondicao(TCondicaoFiltro::MES_IGUAL), "meq");
    EXPECT_EQ(TextoCondicao(TCondicaoFiltro::ANO_IGUAL), "yeq");
    EXPECT_EQ(TextoCondicao(TCondicaoFiltro::TERMINE_NAO), "neeq");

    const std::vector<TFilter> lista = {
        TFilter(QStringLiteral("a"), TCondicaoFiltro::IGUAL, {QStringLiteral("1")}),
        TFilter(QStringLiteral("B"), TCondicaoFiltro::DIFERENTE, {QStringLiteral("2")}),
        TFilter::NewCommand(QStringLiteral("c"), TCondicaoFiltro::IGUAL, {QStringLiteral("3")}),
    };
    const auto p = ParametrosFiltros(lista);
    EXPECT_EQ(p.value(QStringLiteral("fields")), "a,eq,1;b,ne,2");
    EXPECT_EQ(p.value(QStringLiteral("commands")), "0,eq,3");
    EXPECT_EQ(ParametrosFiltros(lista, {QStringLiteral("b")}).value(QStringLiteral("fields")), "a,eq,1");
}

} // namespace
