#include "core/report/ImpressaoRelatorio.h"
#include "core/report/LeituraPdf.h"
#include "core/report/Relatorio.h"
#include "core/text/GlobaisDM.h"
#include "support/QtApp.h"
#include "trial_balance/reports/RelatoriosBalancete.h"
#include "trial_balance/view/BalanceteVisao.h"
#include "trial_balance/view/VisaoFixture.h"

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
        AplicaMascaraConta(QString());
        respondeCom(mrNo);
        DefineMostraPrevia([this](TRelatorio& r) { GravaPDF(r, pasta.filePath("b.pdf")); });
    }
    void TearDown() override {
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
    QFile::remove(pasta.filePath("b.pdf"));
    rel.IMPRIMIR_BALANCETE("2", 3, "03 - MARÇO", 0, "BALANCETE MENSAL", true, "", "CAMARA", false, "");
    EXPECT_FALSE(QFile::exists(pasta.filePath("b.pdf")));
    EXPECT_TRUE(caixas.contains(TRelatoriosBalancete::MsgTrocaEntidade()));

    // A period never computed: the view finds nothing and no report is made.
    v.VISUALIZAR("1", 7, 0, true, false, QString(), true, {}, false);
    caixas.clear();
    rel.IMPRIMIR_BALANCETE("1", 7, "07 - JULHO", 0, "BALANCETE MENSAL", true, "", "PREFEITURA", false, "");
    EXPECT_FALSE(QFile::exists(pasta.filePath("b.pdf")));
    EXPECT_TRUE(caixas.contains(TRelatoriosBalancete::MsgSemLinhas()));
}

} // namespace
