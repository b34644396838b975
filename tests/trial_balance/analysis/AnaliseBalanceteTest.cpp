/*
 * Runs the trial balance analysis on small seeded databases and compares what it reports with
 * exact expected results. Most tests seed the sound December of base(), some with extra rows that
 * break or strain one rule. They build the analysis with nova(), run it with roda(), then compare
 * the findings, the memo lines and the states passed to AtualizaInconsistencias. Two tests start
 * the run without roda(), because they watch what happens while it is still going. RotinasTest
 * leaves the TAnaliseBalancete object out and calls the comparison routines on a TExecucaoAnalise
 * whose callbacks collect the output.
 */
#include "AnaliseFixture.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// One seeded fault and its complete expected outcome. The fixture must leave the other rules
// satisfied, because the findings are compared as a whole list and an extra one fails the case.
struct CasoFalha {
    // Becomes the last part of the gtest name, so it must be unique among the cases and use only
    // letters, digits and underscores.
    const char* nome;
    // SQL appended to base() and run in the same script; an empty one leaves the sound balance
    // untouched.
    QString fixture;
    // In the order the analysis reports them, since the test compares by index.
    std::vector<TAchado> esperados;
    // Final state, after the "C" that a run reports first. It is "OK" even with a finding when
    // that finding is only an ALERTA.
    const char* estado;
    int linhasErros; // rows in CDSERROS
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of CasoFalha.
// Failure output then shows the case name instead of a dump of the object's bytes.
void PrintTo(const CasoFalha& c, std::ostream* os) {
    *os << c.nome;
}

// Joins the database fixture with the parameter interface, so each case gets its own database copy
// from AnaliseTest::SetUp.
class FalhaPorGrupo : public AnaliseTest, public ::testing::WithParamInterface<CasoFalha> {};

// Checks one case from all sides: findings, memo, final state, sequence of states and rows in the
// error dataset.
TEST_P(FalhaPorGrupo, DaExatamenteSeuAchado) {
    exec(base() + GetParam().fixture);
    auto a = nova();
    const Execucao r = roda(*a);
    // Has to be an ASSERT: the loop below indexes both lists with the same i, and a shorter
    // expected list would be read past its end. On failure the whole memo is printed, which shows
    // the finding that was not foreseen.
    ASSERT_EQ(r.achados.size(), GetParam().esperados.size()) << r.memo.join(QLatin1Char('\n')).toStdString();
    for (size_t i = 0; i < r.achados.size(); ++i) {
        EXPECT_EQ(r.achados[i].numero, GetParam().esperados[i].numero);
        EXPECT_EQ(r.achados[i].classe, GetParam().esperados[i].classe);
        EXPECT_EQ(r.achados[i].mensagem, GetParam().esperados[i].mensagem);
        // QStringList::contains compares whole entries, so the message must stand in the memo as a
        // line of its own, not as part of a longer one.
        EXPECT_TRUE(r.memo.contains(GetParam().esperados[i].mensagem)) << r.achados[i].mensagem.toStdString();
    }
    EXPECT_EQ(r.estado, QLatin1String(GetParam().estado));
    // roda() empties estados before starting and handles the queued events after waiting, so this
    // is the full sequence of one run: "C" first, then the result, with no repeats.
    EXPECT_EQ(estados, (QStringList{QStringLiteral("C"), QLatin1String(GetParam().estado)}));
    // The dataset may still be closed when a run recorded no rows; a closed one counts as zero,
    // without asking it for a record count.
    const int linhas = a->CDSERROS().Active() ? a->CDSERROS().RecordCount() : 0;
    EXPECT_EQ(linhas, GetParam().linhasErros);
}

// For this rule the finding's message is the heading of its memo block, asterisks included, so a
// change to the heading also changes the finding.
const QString kCabecalhoRestos =
    QStringLiteral("************* RESTOS A PAGAR PROCESSADOS ->ERRO NO SALDO FINAL ******************");

// To cover another rule, add a CasoFalha here; the lambda at the end names the test after nome.
// The first case is the control: base() alone has debits and credits of 700 each and final
// balances of 1,300 and -1,300, so it must give no finding. Cases on accounts of TIPO 'A' have to
// keep those totals equal unless the totals are what they test: saldo_invertido pairs its credit
// of 80 with a debit of 80 for that reason.
INSTANTIATE_TEST_SUITE_P(
    Analise, FalhaPorGrupo,
    ::testing::Values(
        CasoFalha{"balanceado", QString(), {}, "OK", 0},
        // 100 debited to an account of no system: debits 800 against credits 700, final sum 100.
        CasoFalha{"debitos_diferentes_de_creditos",
                  conta("999000000", "OUTRA", "A", nullptr) + saldo(12, "999000000", "0", "100", "0", "100"),
                  {{QString(), QStringLiteral("IMPEDITIVO"),
                    QStringLiteral("SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DEVEM SER IGUAIS VALOR "
                                   "ATUAL É: C->700,00 D->800,00")},
                   {QString(), QStringLiteral("IMPEDITIVO"),
                    QStringLiteral("SOMATÓRIA DOS SALDOS FINAIS DEVEM SER ZERO O VALOR ATUAL É:100,00")}},
                  "E",
                  0},
        // Planned commitments 500 against a schedule of 400.
        CasoFalha{
            "par_que_diverge",
            conta("822110100", "DISPONIBILIDADE", "S", "C") + conta("722110100", "CONTROLE", "S", "D") +
                saldo(12, "822110100", "0", "0", "500", "-500") +
                saldo(12, "722110100", "0", "400", "0", "400"),
            {{QStringLiteral("47.4.3"), QStringLiteral("IMPEDITIVO"),
              QStringLiteral(
                  "-> SOMATÓRIA DOS SALDOS FINAIS DAS CONTAS '822110100','722110100' DEVEM SER IDÊNTICOS")}},
            "E",
            0},
        // Not-processed commitments of earlier years still open in December; the other controls of
        // the same balance agree (inscription, budget record of 250 still to pay).
        CasoFalha{
            "nao_zerada_em_dezembro",
            conta("531100000", "RP NAO PROCESSADOS INSCRITOS", "S", "D") +
                conta("631100000", "RP A LIQUIDAR", "S", "C") +
                conta("821120000", "DDR COMPROMETIDA", "S", "D") +
                saldo(12, "531100000", "250", "0", "0", "250") +
                saldo(12, "631100000", "-250", "0", "0", "-250") +
                saldo(12, "821120000", "250", "0", "0", "250") +
                QStringLiteral(
                    "INSERT INTO DESDIS (PK_DESDIS, FICHA, EXTRA, BALCO, RPROC, EMPRESA) VALUES (1, 1, 'S', "
                    "'321100000', 'N', 1);\n"
                    "INSERT INTO DESPES (PK_DESPES, FICHA, FK_DESDIS, NEMPG, ANO_RESTO, VADEM, DATAE) VALUES "
                    "(1, 1, 1, "
                    "'100', 2025, 250, '2025-05-10');\n"),
            {{QStringLiteral("47.4.45"), QStringLiteral("IMPEDITIVO"),
              QStringLiteral("->O SALDO FINAL DAS SEGUINTES CONTAS DEVE SER ZERO NO MES DE DEZEMBRO "
                             "CONTAS='531100000','532100000'")}},
            "E",
            0},
        // Land-tax receivable credited beyond what was recognised; cash took the other side.
        CasoFalha{
            "saldo_invertido",
            conta("112200000", "IPTU A RECEBER", "A", "D") + conta("113000000", "DEMAIS CREDITOS", "A", "D") +
                saldo(12, "112200000", "0", "0", "80", "-80") + saldo(12, "113000000", "0", "80", "0", "80"),
            {{QStringLiteral("47.4.1"), QStringLiteral("INDICATIVO"),
              QStringLiteral("->CONTA \"112200000-IPTU A RECEBER\" NATUREZA ->D SALDO FINAL:-80,00")}},
            "E",
            1},
        // A processed commitment of 2025 (300 to pay) the diary does not carry.
        CasoFalha{"restos_a_pagar_divergentes",
                  QStringLiteral("INSERT INTO DESDIS (PK_DESDIS, FICHA, EXTRA, BALCO, RPROC, EMPRESA) VALUES "
                                 "(2, 2, 'S', '321100000', "
                                 "'S', 1);\n"
                                 "INSERT INTO DESPES (PK_DESPES, FICHA, FK_DESDIS, NEMPG, ANO_RESTO, VADEM, "
                                 "DATAE) VALUES (2, 2, 2, "
                                 "'200', 2025, 300, '2025-06-01');\n"),
                  {{QString(), QStringLiteral("IMPEDITIVO"), kCabecalhoRestos}},
                  "E",
                  0},
        // A withholding (extra record on 2188) received on a bank detail booked to 1111: an alert,
        // which does not make the balance inconsistent.
        CasoFalha{
            "alerta_de_detalhamento_bancario",
            QStringLiteral(
                "INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO_TCE) VALUES (9, 1, '218810100');\n"
                "INSERT INTO RECDIS (PK_RECDIS, FICHA, EXTRA, FICHA_EXTRA, EMPRESA) VALUES (5, 5, 'S', 9, "
                "1);\n"
                "INSERT INTO RECEIT (PK_RECEIT, FICHA, NLANC, DTLAN, VAREC, CONTA, CONTAD) VALUES (5, 5, 77, "
                "'2026-12-10', 40, '001', 1);\n"
                "INSERT INTO DESCON (PK_DESCON, CONTA, EMPRESA) VALUES (1, '001', 1);\n"
                "INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, CONTADNUM, "
                "FONGRUPO, "
                "VINGRUPO, VINCODIGO, BALCO_TCE) VALUES (1, 1, '001', 1, '12345', '1', '190', '0001', "
                "'111110100');\n"),
            {{QString(), QStringLiteral("ALERTA"),
              QStringLiteral("Contas Bancárias com Fonte de Recurso Extra com Lançamentos de Receita e "
                             "Despesa Extra (2188x) e "
                             "Conta Contábil diferente de \"1113x\"")}},
            "OK",
            0}),
    [](const ::testing::TestParamInfo<CasoFalha>& i) { return std::string(i.param.nome); });

// Pins the exact layout of a memo block: heading with rule number and class, message, one line per
// account, an empty line and a line holding a single space.
TEST_F(AnaliseTest, BlocoDoParQueDivergeListaAsContas) {
    // These rows bring debits to 1,100 and credits to 1,200, yet the expected memo has no line
    // about the totals: both accounts are of TIPO 'S', unlike those of the case where the totals
    // do fail.
    exec(base() + conta("822110100", "DISPONIBILIDADE", "S", "C") + conta("722110100", "CONTROLE", "S", "D") +
         saldo(12, "822110100", "0", "0", "500", "-500") + saldo(12, "722110100", "0", "400", "0", "400"));
    auto a = nova();
    const Execucao r = roda(*a);
    // Accounts come in code order, 722110100 first, although the script inserts 822110100 first.
    // The stored final balance of -500 is printed as 500,00, without its sign.
    const QStringList esperado = {
        QStringLiteral("************ VALIDAÇÃO: 47.4.3 (IMPEDITIVO) **************"),
        QStringLiteral(
            "-> SOMATÓRIA DOS SALDOS FINAIS DAS CONTAS '822110100','722110100' DEVEM SER IDÊNTICOS"),
        QStringLiteral("722110100  =>SALDO FINAL= 400,00 CONTROLE"),
        QStringLiteral("822110100  =>SALDO FINAL= 500,00 DISPONIBILIDADE"),
        QString(),
        QStringLiteral(" ")};
    // Whole-list equality also proves that the rules that passed wrote nothing to the memo.
    EXPECT_EQ(r.memo, esperado);
}

// Runs the same object twice over one inverted balance: a debit account (D_C 'D') credited 80 ends
// at -80. The memo must explain the cause, and the error rows must add up across runs.
TEST_F(AnaliseTest, SaldoInvertidoExplicaACausaEAcumulaNosErros) {
    exec(base() + conta("112200000", "IPTU A RECEBER", "A", "D") +
         conta("113000000", "DEMAIS CREDITOS", "A", "D") + saldo(12, "112200000", "0", "0", "80", "-80") +
         saldo(12, "113000000", "0", "80", "0", "80"));
    auto a = nova();
    // The result is dropped on purpose; this run is only there to leave the first error row
    // behind.
    roda(*a);
    const Execucao r = roda(*a);
    EXPECT_TRUE(
        r.memo.contains(QStringLiteral("       ---RECONHECER SALDOS INICIAIS DE IPTU A RECEBER-------")));
    // Two analyses: the error dataset keeps the rows of both, numbered on.
    TClientDataSet& erros = a->CDSERROS();
    // Must stop the test on failure, since the First and Next steps below rely on both rows being
    // there.
    ASSERT_EQ(erros.RecordCount(), 2);
    erros.First();
    EXPECT_EQ(erros.FieldByName(u"ORDEM").AsInteger(), 1);
    EXPECT_EQ(erros.FieldByName(u"NERRO").AsString(), QStringLiteral("47.4.1"));
    // The trailing space is part of the stored text, and the comparison is exact.
    EXPECT_EQ(erros.FieldByName(u"LERRO").AsString(), QStringLiteral("CONTAS COM SALDO INVERTIDO "));
    EXPECT_EQ(erros.FieldByName(u"TIPO").AsString(), QStringLiteral("INDICATIVO"));
    erros.Next();
    // Numbering continues from the row of the first run instead of restarting at 1.
    EXPECT_EQ(erros.FieldByName(u"ORDEM").AsInteger(), 2);
}

// Faults of the input: each check that cannot run says so, the others go on, and the state is not
// "OK" when something was not checked.
TEST_F(AnaliseTest, PeriodoNaoCalculadoNaoPassaPorSao) {
    exec(base());
    auto a = nova();
    // base() fills month 12 only, so period 11 has no balances at all. That must end in one
    // finding of class ERRO and state "E", not in an "OK" reached because there was nothing to
    // compare.
    const Execucao r = roda(*a, 11);
    ASSERT_EQ(r.achados.size(), 1u);
    EXPECT_EQ(r.achados[0].classe, QStringLiteral("ERRO"));
    EXPECT_TRUE(r.achados[0].mensagem.contains(QStringLiteral("Clique em recalcular!")));
    EXPECT_EQ(r.estado, QStringLiteral("E"));
}

TEST_F(AnaliseTest, ProcedimentoAusenteNaoImpedeAsOutrasRegras) {
    // Combines a real divergence (500 against 400) with a dropped procedure, to show that the
    // failure of one group does not hide the finding of another. The drop touches only this test's
    // copy of the database.
    exec(base() + conta("822110100", "DISPONIBILIDADE", "S", "C") + conta("722110100", "CONTROLE", "S", "D") +
         saldo(12, "822110100", "0", "0", "500", "-500") + saldo(12, "722110100", "0", "400", "0", "400") +
         QStringLiteral("DROP PROCEDURE CALCULA_APAGAR;\n"));
    auto a = nova();
    const Execucao r = roda(*a);
    ASSERT_EQ(r.achados.size(), 2u) << r.memo.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.achados[0].numero, QStringLiteral("47.4.3"));
    EXPECT_EQ(r.achados[1].classe, QStringLiteral("ERRO"));
    // Only the fixed start is compared; the text after the colon is left open.
    EXPECT_TRUE(r.achados[1].mensagem.startsWith(
        QStringLiteral("NÃO FOI POSSÍVEL EXECUTAR UMA VALIDAÇÃO DO GRUPO 13: ")));
    EXPECT_EQ(r.estado, QStringLiteral("E"));
}

