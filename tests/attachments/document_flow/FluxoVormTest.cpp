// The integration object against an accounting database and a fake document-flow service: the
// settings, the login, the cancellation-log bootstrap, the flags and the downloads.
#include "attachments/document_flow/FluxoVorm.h"
#include "ObjetosDaSuite.h"
#include "ServicoFalso.h"
#include "attachments/document_flow/IntegraFluxo.h"
#include "attachments/file_server/Modelos.h"
#include "attachments/http/TrevantRequest.h"
#include "core/Caminho.h"
#include "core/data/FDQuery.h"
#include "tools/banco/TempDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FluxoVorm : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        banco = new TempDatabase();
        banco->exec(QString::fromUtf8(ObjetosDaSuite));
        banco->exec(QStringLiteral(
            "INSERT INTO CADCLI (EST, MEXER, CGC) VALUES ('SP', '2026', '11222333000181');"
            "INSERT INTO DESFOR (PK_DESFOR, CODIF, INSMF, EMAIL) VALUES (1, 10, NULL, 'Ana@Prefeitura.gov');"
            "INSERT INTO SENHA (LOGIN, CPF, NOME, BLOQUEADO, CODIF) VALUES ('MARIA', '012.345.678-90', "
            "'Maria', 'F', 20);"
            "INSERT INTO SENHA (LOGIN, CPF, NOME, BLOQUEADO, CODIF) VALUES ('ANA', NULL, 'Ana', 'T', 10);"
            "INSERT INTO SENHA (LOGIN, CPF, NOME, BLOQUEADO, CODIF) VALUES ('', '99999999999', 'Sem login', "
            "'F', 30);"));
    }
    static void TearDownTestSuite() {
        delete banco;
        banco = nullptr;
    }
    void SetUp() override {
        DefineContaBanco([] { return ContaBanco{TempDatabase::user(), TempDatabase::password()}; });
        DefineConfiguracaoFluxo([] {
            return TConfiguracaoFluxo{{}, {}, QStringLiteral("reserva"), QStringLiteral("reserva-senha")};
        });
        TTrevantConfig::GetInstance().Reinicia();
        TFileManagerConfig::GetInstance().Reinicia();
        TFluxoVorm::DefineAvisoFalhaLogin([this](const QString& t) { avisos << t; });
        banco->exec(QStringLiteral("DELETE FROM INTEGRACAO"));
        integracao("FLUXO", "INTEGRADO", "S");
        integracao("FLUXO", "URLAPI", s.url().c_str());
        integracao("FLUXO", "URLBASE", "http://web.teste");
        s.defineResposta([this](const ServicoFalso::Pedido& p, httplib::Response& res) { servico(p, res); });
    }
    void TearDown() override {
        TFluxoVorm::DefineAvisoFalhaLogin({});
        TTrevantConfig::GetInstance().Reinicia();
        TFileManagerConfig::GetInstance().Reinicia();
        TTrevantFiles::DefineTempoLimite(900000);
        DefineConfiguracaoFluxo({});
        DefineContaBanco({});
    }

    static void integracao(const char* sistema, const char* campo, const char* valor) {
        auto c = banco->connect();
        TFDQuery q(c.get());
        q.setSQL(
            QStringLiteral("UPDATE OR INSERT INTO INTEGRACAO (SISTEMA, CAMPO, VALOR) VALUES (:S, :C, :V) "
                           "MATCHING (SISTEMA, CAMPO)"));
        q.ParamByName(u"S").setValue(QString::fromUtf8(sistema));
        q.ParamByName(u"C").setValue(QString::fromUtf8(campo));
        q.ParamByName(u"V").setValue(QString::fromUtf8(valor));
        q.ExecSQL();
    }
    static QString valor(const char* campo) {
        auto c = banco->connect();
        TFDQuery q(c.get());
        q.setSQL(QStringLiteral("SELECT VALOR FROM INTEGRACAO WHERE SISTEMA = 'FLUXO' AND CAMPO = :C"));
        q.ParamByName(u"C").setValue(QString::fromUtf8(campo));
        q.Open();
        return q.IsEmpty() ? QStringLiteral("<nenhum>") : q.FieldByName(u"VALOR").AsString();
    }

    // The service as the tests need it: one person, a login, an unknown cancellation-log record.
    void servico(const ServicoFalso::Pedido& p, httplib::Response& res) {
        const std::string& c = p.caminho;
        if (c == "/api/auth/anonymous")
            return Json(res, 200, "{}");
        if (c == "/api/fluxo/pessoas")
            return Json(res, 200,
                        p.parametro("fields") == "documento_pes,eq,01234567890" ? R"({"data":[{"id_pes":8}]})"
                                                                                : R"({"data":[]})");
        if (c == "/api/auth/users")
            return Json(res, 200, R"({"data":[{"id_usr":80,"login_usr":"maria.flow"}]})");
        if (c == "/api/auth/login" && p.metodo == "POST") {
            if (json::parse(p.corpo)["password"] != senhaServico)
                return Json(res, 401, R"({"error":"401 - senha inválida"})");
            return Json(res, 200, R"({"bearer":"CHAVE"})");
        }
        if (c == "/api/auth/login")
            return Json(res, 200, R"({"access":"ACESSO-SECRETO","refresh":"RENOVA"})");
        if (c == "/api/files/cadastros")
            return Json(res, 200, "[]");
        if (c == "//api/files/cadastros" && p.metodo == "POST")
            return Json(
                res, 200,
                R"({"cod_cad":500,"cod_pas":501,"origem_cad":"LOG_CANCEL_ARQ_ASSINADOS","descr_pas":"Log"})");
        if (c == "/api/files/arquivos/70/download")
            return res.set_content(std::string("%PDF-lei\0\x01", 10), "application/pdf");
        if (c == "/api/files/arquivos/71/download")
            return res.set_content("", "application/pdf");
        if (c == "/api/files/arquivos/72/download")
            return Json(res, 500, R"({"error":"falha interna"})");
        if (c == "/api/files/arquivos/73/download") {
            res.status = 200;
            return res.set_content("<html>login</html>", "text/html");
        }
        if (c == "/api/files/arquivos/74/download") {
            std::this_thread::sleep_for(std::chrono::milliseconds(3000));
            return res.set_content("tarde", "application/pdf");
        }
    }

    std::unique_ptr<TFluxoVorm> cria(const QString& login = QStringLiteral("maria"),
                                     const QString& senha = QStringLiteral("s3nha")) {
        return std::make_unique<TFluxoVorm>(banco->path(), login, senha);
    }

    static TempDatabase* banco;
    ServicoFalso s;
    QStringList avisos;
    std::string senhaServico = "s3nha";
};
TempDatabase* FluxoVorm::banco = nullptr;

