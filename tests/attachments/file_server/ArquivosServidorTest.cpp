// The file-store client: models, sizes, names, requests and the window driven offscreen.
#include "ServicoFalso.h"
#include "attachments/file_server/FileManager.h"
#include "attachments/file_server/FileManagerRequest.h"
#include "attachments/file_server/FrmFileControl.h"
#include "attachments/http/TrevantConfig.h"
#include "attachments/http/TrevantRequest.h"
#include "core/Dialogo.h"
#include "core/ui/Dialogs.h"
#include "core/ui/KitTeste.h"
#include "core/ui/Wait.h"
#include "support/MensagensSimples.h"
#include "support/QtApp.h"

#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <condition_variable>
#include <utility>

namespace {

// A unit is left only above its limit, not at it: 1024 is still written in bytes while 1100
// becomes 1100 / 1024 = 1.074, shown as "1,07 KB". The decimal mark is a comma, at most two
// decimals appear here and zeros at the end are dropped, so 1536 gives "1,5 KB" and not "1,50 KB".
// A byte or a few past a whole megabyte round away, as in 1048577 and 5242885.
TEST(ModelosArquivos, TamanhoFormatado) {
    const struct {
        qint64 bytes;
        const char* texto;
    } casos[] = {{0, "0 Bytes"},    {1024, "1024 Bytes"},          {1536, "1,5 KB"}, {5242885, "5 MB"},
                 {1048577, "1 MB"}, {3 * 1024 * 1024 + 1, "3 MB"}, {1100, "1,07 KB"}};
    // The byte count is streamed into the failure text, since the cases share one line and would
    // otherwise be told apart only by their texts.
    for (const auto& c : casos)
        EXPECT_EQ(TFunctions::FormatFileSize(c.bytes), c.texto) << c.bytes;
}

// Formatting lowers the case, strips the accents and turns blanks and hyphens into underscores,
// leaving the dot of the extension.
TEST(ModelosArquivos, NomeGuardadoMinusculoComAExtensao) {
    EXPECT_EQ(TFunctions::FormatFileName(QStringLiteral("Relatório Final-2024.PDF")),
              "relatorio_final_2024.pdf");
    TGrArquivo a;
    // The name part is lowered but Extension keeps the case it was given. "relatorio.pdf" does not
    // end in ".PDF", so the extension is put after it; below, "ata_1.pdf" already ends in ".pdf"
    // and nothing is added.
    a.setNome(QStringLiteral("Relatorio.PDF"));
    EXPECT_EQ(a.Nome(), "relatorio.pdf.PDF");
    EXPECT_EQ(a.Extension, ".PDF");
    TGrArquivo b;
    b.setNome(QStringLiteral("ata 1.pdf"));
    EXPECT_EQ(b.Nome(), "ata_1.pdf");
    const json j = b.ToJson();
    EXPECT_FALSE(j.contains("temporario_arq")); // empty texts stay out
    EXPECT_EQ(j["validar_duplicado_arq"], true);
    // Unlike an empty text, content without a value stays in the JSON as null. The local path is
    // left out altogether.
    EXPECT_TRUE(j["content"].is_null());
    EXPECT_FALSE(j.contains("path"));
}

// A token without a scheme gets "bearer " in front, one that already has it keeps its own letter
// case, and a blank one is ignored, so the last good token stays. The configuration is a singleton
// shared with the other tests, hence the reset at both ends.
TEST(ModelosArquivos, TokenDoServidorDeArquivos) {
    TFileManagerConfig& c = TFileManagerConfig::GetInstance();
    c.Reinicia();
    c.setAccessToken(QStringLiteral("abc"));
    EXPECT_EQ(c.AccessToken(), "bearer abc");
    c.setAccessToken(QStringLiteral("Bearer xyz"));
    EXPECT_EQ(c.AccessToken(), "Bearer xyz");
    c.setAccessToken(QStringLiteral("   "));
    EXPECT_EQ(c.AccessToken(), "Bearer xyz");
    c.Reinicia();
}

TEST(ModelosArquivos, FiguraPelaExtensao) {
    EXPECT_EQ(ImageIndex(ExtensionToImage(QStringLiteral(".XLSX"))), 21);
    EXPECT_EQ(ImageIndex(ExtensionToImage(QStringLiteral(".jpeg"))), 20);
    // One letter away from ".jpeg" and the picture is another, 8 instead of 20: the whole
    // extension has to match.
    EXPECT_EQ(ImageIndex(ExtensionToImage(QStringLiteral(".jpef"))), 8);
    EXPECT_EQ(ImageIndex(ExtensionToImage(QStringLiteral(".rar"))), 23);
}

// Next adds a folder to the trail and Previous drops the last one, rewriting the label each time.
// The first folder is the floor: with three folders Previous succeeds twice, then returns false
// and leaves the label on "Arquivos".
TEST(CaminhoDePastas, VaiEVolta) {
    // Qt needs its application object before the first widget is built, so this goes ahead of the
    // label.
    AppTeste();
    QLabel caminho;
    QWidget anterior;
    TPathControl p(&caminho, &anterior);
    p.Next(QStringLiteral("1"), QStringLiteral("Arquivos"));
    EXPECT_FALSE(p.HasPrevious());
    p.Next(QStringLiteral("2"), QStringLiteral("A"));
    p.Next(QStringLiteral("3"), QStringLiteral("B"));
    EXPECT_EQ(caminho.text(), "Arquivos > A > B");
    EXPECT_TRUE(p.Previous());
    EXPECT_EQ(caminho.text(), "Arquivos > A");
    EXPECT_EQ(p.GetCurrentFolderId(), "2");
    EXPECT_TRUE(p.Previous());
    EXPECT_FALSE(p.Previous());
    EXPECT_EQ(caminho.text(), "Arquivos");
}

// Each test gets a new fixture and so a new fake service with an empty list of requests. The
// client, however, reads its address and tokens from singletons, which outlive the test: SetUp
// points them at this service and TearDown clears them.
class Servidor : public ::testing::Test {
protected:
    void SetUp() override {
        AppTeste();
        DefineConfiguracaoFluxo([] { return TConfiguracaoFluxo{}; });
        // The reset has to come before the setters, or it would wipe the address and the tokens
        // just given.
        TTrevantConfig::GetInstance().Reinicia();
        TTrevantConfig::GetInstance().setTrevantApiUrl(QString::fromStdString(s.url()));
        TTrevantConfig::GetInstance().setAccessToken(QStringLiteral("Bearer T1"));
        TTrevantConfig::GetInstance().setRefreshToken(QStringLiteral("Bearer R1"));
        TFileManagerConfig::GetInstance().Reinicia();
    }
    void TearDown() override {
        // The answering functions set by the tests capture local variables by reference, so they
        // must not stay installed once the test body has ended.
        DefineRespondeDialogo({});
        DefineRespondeEntrada({});
        TTrevantConfig::GetInstance().Reinicia();
        TFileManagerConfig::GetInstance().Reinicia();
        DefineConfiguracaoFluxo({});
    }
    ServicoFalso s;
};

TEST_F(Servidor, EnderecosTokenEUmaRenovacao) {
    // Counts only the calls that are not refreshes, because the refresh is answered before the
    // counter is touched. The first such call is refused with 403 and the second succeeds.
    int vezes = 0;
    s.defineResposta([&vezes](const ServicoFalso::Pedido& p, httplib::Response& res) {
        if (p.caminho == "//api/auth/refresh")
            return Json(res, 200, R"({"access":"T2"})");
        if (++vezes == 1)
            return Json(res, 403, "{}");
        Json(res, 200, R"({"possui_arquivos":true})");
    });
    auto f = TFileManagerUtils::GetNew(5, true);
    EXPECT_TRUE(f->HasFiles(QStringLiteral("9")));
    const auto p = s.pedidos();
    // One call of HasFiles makes three requests: the refused one with the access token T1, the
    // refresh with the refresh token R1, and the repeat with the new token T2. T2 came without a
    // scheme, so it travels as "bearer T2".
    ASSERT_EQ(p.size(), 3u);
    // Paths are recorded as they arrive, with the double slash at the start; the fake answers in
    // this file have to compare against that same form.
    EXPECT_EQ(p[0].caminho, "//api/files/cadastros/9/possuiarquivos");
    EXPECT_EQ(p[0].cabecalho("Authorization"), "Bearer T1");
    EXPECT_EQ(p[1].cabecalho("Authorization"), "Bearer R1");
    EXPECT_EQ(p[2].cabecalho("Authorization"), "bearer T2");
}

TEST_F(Servidor, ErrosDaRespostaViramLinhas) {
    // Three kinds of failure: a JSON with "error", a JSON without it, and a page that is not JSON
    // at all.
    s.defineResposta([](const ServicoFalso::Pedido& p, httplib::Response& res) {
        if (p.caminho == "//api/files/cadastros/1")
            return Json(res, 400, R"({"error":"Cadastro com arquivos"})");
        if (p.caminho == "//api/files/cadastros/2")
            return Json(res, 404, "{}");
        res.status = 500;
        res.set_content("<html/>", "text/html");
    });
    auto f = TFileManagerUtils::GetNew(5, true);
    EXPECT_EQ(f->DeleteRegister(QStringLiteral("1"))->Mensagem(), "Cadastro com arquivos");
    // A failure whose answer carries no "error" still counts as a success of the response.
    EXPECT_TRUE(f->DeleteRegister(QStringLiteral("2"))->IsSuccess());
    EXPECT_TRUE(f->DeleteRegister(QStringLiteral("3"))->IsSuccess());
    // This path matches neither register and gets the 500. The result here is a plain bool, and
    // the same failure that counts as a success in a response comes back as false.
    EXPECT_FALSE(f->DeleteFileById(3));
    // Both requests ask for the same address and get the same 404. Only the response object
    // differs: with one to fill, Get(true) returns true; without one it returns false.
    TFileManagerRequest r(NovaResposta());
    EXPECT_TRUE(r.Resource(QStringLiteral("cadastros/2")).Get(true));
    TFileManagerRequest semResposta;
    EXPECT_FALSE(semResposta.Resource(QStringLiteral("cadastros/2")).Get(true));
}

TEST_F(Servidor, LimiteDeTamanhoEEnvio) {
    QTemporaryDir dir;
    // The length is given because the content holds a zero byte, at which a plain C string would
    // end: 8 characters, the line break's 2 and the last 2 make 12.
    const QByteArray conteudo("%PDF-1.7\r\n\x00\xff", 12);
    const QString caminho = EscreveArquivo(dir.filePath(QStringLiteral("Nota Fiscal.pdf")), conteudo);
    s.defineResposta(
        [](const ServicoFalso::Pedido&, httplib::Response& res) { Json(res, 200, R"({"cod_arq":88})"); });
    auto f = TFileManagerUtils::GetNew(5, true);
    // The second argument is the folder the file goes to; it comes out as cod_pas_arq in the
    // "json" part of the upload. Name and size are taken from the file on disk.
    TGrArquivo a = f->GetNewFile(caminho, 31);
    EXPECT_EQ(a.Nome(), "nota_fiscal.pdf");
    EXPECT_EQ(a.Tamanho, 12);
    EXPECT_TRUE(f->UploadFile(a)->IsSuccess());
    // The upload writes the id from the answer back into the file object passed to it.
    EXPECT_EQ(a.Id, 88);
    const auto p = s.pedidos().at(0);
    EXPECT_EQ(p.caminho, "//api/files/arquivos");
    EXPECT_EQ(QByteArray::fromStdString(p.partes.find("file")->second.content), conteudo);
    EXPECT_EQ(json::parse(p.partes.find("json")->second.content)["cod_pas_arq"], 31);
    // The limit is checked against Tamanho, not against the 12 bytes on disk, so no large file is
    // needed. 5242886 is the first size refused and 5242885, which is 5 * 1024 * 1024 + 5, the
    // last one accepted.
    a.Tamanho = 5242886;
    const IResponse grande = f->UploadFile(a);
    EXPECT_EQ(grande->Mensagem(), "O tamanho máximo permitido é de 5 MB");
    // Still the one request from before: a file over the limit is refused without asking the
    // store.
    EXPECT_EQ(s.pedidos().size(), 1u);
    a.Tamanho = 5242885;
    EXPECT_TRUE(f->UploadFile(a)->IsSuccess());
}

// The top-level keys of a JSON text in the order they are written.
std::vector<std::string> chaves(const std::string& texto) {
    std::vector<std::string> r;
    // The ordered type is needed here, as the library's default object sorts its keys and would
    // hide the order in which they were written.
    const auto o = nlohmann::ordered_json::parse(texto);
    for (auto it = o.begin(); it != o.end(); ++it)
        r.push_back(it.key());
    return r;
}

// The models travel field by field in their declared order; only empty texts and arrays stay out,
// an unset date-time goes as the zero date.
TEST_F(Servidor, CorposNaOrdemDosCamposDosModelos) {
    QTemporaryDir dir;
    const QString caminho = EscreveArquivo(dir.filePath(QStringLiteral("ata.pdf")), "%PDF");
    // One answer serves both calls: it carries an id for the file, the register and the folder
    // together.
    s.defineResposta([](const ServicoFalso::Pedido&, httplib::Response& res) {
        Json(res, 200, R"({"cod_arq":1,"cod_cad":2,"cod_pas":3})");
    });
    auto f = TFileManagerUtils::GetNew(5, true);
    TGrArquivo a = f->GetNewFile(caminho, 31);
    EXPECT_TRUE(f->UploadFile(a)->IsSuccess());
    TGrCadastro c;
    c.Tabela = QStringLiteral("LEIS");
    c.Origem = QStringLiteral("7");
    c.AddFatherId(QStringLiteral("4"));
    f->CreateRegister(c);
    const auto p = s.pedidos();
    ASSERT_EQ(p.size(), 2u);
    const std::string arquivo = p[0].partes.find("json")->second.content;
    // The list is exact, so a field added to the model, or moved in it, has to be added or moved
    // here too. Texts left empty, such as temporario_arq, are missing from it on purpose.
    EXPECT_EQ(chaves(arquivo), (std::vector<std::string>{"cod_arq",
                                                         "cod_pas_arq",
                                                         "content_type_arq",
                                                         "nome_arq",
                                                         "descricao_arq",
                                                         "tamanho_arq",
                                                         "download_arq",
                                                         "alterar_arq",
                                                         "excluir_arq",
                                                         "dta_inc_arq",
                                                         "status_arq",
                                                         "ocerizar_arq",
                                                         "ocerizado_arq",
                                                         "assinar_arq",
                                                         "validar_duplicado_arq",
                                                         "oculto_arq",
                                                         "cod_prc_arq",
                                                         "ordem_arq",
                                                         "data_expiracao_arq",
                                                         "extension",
                                                         "content",
                                                         "assinar_vertical_arq",
                                                         "eh_pades_arq"}));
    EXPECT_EQ(json::parse(arquivo)["dta_inc_arq"], "1899-12-30T00:00:00.000Z");
    EXPECT_EQ(json::parse(arquivo)["data_expiracao_arq"], "1899-12-30T00:00:00.000Z");
    EXPECT_EQ(chaves(p[1].corpo), (std::vector<std::string>{"cod_cad", "tabela_cad", "origem_cad",
                                                            "mainFolder", "fatherRegisters"}));
    // The main folder is an object inside the register's body, so it is written out as text again
    // for chaves to read its own top-level keys.
    const std::string pasta = json::parse(p[1].corpo)["mainFolder"].dump();
    EXPECT_EQ(chaves(pasta), (std::vector<std::string>{"cod_pas", "cod_cad_pas", "raiz_pas", "alterar_pas",
                                                       "excluir_pas", "abrir_pas", "criar_pas", "upload_pas",
                                                       "file_size_pas", "dta_inc_pas", "oculto_pas"}));
    // A date that is set travels in UTC.
    a.DataInclusao = QDateTime(QDate(2026, 3, 5), QTime(14, 7), QTimeZone(-3 * 3600));
    // 14:07 in a zone three hours behind UTC is 17:07 in UTC.
    EXPECT_EQ(a.ToJson()["dta_inc_arq"], "2026-03-05T17:07:00.000Z");
}

// Every call of the store goes with the client's request headers, whatever its kind.
TEST_F(Servidor, TodoPedidoLevaOsCabecalhosDoCliente) {
    QTemporaryDir dir;
    const QString caminho = EscreveArquivo(dir.filePath(QStringLiteral("ata.pdf")), "%PDF");
    bool recusou = false;
    s.defineResposta([&recusou](const ServicoFalso::Pedido& p, httplib::Response& res) {
        if (p.caminho == "//api/auth/refresh")
            return Json(res, 200, R"({"access":"T2"})");
        // std::exchange returns the old value while setting the flag, so just the first call that
        // is not a refresh is refused. That brings the refresh and the repeated call into the set
        // of requests checked below.
        if (!std::exchange(recusou, true))
            return Json(res, 403, "{}");
        // These two calls return the bytes of a file, not JSON, and so need an answer of their
        // own.
        if (p.caminho.ends_with("/compress") || p.caminho.ends_with("/download"))
            return res.set_content("%PDF", "application/pdf");
        Json(res, 200, R"({"cod_arq":1,"possui_arquivos":true})");
    });
    auto f = TFileManagerUtils::GetNew(5, true);
    TServer& srv = *TServer::GetInstance();
    EXPECT_TRUE(srv.Cadastro.HasFiles(QStringLiteral("9")));
    TGrCadastro c;
    srv.Cadastro.CreateRegister(c);
    TGrArquivo a = f->GetNewFile(caminho, 31);
    EXPECT_TRUE(srv.Arquivo.UploadFile(a, NovaResposta())->IsSuccess());
    EXPECT_EQ(srv.Arquivo.DownloadFile(1, false), "%PDF");
    EXPECT_TRUE(srv.Arquivo.CompressFile(a, NovaResposta())->IsSuccess());
    QFile::remove(a.Path); // compressed copies stay in the temporary folder
    const auto p = s.pedidos();
    // HasFiles accounts for three (refused, refresh, repeated), then come one each for the
    // register, the upload, the download and the compression. The exact count ensures that the
    // loop below sees every kind of call.
    ASSERT_EQ(p.size(), 7u);
    for (const auto& x : p) {
        EXPECT_EQ(x.cabecalho("Content-Encoding"), "utf-8") << x.metodo << ' ' << x.caminho;
        EXPECT_EQ(x.cabecalho("Accept-Charset"), "utf-8") << x.metodo << ' ' << x.caminho;
    }
}

// An answer of a sent file that cannot be read is that file's error line, never an exception, so
// a batch sends every file.
TEST_F(Servidor, RespostaIlegivelDoEnvioViraLinhaDeErro) {
    QTemporaryDir dir;
    const QString um = EscreveArquivo(dir.filePath(QStringLiteral("um.pdf")), "%PDF 1");
    const QString dois = EscreveArquivo(dir.filePath(QStringLiteral("dois.pdf")), "%PDF 2");
    // Text of another type, broken JSON under the JSON type, and an empty body under the JSON
    // type. The status is 200 in all three, so only reading the body can fail.
    const struct {
        const char* tipo;
        const char* corpo;
    } casos[] = {{"text/plain", "OK"}, {"application/json", "OK"}, {"application/json", ""}};
    for (const auto& c : casos) {
        // Forgets the requests of the previous case, so that the count of 3 and the index 2 below
        // hold for each one.
        s.limpa();
        s.defineResposta([&c](const ServicoFalso::Pedido&, httplib::Response& res) {
            res.status = 200;
            res.set_content(c.corpo, c.tipo);
        });
        auto f = TFileManagerUtils::GetNew(5, true);
        TGrArquivo a = f->GetNewFile(um, 31);
        IResponse r;
        EXPECT_NO_THROW(r = f->UploadFile(a)) << c.tipo << ' ' << c.corpo;
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Mensagem(), MsgJsonInvalido);
        // No id could be read, so the file keeps the 0 it had before the upload.
        EXPECT_EQ(a.Id, 0);
        // Both files of the batch get the unreadable answer. The failure of the first must not
        // stop the second.
        std::vector<TGrArquivo> lote = {f->GetNewFile(um, 31), f->GetNewFile(dois, 31)};
        EXPECT_NO_THROW(r = f->UploadFiles(lote)) << c.tipo << ' ' << c.corpo;
        ASSERT_FALSE(r->IsSuccess());
        EXPECT_EQ(r->Erros().front(), MsgJsonInvalido);
        const auto p = s.pedidos();
        // One request from the single upload and two from the batch; the last one carrying the
        // content of dois.pdf shows that the batch went on after its first error.
        ASSERT_EQ(p.size(), 3u);
        EXPECT_EQ(p[2].partes.find("file")->second.content, "%PDF 2");
    }
}