TEST_F(AnaliseTest, ValoresNulosContamComoZero) {
    // saldo() puts its amounts into the SQL unquoted, so "NULL" here becomes a real SQL NULL in
    // all four amount columns. Rule 47.4.3 then compares 822110100, read as zero, with the 0 of
    // 722110100 and finds them equal.
    exec(base() + conta("822110100", "DISPONIBILIDADE", "S", "C") + conta("722110100", "CONTROLE", "S", "D") +
         saldo(12, "822110100", "NULL", "NULL", "NULL", "NULL") + saldo(12, "722110100", "0", "0", "0", "0"));
    auto a = nova();
    const Execucao r = roda(*a);
    EXPECT_TRUE(r.achados.empty());
    EXPECT_EQ(r.estado, QStringLiteral("OK"));
}

TEST_F(AnaliseTest, EntidadeVaziaPedeAEntidadeESemRegras) {
    exec(base());
    auto a = nova();
    QStringList mensagens;
    a->OnMensagem = [&](const QString& t) { mensagens << t; };
    // roda() itself expects the start to be accepted, so an empty entity is not refused by the
    // return value: the run ends normally with the message, no findings and state "OK".
    const Execucao r = roda(*a, 12, 0, QString());
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Informe a Entidade!")});
    EXPECT_TRUE(r.achados.empty());
    EXPECT_EQ(r.estado, QStringLiteral("OK"));
}