TEST_F(FluxoVorm, LoginECriacaoDoLogDeCancelamento) {
    integracao("FLUXO", "ASSINADIGITAL", " s ");
    auto f = cria();
    EXPECT_TRUE(f->Integrado());
    EXPECT_TRUE(f->LoginEfetuado());
    EXPECT_TRUE(f->HabilitaServidorArquivos());
    EXPECT_FALSE(f->IntegradoAPIArquivos());
    EXPECT_TRUE(f->AssinarDocumentos());
    EXPECT_FALSE(f->PermiteProcesso());
    EXPECT_TRUE(f->MsgErroLogin().isEmpty());
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(f->TokenAcessoUsuario(), "Bearer ACESSO-SECRETO");
    EXPECT_EQ(TTrevantConfig::GetInstance().RefreshToken(), "Bearer RENOVA");
    EXPECT_EQ(TTrevantConfig::GetInstance().TrevantUrl(), "http://web.teste/");
    EXPECT_EQ(valor("CANCEL_ID_ANEXOS"), "500");
    EXPECT_EQ(valor("CANCEL_ID_FX_PASTA"), "501");

    const auto p = s.pedidos();
    std::vector<std::string> caminhos;
    for (const auto& x : p)
        caminhos.push_back(x.metodo + " " + x.caminho);
    const std::vector<std::string> esperado = {"GET /api/auth/anonymous",   "GET /api/fluxo/pessoas",
                                               "GET /api/auth/users",       "POST /api/auth/login",
                                               "GET /api/auth/login",       "GET /api/files/cadastros",
                                               "POST //api/files/cadastros"};
    EXPECT_EQ(caminhos, esperado);
    EXPECT_EQ(json::parse(p[3].corpo)["username"], "maria.flow");
    EXPECT_EQ(p[4].cabecalho("x-system"), "VORM");
    EXPECT_EQ(
        p[5].parametro("fields"),
        "origem_cad,eq,LOG_CANCEL_ARQ_ASSINADOS;tabela_cad,eq,DG_DOCASSINADO_CANCEL;sistema_cad,eq,VORM");
    EXPECT_EQ(p[5].cabecalho("Authorization"), "Bearer ACESSO-SECRETO");
    // The file-server client sends the token as its own setter keeps it.
    EXPECT_EQ(p[6].cabecalho("Authorization"), "Bearer ACESSO-SECRETO");
    const json registro = json::parse(p[6].corpo);
    EXPECT_EQ(registro["origem_cad"], "LOG_CANCEL_ARQ_ASSINADOS");
    EXPECT_EQ(registro["tabela_cad"], "DG_DOCASSINADO_CANCEL");
    EXPECT_EQ(registro["sistema_cad"], "VORM");
    EXPECT_EQ(registro["mainFolder"]["descr_pas"], "Log cancelamento arquivos assinados");

    // Stored ids: nothing is created again.
    s.limpa();
    TTrevantConfig::GetInstance().Reinicia();
    auto outro = cria();
    EXPECT_TRUE(outro->LoginEfetuado());
    for (const auto& x : s.pedidos())
        EXPECT_EQ(x.caminho.find("/api/files"), std::string::npos) << x.caminho;
}

