// The document-flow file store: every operation's request, and how answers and errors map.
#include "ServicoFalso.h"
#include "attachments/document_flow/TrevantFiles.h"
#include "attachments/http/TrevantConfig.h"
#include "attachments/http/TrevantRequest.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Arquivos : public ::testing::Test {
protected:
    void SetUp() override {
        DefineConfiguracaoFluxo([] {
            return TConfiguracaoFluxo{{}, {}, QStringLiteral("usuario-teste"), QStringLiteral("senha-teste")};
        });
        TTrevantConfig::GetInstance().Reinicia();
        TTrevantConfig::GetInstance().setTrevantApiUrl(QString::fromStdString(s.url()));
        TTrevantConfig::GetInstance().setAccessToken(QStringLiteral("Bearer TK"));
    }
    void TearDown() override {
        TTrevantConfig::GetInstance().Reinicia();
        DefineConfiguracaoFluxo({});
    }
    ServicoFalso s;
    TTrevantFiles f;
};

TEST_F(Arquivos, PedidosDasOperacoesQueLevantamEmFalha) {
    s.defineResposta([](const ServicoFalso::Pedido&, httplib::Response& res) { res.status = 204; });
    const struct {
        std::function<void(TTrevantFiles&)> chama;
        const char* metodo;
        const char* caminho;
        const char* corpo; // "" when none
    } casos[] = {
        {[](TTrevantFiles& x) { x.MarcarParaAssinar(5); }, "PATCH", "/api/files/arquivos/5",
         R"({"assinar_arq":"S"})"},
        {[](TTrevantFiles& x) { x.OcultarArquivo(5); }, "PATCH", "/api/files/arquivos/5",
         R"({"oculto_arq":"S"})"},
        {[](TTrevantFiles& x) { x.MoverArquivo(5, 77); }, "PATCH", "/api/files/arquivos/5",
         R"({"cod_pas_arq":77})"},
        {[](TTrevantFiles& x) { x.ExcluirArquivo(5); }, "DELETE", "/api/files/arquivos/5", ""},
        {[](TTrevantFiles& x) { x.ExcluirPasta(6); }, "DELETE", "/api/files/pastas/6", ""},
        {[](TTrevantFiles& x) { x.ExcluirCadastro(7); }, "DELETE", "/api/files/cadastros/7", ""},
        {[](TTrevantFiles& x) { x.ExcluirRelacionamentoPastas(1, 2); }, "DELETE",
         "/api/files/relacionamentopastas/pastas/1/2", ""},
        // "abc" in Base64 is "YWJj".
        {[](TTrevantFiles& x) { x.AssinarArquivo("abc", QStringLiteral("pw"), 9); }, "POST",
         "/api/files/arquivos/9/assinar", R"({"senha":"pw","certificado":"YWJj"})"},
    };
    for (const auto& c : casos) {
        s.limpa();
        c.chama(f);
        const auto p = s.pedidos();
        ASSERT_EQ(p.size(), 1u) << c.caminho;
        EXPECT_EQ(p[0].metodo, c.metodo);
        EXPECT_EQ(p[0].caminho, c.caminho);
        EXPECT_EQ(p[0].cabecalho("Authorization"), "Bearer TK");
        EXPECT_EQ(p[0].corpo, c.corpo) << c.caminho;
    }
    // Failures: the answer's "error", else its text.
    s.defineResposta([](const ServicoFalso::Pedido& p, httplib::Response& res) {
        if (p.metodo == "DELETE")
            return Json(res, 409, R"({"error":"Arquivo assinado"})");
        res.status = 500;
        res.set_content("falhou", "text/plain");
    });
    try {
        f.ExcluirArquivo(5);
        ADD_FAILURE();
    } catch (const ETrevant& e) {
        EXPECT_STREQ(e.what(), "Arquivo assinado");
    }
    try {
        f.MarcarParaAssinar(5);
        ADD_FAILURE();
    } catch (const ETrevant& e) {
        EXPECT_STREQ(e.what(), "falhou");
    }
}

