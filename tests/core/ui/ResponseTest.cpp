/*
 * Checks how a response collects messages, a kind and a focus target, and how a handler then shows
 * it over a window. Entries come from chained calls, from a JSON reply or from reply rows in a
 * data set, and the checks read back the kind, the texts joined by CR LF and the focus names. The
 * last test gives responses to a handler over a shown widget tree and looks at the recorded
 * dialogs, the current tab and the keyboard focus.
 */
#include "KitTeste.h"

#include "core/data/ClientDataSet.h"
#include "core/ui/Response.h"
#include "core/ui/Toast.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Fields only give the response their names.
struct Campos {
    TClientDataSet ds;
    Campos() {
        ds.AddFieldDef("NOME", TFieldType::ftString, 40);
        ds.AddFieldDef("CPF", TFieldType::ftString, 11);
        ds.CreateDataSet();
    }
};

// A reply body as rows, with the columns given.
void linhas(TClientDataSet& ds, const QStringList& colunas, const QList<QStringList>& valores) {
    for (const QString& c : colunas)
        ds.AddFieldDef(c, TFieldType::ftString, 100);
    ds.CreateDataSet();
    for (const QStringList& l : valores) {
        ds.Append();
        // value(i) gives an empty string past the end of a short row, so a missing text and an
        // empty one both leave the field unset.
        for (int i = 0; i < colunas.size(); ++i)
            if (!l.value(i).isEmpty())
                ds.FieldByName(colunas[i]).setAsString(l[i]);
        ds.Post();
    }
}

} // namespace

TEST(Response, EntradasMudamTipoMensagemEFocoPelasSuasRegras) {
    Campos c;
    TField& nome = c.ds.FieldByName("NOME");
    TField& cpf = c.ds.FieldByName("CPF");

    auto r = NovaResposta();
    EXPECT_TRUE(r->IsSuccess());
    // With a component name, an empty text still turns the kind to Error, but adds no message and
    // drops the name.
    r->Error("", "edtNome");
    EXPECT_EQ(r->Tipo(), TResponseType::Error);
    EXPECT_EQ(r->Mensagem(), "");
    EXPECT_EQ(r->ComponenteFocus(), "");

    r = NovaResposta();
    // With a field, a text of blanks leaves even the kind at Success.
    r->Warning("  ", nome);
    EXPECT_TRUE(r->IsSuccess());
    EXPECT_EQ(r->FieldFocus(), "");

    r = NovaResposta();
    // The last entry decides the kind, while the first name of each sort is kept: x stays over y,
    // and CPF over NOME.
    r->Error("A", "x").Warning("B", "y").Info("C", cpf).Error("D", nome);
    EXPECT_EQ(r->Tipo(), TResponseType::Error);
    EXPECT_EQ(r->Mensagem(), "A\r\nB\r\nC\r\nD");
    EXPECT_EQ(r->ComponenteFocus(), "x");
    EXPECT_EQ(r->FieldFocus(), "CPF");
    EXPECT_TRUE(r->IsNotSuccess());

    r = NovaResposta();
    // None of these conditions holds, so the response stays a success; a text of one blank counts
    // as empty.
    r->ErrorIf(false, "não").ErrorIfNot(true, "não").ErrorIfEmpty("texto", "não").ErrorIfNotEmpty(" ", "não");
    EXPECT_TRUE(r->IsSuccess());
    int algo = 0;
    r->ErrorIfNotAssigned(&algo, "não").ErrorIfAssigned(nullptr, "não");
    EXPECT_TRUE(r->IsSuccess());
    // Both conditions hold here, and each adds its line to the same response.
    r->ErrorIfEmpty("  ", "Informe o nome").ErrorIfAssigned(&algo, "Já existe");
    EXPECT_EQ(r->Mensagem(), "Informe o nome\r\nJá existe");
    // The list fills the placeholders in order, and the kind moves from Error to Info because this
    // entry is the last.
    r->Info("O CPF %s tem %d dígitos", cpf, QVariantList{"123", 3});
    EXPECT_EQ(r->Mensagem(), "Informe o nome\r\nJá existe\r\nO CPF 123 tem 3 dígitos");
    EXPECT_EQ(r->Tipo(), TResponseType::Info);
}

TEST(Response, RespostaRestPorCorpoJson) {
    struct Caso {
        int status;
        const char* tipo;
        QByteArray corpo;
        TResponseType esperado;
        QString mensagem;
    };
    // A 204 or 200 stays a success whatever its body says. In the 422 array the error comes out
    // first although W1 stands in an earlier element: texts are grouped by kind, giving E2, W1,
    // W2, and the kind ends as Warning. A body that is not JSON is put after a fixed text.
    const Caso casos[] = {
        {204, "application/json", R"({"error":"E"})", TResponseType::Success, ""},
        {200, "text/html", "qualquer", TResponseType::Success, ""},
        {400, "application/json; charset=utf-8", R"({"error":"E","info":"I"})", TResponseType::Info,
         "E\r\nI"},
        {422, "application/json", R"([{"warning":"W1"},{"error":"E2","warning":"W2"}])",
         TResponseType::Warning, "E2\r\nW1\r\nW2"},
        {500, "text/html", "<h1>falhou</h1>", TResponseType::Error,
         "Erro ao realizar a requisição!\r\n<h1>falhou</h1>"},
    };
    for (const Caso& c : casos) {
        auto r = NovaResposta();
        r->LoadResponse(TRespostaRest{c.status, c.tipo, c.corpo});
        EXPECT_EQ(r->Tipo(), c.esperado) << c.corpo.constData();
        EXPECT_EQ(r->Mensagem(), c.mensagem) << c.corpo.constData();
    }
}