TEST_F(FluxoVorm, IdsGuardadosInvalidosSaoCriadosDeNovo) {
    for (const char* guardado : {"0", "abc"}) {
        integracao("FLUXO", "CANCEL_ID_ANEXOS", guardado);
        integracao("FLUXO", "CANCEL_ID_FX_PASTA", "7");
        TTrevantConfig::GetInstance().Reinicia();
        auto f = cria();
        EXPECT_TRUE(f->LoginEfetuado());
        EXPECT_EQ(valor("CANCEL_ID_ANEXOS"), "500") << guardado;
        EXPECT_EQ(valor("CANCEL_ID_FX_PASTA"), "501") << guardado;
    }
}

TEST_F(FluxoVorm, LoginRecusadoAvisaSemOTokenEMantemIntegrado) {
    senhaServico = "outra";
    auto f = cria();
    EXPECT_TRUE(f->Integrado());
    EXPECT_FALSE(f->LoginEfetuado());
    EXPECT_FALSE(f->HabilitaServidorArquivos());
    EXPECT_EQ(f->MsgErroLogin(), "<b>NÂO AUTORIZADO!</b>401 - senha inválida");
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(u"FALHA NO LOGIN!"));
    EXPECT_TRUE(avisos[0].contains(u"<em><q><b>NÂO AUTORIZADO!</b>401 - senha inválida</q></em></p>"));
    EXPECT_FALSE(avisos[0].contains(u"s3nha"));
    EXPECT_FALSE(avisos[0].contains(u"outra"));
    EXPECT_EQ(valor("CANCEL_ID_ANEXOS"), "<nenhum>");
}

TEST_F(FluxoVorm, UsuarioNaoAchadoNoServico) {
    auto f = cria(QStringLiteral("ana"));
    EXPECT_TRUE(f->Integrado());
    EXPECT_FALSE(f->LoginEfetuado());
    EXPECT_TRUE(f->MsgErroLogin().startsWith(u"Nenhuma pessoa localizada com o documento informado"));
}

