#include "AnaliseFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TClienteAnalise cliente(const char* estado, int exercicio) {
    TClienteAnalise c;
    c.estado = QLatin1String(estado);
    c.exercicio = exercicio;
    c.planoPadrao = true;
    c.pagRetExtra = QStringLiteral("S");
    return c;
}

// One rule group driven to its finding: the sound base balance of entity 1 plus the rows that make
// the group fire and nothing else. Every amount below is worked out from those rows.
struct CasoGrupo {
    const char* nome;
    const char* estado;
    int exercicio;
    int periodo;
    bool origemExtra;
    QString fixture;
    TAchado esperado;
    QString linha;           // a line of the group's block, with the amounts it found
    const char* estadoFinal; // "OK" for the alerts that leave the balance consistent
};

void PrintTo(const CasoGrupo& c, std::ostream* os) {
    *os << c.nome;
}

// The balanced cash and liability pair of the base, in another period.
QString baseNoPeriodo(int mes) {
    return saldo(mes, "111000000", "0", "1000", "0", "1000") +
           saldo(mes, "211000000", "0", "0", "1000", "-1000");
}

class AchadoPorGrupo : public AnaliseTest, public ::testing::WithParamInterface<CasoGrupo> {};

TEST_P(AchadoPorGrupo, DaSeuAchadoESoEle) {
    const CasoGrupo& c = GetParam();
    exec(base() + c.fixture);
    auto a = nova(cliente(c.estado, c.exercicio));
    const Execucao r = roda(*a, c.periodo, 0, QStringLiteral("1"), c.origemExtra);
    ASSERT_EQ(r.achados.size(), 1u) << r.memo.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.achados[0].numero, c.esperado.numero);
    EXPECT_EQ(r.achados[0].classe, c.esperado.classe);
    EXPECT_EQ(r.achados[0].mensagem, c.esperado.mensagem);
    EXPECT_TRUE(r.memo.contains(c.linha)) << r.memo.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.estado, QLatin1String(c.estadoFinal));
}

const QString kImp = QStringLiteral("IMPEDITIVO");