// The GUI thread keeps handling its events while the rules run, and hears of start and end.
TEST_F(AnaliseTest, TelaContinuaRespondendoDuranteAAnalise) {
    exec(base());
    auto a = nova();
    QStringList bloqueio;
    // The argument is true to release the screen and false to block it, hence the order of the two
    // words.
    a->_BloquearFunc = [&](bool b) {
        bloqueio << (b ? QStringLiteral("libera") : QStringLiteral("bloqueia"));
    };
    int tiquesDuranteAnalise = 0;
    QTimer timer;
    // Ticks count only while the analysis is running. A timer fires only when this thread gets
    // back to its event loop, so a run that held the thread would leave the count at zero.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (a->EmExecucao())
            ++tiquesDuranteAnalise;
    });
    timer.start(1);
    // Started the way the view starts it once its balance query has rows.
    TParametrosInconsistencias p;
    p.ENTIDADE = QStringLiteral("1");
    p.panelEntidadeVisible = true;
    p.RzMesITEMINDEX = 12;
    ASSERT_TRUE(a->Inicia(p, memo));
    // The refused start must also leave no trace: the checks at the end accept just one "C"/"OK"
    // pair and one block/release pair.
    EXPECT_FALSE(a->INCONSISTENCIAS(QStringLiteral("1"), true, 12, 0, false))
        << "a second run while one runs";
    QElapsedTimer relogio;
    relogio.start();
    // Waiting for EmExecucao() alone is not enough, because the final state may still be queued
    // for this thread when the run ends; the loop therefore also waits for the second state. The
    // limit of 60,000 ms turns a run that hangs into failed checks instead of an endless loop.
    while ((a->EmExecucao() || estados.size() < 2) && relogio.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_GT(tiquesDuranteAnalise, 0);
    EXPECT_EQ(estados, (QStringList{QStringLiteral("C"), QStringLiteral("OK")}));
    EXPECT_EQ(bloqueio, (QStringList{QStringLiteral("bloqueia"), QStringLiteral("libera")}));
}

