// A 2026 run whose documents come from the document-flow service: the integration object logs in at
// a fake service, is published as the program publishes it, and the run's writer takes the works'
// signed spreadsheet from the service into the run's archive.
#include "../document_flow/ObjetosDaSuite.h"
#include "../document_flow/ServicoFalso.h"
#include "app/Principal.h"
#include "app/ZylModulo.h"
#include "attachments/document_flow/FluxoVorm.h"
#include "attachments/file_server/Modelos.h"
#include "attachments/http/TrevantConfig.h"
#include "core/DM.h"
#include "core/DMFixture.h"
#include "core/IFluxoVorm.h"
#include "core/data/EvCriptografa.h"
#include "generators/anexos/GestorAnexosDireto.h"
#include "generators/common/Execucao.h"
#include "support/Geracao.h"
#include "support/QtApp.h"
#include "support/Zip.h"

#include <QThreadPool>

namespace {

// Works 7 of the town hall, registered in March, signed through the service: its bid spreadsheet is
// document 21 of the file store.
const char* const kDados = R"(
INSERT INTO CADCLI (EST, MEXER, EMPRESA, CGC, CID, CIDADE_IBGE, DB) VALUES ('RO', '2026', 1, '11.111.111/0001-11', 'PORTO VELHO', '1100205', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (1, 'PREFEITURA', 1001, '11.111.111/0001-11', -1);
INSERT INTO SENHA (LOGIN, CPF, NOME, BLOQUEADO, CODIF) VALUES ('MARIA', '012.345.678-90', 'Maria', 'F', 20);
INSERT INTO CADOBRA (PK_CADOBRA, DB, NUMERO, EMPRESA, SEQUENCIAL, DATA, DESCRICAO, ANO, VALOR, ASSINATURADIGITAL, ID_FX_ARQUIVO) VALUES (1, -1, 7, 1, 100, '2026-03-10', 'PONTE', 2026, 1000, 'S', 21);
INSERT INTO INTEGRACAO (SISTEMA, CAMPO, VALOR) VALUES ('FLUXO', 'INTEGRADO', 'S');
INSERT INTO INTEGRACAO (SISTEMA, CAMPO, VALOR) VALUES ('FLUXO', 'ASSINADIGITAL', 'S');
INSERT INTO INTEGRACAO (SISTEMA, CAMPO, VALOR) VALUES ('FLUXO', 'URLBASE', 'http://web.teste');
)";

// The stored spreadsheet: binary bytes, a NUL among them, that must arrive unchanged.
const std::string kPlanilha = std::string("PK\x03\x04planilha\0\xff\x80", 15) + "fim";
const char* const kChavePassagem = "Pz4!";

class FluxoNaGeracao : public DMFixture {
protected:
    void SetUp() override {
        DMFixture::SetUp();
        AppTeste();
        guarda("VORM_CHAVE_PASSAGEM", kChavePassagem);
        guarda("VORM_WORK_DIR", (tmp.path() + "/trabalho/").toUtf8());
        QDir().mkpath(tmp.path() + "/trabalho");
        contabil = criaContabil("2026", QString::fromLatin1(ObjetosDaSuite) + QString::fromUtf8(kDados) +
                                            "INSERT INTO INTEGRACAO (SISTEMA, CAMPO, VALOR) VALUES ('FLUXO', "
                                            "'URLAPI', '" +
                                            QString::fromStdString(s.url()) + "');");
        settingsAno("2026");
        DefineConfiguracaoFluxo([] { return TConfiguracaoFluxo{}; });
        TTrevantConfig::GetInstance().Reinicia();
        TFileManagerConfig::GetInstance().Reinicia();
        TFluxoVorm::DefineAvisoFalhaLogin([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
        s.defineResposta([](const ServicoFalso::Pedido& p, httplib::Response& res) { servico(p, res); });
    }
    void TearDown() override {
        DefineFluxoVorm(nullptr);
        DefineFabricaFluxoVorm({});
        TFluxoVorm::DefineAvisoFalhaLogin({});
        DefineConfiguracaoFluxo({});
        TTrevantConfig::GetInstance().Reinicia();
        TFileManagerConfig::GetInstance().Reinicia();
        vLoginUsuario.clear();
        vSenhaUsuario.clear();
        DMFixture::TearDown();
    }

    // The service as a login and one download need it.
    static void servico(const ServicoFalso::Pedido& p, httplib::Response& res) {
        const std::string& c = p.caminho;
        if (c == "/api/auth/anonymous")
            return Json(res, 200, "{}");
        if (c == "/api/fluxo/pessoas")
            return Json(res, 200, R"({"data":[{"id_pes":8}]})");
        if (c == "/api/auth/users")
            return Json(res, 200, R"({"data":[{"id_usr":80,"login_usr":"maria.flow"}]})");
        if (c == "/api/auth/login" && p.metodo == "POST")
            return Json(res, 200, R"({"bearer":"CHAVE"})");
        if (c == "/api/auth/login")
            return Json(res, 200, R"({"access":"ACESSO-DA-TAREFA","refresh":"RENOVA"})");
        if (c == "/api/files/cadastros")
            return Json(res, 200, "[]");
        if (c == "//api/files/cadastros")
            return Json(res, 200, R"({"cod_cad":500,"cod_pas":501})");
        if (c == "/api/files/arquivos/21/download")
            return res.set_content(kPlanilha, "application/octet-stream");
    }

    // March of the works list, as the screen starts it, wired as the program wires a run.
    void gera() {
        saida = std::make_unique<QTemporaryDir>();
        TesteGeracao g(DM->Conexao, TesteGeracao::DoExercicio(2026), 2026, 3);
        g.pedido.anexos = FontesAnexosDoModulo([] { return false; });
        g.pedido.calculaBalancete = [](int, int, const QString&) { return true; };
        g.pedido.pasta = saida->path() + u'/';
        g.pedido.codAudesp = QStringLiteral("1001");
        g.geraOuFalha({QStringLiteral("RolObras")});
        fonte = g.gerador().UsaAnexos();
    }
    QByteArray arquivo(const QString& nome) const {
        QFile f(QDir(saida->path()).filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::map<QString, QByteArray> planilhas() const {
        return MembrosZip(QDir(saida->path()).filePath(QStringLiteral("PlanLicitacao.zip")));
    }
    // "METHOD path" of every request the service received.
    std::vector<std::string> pedidos(const std::string& caminho) const {
        std::vector<std::string> r;
        for (const auto& p : s.pedidos())
            if (p.caminho == caminho)
                r.push_back(p.metodo + ' ' + p.cabecalho("Authorization"));
        return r;
    }

    ServicoFalso s;
    QString contabil;
    std::unique_ptr<QTemporaryDir> saida;
    TUsaAnexosCadObra fonte = TUsaAnexosCadObra::uaNaoUsa;
};

// The hand-over block of a user as the suite's main program sends it.
TfrmZylModulo usuario(const QString& login, const QString& senha) {
    const TEvCriptografa crip(QString::fromLatin1(kChavePassagem));
    QByteArray b(TfrmZylModulo::kTamanhoBloco, '\0');
    for (const auto& [slot, valor] :
         {std::pair{TfrmZylModulo::kLogin, login}, std::pair{TfrmZylModulo::kSenha, senha}}) {
        const QByteArray hex = crip.TextToCriptoHex(valor).toLatin1();
        b[slot.deslocamento] = char(hex.size());
        b.replace(slot.deslocamento + 1, hex.size(), hex);
    }
    TfrmZylModulo z;
    z.WMCopyData(b);
    return z;
}

} // namespace

TEST_F(FluxoNaGeracao, RunTakesTheSignedDocumentFromTheServiceIntoItsArchive) {
    TDM dm;
    DefineFluxoVorm(std::make_shared<TFluxoVorm>(contabil, QStringLiteral("maria"), QStringLiteral("s3nha")));
    gera();
    EXPECT_EQ(fonte, TUsaAnexosCadObra::uaTrevant);
    // The record names the member, the archive holds the service's bytes under that name.
    EXPECT_TRUE(arquivo("RolObras.xml").contains("<planlic>PK_7_LIC.xlsx</planlic>"));
    const auto membros = planilhas();
    ASSERT_EQ(membros.size(), 1u);
    EXPECT_EQ(membros.begin()->first, "PK_7_LIC.xlsx");
    EXPECT_EQ(membros.begin()->second, QByteArray::fromStdString(kPlanilha));
    EXPECT_EQ(ZipInvalido(QDir(saida->path()).filePath("PlanLicitacao.zip")), "");
    // One download, with the session's token; the token reaches no file of the run.
    EXPECT_EQ(pedidos("/api/files/arquivos/21/download"),
              std::vector<std::string>{"GET Bearer ACESSO-DA-TAREFA"});
    for (const QString& nome : QDir(saida->path()).entryList(QDir::Files))
        EXPECT_FALSE(arquivo(nome).contains("ACESSO-DA-TAREFA")) << nome.toStdString();
}

// The client the start-up task publishes is the one a run reads when it starts: no second login,
// its token on the download; a run after the client is withdrawn takes nothing from the service.
TEST_F(FluxoNaGeracao, RunUsesTheClientTheStartUpTaskPublished) {
    TDM dm;
    RegistraFluxoVorm();
    {
        TFrmPrincipal w(usuario(QStringLiteral("maria"), QStringLiteral("s3nha")));
        QThreadPool::globalInstance()->waitForDone();
    }
    const std::shared_ptr<IFluxoVorm> publicado = FluxoVorm();
    auto* cliente = dynamic_cast<TFluxoVorm*>(publicado.get());
    ASSERT_NE(cliente, nullptr);
    ASSERT_TRUE(cliente->LoginEfetuado());
    EXPECT_EQ(pedidos("/api/auth/login").size(), 2u);

    s.limpa();
    gera();
    EXPECT_EQ(fonte, TUsaAnexosCadObra::uaTrevant);
    EXPECT_TRUE(pedidos("/api/auth/login").empty());
    EXPECT_EQ(pedidos("/api/files/arquivos/21/download"),
              std::vector<std::string>{"GET " + cliente->TokenAcessoUsuario().toStdString()});
    EXPECT_EQ(planilhas().count("PK_7_LIC.xlsx"), 1u);

    DefineFluxoVorm(nullptr);
    s.limpa();
    gera();
    EXPECT_EQ(fonte, TUsaAnexosCadObra::uaNaoUsa);
    EXPECT_TRUE(s.pedidos().empty());
    EXPECT_TRUE(planilhas().empty());
}