INSTANTIATE_TEST_SUITE_P(
    Analise, AchadoPorGrupo,
    ::testing::Values(
        // 20: a patrimonial expense of 50 against an account outside the patrimonial group, so the
        // sums of the balance still agree: (1+3) moves 200-500-50 = -350 against (2+4) -300.
        CasoGrupo{"g20_equacao_patrimonial",
                  "SP",
                  2026,
                  12,
                  false,
                  conta("311000000", "DESPESA", "A", "D", "P") + conta("999000000", "OUTRA", "A", "C") +
                      saldo(12, "311000000", "0", "50", "0", "50") +
                      saldo(12, "999000000", "0", "0", "50", "-50"),
                  {QString(), kImp,
                   QStringLiteral("->OS SALDOS DAS CONTAS DO GRUPO PATRIMONIAL NÃO PODEM POSSUIR SALDOS "
                                  "DIFERENTES ENTRE CONTAS DO GRUPO (1XXX + 3XXX) = (2XXX + 4XXXX) ! ")},
                  QStringLiteral("1XXX + 3XXX =-350,00"),
                  "E"},
        // 21: budget 100 against an execution of 90 (synthetic accounts: the sums do not see them).
        CasoGrupo{
            "g21_par_de_classes",
            "SP",
            2026,
            12,
            false,
            conta("510000000", "DOTACAO", "S", "D") + conta("610000000", "EXECUCAO", "S", "C") +
                saldo(12, "510000000", "0", "100", "0", "100") +
                saldo(12, "610000000", "0", "0", "90", "-90"),
            {QString(), kImp,
             QStringLiteral(
                 "-> SOMATÓRIA DOS SALDOS FINAIS DAS CONTAS '510000000','610000000' DEVEM SER IDÊNTICOS")},
            QStringLiteral("510000000  =>SALDO FINAL= 100,00 DOTACAO"),
            "E"},
        // 22: a financial liability of 40 that no commitment control carries; its asset side keeps
        // the availability by destination at zero.
        CasoGrupo{
            "g22_liquidacao_x_obrigacao",
            "SP",
            2026,
            12,
            false,
            conta("112000000", "CREDITOS", "A", "D") + conta("212000000", "OBRIGACOES", "A", "C") +
                saldo(12, "112000000", "0", "40", "0", "40", "F") +
                saldo(12, "212000000", "0", "0", "40", "-40", "F"),
            {QString(), kImp,
             QStringLiteral("->OS SALDOS DAS CONTAS DO PASSIVO(GRUPO 2XXXXX) COM \"INDICADOR DE SUP. "
                            "FINANCEIRO\"=\"F\" DEVEM POSSUIR SEUS SALDOS IGUAIS AS "
                            "CONTAS(6221302+6221303+6221306+6221307+6312000+63130+63210+2188XXX(\"F\"))! ")},
            QStringLiteral("2XXX(\"F\") deduzido os pagamentos de precatório ao TJ(1135xxx) =  -40,00"),
            "E"},
        // 23: MT controls 10 of availability that no financial asset backs.
        CasoGrupo{
            "g23_ativo_financeiro",
            "MT",
            2026,
            12,
            false,
            conta("72111000000", "DISPONIBILIDADE", "A", "D") + conta("999000000", "OUTRA", "A", "C") +
                saldo(12, "72111000000", "0", "10", "0", "10") +
                saldo(12, "999000000", "0", "0", "10", "-10"),
            {QString(), kImp,
             QStringLiteral("->OS SALDOS DO ATIVO FINANCEIRO(1XXX \"F\") DEVEM POSSUIR SEUS SALDOS IGUAIS "
                            "AS CONTAS(72111000000 + 72112000000 +")},
            QStringLiteral("(72111000000 + 72112000000 + 72113000000) MENOS (82114000000)  = 10,00"),
            "E"},
        // 24: 25 received on a bank account of the accounts module that the diary never booked.
        CasoGrupo{
            "g24_disponibilidade",
            "SP",
            2026,
            12,
            false,
            QStringLiteral("INSERT INTO DESCON (PK_DESCON, CONTA, EMPRESA) VALUES (1, '001', 1);\n"
                           "INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD) "
                           "VALUES (1, 1, '001', 1);\n"
                           "INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, EMPRESA) "
                           "VALUES (1, '001', 1, '2026-12-10', 0, 25, 1);\n"),
            {QString(), QStringLiteral("ALERTA"),
             QStringLiteral("A CONTA 111000000 + 114000000 + 121300000 + 122300000 \"CAIXA E EQUIVALENTES "
                            "DE CAIXA\" E \"APLICAÇÕES\"  ESTÃO COM DIFERENÇA!*")},
            QStringLiteral("        DISPONIVEL NO CONTAS=25,00"),
            "E"},
        // 27: a budget of 1,000.00 and no disbursement schedule (SP 2020).
        CasoGrupo{
            "g27_dotacao_x_cronograma",
            "SP",
            2020,
            12,
            false,
            QStringLiteral("INSERT INTO DESDIS (PK_DESDIS, FICHA, EXTRA, DOTAC, EMPRESA) "
                           "VALUES (3, 3, 'N', 1000, 1);\n"),
            {QString(), kImp,
             QStringLiteral("ALERTA: DOTAÇÃO ATUALIZADA DO CONTAS NÃO CONFERE COM AS CONTAS DE CRONOGRAMA "
                            "DE DESEMBOLSO")},
            QStringLiteral("->DOTAÇÃO ATUALIZADA CONTAS 1.000,00 "),
            "E"},
        // 28: the diary opens an extra-budgetary record with 30 that the accounts module does not have.
        CasoGrupo{"g28_extras_na_abertura",
                  "SP",
                  2026,
                  0,
                  false,
                  baseNoPeriodo(0) +
                      QStringLiteral("INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF) "
                                     "VALUES (1, '113800000', '2026-01-01', 1, 0, 30, 'F');\n"),
                  {QString(), kImp,
                   QStringLiteral("ALERTA: SALDOS INICIAIS DAS EXTRAS DO DIÁRIO NÃO CONFEREM COM OS SALDOS "
                                  "INICIAIS DAS FICHAS EXTRAS NO CONTAS!")},
                  QStringLiteral("MÓDULO DIÁRIO = 30,00"),
                  "E"},
        // 29: taxes of 400 to December (25%: 100), nothing transferred; an alert only.
        CasoGrupo{"g29_repasse_decendial",
                  "SP",
                  2026,
                  12,
                  false,
                  QStringLiteral("UPDATE TABEMPRESA SET TIPO = 1 WHERE EMPRESA = 1;\n"
                                 "INSERT INTO RECTAB (PK_RECTAB, CODRE) VALUES (7, '1112');\n"
                                 "INSERT INTO RECDIS (PK_RECDIS, FICHA, EXTRA, FK_RECTAB, EMPRESA) "
                                 "VALUES (7, 7, 'S', 7, 1);\n"
                                 "INSERT INTO RECEIT (PK_RECEIT, FICHA, FK_FICHA, DTLAN, VAREC) "
                                 "VALUES (7, 7, 7, '2026-12-05', 400);\n"),
                  {QString(), QStringLiteral("ALERTA"),
                   QStringLiteral("ALERTA DO VORM: Cálculo Estimado do Repasse Decendial até o mês!!!")},
                  QStringLiteral("25% de Impostos == 100,00"),
                  "OK"},
        // 30: a withholding record of 55 whose origin holds nothing.
        CasoGrupo{"g30_fichas_extras",
                  "SP",
                  2026,
                  12,
                  true,
                  QStringLiteral("INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO_TCE, SALDO) "
                                 "VALUES (9, 1, '218810100', 55);\n"),
                  {QString(), kImp, QStringLiteral("Fichas Extras com divergências: ")},
                  QStringLiteral("A Ficha Extra 9/1 possui saldo final de 55,00 divegente do saldo da Origem "
                                 "Extra 0,00"),
                  "E"},
        // 11, MT 2020: a control balance of 5 without its counterpart, under the title of its own.
        CasoGrupo{
            "g11_aplic_des_36_05",
            "MT",
            2020,
            3,
            false,
            baseNoPeriodo(3) + conta("82113020000", "CONTROLE", "S", "D") +
                saldo(3, "82113020000", "0", "5", "0", "5"),
            {QStringLiteral("APLIC: DES 36-05"), kImp,
             QStringLiteral("-> MOVIMENTO DE SALDO_FINAL DAS SEGUINTES CONTAS 82113020000 DEVEM SER IGUAIS "
                            "AO SALDO_FINAL DAS SEGUINTES CONTAS 89551000000")},
            QStringLiteral("************************ VALIDAÇÃO APLIC: DES 36-05 (IMPEDITIVO) "
                           "**************************"),
            "E"}),
    [](const ::testing::TestParamInfo<CasoGrupo>& i) { return std::string(i.param.nome); });