// Closing the view mid-run stops the analysis and nothing of it reaches the screen afterwards.
TEST_F(AnaliseTest, FecharATelaNoMeioEncerraAAnalise) {
    exec(base());
    auto a = nova();
    int chamadasDepois = 0;
    bool destruida = false;
    // Replaces the callback set by nova(), so that calls arriving after the destruction can be
    // told apart from those before it.
    a->AtualizaInconsistencias = [&](const QString&) {
        if (destruida)
            ++chamadasDepois;
    };
    // Started directly, because roda() would wait for the end and leave nothing to interrupt.
    ASSERT_TRUE(a->INCONSISTENCIAS(QStringLiteral("1"), true, 12, 0, false));
    QCoreApplication::processEvents();
    // Destroys the object right after the start, without calling Aguarda() first.
    a.reset();
    destruida = true;
    // Counted after the destruction and before events are handled again: a call still queued would
    // be delivered by the next processEvents() and change the number. The memo belongs to the
    // fixture, so it can still be read here.
    const int linhas = int(memo.Linhas().size());
    QCoreApplication::processEvents();
    EXPECT_EQ(chamadasDepois, 0);
    EXPECT_EQ(memo.Linhas().size(), linhas);
}

// Dot for thousands, comma for decimals, two places. Halves round up to the cent (0.005 gives
// 0,01), a negative amount that rounds to zero loses its sign (-0.004 gives 0,00), and espaco adds
// one space at the end.
TEST(FormataValor, MascaraBrasileira) {
    struct Caso {
        const char* valor;
        bool espaco;
        const char* texto;
    };
    const Caso casos[] = {
        {"0", false, "0,00"},
        {"1234567.891", false, "1.234.567,89"},
        {"-1000", false, "-1.000,00"},
        {"0.005", false, "0,01"},
        {"-0.004", false, "0,00"},
        {"999.99", true, "999,99 "},
        {"100000", false, "100.000,00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FormataValor(Currency::parse(QString::fromLatin1(c.valor)), c.espaco),
                  QLatin1String(c.texto))
            << c.valor;
}

} // namespace