TEST_F(FluxoVorm, LoginComArrobaOuVazioNaoTentaOServico) {
    for (const char* login : {" @suporte", ""}) {
        s.limpa();
        auto f = cria(QString::fromUtf8(login));
        EXPECT_TRUE(f->Integrado());
        EXPECT_FALSE(f->LoginEfetuado());
        EXPECT_TRUE(s.pedidos().empty()) << login;
        EXPECT_TRUE(avisos.isEmpty());
    }
}

TEST_F(FluxoVorm, ServicoForaDoArNaoTravaNemLevanta) {
    integracao("FLUXO", "URLAPI", "http://127.0.0.1:1");
    auto f = cria();
    EXPECT_TRUE(f->Integrado());
    EXPECT_FALSE(f->LoginEfetuado());
    EXPECT_EQ(avisos.size(), 1);
    EXPECT_FALSE(f->DownloadArquivo(70).has_value());
}

TEST_F(FluxoVorm, BancoInacessivelDeixaTudoDesligado) {
    TFluxoVorm f(QStringLiteral("/nao/existe/VORM.FDB"), QStringLiteral("maria"), QStringLiteral("x"));
    EXPECT_FALSE(f.Integrado());
    EXPECT_FALSE(f.LoginEfetuado());
    EXPECT_TRUE(s.pedidos().empty());
}

TEST_F(FluxoVorm, ApiDeArquivosSemIntegracaoUsaOLoginReserva) {
    integracao("FLUXO", "INTEGRADO", "N");
    integracao("FLUXO", "URLAPI", "");
    integracao("DB_ANEXOS", "INTEGRADO", "S");
    integracao("DB_ANEXOS", "URL_API", s.url().c_str());
    integracao("DB_ANEXOS", "URL_BASE", "http://web.teste");
    auto f = cria();
    EXPECT_FALSE(f->Integrado());
    EXPECT_FALSE(f->LoginEfetuado());
    EXPECT_TRUE(f->IntegradoAPIArquivos());
    EXPECT_EQ(f->ConfUrlAPI(), QString::fromStdString(s.url()));
    EXPECT_EQ(valor("CANCEL_ID_ANEXOS"), "500");
    const auto p = s.pedidos();
    ASSERT_FALSE(p.empty());
    // "reserva:reserva-senha" in Base64.
    EXPECT_EQ(p[0].cabecalho("Authorization"), "Basic cmVzZXJ2YTpyZXNlcnZhLXNlbmhh");
}

TEST_F(FluxoVorm, DownloadArquivoNuncaLevanta) {
    auto f = cria();
    ASSERT_TRUE(f->LoginEfetuado());
    TTrevantFiles::DefineTempoLimite(1000);
    const auto doc = f->DownloadArquivo(70);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(*doc, QByteArray("%PDF-lei\0\x01", 10));
    for (qint64 id : {71, 72, 73, 74, 75})
        EXPECT_FALSE(f->DownloadArquivo(id).has_value()) << id;
}