TEST_F(Servidor, RelacaoSemPastaPai) {
    // The empty list stands for a register without any main folder, whichever address is asked.
    s.defineResposta([](const ServicoFalso::Pedido&, httplib::Response& res) { Json(res, 200, "[]"); });
    auto f = TFileManagerUtils::GetNew(5, true);
    // No folder found gives an empty id rather than an error; the main folder is asked for with
    // raiz=S. MakeRelation needs the father's main folder and turns its absence into an error
    // line.
    EXPECT_EQ(f->GetMainFolderId(QStringLiteral("4")), "");
    EXPECT_EQ(s.pedidos().at(0).parametro("raiz"), "S");
    EXPECT_EQ(
        TServer::GetInstance()->Pasta.MakeRelation(QStringLiteral("4"), QStringLiteral("9"))->Mensagem(),
        "Não foi possível encontrar a pasta pai!");
}

// The store of one register: a main folder 10 with a sub-folder 11 and a file; uploads land in
// `recebidos`.
struct Loja {
    // The answers run on the service's own thread while the test reads the lists from its own, so
    // both sides lock this around them.
    std::mutex m;
    std::vector<std::string> recebidos;
    std::vector<std::string> apagados;
    // Chooses the answer by path, deletions first, since those are recorded whatever their path
    // is. A path without a branch leaves the answer untouched.
    void responde(const ServicoFalso::Pedido& p, httplib::Response& res) {
        const std::string& c = p.caminho;
        if (p.metodo == "DELETE") {
            std::lock_guard lock(m);
            apagados.push_back(c);
            res.status = 204;
            return;
        }
        if (c == "//api/files/cadastros/7")
            return Json(res, 200, R"({"cod_cad":7,"origem_cad":"LEI"})");
        if (c == "//api/files/cadastros/7/pastas")
            return Json(res, 200, R"([{"cod_pas":10,"descr_pas":"Raiz","raiz_pas":"S"}])");
        if (c == "//api/files/pastas/10" || c == "//api/files/pastas/11")
            return Json(res, 200, R"({"criar_pas":"S","upload_pas":"S","abrir_pas":"S"})");
        if (c == "//api/files/pastas/10/subpastas")
            return Json(res, 200, R"([{"cod_pas":11,"descr_pas":"Atas","abrir_pas":"S","excluir_pas":"S"}])");
        if (c == "//api/files/pastas/11/subpastas")
            return Json(res, 200, "[]");
        // The second file says it belongs to folder 99, although it comes in the list of folder
        // 10. It is there to check that the window shows only files of the folder that is open.
        if (c == "//api/files/pastas/10/arquivos")
            return Json(res, 200,
                        R"([{"cod_arq":5,"cod_pas_arq":10,"nome_arq":"lei.pdf","descricao_arq":"Lei 12",
                                      "tamanho_arq":2048,"excluir_arq":"S","download_arq":"S"},
                                     {"cod_arq":6,"cod_pas_arq":99,"nome_arq":"x.pdf","descricao_arq":"Outra"}])");
        if (c == "//api/files/pastas/11/arquivos")
            return Json(res, 200, "[]");
        // The length keeps the zero byte in the content: 11 characters of text, \x00, \x01 and the
        // literal's own closing zero make 14. The download test compares with the same 14 bytes.
        if (c.ends_with("/arquivos/5/download"))
            return res.set_content(std::string("%PDF lei 12\x00\x01", 14), "application/pdf");
        if (c == "//api/files/arquivos" && p.metodo == "POST") {
            std::lock_guard lock(m);
            recebidos.push_back(p.partes.find("file")->second.content);
            return Json(res, 200, R"({"cod_arq":90})");
        }
    }
};