namespace {

// The comparison routines at their edges, run directly on one entity's December.
class RotinasTest : public AnaliseTest {
protected:
    // Adds three accounts ending at 1,000.00, -1,000.00 and -999.99, so the tests can pick a pair
    // that agrees in absolute value or one that is a cent apart. The base SetUp has to come first,
    // since it creates the database copy that exec() and conexao open.
    void SetUp() override {
        AnaliseTest::SetUp();
        exec(base() + conta("500100000", "A", "S", "D") + conta("500200000", "B", "S", "C") +
             conta("500300000", "C", "S", "C") + saldo(12, "500100000", "0", "1000", "0", "1000") +
             saldo(12, "500200000", "0", "0", "1000", "-1000") +
             saldo(12, "500300000", "0", "0", "999.99", "-999.99"));
        conexao.DatabaseName = m_banco;
        conexao.UserName = TempDatabase::user();
        conexao.Password = TempDatabase::password();
        conexao.Open();
        args.ENTIDADE = QStringLiteral("1");
        args.periodo = 12;
        e = std::make_unique<TExecucaoAnalise>(conexao, cliente, args);
        // These two callbacks take the place of the memo and the findings list, so a test sees
        // directly what a routine writes and reports.
        e->escreve = [this](const QString& l) { linhas << l; };
        e->achado = [this](const TAchado& a) { achados.push_back(a); };
        e->montaFiltros();
    }

