#include "trial_balance/view/AnaliseVisao.h"

#include "VisaoFixture.h"
#include "support/QtApp.h"
#include "trial_balance/analysis/AnaliseBalancete.h"
#include "trial_balance/view/BalanceteVisao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

namespace visao {
namespace {

class AnaliseVisaoTest : public VisaoFixture {
protected:
    void SetUp() override {
        AppTeste();
        VisaoFixture::SetUp();
        respondeCom(mrOk);
    }

    // Serves the event loop until the analysis has ended and its queued calls have landed.
    void esperaFim(TAnaliseBalancete& a) {
        a.Aguarda();
        QElapsedTimer t;
        t.start();
        while ((estados.isEmpty() || estados.last() == QLatin1String("C")) && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
    }
    QStringList estados;
};

// The view hands the loaded period to the analysis, whose report lands in the view's memo.
TEST_F(AnaliseVisaoTest, LoadingAPeriodWithRowsRunsTheAnalysisIntoTheViewsMemo) {
    QPlainTextEdit memo;
    TBalanceteVisao v(*conexao, *cadCli, *arquivos);
    v.set_InconsMemo(&memo);
    TAnaliseBalancete analise(*conexao, ClienteAnaliseDaVisao(*conexao, false, nullptr));
    analise.AtualizaInconsistencias = [this](const QString& e) { estados << e; };
    LigaAnalise(v, analise);

    v.VISUALIZAR(QStringLiteral("1"), 3, 0, true, false, {}, true, {}, false);
    esperaFim(analise);

    ASSERT_FALSE(estados.isEmpty());
    EXPECT_EQ(estados.first(), QLatin1String("C"));
    EXPECT_TRUE(estados.last() == QLatin1String("OK") || estados.last() == QLatin1String("E"))
        << estados.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(analise.LInconsistencias(), estados.last());
    EXPECT_FALSE(memo.toPlainText().trimmed().isEmpty());
}

// A period never computed shows the view's message and starts no analysis.
TEST_F(AnaliseVisaoTest, APeriodWithoutRowsStartsNoAnalysis) {
    QPlainTextEdit memo;
    TBalanceteVisao v(*conexao, *cadCli, *arquivos);
    v.set_InconsMemo(&memo);
    TAnaliseBalancete analise(*conexao, ClienteAnaliseDaVisao(*conexao, false, nullptr));
    analise.AtualizaInconsistencias = [this](const QString& e) { estados << e; };
    LigaAnalise(v, analise);

    v.VISUALIZAR(QStringLiteral("1"), 7, 0, true, false, {}, true, {}, false);
    QCoreApplication::processEvents();

    EXPECT_FALSE(analise.EmExecucao());
    EXPECT_TRUE(estados.isEmpty());
    EXPECT_TRUE(memo.toPlainText().isEmpty());
}

} // namespace
} // namespace visao