TEST_F(Arquivos, CadastrosEPastasDevolvemOsNovosIds) {
    s.defineResposta([](const ServicoFalso::Pedido& p, httplib::Response& res) {
        if (p.caminho == "/api/files/cadastros" && p.metodo == "POST")
            return Json(res, 201, R"({"cod_cad":300})");
        if (p.caminho == "/api/files/cadastros/300/pastas")
            return Json(res, 200, p.parametro("fields") == "raiz_pas,eq,S" ? R"([{"cod_pas":31}])" : "[]");
        if (p.caminho == "/api/files/pastas/31")
            return Json(res, 201, R"({"cod_pas":32})");
        Json(res, 500, R"({"error":"x"})");
    });
    TTrevantFilesCadastro c;
    c.Origem = QStringLiteral("doc");
    c.Tabela = QStringLiteral("T");
    EXPECT_EQ(f.NovoCadastro(c), 300);
    EXPECT_EQ(s.pedidos()[0].corpo, R"({"tabela_cad":"T","sistema_cad":"NUQ","origem_cad":"doc"})");
    EXPECT_EQ(f.GetPastaRaizId(300), 31);
    EXPECT_EQ(f.GetPastaId(QStringLiteral("Atas"), 300), 0);
    EXPECT_EQ(s.pedidos().back().parametro("fields"), "descr_pas,eq,Atas");
    TTrevantFilesPasta pasta;
    pasta.Cadastro = 300;
    pasta.Descricao = QStringLiteral("Nova");
    EXPECT_EQ(f.NovaPasta(pasta), 32);
    EXPECT_EQ(json::parse(s.pedidos().back().corpo)["descr_pas"], "Nova");
    EXPECT_EQ(json::parse(s.pedidos().back().corpo)["cod_cad_pas"], 300);
    // A record without a root folder posts below folder 0, and a failure gives 0.
    pasta.Cadastro = 999;
    EXPECT_EQ(f.NovaPasta(pasta), 0);
    EXPECT_EQ(s.pedidos().back().caminho, "/api/files/pastas/0");
    EXPECT_FALSE(f.RelacionarPastas(QStringLiteral("1"), QStringLiteral("2")));
    EXPECT_EQ(s.pedidos().back().corpo, R"({"pai_pas_rep":"1","filho_pas_rep":"2"})");
}

TEST_F(Arquivos, GetCadastroIdFiltraPorOrigemTabelaESistema) {
    std::string resposta = R"([{"cod_cad":12}])";
    s.defineResposta(
        [&resposta](const ServicoFalso::Pedido&, httplib::Response& res) { Json(res, 200, resposta); });
    TTrevantFilesCadastro c;
    c.Origem = QStringLiteral("LOG_CANCEL_ARQ_ASSINADOS");
    c.Tabela = QStringLiteral("DG_DOCASSINADO_CANCEL");
    c.Sistema = QStringLiteral("VORM");
    EXPECT_EQ(f.GetCadastroId(c), 12);
    EXPECT_EQ(
        s.pedidos()[0].parametro("fields"),
        "origem_cad,eq,LOG_CANCEL_ARQ_ASSINADOS;tabela_cad,eq,DG_DOCASSINADO_CANCEL;sistema_cad,eq,VORM");
    TTrevantFilesCadastro vazio;
    vazio.Sistema.clear();
    resposta = "[]";
    EXPECT_EQ(f.GetCadastroId(vazio), 0);
    EXPECT_EQ(s.pedidos()[1].consulta.count("fields"), 0u);
    resposta = R"([{"cod_cad":1},{"cod_cad":2}])";
    EXPECT_THROW(f.GetCadastroId(c), ETrevant);
}

TEST_F(Arquivos, SemTokenUsaOLoginReservaDasConfiguracoes) {
    TTrevantConfig::GetInstance().setAccessToken(QString());
    s.defineResposta([](const ServicoFalso::Pedido&, httplib::Response& res) { res.status = 204; });
    f.ExcluirPasta(1);
    // "usuario-teste:senha-teste" in Base64.
    EXPECT_EQ(s.pedidos()[0].cabecalho("Authorization"), "Basic dXN1YXJpby10ZXN0ZTpzZW5oYS10ZXN0ZQ==");
}