    TFDConnection conexao;
    TClienteAnalise cliente = clienteSP2026();
    TArgumentosAnalise args;
    // Declared after conexao, cliente and args, from which it is built, so it is destroyed before
    // them.
    std::unique_ptr<TExecucaoAnalise> e;
    QStringList linhas;
    std::vector<TAchado> achados;
};

// The calls that must pass come first and share one check, because output piles up in linhas and
// achados; the one that must fail comes last, so its finding is the only one.
TEST_F(RotinasTest, ComparacoesNasBordas) {
    const QString sf = QStringLiteral("SALDO_FINAL");
    // Absolute values: 1,000.00 against -1,000.00 agree.
    ComparaSomasContas(*e, QStringLiteral("'500100000'"), QStringLiteral("'500200000'"), QString(), QString(),
                       QStringLiteral("T"), sf, sf, QStringLiteral("X"), QStringLiteral("IMPEDITIVO"));
    VerificaSaldosIguais(*e, QStringLiteral("'500100000','500200000'"), QStringLiteral("T"), QString(),
                         QStringLiteral("X"), QStringLiteral("IMPEDITIVO"));
    // Only one of the two accounts in the period.
    VerificaSaldosIguais(*e, QStringLiteral("'500100000','500900000'"), QStringLiteral("T"), QString(),
                         QStringLiteral("X"), QStringLiteral("IMPEDITIVO"));
    // Every listed account at zero in the column.
    VerificaContasZeradas(*e, QStringLiteral("'500100000','500200000'"), QStringLiteral("T"),
                          QStringLiteral("SALDO_INICIAL"), QStringLiteral("D"), QStringLiteral("X"),
                          QStringLiteral("IMPEDITIVO"));
    // No budget records: an account that should not be zero never fails.
    VerificaContasNaoZeradas(*e, QStringLiteral("'500400000'"), QStringLiteral("T"), sf, QStringLiteral("D"),
                             QStringLiteral("X"), QStringLiteral("IMPEDITIVO"));
    EXPECT_TRUE(achados.empty());
    EXPECT_TRUE(linhas.isEmpty());
    EXPECT_FALSE(e->vInconsistente);

    // 1,000.00 against 999.99: the difference line shows the cent.
    ComparaSomasContas(*e, QStringLiteral("'500100000'"), QStringLiteral("'500300000'"), QString(), QString(),
                       QStringLiteral("T"), sf, sf, QStringLiteral("X"), QStringLiteral("IMPEDITIVO"));
    ASSERT_EQ(achados.size(), 1u);
    // A block closes with a line holding one space, so the difference is the line before last.
    // value() returns an empty string for an index out of range, so a short list fails the check
    // without a crash.
    EXPECT_EQ(linhas.value(linhas.size() - 2), QStringLiteral("->DIFERENÇA = 0,01"));
    EXPECT_TRUE(e->vInconsistente);
}

// Counterpart of the last passing call in ComparacoesNasBordas: the same account, also without a
// row in the period, now fails because the entity has one budget record in DESORC.
TEST_F(RotinasTest, ContaQueNaoPodeZerarComOrcamentoSemContaNoPeriodo) {
    exec(QStringLiteral("INSERT INTO DESORC (FICHA, EMPRESA) VALUES (1, 1);"));
    VerificaContasNaoZeradas(*e, QStringLiteral("'500400000'"), QStringLiteral("TITULO"),
                             QStringLiteral("SALDO_FINAL"), QStringLiteral("DESCRICAO"), QStringLiteral("X"),
                             QStringLiteral("IMPEDITIVO"));
    // The block lists no account: none has a row in the period.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("TITULO"), QStringLiteral("->DESCRICAO CONTAS='500400000'"),
                                   QStringLiteral(" ")}));
}

} // namespace
