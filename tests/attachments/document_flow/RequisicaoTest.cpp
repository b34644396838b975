// The request object of the document-flow service: token, one refresh on 403, success rule, JSON,
// datasets, time-outs; and the process-wide configuration.
#include "ServicoFalso.h"
#include "attachments/http/TrevantConfig.h"
#include "attachments/http/TrevantRequest.h"
#include "core/data/ClientDataSet.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

class Requisicao : public ::testing::Test {
protected:
    void SetUp() override {
        DefineConfiguracaoFluxo([] { return TConfiguracaoFluxo{}; });
        TTrevantConfig& c = TTrevantConfig::GetInstance();
        c.Reinicia();
        c.setTrevantApiUrl(QString::fromStdString(s.url()));
        c.setAccessToken(QStringLiteral("Bearer A1"));
        c.setRefreshToken(QStringLiteral("Bearer R1"));
    }
    void TearDown() override { TTrevantConfig::GetInstance().Reinicia(); }
    TTrevantRequest nova(bool token = true) {
        TTrevantRequest r(token);
        r.BaseURL(TTrevantConfig::GetInstance().TrevantApiUrl());
        return r;
    }
    ServicoFalso s;
};

TEST_F(Requisicao, UmaRenovacaoEm403EDepoisARespostaDaSegunda) {
    int chamadas = 0;
    s.defineResposta([&](const ServicoFalso::Pedido& p, httplib::Response& res) {
        if (p.caminho == "/api/auth/refresh")
            return Json(res, 200, R"({"access":"A2"})");
        if (++chamadas == 1)
            return Json(res, 403, R"({"error":"expirado"})");
        Json(res, 200, R"({"ok":"sim"})");
    });
    TTrevantRequest r = nova();
    EXPECT_TRUE(r.Resource(QStringLiteral("api/fluxo/x")).Get());
    EXPECT_EQ(r.JSONValue()["ok"], "sim");
    const auto p = s.pedidos();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].cabecalho("Authorization"), "Bearer A1");
    EXPECT_EQ(p[1].caminho, "/api/auth/refresh");
    EXPECT_EQ(p[1].cabecalho("Authorization"), "Bearer R1");
    EXPECT_EQ(p[2].caminho, "/api/fluxo/x");
    EXPECT_EQ(p[2].cabecalho("Authorization"), "Bearer A2");
    EXPECT_EQ(TTrevantConfig::GetInstance().AccessToken(), "Bearer A2");
    EXPECT_EQ(TTrevantConfig::GetInstance().RefreshToken(), "Bearer R1");
}

TEST_F(Requisicao, Segundo403DaFalsoAposDuasChamadasEUmaRenovacao) {
    s.defineResposta([](const ServicoFalso::Pedido& p, httplib::Response& res) {
        if (p.caminho == "/api/auth/refresh")
            return Json(res, 200, R"({"access":"A2"})");
        Json(res, 403, R"({"error":"proibido"})");
    });
    TTrevantRequest r = nova();
    EXPECT_FALSE(r.Resource(QStringLiteral("api/x")).Post());
    EXPECT_EQ(r.StatusCode(), 403);
    const auto p = s.pedidos();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].metodo, "POST");
    EXPECT_EQ(p[1].caminho, "/api/auth/refresh");
    EXPECT_EQ(p[2].metodo, "POST");
}

TEST_F(Requisicao, RenovacaoRecusadaMantemOTokenEA403) {
    s.defineResposta([](const ServicoFalso::Pedido& p, httplib::Response& res) {
        Json(res, p.caminho == "/api/auth/refresh" ? 401 : 403, R"({"error":"nao"})");
    });
    TTrevantRequest r = nova();
    EXPECT_FALSE(r.Resource(QStringLiteral("api/x")).Get());
    EXPECT_EQ(r.StatusCode(), 403);
    EXPECT_EQ(s.pedidos().size(), 2u);
    EXPECT_EQ(TTrevantConfig::GetInstance().AccessToken(), "Bearer A1");
}