TEST(Response, RespostaRestPorLinhasConsomeAsLinhas) {
    {
        // Rows without "warning" and "info": each row also says which column is missing.
        TClientDataSet ds;
        linhas(ds, {"error"}, {{"E1"}, {"E2"}});
        auto r = NovaResposta();
        r->LoadResponse(TRespostaRest{400, "application/json", "{}"}, &ds);
        const QString faltaW = "An warning happened, but the warning field is not declared in the dataset!";
        const QString faltaI = "An info happened, but the info field is not declared in the dataset!";
        // The last row comes out first, so E2 and its two notices precede E1 and its own. The kind
        // ends as Error even though the last text is about info.
        EXPECT_EQ(r->Mensagem(), QStringList({"E2", faltaW, faltaI, "E1", faltaW, faltaI}).join("\r\n"));
        EXPECT_EQ(r->Tipo(), TResponseType::Error);
        EXPECT_TRUE(ds.IsEmpty());
    }
    {
        // Empty warning and info still set the kind.
        TClientDataSet ds;
        // One message but three entries: the two empty ones add no text, yet move the kind from
        // Error to Info.
        linhas(ds, {"error", "warning", "info"}, {{"CPF inválido", "", ""}});
        auto r = NovaResposta();
        r->LoadResponse(TRespostaRest{400, "application/json", ""}, &ds);
        EXPECT_EQ(r->Mensagem(), "CPF inválido");
        EXPECT_EQ(r->Tipo(), TResponseType::Info);
    }
    {
        // Naming a field, an empty text changes nothing.
        TClientDataSet ds;
        // The row's field value, CPF, becomes the field focus. The empty texts now leave the kind
        // at Error, unlike the case above.
        linhas(ds, {"error", "warning", "info", "field", "CPF"}, {{"CPF inválido", "", "", "CPF"}});
        auto r = NovaResposta();
        r->LoadResponse(TRespostaRest{400, "application/json", ""}, &ds);
        EXPECT_EQ(r->Mensagem(), "CPF inválido");
        EXPECT_EQ(r->FieldFocus(), "CPF");
        EXPECT_EQ(r->Tipo(), TResponseType::Error);
    }
    {
        TClientDataSet ds;
        linhas(ds, {"error"}, {{"E1"}});
        auto r = NovaResposta();
        // A 404 adds no entry and counts as success, but the rows are still consumed.
        r->LoadResponse(TRespostaRest{404, "application/json", ""}, &ds);
        EXPECT_TRUE(r->IsSuccess());
        EXPECT_TRUE(ds.IsEmpty());
    }
}

TEST(ResponseHandler, FocaOControleDoCampoMesmoNumaAbaEscondida) {
    JanelaPrincipal principal;
    RespondeDialogos resp;
    QWidget tela;
    auto* layout = new QVBoxLayout(&tela);
    auto* primeiro = new QLineEdit;
    primeiro->setObjectName("edtCodigo");
    // Being read-only, this edit must be passed over later, when the handler looks for a first
    // field to type in.
    primeiro->setReadOnly(true);
    auto* editavel = new QLineEdit;
    editavel->setObjectName("edtDescricao");
    layout->addWidget(primeiro);
    layout->addWidget(editavel);
    auto* abas = new QTabWidget;
    layout->addWidget(abas);
    abas->addTab(new QWidget, "Geral");
    auto* pagina = new QWidget;
    auto* cpf = new QLineEdit(pagina);
    cpf->setObjectName("edtCpf");
    // The response carries a field name, not a widget name, so this property is what links the
    // edit to CPF.
    cpf->setProperty("DataField", "CPF");
    abas->addTab(pagina, "Documentos");
    tela.show();
    tela.activateWindow();
    // A widget has the keyboard focus only in the active window, so the focus checks below depend
    // on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    ASSERT_EQ(abas->currentIndex(), 0);

    Campos c;
    auto r = NovaResposta();
    // The lookup ignores case: cpf finds the field defined as CPF.
    r->Error("CPF inválido", c.ds.FieldByName("cpf"));
    EXPECT_FALSE(TResponseHandler::New(&tela)->Handle(*r));
    ASSERT_EQ(resp.pedidos.size(), 1u);
    EXPECT_EQ(resp.pedidos[0].tipo, TMsgDlgType::mtError);
    EXPECT_EQ(resp.pedidos[0].texto, "CPF inválido");
    // The edit lives on the second page, which has to be brought up before the edit can take the
    // focus.
    EXPECT_EQ(abas->currentIndex(), 1);
    EXPECT_TRUE(Espera([&] { return cpf->hasFocus(); }));

    // A success without its notice still puts the user on the first field that can be typed in.
    auto ok = NovaResposta();
    ok->AddMensagem("Gravado");
    ok->SetShowMessageOnSucess(false);
    EXPECT_TRUE(TResponseHandler::New(&tela)->Handle(*ok));
    EXPECT_TRUE(ToastsAtivos().isEmpty());
    EXPECT_TRUE(Espera([&] { return editavel->hasFocus(); }));
    // Still the one dialog from the error above: the success opened none.
    EXPECT_EQ(resp.pedidos.size(), 1u);

    // An unknown name leaves the focus where it is.
    auto r2 = NovaResposta();
    r2->Warning("Atenção", "naoExiste");
    // A warning makes Handle return false too, just as an error does.
    EXPECT_FALSE(TResponseHandler::New(&tela)->Handle(*r2));
    EXPECT_TRUE(editavel->hasFocus());
    EXPECT_EQ(resp.pedidos.back().tipo, TMsgDlgType::mtWarning);
}