// Finds the rows of one type at any depth below the widget. It shows the state at the moment of
// the call, so tests ask again after each change instead of keeping the list.
template <typename T> QList<T*> linhas(QWidget* w) {
    return w->findChildren<T*>();
}

TEST_F(Servidor, JanelaAbreEntraNaPastaVoltaEnviaEApaga) {
    Loja loja;
    s.defineResposta(
        [&loja](const ServicoFalso::Pedido& p, httplib::Response& res) { loja.responde(p, res); });
    QStringList perguntas;
    // Questions are answered by this function instead of waiting for a user. The texts are kept so
    // that the test can check what was asked, and everything is answered with yes.
    DefineRespondeDialogo(SeparaMensagens([&perguntas](const TPedidoDialogo& d) {
        perguntas << d.texto;
        return int(mrYes);
    }));
    auto f = TFileManagerUtils::GetNew(5, false);
    // A QPointer turns null when the window is destroyed, which the last line of this test relies
    // on.
    QPointer<TFrmFileControl> j = f->Janela();
    ASSERT_TRUE(j);
    // With no folder given, the window has to find the register's main folder itself: register 7,
    // then its folders, then the contents of folder 10.
    f->Start(QStringLiteral("7"), QString());
    f.reset(); // the open window keeps its facade
    QWidget* lista = j->ListaArquivos();
    // QTRY_COMPARE keeps the event loop running until the value matches or its time runs out. It
    // is needed wherever rows may arrive after the call that asked for them.
    QTRY_COMPARE(linhas<TFramePasta>(lista).size(), 1);
    // The file of another folder gets no row.
    ASSERT_EQ(linhas<TFrameArquivo>(lista).size(), 1);
    EXPECT_EQ(linhas<TFrameArquivo>(lista)[0]->lblFileName->text(), "Lei 12");
    EXPECT_EQ(linhas<TFrameArquivo>(lista)[0]->lblFileSize->text(), "2 KB");
    // The first folder is shown as "Arquivos", not with the name "Raiz" that the store gives it,
    // and there is nothing to go back to, so the arrow is hidden.
    EXPECT_EQ(j->lblCurrentPath->text(), "Arquivos");
    EXPECT_FALSE(j->imgPreviousFolder->isVisibleTo(j));

    // Into the sub-folder and back.
    QTest::mouseRelease(linhas<TFramePasta>(lista)[0]->lblFolderName, Qt::LeftButton);
    QTRY_COMPARE(j->lblCurrentPath->text(), QStringLiteral("Arquivos > Atas"));
    // The label alone does not show that the rows of the previous folder are gone; the sum reaches
    // 0 only when both kinds have been removed.
    QTRY_COMPARE(linhas<TFramePasta>(lista).size() + linhas<TFrameArquivo>(lista).size(), 0);
    QTest::mouseClick(j->imgPreviousFolder, Qt::LeftButton);
    QTRY_COMPARE(j->lblCurrentPath->text(), QStringLiteral("Arquivos"));
    QTRY_COMPARE(linhas<TFrameArquivo>(lista).size(), 1);

    // A file dropped on the upload page reaches the store unchanged.
    QTemporaryDir dir;
    // 13 characters of text and 4 bytes that are not text, a zero among them: 17 in all. Any
    // conversion to text on the way would change them.
    const QByteArray conteudo("%PDF decreto \x00\x01\x02\xfe", 17);
    const QString caminho = EscreveArquivo(dir.filePath(QStringLiteral("Decreto.pdf")), conteudo);
    QTest::mouseClick(j->btnUpload, Qt::LeftButton);
    ASSERT_EQ(j->paginas->currentWidget(), j->tabUploadFiles);
    // Hands over the address of a local file as a drop would, without needing a real drag.
    j->FDragDropArea->Solta({QUrl::fromLocalFile(caminho)});
    ASSERT_EQ(j->Linhas().size(), 1u);
    EXPECT_FALSE(j->lblZeroFiles->isVisibleTo(j));
    EXPECT_EQ(j->Linhas()[0]->NomeMostrado(), "Decreto");
    QTest::mouseClick(j->btnEnviar, Qt::LeftButton);
    // The rows leave the page as their files are sent, so an empty page is the sign that the
    // store's list can be read.
    QTRY_VERIFY(j->Linhas().empty());
    {
        std::lock_guard lock(loja.m);
        ASSERT_EQ(loja.recebidos.size(), 1u);
        EXPECT_EQ(QByteArray::fromStdString(loja.recebidos[0]), conteudo);
    }
    EXPECT_TRUE(j->lblZeroFiles->isVisibleTo(j));
    QTest::mouseClick(j->imgBack, Qt::LeftButton);
    EXPECT_EQ(j->paginas->currentWidget(), j->tabFilesList);

    // Deleting the folder asks first.
    QTRY_COMPARE(linhas<TFramePasta>(lista).size(), 1);
    linhas<TFramePasta>(lista)[0]->imgDelete->click();
    // No waiting here: the question is asked and answered within the click itself.
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_EQ(perguntas[0],
              "Deseja realmente excluir essa pasta?\r\n\r\nAo excluir todos os arquivos contidos nela "
              "serão excluídos também!");
    QTRY_COMPARE(linhas<TFramePasta>(lista).size(), 0);
    {
        std::lock_guard lock(loja.m);
        ASSERT_EQ(loja.apagados.size(), 1u);
        EXPECT_EQ(loja.apagados[0], "//api/files/pastas/11");
    }
    j->close();
    // The window is destroyed through the event loop after it closes, so the pointer has to be
    // watched for a while.
    QTRY_VERIFY(!j);
}

