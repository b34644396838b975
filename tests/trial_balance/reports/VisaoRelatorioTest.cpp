/*
 * Runs the balancete report end to end: a TBalanceteVisao loads a period, TRelatoriosBalancete
 * prints from that view, and the text of the resulting PDF is compared line by line. The fixture's
 * preview hook writes the report to b.pdf in a temporary directory, so the presence of that file
 * tells whether a report was made. UsaVisao must link report and view, and VISUALIZAR must load
 * the period, before IMPRIMIR_BALANCETE is called. Message texts land in caixas and tell why a
 * print was refused.
 */
#include "core/Caminho.h"
#include "core/report/ImpressaoRelatorio.h"
#include "core/report/LeituraPdf.h"
#include "core/report/Relatorio.h"
#include "core/text/GlobaisDM.h"
#include "support/QtApp.h"
#include "trial_balance/reports/RelatoriosBalancete.h"
#include "trial_balance/view/BalanceteVisao.h"
#include "trial_balance/view/VisaoFixture.h"

#include <QDir>
#include <QTemporaryDir>

using namespace visao;

namespace {

// The report prints what the view loaded from the computed balances: period 3 of entity 1 of the
// view's fixture (111: 1000,00 + 250,50 - 100,25; 210: -1000,00 - 150,25), totals of the analytic
// accounts 0,00 / 250,50 / 250,50 / 0,00.
class VisaoRelatorioTest : public VisaoFixture {
protected:
    void SetUp() override {
        VisaoFixture::SetUp();
        AppTeste();
        DefineContextoTCE(&contexto);
        vSistemaTCE.clear();
        antigaMascara = vMascaraConta;
        // With an empty mask accounts print as 15 bare digits, the form the expected lines use,
        // such as 111000000000000. The mask is global, hence the saved copy that TearDown puts
        // back.
        AplicaMascaraConta(QString());
        respondeCom(mrNo);
        DefineMostraPrevia([this](TRelatorio& r) { GravaPDF(r, pasta.filePath("b.pdf")); });
    }
    void TearDown() override {
        // The hook's lambda captures this fixture and the context is registered by address, so
        // both are withdrawn before the fixture is destroyed; a later preview would otherwise
        // reach a dead object.
        DefineMostraPrevia({});
        DefineContextoTCE(nullptr);
        vSistemaTCE.clear();
        AplicaMascaraConta(antigaMascara);
        VisaoFixture::TearDown();
    }
    ContextoEstado contexto;
    QString antigaMascara;
    QTemporaryDir pasta;
};

TEST_F(VisaoRelatorioTest, ImprimeOQueAVisaoCarregou) {
    TBalanceteVisao v(*conexao, *cadCli, *arquivos);
    TRelatoriosBalancete rel(*conexao, *arquivos);
    rel.UsaVisao(v, *cadCli);
    v.VISUALIZAR("1", 3, 0, true, false, QString(), true, {}, false);
    rel.IMPRIMIR_BALANCETE("1", 3, "03 - MARÇO", 0, "BALANCETE MENSAL", true, "", "PREFEITURA", false, "");
    const QStringList l = LinhasPdf(TextoPdf(pasta.filePath("b.pdf")));
    // The line of 100 stays out of TOTAL because it already sums 111: opening 1000,00 - 1000,00 =
    // 0,00, debit 250,50 + 0,00, credit 100,25 + 150,25 = 250,50, closing 1150,25 - 1150,25 =
    // 0,00.
    const QStringList esperadas = {
        "100000000000000 ATIVO 1.000,00 250,50 100,25 1.150,25 D 1 - 1",
        "111000000000000 CAIXA (123) 1.000,00 250,50 100,25 1.150,25 - 1",
        "210000000000000 FORNECEDORES -1.000,00 0,00 150,25 -1.150,25 - 1",
        "TOTAL 0,00 250,50 250,50 0,00",
    };
    for (const QString& e : esperadas)
        EXPECT_TRUE(l.contains(e)) << e.toStdString() << "\n" << l.join("\n").toStdString();

    // Another entity typed after the view was loaded: view it first.
    caixas.clear();
    // The b.pdf of the first print is deleted, or the check below would find it and could not tell
    // that the second call printed nothing. The view still holds entity 1, so asking for entity 2
    // must end in the message.
    QFile::remove(pasta.filePath("b.pdf"));
    rel.IMPRIMIR_BALANCETE("2", 3, "03 - MARÇO", 0, "BALANCETE MENSAL", true, "", "CAMARA", false, "");
    EXPECT_FALSE(QFile::exists(pasta.filePath("b.pdf")));
    EXPECT_TRUE(caixas.contains(TRelatoriosBalancete::MsgTrocaEntidade()));

    // A period never computed: the view finds nothing and no report is made.
    v.VISUALIZAR("1", 7, 0, true, false, QString(), true, {}, false);
    // Cleared after VISUALIZAR, because the view shows its own message for an empty period; what
    // caixas holds afterwards comes from the print alone.
    caixas.clear();
    rel.IMPRIMIR_BALANCETE("1", 7, "07 - JULHO", 0, "BALANCETE MENSAL", true, "", "PREFEITURA", false, "");
    EXPECT_FALSE(QFile::exists(pasta.filePath("b.pdf")));
    EXPECT_TRUE(caixas.contains(TRelatoriosBalancete::MsgSemLinhas()));
}

// A chart whose accounts carry a current-account type asks whether to detail it; loading the
// detail (the real routine) closes the view, which is opened again before printing, so the accounts
// print with either answer. The creditor of account 210 (entity 1, March): opening -1000,00 on 1 January,
// credit 150,25 on 10 March, closing -1150,25; its text is wider than its column and prints whole.
TEST_F(VisaoRelatorioTest, ComContaCorrenteAsContasSaemComOuSemDetalhe) {
    const QString credor = QStringLiteral("JOÃO & FILHOS LTDA COD:10 TP:2 12345678000199");
    auto diario = [](const char* data, int ie, const char* credi) {
        return QStringLiteral("INSERT INTO CONDIA_TCE (UG, DB, DATAE, IE, BALCO, DEBIT, CREDI, FORN_TIPO, "
                              "FORN_IDENT) VALUES (1, -1, '%1', %2, '%3', 0, %4, '2', '12345678000199');\n")
            .arg(QLatin1String(data))
            .arg(ie)
            .arg(k210, QLatin1String(credi));
    };
    QTemporaryDir cfg;
    const QByteArray antigoCfg = qgetenv("VORM_CONFIG_DIR");
    qputenv("VORM_CONFIG_DIR", cfg.path().toUtf8());
    {
        // The block closes the file, so its contents are on disk before anything reads the
        // configuration.
        QFile ini(cfg.path() + "/VORM.INI");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[VORM]\r\nano=2026\r\nCaminho_Base_Dados=" + cfg.path() +
                   "/bases/\r\nDiretorio_Servidor=" + cfg.path() + "/ds/\r\n")
                      .toUtf8());
    }
    struct Caso {
        const char* estado;
        int resposta; // 0 "&Sim", 1 "&Não"
    } casos[] = {{"RO", 0}, {"RO", 1}, {"PI", 0}, {"PI", 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.estado) + (c.resposta == 0 ? " Sim" : " Não"));
        contexto.estado = QLatin1String(c.estado);
        vSistemaTCE.clear();
        cria(QStringLiteral("2026"),
             QStringLiteral("UPDATE CADCLI SET EST = '%1';\n"
                            "UPDATE CONPLA_TCE SET TAG = %2, ESPECIFIC = '(6) CREDOR' WHERE BALCO = '%3';\n"
                            "INSERT INTO BALANCETE_DETALHA (BALCO) VALUES ('%3');\n"
                            "INSERT INTO DESFOR (CODIF, AUDESP_TIPO, AUDESP_NUMERO, NOME) VALUES "
                            "(10, 2, '12345678000199', 'JOÃO & FILHOS LTDA');\n")
                     .arg(QLatin1String(c.estado),
                          c.estado == std::string("PI") ? QStringLiteral("3") : QStringLiteral("6"), k210) +
                 diario("2026-01-01", 1, "1000.00") + diario("2026-03-10", 4, "150.25"));
        TBalanceteVisao v(*conexao, *cadCli, *arquivos);
        TRelatoriosBalancete rel(*conexao, *arquivos);
        rel.UsaVisao(v, *cadCli);
        rel.PerguntaDetalhe = [&] { return c.resposta; };
        v.VISUALIZAR("1", 3, 0, true, false, QString(), true, {}, false);
        // Without this the PDF of the previous case would pass the existence check even if this
        // case printed nothing.
        QFile::remove(pasta.filePath("b.pdf"));
        rel.IMPRIMIR_BALANCETE("1", 3, "03 - MARÇO", 0, "BALANCETE MENSAL", true, "", "PREFEITURA", false,
                               "");
        QStringList pdfs = {pasta.filePath("b.pdf")};
        if (c.estado == std::string("PI"))
            pdfs << QDir(Caminho("AP")).filePath("PORTAL/PI/Zuvar_ANX16_03.PDF");
        for (const QString& arquivo : pdfs) {
            SCOPED_TRACE(arquivo.toStdString());
            ASSERT_TRUE(QFile::exists(arquivo));
            const QString texto = TextoPdf(arquivo);
            const QStringList l = LinhasPdf(texto);
            // The same line is expected in both states, although TAG is 6 in RO and 3 in PI. An
            // absent line gives -1, so the ASSERT must come before conta is used as an index.
            const int conta =
                l.indexOf("210000000000000 FORNECEDORES (6) -1.000,00 0,00 150,25 -1.150,25 - 1");
            ASSERT_GE(conta, 0) << texto.toStdString();
            EXPECT_TRUE(l.contains("111000000000000 CAIXA (123) 1.000,00 250,50 100,25 1.150,25 - 1"));
            // U+2026 is the ellipsis that replaces the end of shortened text; finding one would
            // mean a cell was cut.
            EXPECT_FALSE(texto.contains(QChar(0x2026))) << texto.toStdString();
            if (c.resposta == 1) {
                EXPECT_FALSE(texto.contains("JOÃO")) << texto.toStdString();
                continue;
            }
            // The creditor under its account: the amounts on its first line, the rest of its text on
            // the next.
            const QString valores = QStringLiteral(" -1.000,00 0,00 150,25 -1.150,25");
            // value() yields an empty string past the end, so a missing line fails the check below
            // instead of reading out of range. valores starts with a space, so chop also removes
            // the separator. If the text breaks before the last number, "JOÃO & FILHOS LTDA COD:10
            // TP:2" and "12345678000199" are rejoined with one space to equal credor.
            QString primeira = l.value(conta + 1);
            ASSERT_TRUE(primeira.endsWith(valores)) << texto.toStdString();
            primeira.chop(valores.size());
            const QString inteiro = primeira == credor ? primeira : primeira + u' ' + l.value(conta + 2);
            EXPECT_EQ(inteiro, credor) << texto.toStdString();
        }
        EXPECT_TRUE(v.qryBalancete.Active());
    }
    qputenv("VORM_CONFIG_DIR", antigoCfg);
}

} // namespace