TEST_F(Requisicao, SemTokenNaoHaAuthorization) {
    s.defineResposta([](const ServicoFalso::Pedido&, httplib::Response& res) { Json(res, 200, "{}"); });
    TTrevantConfig::GetInstance().setAccessToken(QStringLiteral("  "));
    TTrevantRequest comPedido = nova(true);
    comPedido.Get();
    TTrevantRequest semToken = nova(false);
    TTrevantConfig::GetInstance().setAccessToken(QStringLiteral("Bearer A1"));
    semToken.Get();
    const auto p = s.pedidos();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_FALSE(p[0].temCabecalho("Authorization"));
    EXPECT_FALSE(p[1].temCabecalho("Authorization"));
}

TEST_F(Requisicao, RegraDeSucessoAbaixoDe400) {
    for (int status : {200, 201, 204, 399, 400, 404, 500}) {
        s.defineResposta(
            [status](const ServicoFalso::Pedido&, httplib::Response& res) { res.status = status; });
        TTrevantRequest r = nova();
        const bool esperado = status < 400;
        EXPECT_EQ(r.Resource(QStringLiteral("api/y")).Delete(), esperado) << status;
    }
}

TEST_F(Requisicao, ParametrosCabecalhosECorpo) {
    s.defineResposta([](const ServicoFalso::Pedido&, httplib::Response& res) { Json(res, 200, "{}"); });
    TTrevantRequest r = nova();
    r.Resource(QStringLiteral("api/files/cadastros"))
        .ResourceSuffix(QStringLiteral("7"))
        .AddParam(QStringLiteral("fields"), QStringLiteral("descr_pas,eq,Ata nº 1;raiz_pas,eq,S"))
        .AddParam(QStringLiteral("vazio"), QStringLiteral(" "))
        .AddHeader(QStringLiteral("x-system"), QStringLiteral("VORM"))
        .AddHeader(QStringLiteral("x-vazio"), QString())
        .AddBody({{"a", "ç"}});
    EXPECT_TRUE(r.Put());
    const auto p = s.pedidos().at(0);
    EXPECT_EQ(p.metodo, "PUT");
    EXPECT_EQ(p.caminho, "/api/files/cadastros/7");
    EXPECT_EQ(p.parametro("fields"), "descr_pas,eq,Ata nº 1;raiz_pas,eq,S");
    EXPECT_EQ(p.consulta.count("vazio"), 0u);
    EXPECT_EQ(p.cabecalho("x-system"), "VORM");
    EXPECT_FALSE(p.temCabecalho("x-vazio"));
    EXPECT_EQ(p.cabecalho("Content-Type"), "application/json");
    EXPECT_EQ(p.corpo, "{\"a\":\"ç\"}");
}

TEST_F(Requisicao, ClearEsvaziaCorpoParametrosECabecalhosMasMantemOEndereco) {
    s.defineResposta([](const ServicoFalso::Pedido&, httplib::Response& res) { Json(res, 200, "{}"); });
    TTrevantRequest r = nova();
    r.Resource(QStringLiteral("api/z"))
        .AddParam(QStringLiteral("p"), QStringLiteral("1"))
        .AddBody({{"a", 1}});
    r.Clear();
    EXPECT_TRUE(r.Get());
    const auto p = s.pedidos().at(0);
    EXPECT_EQ(p.caminho, "/api/z");
    EXPECT_TRUE(p.consulta.empty());
    EXPECT_TRUE(p.corpo.empty());
    EXPECT_FALSE(p.temCabecalho("Authorization"));
}

TEST_F(Requisicao, RespostaQueNaoEJson) {
    for (const char* corpo : {"<html><body>erro</body></html>", "{\"data\": [1, 2", "", "  "}) {
        s.defineResposta([corpo](const ServicoFalso::Pedido&, httplib::Response& res) {
            res.status = 200;
            res.set_content(corpo, "text/html");
        });
        TTrevantRequest r = nova();
        EXPECT_TRUE(r.Get());
        try {
            r.JSONValue();
            ADD_FAILURE() << corpo;
        } catch (const ETrevant& e) {
            EXPECT_STREQ(e.what(), "The return content is not a valid JSON value.");
        }
    }
}

