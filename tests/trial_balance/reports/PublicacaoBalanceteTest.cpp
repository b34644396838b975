/*
 * Prints one trial balance report three times, as isolated, joint and consolidated, answers yes to
 * the question whether to publish it on the web, and checks the rows this leaves in
 * TAB_TRANSP_WEB. The fixture prepares the client, the user with the right and the scripted dialog
 * answers; the test fills a one-account view, prints it, then reads the table back. The key and
 * user name are process-wide values, so they are saved before they change and put back afterwards.
 * Each stored PDF is turned into text again, so the check reaches its contents as well as its
 * labels.
 */
#include "core/DM.h"
#include "core/DMArquivos.h"
#include "core/DMFixture.h"
#include "core/Dialogo.h"
#include "core/DmCadastros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/EvCriptografa.h"
#include "core/report/ImpressaoRelatorio.h"
#include "core/report/LeituraPdf.h"
#include "core/report/Relatorio.h"
#include "core/text/SistemaTCE.h"
#include "support/MensagensSimples.h"
#include "support/QtApp.h"
#include "trial_balance/reports/RelatoriosBalancete.h"

namespace {

// The balance report published on the transparency portal of a client that publishes, by a user
// with the publishing right.
class PublicacaoBalanceteTest : public DMFixture {
protected:
    // The environment key is set before the cipher is built, because the user code and rights
    // stored in SENHA must be encrypted with the key in force while the report runs. The rights
    // text is 19 times N and then S, so this user holds the twentieth right alone.
    void SetUp() override {
        DMFixture::SetUp();
        AppTeste();
        antigaChave = qgetenv("VORM_CHAVE_PADRAO");
        qputenv("VORM_CHAVE_PADRAO", "Mq7$");
        antigoUsuario = vChaveUsuario;
        vChaveUsuario = "USR42";
        TEvCriptografa c(chaveCriptografia(ChaveCriptografia::Padrao));
        base =
            criaContabil("2026", "INSERT INTO CADCLI (EST, MEXER, EMPRESA, PCASP, TRANSP_WEB, CLNT1) VALUES "
                                 "('RO', '2026', 7, 'S', 'S', 'PREFEITURA DE VILA NOVA');"
                                 "INSERT INTO SENHA (CODIGO, PERMISSAO) VALUES ('" +
                                     c.TextToCriptoBin(u"USR42") + "', '" +
                                     c.TextToCriptoBin(QString(19, 'N') + "S") + "');");
        settingsAno("2026");
        // Yes goes to the publishing question alone; any other dialog, such as the one about
        // signatures, gets No, so no print waits for a user.
        DefineRespondeDialogo(SeparaMensagens([this](const TPedidoDialogo& p) {
            pedidos.push_back(p);
            // Publish; no signatures defined now.
            return int(p.titulo == u"PUBLICAR WEB ?" ? mrYes : mrNo);
        }));
        DefineMostraPrevia([](TRelatorio&) {});
    }
    // The dialog handler captures this fixture and has to go before the object does.
    void TearDown() override {
        DefineRespondeDialogo({});
        DefineMostraPrevia({});
        qputenv("VORM_CHAVE_PADRAO", antigaChave);
        vChaveUsuario = antigoUsuario;
        DMFixture::TearDown();
    }
    QByteArray antigaChave;
    QString antigoUsuario, base;
    std::vector<TPedidoDialogo> pedidos;
};

TEST_F(PublicacaoBalanceteTest, PublicaNoPortalPorTipo) {
    TDM dm;
    TDmCadastros cad(dm.Conexao);
    DmCadastros = &cad;
    TDMArquivos arquivos(dm.Conexao);
    TRelatoriosBalancete rel(dm.Conexao, arquivos);
    TClientDataSet vista, saldos;
    vista.AddFieldDef("UG", TFieldType::ftInteger);
    vista.AddFieldDef("BALCO", TFieldType::ftString, 21);
    vista.AddFieldDef("TITCO", TFieldType::ftString, 90);
    vista.AddFieldDef("TIPO", TFieldType::ftString, 1);
    vista.AddFieldDef("SALDO_INICIAL", TFieldType::ftFloat);
    vista.CreateDataSet();
    vista.Append();
    vista.FieldByName("UG").setAsInteger(3);
    vista.FieldByName("BALCO").setAsString("111000000000000");
    vista.FieldByName("TITCO").setAsString("CAIXA");
    vista.FieldByName("TIPO").setAsString("A");
    vista.FieldByName("SALDO_INICIAL").setAsFloat(1234.5);
    vista.Post();
    rel.qryBalancete = &vista;
    rel.UltimaUGVisualizada = "3";

    struct Caso {
        int tipo;
        QString entidade, sigla, titulo;
    } casos[] = {
        {0, "3", "BAL_VERIFIC", "-BALANCETE CONTA CONTABIL ISOLADO"},
        // Joint and consolidated balances are published under the client's own entity.
        {1, "7", "BAL_VERIFIC_CONJ", "-BALANCETE CONTA CONTABIL CONJUNTO"},
        {2, "7", "BAL_VERIFIC_CONS", "-BALANCETE CONTA CONTABIL CONSOLIDADO"},
    };
    for (const Caso& c : casos)
        rel.IMPRIMIR_BALANCETE("3", 2, "02 - FEVEREIRO", c.tipo, "BALANCETE MENSAL", c.tipo == 0, "",
                               "CAMARA", false, "");

    TFDQuery q(&dm.Conexao);
    q.Open(
        "SELECT EXERCICIO, ENTIDADE, GRUPO, SUBGRUPO, CODIGOREL, RELATORIO, PERIODO, PDF FROM TAB_TRANSP_WEB "
        "ORDER BY CODIGOREL");
    // Keyed by CODIGOREL, the fifth column, so the comparison does not depend on row order. A
    // second row with the same code would replace the first.
    std::map<QString, QStringList> linhas;
    for (; !q.Eof(); q.Next()) {
        QStringList l;
        // The first seven columns are the labels; the eighth, the PDF, is replaced by a short
        // verdict on its text, where 1234.5 must read 1.234,50.
        for (int i = 0; i < 7; ++i)
            l << q.Fields(i).AsString().trimmed();
        const QString pdf = tmp.path() + "/publicado.pdf";
        QFile f(pdf);
        f.open(QIODevice::WriteOnly);
        f.write(q.FieldByName("PDF").AsVariant().toByteArray());
        f.close();
        l << (LinhasPdf(TextoPdf(pdf)).join("\n").contains("CAIXA 1.234,50") ? "pdf ok" : "pdf sem a conta");
        linhas[l[4]] = l;
    }
    ASSERT_EQ(linhas.size(), 3u);
    for (const Caso& c : casos)
        EXPECT_EQ(linhas[c.sigla], QStringList({"2026", c.entidade, "PRESTACAO", "RELPRESTACAO", c.sigla,
                                                c.titulo, "02-02 - FEVEREIRO", "pdf ok"}))
            << linhas[c.sigla].join("|").toStdString();
}

} // namespace