TEST_F(Servidor, ExclusaoDePastaRecusadaNaoApaga) {
    Loja loja;
    s.defineResposta(
        [&loja](const ServicoFalso::Pedido& p, httplib::Response& res) { loja.responde(p, res); });
    // Every question is answered with no, which must leave both the row and the store as they
    // were.
    DefineRespondeDialogo(SeparaMensagens([](const TPedidoDialogo&) { return int(mrNo); }));
    auto f = TFileManagerUtils::GetNew(5, false);
    QPointer<TFrmFileControl> j = f->Janela();
    f->Start(QStringLiteral("7"), QStringLiteral("10"));
    QTRY_COMPARE(linhas<TFramePasta>(j->ListaArquivos()).size(), 1);
    linhas<TFramePasta>(j->ListaArquivos())[0]->imgDelete->click();
    // Something that must not happen cannot be waited for, so the event loop gets a short time in
    // which a deletion could still show up.
    QTest::qWait(50);
    EXPECT_EQ(linhas<TFramePasta>(j->ListaArquivos()).size(), 1);
    EXPECT_TRUE(loja.apagados.empty());
    j->close();
}

// Where the fake store holds an answer until the test has looked at the screen.
struct Portao {
    std::mutex m;
    std::condition_variable cv;
    bool aberto = false;
    // Returns at once if the gate is already open, so the order of abre and espera does not
    // matter. The limit of ten seconds lets a test in which no modal window appears fail instead
    // of hanging.
    void espera() {
        std::unique_lock l(m);
        cv.wait_for(l, std::chrono::seconds(10), [this] { return aberto; });
    }
    // The flag changes under the mutex, otherwise the change could fall between the waiting side's
    // check and its sleep, and the wake-up would be lost. The lock is released before notifying,
    // so the woken thread can take it right away.
    void abre() {
        {
            std::lock_guard l(m);
            aberto = true;
        }
        cv.notify_all();
    }
};

