/*
 * Couples a TBalanceteVisao to a TAnaliseBalancete through LigaAnalise and checks what loading a
 * period sets off. VISUALIZAR starts the analysis, its states reach estados through
 * AtualizaInconsistencias, and its text ends in the memo given to the view. Memo, handler and
 * LigaAnalise must be in place before VISUALIZAR, and results are read only after esperaFim,
 * because part of them arrives through the event loop. A period without rows must leave states and
 * memo empty.
 */
#include "trial_balance/view/AnaliseVisao.h"

#include "VisaoFixture.h"
#include "chart_of_accounts/PCASP.h"
#include "support/QtApp.h"
#include "tests/chart_of_accounts/FakePCASPDataAccess.h"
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
        // A run opens with state "C" and closes with another one, so an empty list or a trailing
        // "C" means the closing call has not landed yet. After 10 seconds the wait is given up, so
        // a missing end state cannot hang the test.
        while ((estados.isEmpty() || estados.last() == QLatin1String("C")) && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
    }
    QStringList estados;
};

// The view hands the loaded period to the analysis, whose report lands in the view's memo.
TEST_F(AnaliseVisaoTest, LoadingAPeriodWithRowsRunsTheAnalysisIntoTheViewsMemo) {
    // Declared before the view and the analysis, so it is destroyed after both and their pointer
    // to it stays valid.
    QPlainTextEdit memo;
    TBalanceteVisao v(*conexao, *cadCli, *arquivos);
    v.set_InconsMemo(&memo);
    TAnaliseBalancete analise(*conexao, ClienteAnaliseDaVisao(*conexao, false, nullptr, nullptr));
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
    TAnaliseBalancete analise(*conexao, ClienteAnaliseDaVisao(*conexao, false, nullptr, nullptr));
    analise.AtualizaInconsistencias = [this](const QString& e) { estados << e; };
    LigaAnalise(v, analise);

    v.VISUALIZAR(QStringLiteral("1"), 7, 0, true, false, {}, true, {}, false);
    // esperaFim would not do here: with no state reported it would wait its full 10 seconds. One
    // pass over the event loop delivers a state that is already queued.
    QCoreApplication::processEvents();

    EXPECT_FALSE(analise.EmExecucao());
    EXPECT_TRUE(estados.isEmpty());
    EXPECT_TRUE(memo.toPlainText().isEmpty());
}

// In January the analysis asks the main data module's chart-of-accounts service whether the entity
// opens the year (month 0, the entity): with a budget and no 5221/6221 balance, 47.4.39 follows.
TEST_F(AnaliseVisaoTest, JanuaryAsksTheChartServiceWhetherTheEntityOpensTheYear) {
    cria(QStringLiteral("2026"), saldoSql(1, 1, k111, "0", "10.00", "0", "10.00") +
                                     saldoSql(1, 1, k210, "0", "0", "10.00", "-10.00") +
                                     QStringLiteral("INSERT INTO DESORC (FICHA, EMPRESA) VALUES (1, 1);\n"));
    const QString titulo = QStringLiteral("************ VALIDAÇÃO: 47.4.39 (IMPEDITIVO) **************");
    for (const bool abre : {true, false}) {
        SCOPED_TRACE(abre);
        auto dados = std::make_shared<FakePCASPDataAccess>();
        QList<FakePCASPDataAccess::Chamada> perguntas;
        // Answers only the opening query, with one row for entity 1 or with the bare column and no
        // rows; other SQL gets nullopt and is not recorded in perguntas.
        dados->responde = [&](const FakePCASPDataAccess::Chamada& c) -> std::optional<TPCASPDados> {
            if (!c.sql.contains(QLatin1String("abertura_diario")))
                return std::nullopt;
            perguntas << c;
            TPCASPDados d({"EMPRESA"});
            if (abre)
                d.AdicionaLinha({1});
            return d;
        };
        auto pcasp = std::make_shared<TPCASP>(QStringLiteral("RO"), QStringLiteral("2026"), dados, -1);
        QPlainTextEdit memo;
        TBalanceteVisao v(*conexao, *cadCli, *arquivos);
        v.set_InconsMemo(&memo);
        TAnaliseBalancete analise(*conexao, ClienteAnaliseDaVisao(*conexao, false, nullptr, pcasp));
        // The end state of the first round would otherwise end the loop in esperaFim at once in
        // the second, and the memo could be read too early.
        estados.clear();
        analise.AtualizaInconsistencias = [this](const QString& e) { estados << e; };
        LigaAnalise(v, analise);

        v.VISUALIZAR(QStringLiteral("1"), 1, 0, true, false, {}, true, {}, false);
        esperaFim(analise);

        ASSERT_EQ(perguntas.size(), 1);
        EXPECT_EQ(perguntas[0].parametros.value(QStringLiteral("EMPRESA")).toString(), QStringLiteral("1"));
        EXPECT_EQ(perguntas[0].parametros.value(QStringLiteral("INICIO")).toDate(), QDate(2026, 1, 1));
        // Splitting makes contains compare whole lines, so the title must stand alone on one. It
        // must appear when the service returns a row and be absent when it returns none.
        EXPECT_EQ(memo.toPlainText().split(QLatin1Char('\n')).contains(titulo), abre)
            << memo.toPlainText().toStdString();
    }
}

} // namespace
} // namespace visao