TEST_F(Arquivos, NovoArquivoEnviaOArquivoEOJsonEmPartes) {
    QTemporaryDir dir;
    const QByteArray conteudo("%PDF-1.4\n\x00\x01\xff fim", 18);
    const QString caminho = EscreveArquivo(dir.filePath(QStringLiteral("ata.pdf")), conteudo);
    int status = 201;
    s.defineResposta([&status](const ServicoFalso::Pedido&, httplib::Response& res) {
        Json(res, status, status < 300 ? R"({"cod_arq":555})" : R"({"error":"x"})");
    });
    TTrevantFilesArquivo a;
    a.setArquivo(caminho);
    a.Pasta = 31;
    a.Descricao = QStringLiteral("Ata");
    EXPECT_EQ(f.NovoArquivo(a), 555);
    const auto p = s.pedidos().at(0);
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.caminho, "/api/files/arquivos");
    ASSERT_EQ(p.partes.count("file"), 1u);
    EXPECT_EQ(p.partes.find("file")->second.filename, "ata.pdf");
    EXPECT_EQ(QByteArray::fromStdString(p.partes.find("file")->second.content), conteudo);
    ASSERT_EQ(p.partes.count("json"), 1u);
    EXPECT_EQ(p.partes.find("json")->second.content_type, "application/json; charset=utf-8");
    // Every field in its declared order.
    EXPECT_EQ(p.partes.find("json")->second.content,
              R"({"download_arq":"S","alterar_arq":"S","excluir_arq":"S","status_arq":0,)"
              R"("content_type_arq":"application/pdf","cod_pas_arq":31,"descricao_arq":"Ata",)"
              R"("ocerizar_arq":"S","assinar_arq":"N","id_arq":0})");
    status = 202;
    EXPECT_THROW(f.NovoArquivo(a), ETrevant);
    // Updating with a new content: PATCH, true only for 200 and 204.
    a.Id = 555;
    status = 200;
    EXPECT_TRUE(f.AtualizarArquivo(a));
    EXPECT_EQ(s.pedidos().back().metodo, "PATCH");
    EXPECT_EQ(s.pedidos().back().caminho, "/api/files/arquivos/555");
    status = 201;
    EXPECT_FALSE(f.AtualizarArquivo(a));
}

TEST_F(Arquivos, NovoArquivoSemServicoDizParaVerificarAUrl) {
    TTrevantConfig::GetInstance().setTrevantApiUrl(QStringLiteral("http://127.0.0.1:1"));
    TTrevantFilesArquivo a;
    try {
        f.NovoArquivo(a);
        ADD_FAILURE();
    } catch (const ETrevant& e) {
        EXPECT_STREQ(e.what(),
                     "Não foi possível fazer requisições para o servidor de arquivo. Verifique a URL base da "
                     "API externa.");
    }
}

TEST_F(Arquivos, DownloadTrazOsBytesOuLevantaOErro) {
    const QByteArray pdf("%PDF\x00\x01\x02", 7);
    s.defineResposta([&pdf](const ServicoFalso::Pedido& p, httplib::Response& res) {
        if (p.caminho == "/api/files/arquivos/10/download")
            return res.set_content(pdf.toStdString(), "application/pdf");
        if (p.caminho == "/api/files/arquivos/10/download/pades")
            return res.set_content("assinado", "application/pdf");
        if (p.caminho == "/api/files/arquivos/11/download")
            return Json(res, 400, R"([{"error":"a"},{"error":"b"}])");
        res.status = 404;
        res.set_content("<html>nada</html>", "text/html");
    });
    EXPECT_EQ(f.DownloadArquivo(10), pdf);
    EXPECT_EQ(s.pedidos()[0].cabecalho("Content-Type"), "application/octed-stream");
    EXPECT_EQ(f.DownloadArquivoPAdES(10), "assinado");
    try {
        f.DownloadArquivo(11);
        ADD_FAILURE();
    } catch (const ETrevant& e) {
        EXPECT_STREQ(e.what(), "a\r\nb");
    }
    try {
        f.DownloadArquivo(12);
        ADD_FAILURE();
    } catch (const ETrevant& e) {
        EXPECT_STREQ(e.what(), "HTTP/1.1 404 Not Found");
    }
}

TEST(Guid, CodigoDeAutenticidadeTem16Hexadecimais) {
    for (int i = 0; i < 20; ++i) {
        const QString g = GetNewGUID();
        EXPECT_EQ(g.size(), 32);
        const QString c = GetAuthenticityCode();
        EXPECT_EQ(c.size(), 16);
        for (const QChar ch : g + c)
            EXPECT_TRUE(QStringLiteral("0123456789ABCDEF").contains(ch)) << g.toStdString();
    }
}

} // namespace