// January checks that the budget accounts opened the year, for an entity whose diary opens it: the
// chart-of-accounts service answers that, whatever opening entries the diary holds.
enum class Servico { Sim, Nao, Ausente };

struct CasoAbertura {
    const char* nome;
    Servico servico;
    bool lancamentoDeAbertura; // the diary holds an opening entry of the entity
    std::vector<TAchado> esperados;
};

void PrintTo(const CasoAbertura& c, std::ostream* os) {
    *os << c.nome;
}

class AberturaDoExercicio : public AnaliseTest, public ::testing::WithParamInterface<CasoAbertura> {};

TEST_P(AberturaDoExercicio, PerguntaAoServicoDoPlano) {
    const CasoAbertura& c = GetParam();
    exec(base() + baseNoPeriodo(1) + QStringLiteral("INSERT INTO DESORC (FICHA, EMPRESA) VALUES (1, 1);\n") +
         (c.lancamentoDeAbertura
              ? QStringLiteral("INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI) "
                               "VALUES (1, '111000000', '2026-01-01', 1, 1000, 0);\n")
              : QString()));
    QList<QPair<int, QString>> perguntas;
    TClienteAnalise cli = cliente("SP", 2026);
    if (c.servico != Servico::Ausente)
        cli.ExisteMovimento = [&perguntas, &c](quint8 mes, const QString& entidade) {
            perguntas.append({mes, entidade});
            return c.servico == Servico::Sim;
        };
    auto a = nova(cli);
    const Execucao r = roda(*a, 1);
    ASSERT_EQ(r.achados.size(), c.esperados.size()) << r.memo.join(QLatin1Char('\n')).toStdString();
    for (size_t i = 0; i < r.achados.size(); ++i) {
        EXPECT_EQ(r.achados[i].numero, c.esperados[i].numero);
        EXPECT_EQ(r.achados[i].classe, c.esperados[i].classe);
        EXPECT_EQ(r.achados[i].mensagem, c.esperados[i].mensagem);
    }
    EXPECT_EQ(r.estado, c.esperados.empty() ? QStringLiteral("OK") : QStringLiteral("E"));
    if (c.servico != Servico::Ausente) {
        EXPECT_EQ(perguntas, (QList<QPair<int, QString>>{{0, QStringLiteral("1")}}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Analise, AberturaDoExercicio,
    ::testing::Values(
        // No opening entry in the diary: the service's word decides.
        CasoAbertura{
            "abre",
            Servico::Sim,
            false,
            {{QStringLiteral("47.4.39"), kImp,
              QStringLiteral("->O SALDO FINAL DAS SEGUINTES CONTAS NÃO PODE SER ZERO NO MES DE JANEIRO "
                             "CONTAS='522100000','622100000'")}}},
        // An opening entry, but the service says the entity does not open the year in this diary.
        CasoAbertura{"nao_abre", Servico::Nao, true, {}},
        // Without the service the check says it could not run instead of passing.
        CasoAbertura{
            "sem_servico",
            Servico::Ausente,
            true,
            {{QString(), QStringLiteral("ERRO"),
              QStringLiteral("NÃO FOI POSSÍVEL EXECUTAR A VALIDAÇÃO 47.4.39: serviço do plano de contas "
                             "não disponível")}}}),
    [](const ::testing::TestParamInfo<CasoAbertura>& i) { return std::string(i.param.nome); });

// Outside January the service is not asked.
TEST_F(AnaliseTest, ServicoDoPlanoSoEmJaneiro) {
    exec(base());
    int perguntas = 0;
    TClienteAnalise cli = cliente("SP", 2026);
    cli.ExisteMovimento = [&perguntas](quint8, const QString&) {
        ++perguntas;
        return true;
    };
    auto a = nova(cli);
    const Execucao r = roda(*a, 12);
    EXPECT_TRUE(r.achados.empty());
    EXPECT_EQ(perguntas, 0);
}

// January's accounts that must open the year at zero, each reported on its own: one closed at the
// end of the year that still holds 40, a result account opening with 25 (the standard chart's
// check, without a title) and a transfer account ending January at -15.
TEST_F(AnaliseTest, ContasQueDevemAbrirOExercicioZeradas) {
    exec(base() + baseNoPeriodo(1) + conta("112000000", "CREDITOS", "A", "D") +
         QStringLiteral("UPDATE CONPLA_TCE SET ENCERRA = '1' WHERE BALCO = '112000000';\n") +
         saldo(1, "112000000", "0", "40", "0", "40") + conta("311000000", "DESPESA", "A", "D") +
         saldo(0, "311000000", "25", "0", "0", "25") + conta("237110100", "RESULTADO", "A", "C") +
         saldo(1, "237110100", "0", "0", "15", "-15"));
    TClienteAnalise cli = cliente("SP", 2026);
    cli.ExisteMovimento = [](quint8, const QString&) { return false; };
    auto a = nova(cli);
    const Execucao r = roda(*a, 1);
    const QString inicial = QStringLiteral(" DEVE INICIAR O EXERCÍCIO COM ZERO! SALDO INICIAL->");
    const struct {
        const char* classe;
        QString titulo, mensagem;
    } esperados[] = {
        {"INDICATIVO",
         QStringLiteral("--------------------------VALIDAÇÃO 9.5.17 "
                        "(INDICATIVO)------------------------------------------------"),
         QStringLiteral("A CONTA 112000000-CREDITOS") + inicial + QStringLiteral("40,00")},
        {"IMPEDITIVO",
         QStringLiteral("--------------------------VALIDAÇÃO 9.5.17 "
                        "(IMPEDITIVO)------------------------------------------------"),
         QStringLiteral("A CONTA 311000000") + inicial + QStringLiteral("25,00")},
        {"INDICATIVO",
         QStringLiteral("--------------------------VALIDAÇÃO 9.5.17 "
                        "(INDICATIVO)------------------------------------------------"),
         QStringLiteral("A CONTA 237110100-RESULTADO DEVE TER O SALDO FINAL ZERADO NO MÊS DE JANEIRO! SALDO "
                        "FINAL->-15,00")},
    };
    for (const auto& x : esperados) {
        const auto achado = std::find_if(r.achados.begin(), r.achados.end(),
                                         [&](const TAchado& f) { return f.mensagem == x.mensagem; });
        ASSERT_NE(achado, r.achados.end()) << x.mensagem.toStdString();
        EXPECT_EQ(achado->numero, QStringLiteral("9.5.17"));
        EXPECT_EQ(achado->classe, QLatin1String(x.classe));
        const qsizetype linha = r.memo.indexOf(x.mensagem);
        ASSERT_GT(linha, 0) << r.memo.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(r.memo.at(linha - 1), x.titulo);
    }
}

} // namespace