TEST_F(Requisicao, DataSetRecebeOArrayDataOuARespostaInteira) {
    TClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("COD_PAS"), TFieldType::ftLargeint);
    ds.AddFieldDef(QStringLiteral("DESCR_PAS"), TFieldType::ftString, 150);
    ds.CreateDataSet();
    s.defineResposta([](const ServicoFalso::Pedido& p, httplib::Response& res) {
        if (p.caminho == "/lista")
            return Json(
                res, 200,
                R"({"data":[{"cod_pas":1,"descr_pas":"A"},{"cod_pas":"2","descr_pas":"B"}],"count":2})");
        Json(res, 200, R"({"cod_pas":9,"descr_pas":"Raiz","outro":"x"})");
    });
    TTrevantRequest r = nova();
    r.DataSet(&ds).Resource(QStringLiteral("lista")).Get();
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.Last();
    EXPECT_EQ(ds.FieldByName(u"COD_PAS").AsLargeInt(), 2);
    EXPECT_EQ(ds.FieldByName(u"DESCR_PAS").AsString(), "B");
    r.Resource(QStringLiteral("um")).Get();
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName(u"COD_PAS").AsLargeInt(), 9);
}

TEST_F(Requisicao, ServidorLentoEsgotaOTempoSemExporOToken) {
    s.defineResposta([](const ServicoFalso::Pedido&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        Json(res, 200, "{}");
    });
    TTrevantRequest r = nova();
    r.Resource(QStringLiteral("api/lento"))
        .AddParam(QStringLiteral("k"), QStringLiteral("segredo"))
        .Timeout(1000);
    QElapsedTimer t;
    t.start();
    try {
        r.Get();
        ADD_FAILURE() << "sem erro";
    } catch (const EHttpFalha& e) {
        const QString m = QString::fromUtf8(e.what());
        EXPECT_FALSE(m.contains(u"A1"));
        EXPECT_FALSE(m.contains(u"segredo"));
        EXPECT_TRUE(m.contains(u"/api/lento")) << m.toStdString();
    }
    EXPECT_LT(t.elapsed(), 3400);
}

TEST_F(Requisicao, ServicoForaDoArLevantaFalhaDeRede) {
    TTrevantConfig::GetInstance().setTrevantApiUrl(QStringLiteral("http://127.0.0.1:1"));
    TTrevantRequest r = nova();
    EXPECT_THROW(r.Resource(QStringLiteral("api/x")).Get(), EHttpFalha);
}

TEST(ConfiguracaoFluxo, EnderecosTerminamEmBarra) {
    DefineConfiguracaoFluxo([] { return TConfiguracaoFluxo{}; });
    TTrevantConfig& c = TTrevantConfig::GetInstance();
    const struct {
        const char* dado;
        const char* guardado;
    } casos[] = {{"http://h/api", "http://h/api/"}, {"http://h/api/", "http://h/api/"}, {"", "/"}};
    for (const auto& k : casos) {
        c.setTrevantApiUrl(QString::fromUtf8(k.dado));
        c.setTrevantUrl(QString::fromUtf8(k.dado));
        EXPECT_EQ(c.TrevantApiUrl(), k.guardado);
        EXPECT_EQ(c.TrevantUrl(), k.guardado);
    }
    DefineConfiguracaoFluxo([] {
        return TConfiguracaoFluxo{QStringLiteral("http://api"), QStringLiteral("http://web/"), {}, {}};
    });
    c.Reinicia();
    EXPECT_EQ(c.TrevantApiUrl(), "http://api/");
    EXPECT_EQ(c.TrevantUrl(), "http://web/");
    DefineConfiguracaoFluxo({});
}

TEST(Token, SettersPoemBearerEOsBrutosNao) {
    TTrevantToken t;
    t.setAccess(QStringLiteral("x"));
    t.setRefreshBruto(QStringLiteral("y"));
    EXPECT_EQ(t.Access(), "Bearer x");
    EXPECT_EQ(t.Refresh(), "y");
}

} // namespace