// What the modal wait window showed while the store had not answered yet.
struct TelaDeEspera {
    bool vista = false;
    QString titulo;
    // Starts as true, the opposite of what the tests expect, so a wait window that was not seen
    // cannot pass as one without a subtitle.
    bool subtitulo = true;
};

// Must be called before the action that opens the modal window, because that action does not
// return until the answer arrives. The gate is opened whatever window appears, so an unexpected
// one fails the checks without blocking the store. Both arguments are captured by reference and
// have to outlive the action.
void observaEspera(TelaDeEspera& t, Portao& portao) {
    QuandoModal([&t, &portao](QWidget* w) {
        if (auto* f = qobject_cast<TFrmWait*>(w)) {
            t.vista = true;
            t.titulo = f->lblTitle->text();
            t.subtitulo = f->lblSubTitle->isVisible();
        }
        portao.abre();
    });
}

// Opening a register shows "Aguarde..." while the store is asked; the folder is listed by the time
// the call returns.
TEST_F(Servidor, AberturaMostraAguardeDuranteALeitura) {
    Loja loja;
    Portao portao;
    // Only the first reading of the register is held back; the other calls are answered at once.
    // With no delay at all the wait window could be gone before it was looked at.
    s.defineResposta([&loja, &portao](const ServicoFalso::Pedido& p, httplib::Response& res) {
        if (p.caminho == "//api/files/cadastros/7")
            portao.espera();
        loja.responde(p, res);
    });
    auto f = TFileManagerUtils::GetNew(5, false);
    QPointer<TFrmFileControl> j = f->Janela();
    TelaDeEspera espera;
    observaEspera(espera, portao);
    f->Start(QStringLiteral("7"), QString());
    EXPECT_TRUE(espera.vista);
    EXPECT_EQ(espera.titulo, "Aguarde...");
    EXPECT_FALSE(espera.subtitulo);
    // Compared without waiting, since the list has to be filled by the time Start returns.
    EXPECT_EQ(linhas<TFrameArquivo>(j->ListaArquivos()).size(), 1);
    EXPECT_EQ(j->lblCurrentPath->text(), "Arquivos");
    j->close();
}