TEST_F(FluxoVorm, IdentificaCpfPorCpfEmailOuLogin) {
    TIntegraFluxo i(banco->path(), -1);
    const struct {
        const char* entrada;
        const char* cpf;
        const char* status;
    } casos[] = {
        {"maria", "01234567890", "ATIVO"},          // login, any case
        {"1234567890", "01234567890", "ATIVO"},     // digits without the leading zero
        {"012_345_678_90", "01234567890", "ATIVO"}, // "_" dropped for the tax number
        {"ana@prefeitura.gov", "", "BLOQUEADO"},    // staff e-mail: found, no tax number
        {"99999999999", "", "BLOQUEADO"},           // a row without login is never found
        {"ninguem", "", "BLOQUEADO"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(i.identificaCPF(QString::fromUtf8(c.entrada)), c.cpf) << c.entrada;
        EXPECT_EQ(i.vStatusUsuario, c.status) << c.entrada;
    }
    QString msg;
    EXPECT_TRUE(i.CPFExiste(QStringLiteral("01234567890"), msg));
    EXPECT_EQ(msg, "CPF 01234567890 já existe para o usuário Maria");
    EXPECT_FALSE(i.CPFExiste(QStringLiteral("555"), msg));
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_TRUE(i.FiltroDB(QStringLiteral("S"), QStringLiteral("AND")).isEmpty());
    TIntegraFluxo dois(banco->path(), 2);
    EXPECT_EQ(dois.FiltroDB(QString(), QStringLiteral("AND")), "  AND DB = 2 ");
    EXPECT_EQ(dois.FiltroDB(QStringLiteral("S"), QStringLiteral("AND")), "  AND S.DB = 2 ");
}

TEST_F(FluxoVorm, OperacoesDePastasEArquivosRespondemComMensagens) {
    auto f = cria();
    QString msg;
    EXPECT_FALSE(f->RemoverArquivo(msg, 0));
    EXPECT_EQ(msg, "Id do arquivo inválido (0)!");
    EXPECT_EQ(f->UploadArquivo(msg, nullptr), -1);
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_FALSE(f->ExcluirPastaVirtualAnexos(5, QStringLiteral("X")));
    EXPECT_FALSE(f->AssinarArquivoUsuarioLogado(0, QString(), QString(), msg));

    s.limpa();
    s.defineResposta([](const ServicoFalso::Pedido&, httplib::Response& res) { res.status = 204; });
    EXPECT_TRUE(
        f->AssinarArquivoUsuarioLogado(9, QStringLiteral("/nao/existe.pfx"), QStringLiteral("x"), msg));
    EXPECT_EQ(s.pedidos().back().metodo, "PATCH");
    EXPECT_EQ(json::parse(s.pedidos().back().corpo), json::parse(R"({"assinar_arq":"S"})"));
    EXPECT_TRUE(f->MoverArquivoLogCancelamento(msg, 9));
    EXPECT_EQ(json::parse(s.pedidos().back().corpo), json::parse(R"({"cod_pas_arq":501})"));

    s.defineResposta(
        [](const ServicoFalso::Pedido&, httplib::Response& res) { Json(res, 404, R"({"error":"sumiu"})"); });
    EXPECT_FALSE(f->RemoverArquivo(msg, 3));
    EXPECT_EQ(msg, "sumiu");
    try {
        f->ExcluirRelacionamentoPasta(QStringLiteral("1"), QStringLiteral("x"));
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(u"Erro o Excluir o Relacionamento de Pastas: "));
    }
}

TEST_F(FluxoVorm, CriarPastaVirtualComCadastroDevolveARaizOuUmaSubpasta) {
    auto f = cria();
    s.defineResposta([](const ServicoFalso::Pedido& p, httplib::Response& res) {
        if (p.caminho == "/api/files/cadastros/40/pastas")
            return Json(res, 200, R"([{"cod_pas":41}])");
        if (p.caminho == "/api/files/pastas/41")
            return Json(res, 201, R"({"cod_pas":42})");
    });
    TTrevantFilesPasta pasta;
    pasta.Cadastro = 40;
    RecordCadPasta r =
        f->CriarPastaVirtualAnexos(pasta, QStringLiteral("X"), QStringLiteral("T"), false, QString());
    EXPECT_EQ(r.IdCad, 40);
    EXPECT_EQ(r.IdPasta, 41);
    r = f->CriarPastaVirtualAnexos(pasta, QStringLiteral("X"), QStringLiteral("T"), true, QString());
    EXPECT_EQ(r.IdPasta, 42);
    EXPECT_THROW(f->CriarPastaVirtualAnexos(pasta, {}, {}, false, QStringLiteral("abc")), std::exception);
}

TEST_F(FluxoVorm, ProcessoComNomeVazioNaoFazNada) {
    auto f = cria();
    s.limpa();
    f->Processo(QStringLiteral("  "), true, 0, 0);
    EXPECT_TRUE(s.pedidos().empty());
}

} // namespace