// A register without a main folder: the message comes from the wait object, over its window.
TEST_F(Servidor, CadastroSemPastaRaizAvisadoPelaEspera) {
    s.defineResposta([](const ServicoFalso::Pedido& p, httplib::Response& res) {
        if (p.caminho == "//api/files/cadastros/8")
            return Json(res, 200, R"({"cod_cad":8})");
        if (p.caminho == "//api/files/cadastros/8/pastas")
            return Json(res, 200, "[]");
    });
    // Pairs each message with the title of the wait window visible at that moment; the title stays
    // empty if there was none.
    struct Visto {
        TPedidoDialogo pedido;
        QString espera;
    };
    std::vector<Visto> vistos;
    DefineRespondeDialogo(SeparaMensagens([&vistos](const TPedidoDialogo& d) {
        QString espera;
        // Runs while the message is being asked, which is the only time at which it can be told
        // whether the wait window is still on the screen.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TFrmWait*>(w); f && f->isVisible())
                espera = f->lblTitle->text();
        vistos.push_back({d, espera});
        return int(mrOk);
    }));
    auto f = TFileManagerUtils::GetNew(5, false);
    QPointer<TFrmFileControl> j = f->Janela();
    f->Start(QStringLiteral("8"), QString());
    // Exactly one message: the missing folder must not be reported a second time by the window
    // itself.
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].pedido.texto, "Não foi possível encontrar a pasta raiz do cadastro 8");
    EXPECT_EQ(vistos[0].pedido.titulo, TituloAplicacao());
    EXPECT_EQ(vistos[0].pedido.tipo, TMsgDlgType::mtError);
    EXPECT_EQ(vistos[0].espera, "Aguarde...");
    EXPECT_TRUE(linhas<TFrameArquivo>(j->ListaArquivos()).isEmpty());
    j->close();
}

// A double click on a file downloads it under "Baixando o arquivo!" and opens it.
TEST_F(Servidor, DownloadMostraBaixandoOArquivo) {
    Loja loja;
    Portao portao;
    s.defineResposta([&loja, &portao](const ServicoFalso::Pedido& p, httplib::Response& res) {
        // Holds back only the download, so the opening of the window goes through before the gate
        // is used.
        if (p.caminho.ends_with("/download"))
            portao.espera();
        loja.responde(p, res);
    });
    QByteArray aberto;
    // Takes the place of opening the file in another program. The content is read inside the call,
    // while the downloaded file is known to be there.
    TArquivo::DefineAbreArquivo([&aberto](const QString& caminho) {
        QFile f(caminho);
        if (f.open(QIODevice::ReadOnly))
            aberto = f.readAll();
    });
    auto f = TFileManagerUtils::GetNew(5, false);
    QPointer<TFrmFileControl> j = f->Janela();
    f->Start(QStringLiteral("7"), QStringLiteral("10"));
    ASSERT_EQ(linhas<TFrameArquivo>(j->ListaArquivos()).size(), 1);
    TelaDeEspera espera;
    // Installed only after Start, so that it catches the wait window of the download and not the
    // one shown while the register is opened.
    observaEspera(espera, portao);
    QTest::mouseDClick(linhas<TFrameArquivo>(j->ListaArquivos())[0], Qt::LeftButton);
    // The function writes to a local variable and TearDown does not remove it, so it has to be
    // taken out here, before the test ends.
    TArquivo::DefineAbreArquivo({});
    EXPECT_TRUE(espera.vista);
    EXPECT_EQ(espera.titulo, "Baixando o arquivo!");
    EXPECT_FALSE(espera.subtitulo);
    EXPECT_EQ(aberto, QByteArray("%PDF lei 12\x00\x01", 14));
    j->close();
}

} // namespace
