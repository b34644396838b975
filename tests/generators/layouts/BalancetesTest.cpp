// The trial-balance family: BALANCETEVERIFICACAO and BALANCONT of every exercise (and, up to 2024,
// BALANCORR run beside them in the same month), each exercise on a small chart and diary of its own.
// BALANCORR's own cases live in BalancorrTest.cpp.
#include "support/MensagensSimples.h"
#include "core/Aplicacao.h"
#include "core/Dialogo.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Currency.h"
#include "core/data/FDQuery.h"
#include "core/text/GlobaisDM.h"
#include "generators/2024/dmGerador2024.h"
#include "generators/2025/dmGerador2025.h"
#include "generators/2026/dmGerador2026.h"
#include "generators/common/Execucao.h"
#include "generators/tela/RelatorioErros.h"
#include "generators/layouts/BALANCORR.h"
#include "support/ContabilSql.h"
#include "support/Geracao.h"
#include "support/GeradorFixture.h"
#include "support/QtApp.h"
#include "support/RegistrosEsperados.h"
#include "tools/banco/TempDatabase.h"
#include "trial_balance/DmBalanceteAUDESP.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '\n' << b.toStdString() << '\n';
}

// ---- Up to 2024: BALANCONT writes rows without amounts, BALANCORR beside them (33 types, no zero rule), the
// whole month of the 2024 module and its printed log.

namespace {
namespace ate2024 {

// Entities 1 and 2 share court code 10 (different tax numbers); entity 3 has 99. Account types:
// 111 by TAG 1, 211 "(12)", 311 "(10)" (no writer), 522 "(1) FO" (first four characters "(1) "),
// 622 none, 711 synthetic. Postings: opening kinds inside the period (P4), kinds 31/33/35 (P5,
// P14, P15), one after March (P17), a second indicator on 111 (P18), nothing at all on 311.
const char* kFixture = R"SQL(
INSERT INTO CADCLI (EST, MEXER, EMPRESA, CGC, CLNT1, ENDERE, DB) VALUES ('RO', '2024', 1, '11.111.111/0001-11', 'MUNICIPIO DE TESTE', 'RUA UM, 100', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 10, 2, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (2, 'CAMARA', 10, 3, '22222222000122', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (3, 'FUNDO', 99, 1, '33333333000133', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, TAG, ESPECIFIC, DB) VALUES ('111110100', 'D', 'A', 'F', 1, '(1) FONTE DE RECURSOS', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, TAG, ESPECIFIC, DB) VALUES ('211110100', 'C', 'A', 'P', NULL, '(12) CREDOR', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, TAG, ESPECIFIC, DB) VALUES ('311110100', 'D', 'A', NULL, NULL, '(10)', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, TAG, ESPECIFIC, DB) VALUES ('522110100', 'X', 'A', NULL, NULL, '(1) FO', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, TAG, ESPECIFIC, DB) VALUES ('622110100', 'X', 'A', NULL, NULL, NULL, -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, TAG, ESPECIFIC, DB) VALUES ('711110100', 'D', 'S', NULL, 1, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2024-01-02', 1, 1500, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2024-02-10', 5, 0, 250.25, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2024-03-10', 5, 200, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2024-03-15', 1, 0, 50, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2024-03-20', 31, 999, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (2, '111110100', '2024-03-05', 5, 0, 100, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (3, '111110100', '2024-03-05', 5, 5000, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '211110100', '2024-01-01', 0, 0, 500, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '211110100', '2024-03-10', 5, 600, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '311110100', '2024-03-03', 5, 0, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '522110100', '2024-03-03', 5, 10, 10, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '622110100', '2024-02-15', 5, 0, 40, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '622110100', '2024-03-05', 5, 40, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2024-12-31', 33, 0, 900, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2024-12-31', 35, 10, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '711110100', '2024-03-03', 5, 7, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2024-04-05', 5, 77, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2024-03-04', 5, 25, 0, 'P', -1);
INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, DB, MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (-1, -1, 0, 1, '111110100', 'F', 0, 1500, 300.25, 1199.75);
INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, DB, MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (-1, -1, 0, 2, '111110100', '-', 0, 0, 100, -100);
INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, DB, MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (-1, -1, 0, 1, '211110100', '-', 0, 0, 500, -500);
INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, DB, MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (-1, -1, 0, 1, '311110100', '-', 0, 0, 0, 0);
INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, DB, MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (-1, -1, 0, 1, '711110100', '-', 0, 7, 0, 7);
INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, DB, MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (-1, -1, 0, 3, '111110100', 'F', 0, 9, 0, 9);
)SQL";

const char* E1 = "11111111000111";
const char* E2 = "22222222000122";

QByteArray balancont(const char* cnpj, const char* seq, const char* conta, const char* ind, const char* ini,
                     const char* natIni, const char* deb, const char* cre, const char* fim,
                     const char* natFim) {
    return registro("BALANCONT", {{"cnpj", cnpj},
                                  {"idnumregistro", seq},
                                  {"codigocontabil", conta},
                                  {"indicadorsuperavitfinanceiro", ind},
                                  {"saldoinicial", ini},
                                  {"naturezasaldoinicial", natIni},
                                  {"movimentodebito", deb},
                                  {"movimentocredito", cre},
                                  {"saldofinal", fim},
                                  {"naturezasaldofinal", natFim}});
}

// The postings carry no current-account details: type 1 writes its source as zeros, type 12 its
// process, organ, classification, source and date as zeros (the organ, written as it comes, empty).
QByteArray balancorr(const char* cnpj, const char* seq, const char* conta, const char* ind, const char* tipo,
                     const char* ini, const char* natIni, const char* deb, const char* cre, const char* fim,
                     const char* natFim) {
    const std::pair<const char*, const char*> fonte[] = {
        {"codigogrupofontedestinacaorecursos", "0"},
        {"codigoespecificacaofontesdestinacoesrecursos", "000"},
        {"codigodetalhamentofontesdestinacoesrecursos", "0000"},
        {"codigocomplementofontesdestinacoesrecursos", "0000"}};
    QByteArray grupo;
    const auto filho = [&grupo](const char* n, const char* v) {
        grupo += QByteArray("\r\n\t\t<") + n + '>' + v + "</" + n + '>';
    };
    if (QByteArray(tipo) == "012") {
        for (const auto& [n, v] : {std::pair{"anoprocesso", "0000"},
                                   {"numprocesso", "0000000000000000"},
                                   {"codigoorgao", ""},
                                   {"codigounidadeorcamentaria", "000000"},
                                   {"funcao", "00"},
                                   {"subfuncao", "000"},
                                   {"programa", "0000"},
                                   {"codigoacao", "00000"},
                                   {"categoriaeconomicadespesa", "0"},
                                   {"gruponaturezadespesa", "0"},
                                   {"modalidadeaplicacao", "00"},
                                   {"elementodespesa", "00"},
                                   {"subelementodespesa", "00"}})
            filho(n, v);
    }
    for (const auto& [n, v] : fonte)
        filho(n, v);
    if (QByteArray(tipo) == "012")
        filho("dataemissao", "0000-00-00");
    QByteArray r = registro("BALANCORR", {{"cnpj", cnpj},
                                          {"idnumregistro", seq},
                                          {"codigocontabil", conta},
                                          {"indicadorsuperavitfinanceiro", ind},
                                          {"identificacaotabelacontacorrente", tipo},
                                          {"saldoinicial", ini},
                                          {"naturezasaldoinicial", natIni},
                                          {"movimentodebito", deb},
                                          {"movimentocredito", cre},
                                          {"saldofinal", fim},
                                          {"naturezasaldofinal", natFim}});
    const QByteArray saldo("\r\n\t\t<saldoinicial>");
    return r.insert(r.indexOf(saldo), grupo);
}

class Balancetes2024Test : public GeradorFixture<TdmGerador2024> {
protected:
    static void SetUpTestSuite() { db = criaBanco(kFixture); }
    static void TearDownTestSuite() { db.reset(); }
    void SetUp() override {
        iniciaMarco(*db, "2024");
        CapturaMensagens(
            [this](const QString& texto, const QString&, TIconeMensagem) { mensagens << texto; });
        // The run's own messages reach the user through the run, never as the engine's dialogs.
        geracao->acompanhamento.mensagem = [this](const QString& texto) { mensagens << texto; };
    }
    void TearDown() override { CapturaMensagens({}); }
    void fechamento() { mes("13 - FECHAMENTO", "01.01.2024", "31.12.2024"); }
    static std::unique_ptr<TempDatabase> db;
    QStringList mensagens;
};
std::unique_ptr<TempDatabase> Balancetes2024Test::db;

TEST_F(Balancetes2024Test, BalancontMarchWritesRowsWithoutAmountsToo) {
    seleciona({"balancont"});
    gera();
    EXPECT_EQ(
        arquivo("BALANCONT.xml"),
        documento(
            "2024-03-31",
            balancont(E1, "00001", "111110100", "F", "1199.75", "D", "200.00", "0.00", "1399.75", "D") +
                balancont(E1, "00002", "111110100", "P", "0.00", "D", "25.00", "0.00", "25.00", "D") +
                balancont(E1, "00003", "211110100", "P", "500.00", "C", "600.00", "0.00", "100.00", "D") +
                balancont(E1, "00004", "311110100", "", "0.00", "D", "0.00", "0.00", "0.00", "D") +
                balancont(E1, "00005", "522110100", "", "0.00", "D", "10.00", "10.00", "0.00", "D") +
                balancont(E1, "00006", "622110100", "", "40.00", "C", "40.00", "0.00", "0.00", "C") +
                balancont(E1, "00007", "711110100", "", "0.00", "D", "7.00", "0.00", "7.00", "D") +
                balancont(E2, "00008", "111110100", "F", "0.00", "D", "0.00", "100.00", "100.00", "C")));
    EXPECT_EQ(status("balancont"), "1|8|balancont.xml");
    EXPECT_EQ(erros(), QStringList{"balancont.xml|0|EXISTEM TAGS VAZIAS :balancont  "});
}

TEST_F(Balancetes2024Test, BalancorrMarchByAccountAndCurrentAccountType) {
    seleciona({"balancorr"});
    gera();
    EXPECT_EQ(arquivo("BALANCORR.xml"),
              documento("2024-03-31", balancorr(E1, "00001", "111110100", "F", "001", "1199.75", "D",
                                                "200.00", "0.00", "1399.75", "D") +
                                          balancorr(E1, "00002", "111110100", "P", "001", "0.00", "D",
                                                    "25.00", "0.00", "25.00", "D") +
                                          balancorr(E2, "00003", "111110100", "F", "001", "0.00", "D", "0.00",
                                                    "100.00", "100.00", "C") +
                                          balancorr(E1, "00004", "211110100", "P", "012", "500.00", "C",
                                                    "600.00", "0.00", "100.00", "D") +
                                          balancorr(E1, "00005", "522110100", "", "001", "0.00", "D", "10.00",
                                                    "10.00", "0.00", "D")));
    EXPECT_EQ(status("balancorr"), "1|5|balancorr.xml");
    EXPECT_EQ(erros(), QStringList{"balancorr.xml|0|EXISTEM TAGS VAZIAS :balancorr  "});
}

TEST_F(Balancetes2024Test, ClosingPeriodWritesOnlyTheTwoBalanceFiles) {
    fechamento();
    seleciona(TdmGerador2024::Perfil2024().Chaves());
    gera();
    EXPECT_EQ(
        arquivo("BALANCONT.xml"),
        documento(
            "2024-12-31",
            balancont(E1, "00001", "111110100", "F", "2475.75", "D", "0.00", "900.00", "1575.75", "D") +
                balancont(E1, "00002", "111110100", "P", "25.00", "D", "0.00", "0.00", "25.00", "D") +
                balancont(E1, "00003", "211110100", "P", "100.00", "D", "0.00", "0.00", "100.00", "D") +
                balancont(E1, "00004", "311110100", "", "0.00", "D", "0.00", "0.00", "0.00", "D") +
                balancont(E1, "00005", "522110100", "", "0.00", "D", "0.00", "0.00", "0.00", "D") +
                balancont(E1, "00006", "622110100", "", "0.00", "C", "0.00", "0.00", "0.00", "C") +
                balancont(E1, "00007", "711110100", "", "7.00", "D", "0.00", "0.00", "7.00", "D") +
                balancont(E2, "00008", "111110100", "F", "100.00", "C", "0.00", "0.00", "100.00", "C")));
    // Kinds 33 and up are the movement (35 included here); everything below 33 is opening.
    EXPECT_EQ(arquivo("BALANCORR.xml"),
              documento("2024-12-31", balancorr(E1, "00001", "111110100", "F", "001", "2475.75", "D", "10.00",
                                                "900.00", "1585.75", "D") +
                                          balancorr(E1, "00002", "111110100", "P", "001", "25.00", "D",
                                                    "0.00", "0.00", "25.00", "D") +
                                          balancorr(E2, "00003", "111110100", "F", "001", "100.00", "C",
                                                    "0.00", "0.00", "100.00", "C") +
                                          balancorr(E1, "00004", "211110100", "P", "012", "100.00", "D",
                                                    "0.00", "0.00", "100.00", "D") +
                                          balancorr(E1, "00005", "522110100", "", "001", "0.00", "D", "0.00",
                                                    "0.00", "0.00", "D")));
    ASSERT_EQ(int(resultado().status.size()), 2);
    EXPECT_EQ(status("balancont"), "1|8|balancont.xml");
    EXPECT_EQ(status("balancorr"), "1|5|balancorr.xml");
    const QStringList escritos = QDir(geracao->pasta()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(escritos, (QStringList{"BALANCONT.xml", "BALANCORR.xml"}));
}

TEST_F(Balancetes2024Test, BalancorrFiltersByTypeAndTypedPrefix) {
    struct Caso {
        const char* especific;
        const char* conta;
        const char* status;
    };
    const Caso casos[] = {
        {"(12)", "", "1|1|balancorr.xml"},     // only 211
        {"(1)", "", "1|4|balancorr.xml"},      // 111 (three) and 522, never "(12)"
        {"", "5221", "1|1|balancorr.xml"},     // typed prefix
        {"", "1' OR '1'='1", "3| VAZIO | - "}, // a quote only narrows the choice
        {"", "%", "3| VAZIO | - "},            // wildcards typed are plain characters
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conta);
        pedido().opcoes.tipoContaCorrente = TipoContaCorrente(QString::fromLatin1(c.especific));
        pedido().opcoes.prefixoConta = QString::fromLatin1(c.conta);
        seleciona({"balancorr"});
        gera();
        EXPECT_EQ(status("balancorr"), c.status);
    }
}

TEST_F(Balancetes2024Test, BlankEntityStopsOnlyTheLayoutsThatNeedIt) {
    pedido().entidade.clear();
    pedido().cnpj.clear();
    seleciona({"balancont", "balancorr"});
    gera();
    EXPECT_FALSE(existe("BALANCONT.xml"));
    EXPECT_FALSE(existe("BALANCORR.xml"));
    EXPECT_EQ(status("balancont"), "0| ERRO | ERRO ");
    // BALANCORR never started its file: its row stays as being filled, as the writer's own test says.
    EXPECT_EQ(status("balancorr"), "2||");
    const QString erro = QStringLiteral(
        "||Entidade Contábil VAZIA para gerar PPA/LDO/LOA/CDDR/Fornecedor/Balancete/Responsável");
    EXPECT_EQ(erros(),
              (QStringList{QStringLiteral("LDO.xml") + erro, QStringLiteral("balancorr.xml") + erro}));
    EXPECT_EQ(mensagens, QStringList{"Entidade Contábil não informada para gerar Conta Corrente"});
}

TEST_F(Balancetes2024Test, BalanceteVerificacaoReadsTheOpeningDay) {
    // The rows stored for the opening day stand for a computation that ran through.
    pedido().calculaBalancete = [](int, int, const QString&) { return true; };
    seleciona({"BalanceteVerificacao"});
    gera();
    const auto reg = [](const char* cnpj, const char* cod, const char* c, const char* d, const char* sf,
                        const char* supfin) {
        return registro("BalanceteVerificacao", {{"cnpj", cnpj},
                                                 {"cod", cod},
                                                 {"saldoini", "0.00"},
                                                 {"credito", c},
                                                 {"debito", d},
                                                 {"saldofim", sf},
                                                 {"supfin", supfin}});
    };
    EXPECT_EQ(arquivo("BALANCETEVERIFICACAO.xml"),
              documento("2024-03-31", reg(E1, "111110100", "300.25", "1500.00", "1199.75", "F") +
                                          reg(E1, "211110100", "500.00", "0.00", "-500.00", "P") +
                                          reg(E2, "111110100", "100.00", "0.00", "-100.00", "F")));
    EXPECT_EQ(status("BalanceteVerificacao"), "1|3|BalanceteVerificacao.xml");
}

// The chart here lacks its level-1 codes: the computation of March stops with its message for each
// of the two entities of the court code, and no file is written from the rows stored before.
TEST_F(Balancetes2024Test, BalanceteVerificacaoStopsWithTheComputation) {
    seleciona({"BalanceteVerificacao"});
    gera();
    EXPECT_EQ(mensagens, QStringList(2, TDmBalanceteAUDESP::MsgAtualizarPlano()));
    EXPECT_EQ(status("BalanceteVerificacao"), "0| ERRO | ERRO ");
    EXPECT_FALSE(existe("BALANCETEVERIFICACAO.xml"));
    EXPECT_EQ(erros().size(), 2);
}

// A month with every layout: the ones not built yet are reported, never shown as generated; the
// log of the run saves, loads and prints grouped by file under the 2024 header.
TEST_F(Balancetes2024Test, FullMonthRunAndItsErrorLog) {
    AppTeste();
    seleciona(TdmGerador2024::Perfil2024().Chaves());
    int passos = 0;
    geracao->acompanhamento.progresso = [&passos](const TProgressoGeracao& p) {
        passos += p.barra == TProgressoGeracao::Barra::Todos && p.passo ? 1 : 0;
    };
    gera();

    EXPECT_EQ(passos, 39);
    ASSERT_EQ(int(resultado().status.size()), 39);
    // The budget law's entity files (LOA, DADOSLOA) report the entities, without a law.
    const QStringList entidadesDaLei{"loa", "dadosloa"};
    for (const auto& l : resultado().status) {
        SCOPED_TRACE(l.ELEMENTO.toStdString());
        if (entidadesDaLei.contains(l.ELEMENTO) || l.ELEMENTO == QLatin1String("balancont") ||
            l.ELEMENTO == QLatin1String("balancorr") || l.ELEMENTO == QLatin1String("balverf"))
            EXPECT_EQ(int(l.STATUS), 1);
        else if (l.ELEMENTO == QLatin1String("BalanceteVerificacao"))
            EXPECT_EQ(int(l.STATUS), 0); // the chart lacks its level-1 codes: the computation stops
        else
            EXPECT_EQ(int(l.STATUS), 3); // no budget rows nor consortium members in this database
    }
    EXPECT_TRUE(resultado().comErro);
    const QStringList e = erros();
    EXPECT_TRUE(e.contains(QStringLiteral("loa.xml|0|EXISTEM TAGS VAZIAS :loa  ")));
    // The empty-column rows of the two budget-law files without a law and of the three balance
    // files, the stopped computation of both entities.
    EXPECT_EQ(e.size(), 2 + 3 + 2);

    TErrosGeracao lido;
    lido.Pasta = geracao->pastaTrabalho();
    lido.Carrega();
    EXPECT_EQ(lido.RecordCount(), 7);

    const QString pdf = QDir(geracao->pasta()).filePath("erros.pdf");
    ImprimirErros(geracao->gerador(), pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains("RELATORIO DE ERROS TCE-RO"));
    EXPECT_TRUE(texto.contains("MUNICIPIO DE TESTE"));
    EXPECT_TRUE(texto.contains("Exercício: 2024"));
    const auto at = [&](const char* s) { return texto.indexOf(QString::fromUtf8(s)); };
    EXPECT_LT(at("ARQUIVO: BALANCETEVERIFICACAO.xml"), at("ARQUIVO: balancont.xml"));
    EXPECT_LT(at("ARQUIVO: balancont.xml"), at("ARQUIVO: loa.xml"));
}

} // namespace ate2024
} // namespace

// ---- 2025: both balance files of January, March and the closing period, and the same data through the
// 2026 module.

namespace {
namespace em2025 {

// Entities 1 and 2 share court code 1001; entity 3 has 2002. Postings: opening entries on
// 1 January (P1-P5), February movements (P6, P7), a March posting with debit and credit on one
// row (P8), a nature-"X" account of class 5 (P9), an entry of kind 30 (P10), a closing entry of
// kind 33 (P11) and one of kind 35 (P12).
QString fixture() {
    QString s = QStringLiteral(
        "INSERT INTO CADCLI (EST, MEXER, EMPRESA, CGC, DB) VALUES ('RO', '2025', 1, '11.111.111/0001-11', "
        "-1);\n"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (1, 'PREFEITURA', 1001, "
        "'11.111.111/0001-11', -1);\n"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (2, 'CAMARA', 1001, "
        "'22.222.222/0001-22', -1);\n"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (3, 'INSTITUTO', 2002, "
        "'33333333000133', -1);\n");
    s += contaSql("100000000000000", 1, "S", nullptr, "D");
    s += contaSql("110000000000000", 2, "S", nullptr, "D");
    s += contaSql("111000000000000", 3, "A", "F", "D");
    s += contaSql("200000000000000", 1, "S", nullptr, "C");
    s += contaSql("210000000000000", 2, "A", nullptr, "C");
    s += contaSql("300000000000000", 1, "S", nullptr, "D");
    s += contaSql("310000000000000", 2, "A", "X", "D");
    s += contaSql("500000000000000", 1, "S", nullptr, "X");
    s += contaSql("522000000000000", 3, "A", nullptr, "X");
    s += lancamentoSql(1, "2025-01-01", 1, "111000000000000", "1000", "0"); // P1
    s += lancamentoSql(1, "2025-01-01", 1, "210000000000000", "0", "1000"); // P2
    s += lancamentoSql(2, "2025-01-01", 1, "111000000000000", "500", "0");  // P3
    s += lancamentoSql(2, "2025-01-01", 1, "210000000000000", "0", "500");  // P4
    s += lancamentoSql(3, "2025-01-01", 1, "111000000000000", "7", "0");    // P5
    s += lancamentoSql(1, "2025-02-10", 5, "111000000000000", "0", "300");  // P6
    s += lancamentoSql(1, "2025-02-10", 5, "310000000000000", "300", "0");  // P7
    s += lancamentoSql(1, "2025-03-05", 5, "111000000000000", "200", "50"); // P8
    s += lancamentoSql(1, "2025-03-06", 5, "522000000000000", "10", "10");  // P9
    s += lancamentoSql(1, "2025-03-07", 30, "111000000000000", "999", "0"); // P10
    s += lancamentoSql(1, "2025-12-31", 33, "310000000000000", "0", "300"); // P11
    s += lancamentoSql(1, "2025-12-31", 35, "111000000000000", "5", "0");   // P12
    return s;
}

const char* E1 = "11111111000111";
const char* E2 = "22222222000122";

// Opening day of the fixture as the balance computation stores it (period 0: the postings of
// 1 January are its movement).
const QByteArray kDiaAbertura =
    registroBalancete(E1, "111000000", "0.00", "0.00", "1000.00", "1000.00", "F") +
    registroBalancete(E1, "210000000", "0.00", "1000.00", "0.00", "-1000.00", nullptr) +
    registroBalancete(E2, "111000000", "0.00", "0.00", "500.00", "500.00", "F") +
    registroBalancete(E2, "210000000", "0.00", "500.00", "0.00", "-500.00", nullptr);

// March, court code 1001, postings up to 31.03 of kind below 30 (P10 left out):
// 111: opening P1 1000 D and P6 300 C -> 700 D; movement P8 200 / 50 -> 850 D.
// 210: opening 1000 C. 310: opening P7 300 D, chart indicator "X" but class 3: written empty.
// 522: nature X, class 5 -> "D"; 10 / 10 -> closing equal sums keep the opening "D".
const QByteArray kMarco =
    registroBalancont(E1, 1, "111000000", "F", "700.00", "D", "200.00", "50.00", "850.00", "D") +
    registroBalancont(E1, 2, "210000000", "", "1000.00", "C", "0.00", "0.00", "1000.00", "C") +
    registroBalancont(E1, 3, "310000000", "", "300.00", "D", "0.00", "0.00", "300.00", "D") +
    registroBalancont(E1, 4, "522000000", "", "0.00", "D", "10.00", "10.00", "0.00", "D") +
    registroBalancont(E2, 5, "111000000", "F", "500.00", "D", "0.00", "0.00", "500.00", "D") +
    registroBalancont(E2, 6, "210000000", "", "500.00", "C", "0.00", "0.00", "500.00", "C");

// Closing period: every posting of kind below 33 is opening (P10's 999 and P8's net 150 too);
// P11 (kind 33) is the movement; P12 (kind 35) only makes its account present.
// 111: 1000 + 150 + 999 - 300 = 1849 D. 310: 300 D, credit 300 -> 0.00 with its own "D".
// 522: P9 nets to nothing and class 5 -> left out.
const QByteArray kFechamento =
    registroBalancont(E1, 1, "111000000", "F", "1849.00", "D", "0.00", "0.00", "1849.00", "D") +
    registroBalancont(E1, 2, "210000000", "", "1000.00", "C", "0.00", "0.00", "1000.00", "C") +
    registroBalancont(E1, 3, "310000000", "", "300.00", "D", "0.00", "300.00", "0.00", "D") +
    registroBalancont(E2, 4, "111000000", "F", "500.00", "D", "0.00", "0.00", "500.00", "D") +
    registroBalancont(E2, 5, "210000000", "", "500.00", "C", "0.00", "0.00", "500.00", "C");

class Gerador2025Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        AplicaMascaraConta(QStringLiteral("!9.9.9.9.9.99.99.99.99.99;0;_"));
        db = new TempDatabase();
        db->exec(fixture());
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    void SetUp() override {
        // The suite shares one database: each case starts without the balances an earlier case
        // computed (BALANCETEVERIFICACAO of March reads January's period 0 when it is there).
        db->exec(QStringLiteral("DELETE FROM CONPLA_TCE_MES;"));
        qputenv("VORM_WORK_DIR", work.path().toUtf8());
        conn = db->connect();
        conn->Open();
        principal = db->connect();
        principal->Open();
        calculo = std::make_unique<TDmBalanceteAUDESP>(*principal);
        dm = novo<TdmGerador2025>(out.path());
    }

    // A run of exercise 2025 with the data module T on the suite's database, writing into `pasta`.
    template <class T> std::unique_ptr<TesteGeracao> novo(const QString& pasta) {
        auto d = std::make_unique<TesteGeracao>(
            *conn, [](TFDConnection* c) { return std::make_unique<T>(c); }, 2025, 1);
        if constexpr (std::is_same_v<T, TdmGerador2025>)
            d->pedido.calculaBalancete = [this](int m, int t, const QString& e) {
                chamadas << QStringLiteral("%1,%2").arg(m).arg(e);
                return calculo->CALCULA_BALANCETE(m, t, e);
            };
        d->pedido.pasta = pasta + u'/';
        d->pedido.codAudesp = QStringLiteral("1001");
        return d;
    }
    static void seleciona(TesteGeracao& g, const QStringList& chaves, const QStringList& marcadas) {
        g.pedido.layouts.clear();
        for (const QString& k : chaves)
            if (marcadas.isEmpty() || marcadas.contains(k))
                g.pedido.layouts << k;
    }
    static void periodo(TesteGeracao& g, const char* cbMes, const char* ini, const char* fim) {
        const QString formato = QStringLiteral("dd.MM.yyyy");
        g.pedido.mes = NumeroMes(QString::fromUtf8(cbMes).left(2)).value_or(0);
        g.pedido.dtIni = QDate::fromString(QString::fromLatin1(ini), formato);
        g.pedido.dtFim = QDate::fromString(QString::fromLatin1(fim), formato);
    }
    // Runs the request; what stopped the run is raised.
    static void gera(TesteGeracao& g) { g.geraOuFalha(g.pedido.layouts); }
    static QByteArray le(const QString& pasta, const char* nome) {
        QFile f(QDir(pasta).filePath(QString::fromLatin1(nome)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
    static QStringList status(const TesteGeracao& g) {
        QStringList r;
        for (const auto& l : g.resultado().status)
            r << QStringLiteral("%1|%2|%3|%4").arg(l.ELEMENTO).arg(int(l.STATUS)).arg(l.REGISTRO, l.ARQUIVO);
        return r;
    }
    static QStringList erros(const TesteGeracao& g) {
        QStringList r;
        for (const TLinhaErroGeracao& e : g.resultado().erros)
            r << QString::number(e.seq) + u'|' + e.tipo + u'|' + e.erro;
        return r;
    }

    static TempDatabase* db;
    QTemporaryDir work, out;
    std::unique_ptr<TFDConnection> conn, principal;
    std::unique_ptr<TDmBalanceteAUDESP> calculo;
    std::unique_ptr<TesteGeracao> dm;
    QStringList chamadas;
};
TempDatabase* Gerador2025Test::db = nullptr;

const QStringList kDois{"BalanceteVerificacao", "balancont"};

TEST_F(Gerador2025Test, BothFilesOfJanuaryAndMarch) {
    seleciona(*dm, TdmGerador2025::Perfil2025().Chaves(), kDois);
    periodo(*dm, "01 - JANEIRO", "01.01.2025", "31.01.2025");
    gera(*dm);
    // Periods 0 and 1 for each entity of the court code, in entity order.
    EXPECT_EQ(chamadas, (QStringList{"0,1", "1,1", "0,2", "1,2"}));
    EXPECT_EQ(le(out.path(), "BALANCETEVERIFICACAO.xml"), documento("2025-01-31", kDiaAbertura));

    chamadas.clear();
    periodo(*dm, "03 - MARÇO", "01.03.2025", "31.03.2025");
    gera(*dm);
    EXPECT_EQ(chamadas, (QStringList{"3,1", "3,2"}));
    // Still the opening day, whatever the month.
    EXPECT_EQ(le(out.path(), "BALANCETEVERIFICACAO.xml"), documento("2025-03-31", kDiaAbertura));
    EXPECT_EQ(le(out.path(), "BALANCONT.xml"), documento("2025-03-31", kMarco));
    EXPECT_EQ(status(*dm), (QStringList{"BalanceteVerificacao|1|4|BalanceteVerificacao.xml",
                                        "balancont|1|6|balancont.xml"}));
    // Accounts without an indicator: one empty-tag row per file.
    EXPECT_EQ(erros(*dm),
              (QStringList{
                  QStringLiteral("1|BALANCETE VERIFICAÇÃO.xml|EXISTEM TAGS VAZIAS :BALANCETE VERIFICAÇÃO  "),
                  QStringLiteral("1|balancont.xml|EXISTEM TAGS VAZIAS :balancont  ")}));
}

TEST_F(Gerador2025Test, ClosingPeriodWritesOnlyTheTwoBalanceFiles) {
    seleciona(*dm, TdmGerador2025::Perfil2025().Chaves(), {}); // everything ticked
    periodo(*dm, "13 - FECHAMENTO", "01.01.2025", "31.12.2025");
    QFile::remove(QDir(out.path()).filePath("BALANCETEVERIFICACAO.xml"));
    gera(*dm);
    EXPECT_EQ(le(out.path(), "BALANCONT.xml"), documento("2025-12-31", kFechamento));
    EXPECT_FALSE(QFile::exists(QDir(out.path()).filePath("BALANCETEVERIFICACAO.xml")));
    EXPECT_TRUE(chamadas.isEmpty());
    EXPECT_EQ(status(*dm), (QStringList{"balancont|1|5|balancont.xml", "balancorr|0| ERRO | ERRO "}));
    // No account of this chart has a current-account type: BALANCORR holds no record, which its
    // status row shows as an error, and the empty type column is logged.
    EXPECT_EQ(le(out.path(), "BALANCORR.xml"), documento("2025-12-31", QByteArray()));
    EXPECT_EQ(erros(*dm), (QStringList{QStringLiteral("1|balancont.xml|EXISTEM TAGS VAZIAS :balancont  "),
                                       QStringLiteral("1|balancorr.xml|EXISTEM TAGS VAZIAS :balancorr  ")}));
}

TEST_F(Gerador2025Test, SameDataIn2026DiffersOnlyInTheLayoutSet) {
    QTemporaryDir out26;
    auto dm26 = novo<TdmGerador2026>(out26.path());
    seleciona(*dm, TdmGerador2025::Perfil2025().Chaves(), {});
    seleciona(*dm26, TdmGerador2026::Perfil2026().Chaves(), {});
    for (TesteGeracao* g : {dm.get(), dm26.get()}) {
        periodo(*g, "03 - MARÇO", "01.03.2025", "31.03.2025");
        gera(*g);
    }
    for (const char* f : {"BALANCETEVERIFICACAO.xml", "BALANCONT.xml"})
        EXPECT_EQ(le(out.path(), f), le(out26.path(), f)) << f;
    EXPECT_EQ(le(out.path(), "BALANCONT.xml"), documento("2025-03-31", kMarco));

    // The status rows are the same but for the three layouts of 2026 alone.
    const QStringList s25 = status(*dm);
    QStringList s26 = status(*dm26);
    EXPECT_EQ(s25.size(), 44);
    EXPECT_EQ(s26.size(), 47);
    for (const char* so2026 :
         {"FiscalGestor|3| VAZIO | - ", "ExoneracaoFiscal|3| VAZIO | - ", "fontestransf|3| VAZIO | - "})
        EXPECT_TRUE(s26.removeOne(QString::fromLatin1(so2026))) << so2026;
    // DADOSLOA of 2026 leaves out the central administration's entity types.
    EXPECT_TRUE(s25.contains(QStringLiteral("dadosloa|1|2|dadosloa.xml")));
    EXPECT_TRUE(s26.contains(QStringLiteral("dadosloa|3| VAZIO | - ")));
    QStringList s25SemDados = s25;
    s25SemDados.removeOne(QStringLiteral("dadosloa|1|2|dadosloa.xml"));
    s26.removeOne(QStringLiteral("dadosloa|3| VAZIO | - "));
    EXPECT_EQ(s25SemDados, s26);
    // The layouts find nothing in this database but the
    // account balances (BALANCONT and the consortium's BALVERF) and the entities of the budget law
    // (LOA, DADOSLOA), and BALANCORR, whose accounts have no current-account type, shows its error.
    const QStringList erro{"balancorr"};
    const QStringList saldos{"balancont", "balverf", "loa", "dadosloa"};
    for (const auto& l : dm->resultado().status)
        if (erro.contains(l.ELEMENTO))
            EXPECT_EQ(int(l.STATUS), 0) << l.ELEMENTO.toStdString();
        else
            EXPECT_EQ(int(l.STATUS), saldos.contains(l.ELEMENTO) ? 1 : 3) << l.ELEMENTO.toStdString();
}

TEST_F(Gerador2025Test, BadInputNeverEndsAsSuccess) {
    seleciona(*dm, TdmGerador2025::Perfil2025().Chaves(), {"balancont"});
    periodo(*dm, "03 - MARÇO", "01.03.2025", "31.03.2025");

    // No entity: the entity error row and an error status, no file.
    QFile::remove(QDir(out.path()).filePath("BALANCONT.xml"));
    dm->pedido.cnpj = QStringLiteral("  ");
    gera(*dm);
    EXPECT_EQ(status(*dm), QStringList{"balancont|0| ERRO | ERRO "});
    EXPECT_FALSE(QFile::exists(QDir(out.path()).filePath("BALANCONT.xml")));
    EXPECT_TRUE(erros(*dm).contains(QStringLiteral(
        "3|LDO.xml|Entidade Contábil VAZIA para gerar PPA/LDO/LOA/CDDR/Fornecedor/Balancete/Responsável")));
    dm->pedido.cnpj = QStringLiteral("11.111.111/0001-11");

    // No folder, or one that cannot be written: the run fails, nothing shows success.
    const struct {
        const char* nome;
        QString pasta;
    } pastas[] = {{"sem pasta", QStringLiteral("  ")},
                  {"pasta impossivel", QStringLiteral("/proc/nao/existe/")}};
    for (const auto& c : pastas) {
        dm->pedido.pasta = c.pasta;
        EXPECT_ANY_THROW(gera(*dm)) << c.nome;
        for (const auto& l : dm->resultado().status)
            EXPECT_NE(int(l.STATUS), 1) << c.nome;
    }
}

TEST_F(Gerador2025Test, MissingTableEndsTheRunWithTheLayoutStillBeingFilled) {
    TempDatabase sem;
    sem.exec(QStringLiteral("DROP TABLE CONDIA_TCE"));
    TesteGeracao d(sem, 2025, 3);
    d.pedido = dm->pedido;
    periodo(d, "03 - MARÇO", "01.03.2025", "31.03.2025");
    seleciona(d, TdmGerador2025::Perfil2025().Chaves(), {"balancont"});
    EXPECT_ANY_THROW(gera(d));
    EXPECT_EQ(status(d), QStringList{"balancont|2||"});
    EXPECT_FALSE(QFile::exists(QDir(out.path()).filePath("BALANCONT.xml")));
}

} // namespace em2025
} // namespace

// ---- From 2026: BALANCETEVERIFICACAO, the computation it asks for per entity and period.

namespace {
namespace verificacao2026 {

QString saldo0(int ug, const char* balco, const char* isf, const char* si, const char* d, const char* c,
               const char* sf) {
    return QStringLiteral(
               "INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, DB, MES, UG, BALCO, ISF, SALDO_INICIAL, "
               "DEBIT, CREDI, SALDO_FINAL) VALUES (-1, -1, 0, %1, '%2', '%3', %4, %5, %6, %7);\n")
        .arg(ug)
        .arg(QLatin1String(balco), QLatin1String(isf), QLatin1String(si), QLatin1String(d), QLatin1String(c),
             QLatin1String(sf));
}

class BalanceteVerificacaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        AplicaMascaraConta(QStringLiteral("!9.9.9.9.9.99.99.99.99.99;0;_"));
        db = std::make_unique<TempDatabase>();
        QString s = clienteRoComTresEntidadesSql();
        s += contaSql("100000000000000", 1, "S", nullptr);
        s += contaSql("110000000000000", 2, "S", nullptr);
        s += contaSql("111000000000000", 3, "A", "F");
        s += contaSql("200000000000000", 1, "S", nullptr);
        s += contaSql("210000000000000", 2, "A", nullptr);
        s += contaSql("300000000000000", 1, "S", nullptr);
        s += contaSql("310000000000000", 2, "A", "X");
        s += contaSql("800000000000000", 1, "S", nullptr);
        s += contaSql("821110101010101", 10, "A", "F"); // its ancestors are left out of the chart
        s += lancamentoSql(1, "2026-01-01", 1, "111000000000000", "1000.00", "0");
        s += lancamentoSql(1, "2026-01-01", 1, "210000000000000", "0", "1000.00");
        s += lancamentoSql(2, "2026-01-01", 1, "111000000000000", "500.00", "0");
        s += lancamentoSql(2, "2026-01-01", 1, "210000000000000", "0", "500.00");
        s += lancamentoSql(3, "2026-01-01", 1, "111000000000000", "7.00", "0");
        db->exec(s);
        geradores = db->connect();
        geradores->Open();
        principal = db->connect();
        principal->Open();
        balancete = std::make_unique<TDmBalanceteAUDESP>(*principal);

        g = std::make_unique<TesteGeracao>(*geradores, TesteGeracao::DoExercicio(2026), 2026, 1);
        g->pedido.codAudesp = QStringLiteral("1001");
        g->pedido.cnpj.clear();
        g->pedido.layouts = {QStringLiteral("BalanceteVerificacao")};
        g->pedido.calculaBalancete = [this](int mes, int tipo, const QString& e) {
            chamadas << QStringLiteral("%1,%2,%3").arg(mes).arg(tipo).arg(e);
            return balancete->CALCULA_BALANCETE(mes, tipo, e);
        };
    }

    // The month as the month box gives it (its first two characters) and the period's last day.
    void mes(const char* m, const char* fim, const char* caixa) {
        (void)caixa;
        g->pedido.mes = NumeroMes(QString::fromLatin1(m)).value_or(0);
        g->pedido.dtIni = QDate();
        g->pedido.dtFim = QDate::fromString(QString::fromLatin1(fim), QStringLiteral("dd.MM.yyyy"));
    }
    // Runs the request; what stopped the run is raised.
    void gera() { g->geraOuFalha(g->pedido.layouts); }
    QByteArray lido() const {
        QFile f(QDir(g->pasta()).filePath(QStringLiteral("BALANCETEVERIFICACAO.xml")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
    QStringList status() const {
        QStringList r;
        for (const auto& l : g->resultado().status)
            r << QStringLiteral("%1|%2|%3").arg(int(l.STATUS)).arg(l.REGISTRO, l.ARQUIVO);
        return r;
    }
    QStringList erros() {
        QStringList r;
        for (const TLinhaErroGeracao& e : g->resultado().erros)
            r << QString::number(e.seq) + u'|' + e.tipo + u'|' + e.id + u'|' + e.erro + u'|' + e.solucao;
        return r;
    }

    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<TFDConnection> geradores, principal;
    std::unique_ptr<TDmBalanceteAUDESP> balancete;
    std::unique_ptr<TesteGeracao> g;
    QStringList chamadas;
};

TEST_F(BalanceteVerificacaoTest, JanuaryComputesBothPeriodsPerEntityThenWritesTheOpeningDay) {
    mes("01", "31.01.2026", "01 - JANEIRO");
    gera();
    EXPECT_EQ(chamadas, (QStringList{"0,0,1", "1,0,1", "0,0,2", "1,0,2"}));
    EXPECT_EQ(lido(), documento("2026-01-31", registroBalancete("11111111000111", "111000000", "0.00", "0.00",
                                                                "1000.00", "1000.00", "F") +
                                                  registroBalancete("11111111000111", "210000000", "0.00",
                                                                    "1000.00", "0.00", "-1000.00", nullptr) +
                                                  registroBalancete("22222222000122", "111000000", "0.00",
                                                                    "0.00", "500.00", "500.00", "F") +
                                                  registroBalancete("22222222000122", "210000000", "0.00",
                                                                    "500.00", "0.00", "-500.00", nullptr)));
    EXPECT_EQ(status(), QStringList{"1|4|BalanceteVerificacao.xml"});
    // One empty-tag row for the two records without an indicator.
    EXPECT_EQ(
        erros().join(u'\n').toStdString(),
        "1|BALANCETE VERIFICAÇÃO.xml|0|EXISTEM TAGS VAZIAS :BALANCETE VERIFICAÇÃO  |VERIFICAR / PREENCHER A "
        "INFORMAÇÃO DO LANÇAMENTO ");
    EXPECT_TRUE(g->resultado().comErro);
}

TEST_F(BalanceteVerificacaoTest, OtherMonthsComputeTheMonthAndStillReadTheOpeningDay) {
    mes("07", "31.07.2026", "07 - JULHO");
    gera();
    EXPECT_EQ(chamadas, (QStringList{"7,0,1", "7,0,2"}));
    EXPECT_EQ(status(), QStringList{"3| VAZIO | - "});
    EXPECT_FALSE(QFile::exists(QDir(g->pasta()).filePath(QStringLiteral("BALANCETEVERIFICACAO.xml"))));

    // Rows of the opening day as an earlier January run could have left them.
    db->exec(saldo0(1, "111000000000000", "P", "0", "5.00", "0", "5.00") +
             saldo0(1, "111000000000000", "F", "100.00", "0", "0", "0") + // opening balance only: left out
             saldo0(1, "821110101010101", "-", "0", "0", "2.50", "-2.50") +
             saldo0(1, "310000000000000", "P", "1.25", "0", "0", "1.25") +
             saldo0(1, "210000000000000", "-", "0", "7.00", "0", "7.00") +
             saldo0(1, "100000000000000", "-", "0", "5.00", "0", "5.00") + // synthetic
             saldo0(3, "111000000000000", "F", "0", "7.00", "0", "7.00")); // other court code
    chamadas.clear();
    gera();
    EXPECT_EQ(chamadas, (QStringList{"7,0,1", "7,0,2"}));
    EXPECT_EQ(
        lido(),
        documento(
            "2026-07-31",
            registroBalancete("11111111000111", "111000000", "0.00", "0.00", "5.00", "5.00", "P") +
                registroBalancete("11111111000111", "210000000", "0.00", "0.00", "7.00", "7.00", nullptr) +
                registroBalancete("11111111000111", "310000000", "1.25", "0.00", "0.00", "1.25", "FP") +
                registroBalancete("11111111000111", "821110101", "0.00", "2.50", "0.00", "-2.50", "F")));
    EXPECT_EQ(status(), QStringList{"1|4|BalanceteVerificacao.xml"});
}

// Without a court code every entity of the database is recomputed and written.
TEST_F(BalanceteVerificacaoTest, BlankCourtCodeTakesEveryEntity) {
    g->pedido.codAudesp = QStringLiteral("  ");
    mes("01", "31.01.2026", "01 - JANEIRO");
    gera();
    EXPECT_EQ(chamadas, (QStringList{"0,0,1", "1,0,1", "0,0,2", "1,0,2", "0,0,3", "1,0,3"}));
    EXPECT_EQ(lido(), documento("2026-01-31", registroBalancete("11111111000111", "111000000", "0.00", "0.00",
                                                                "1000.00", "1000.00", "F") +
                                                  registroBalancete("11111111000111", "210000000", "0.00",
                                                                    "1000.00", "0.00", "-1000.00", nullptr) +
                                                  registroBalancete("22222222000122", "111000000", "0.00",
                                                                    "0.00", "500.00", "500.00", "F") +
                                                  registroBalancete("22222222000122", "210000000", "0.00",
                                                                    "500.00", "0.00", "-500.00", nullptr) +
                                                  registroBalancete("33333333000133", "111000000", "0.00",
                                                                    "0.00", "7.00", "7.00", "F")));
    EXPECT_EQ(status(), QStringList{"1|5|BalanceteVerificacao.xml"});
}

// No month (or one that is not a month): the run does not start, so nothing is recomputed and
// no stored rows are written as that month's file.
TEST_F(BalanceteVerificacaoTest, MonthThatIsNotANumberEndsTheRun) {
    for (const char* m : {"", "ab", "+1", "1", "00", "14"}) {
        chamadas.clear();
        mes(m, "", "");
        EXPECT_THROW(gera(), std::runtime_error) << m;
        EXPECT_TRUE(chamadas.isEmpty()) << m;
        EXPECT_TRUE(status().isEmpty()) << m;
        EXPECT_FALSE(QFile::exists(QDir(g->pasta()).filePath(QStringLiteral("BALANCETEVERIFICACAO.xml"))));
    }
}

// The program's own computation: a chart that needs updating is shown once per entity, and the
// layout ends with an error row per entity and no file, instead of writing the rows stored before
// as this month's.
TEST_F(BalanceteVerificacaoTest, ChartNeedingUpdateEndsTheLayoutWithoutAFile) {
    ASSERT_EQ(DmBalanceteAUDESP, nullptr);
    db->exec(QStringLiteral("UPDATE CONPLA_TCE SET N1 = NULL WHERE BALCO = '210000000000000';"));
    // Rows of an earlier computation are stored for the period.
    db->exec(saldo0(1, "111000000000000", "F", "0", "99.00", "0", "99.00"));
    g->pedido.calculaBalancete = {};
    QStringList mensagens, dialogos;
    // The computation's stops reach the user through the run, not as a dialog of the engine.
    g->acompanhamento.mensagem = [&](const QString& t) { mensagens << t; };
    CapturaMensagens([&](const QString& t, const QString&, TIconeMensagem) { dialogos << t; });
    mes("07", "31.07.2026", "07 - JULHO");
    gera();
    CapturaMensagens(nullptr);
    EXPECT_EQ(mensagens, QStringList(2, TDmBalanceteAUDESP::MsgAtualizarPlano()));
    EXPECT_EQ(dialogos, QStringList());
    EXPECT_EQ(status(), QStringList{"0| ERRO | ERRO "});
    EXPECT_EQ(lido(), QByteArray("<no file>"));
    const QString motivo = TDmBalanceteAUDESP::MsgAtualizarPlano();
    EXPECT_EQ(erros(), (QStringList{
                           "3|BALANCETEVERIFICACAO.xml|1|" +
                               QStringLiteral("BALANCETE NÃO CALCULADO PARA A ENTIDADE 1: %1").arg(motivo).left(256) +
                               "|Corrigir o motivo indicado e gerar novamente ",
                           "3|BALANCETEVERIFICACAO.xml|2|" +
                               QStringLiteral("BALANCETE NÃO CALCULADO PARA A ENTIDADE 2: %1").arg(motivo).left(256) +
                               "|Corrigir o motivo indicado e gerar novamente ",
                       }));
    EXPECT_TRUE(g->resultado().comErro);
}

// Diary rows without a date stay out of the balances, and the log says how many.
TEST_F(BalanceteVerificacaoTest, UndatedPostingsAreCountedInTheLog) {
    db->exec(QStringLiteral("INSERT INTO CONDIA_TCE (UG, DB, DATAE, IE, BALCO, DEBIT, CREDI) "
                            "VALUES (1, -1, NULL, 4, '111000000000000', 5, 0);"
                            "INSERT INTO CONDIA_TCE (UG, DB, DATAE, IE, BALCO, DEBIT, CREDI) "
                            "VALUES (1, -1, NULL, 4, '210000000000000', 0, 5);"));
    g->pedido.calculaBalancete = {};
    mes("07", "31.07.2026", "07 - JULHO");
    gera();
    EXPECT_TRUE(erros().contains(
        "3|BALANCETEVERIFICACAO.xml|1|2 LANÇAMENTO(S) SEM DATA FORA DO BALANCETE DA ENTIDADE 1|Informar a data "
        "dos lançamentos do diário da entidade 1 "))
        << erros().join(u'\n').toStdString();
}

} // namespace verificacao2026
} // namespace

// ---- From 2026: BALANCONT byte for byte, the closing period, zero balances, entity scope.

namespace {
namespace balancont2026 {

// Entities 1 and 2 share court code 10, entity 3 has 99. Postings on purpose: an opening entry
// inside the period (E4), entries of kinds 31/33/35 (E5, E13, E14, E15), an entry after March
// (E6), an account missing from the chart (E17), a 13-digit code (E18), two indicators on one
// account (E16), nature "X" accounts (522..., 622...), a class-3 account with nothing (E10).
const char* kFixture = R"SQL(
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'ENTIDADE UM', 10, 2, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (2, 'ENTIDADE DOIS', 10, 2, '22222222000122', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (3, 'ENTIDADE TRES', 99, 2, '33333333000133', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, DB) VALUES ('111110100', 'D', 'A', 'F', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, DB) VALUES ('1123456789012', 'D', 'A', NULL, -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, DB) VALUES ('211110100', 'C', 'A', 'P', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, DB) VALUES ('311110100', 'D', 'A', NULL, -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, DB) VALUES ('522110100', 'X', 'A', NULL, -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, DB) VALUES ('622110100', 'X', 'A', NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2026-01-02', 1, 1000, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2026-02-15', 5, 0, 300, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2026-03-10', 5, 200, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2026-03-12', 1, 0, 50, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2026-03-20', 31, 999, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2026-04-05', 5, 77, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (2, '111110100', '2026-03-05', 5, 0, 100, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '211110100', '2026-01-01', 0, 0, 500, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '211110100', '2026-03-10', 5, 600, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '311110100', '2026-03-03', 5, 0, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '522110100', '2026-03-03', 5, 10, 10, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (3, '111110100', '2026-03-03', 5, 5000, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2026-12-20', 31, 0, 40, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2026-12-31', 33, 0, 900, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2026-12-31', 35, 10, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2026-03-04', 5, 25, 0, 'P', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '999999999', '2026-03-03', 5, 1, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '1123456789012', '2026-03-01', 5, 12.34, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '622110100', '2026-02-15', 5, 0, 40, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '622110100', '2026-03-05', 5, 40, 0, NULL, -1);
)SQL";

const char* E1 = "11111111000111";
const char* E2 = "22222222000122";

class BalancontTest : public GeradorFixture<TdmGerador2026> {
protected:
    static void SetUpTestSuite() {
        db = new TempDatabase();
        db->exec(QString::fromLatin1(kFixture));
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    void SetUp() override {
        inicia(*db, "0010", "2026");
        seleciona({QStringLiteral("balancont")});
    }
    QByteArray arquivo() const { return GeradorFixture::arquivo("BALANCONT.xml"); }
    QString statusBalancont() const { return status("balancont"); }

    static TempDatabase* db;
};
TempDatabase* BalancontTest::db = nullptr;

TEST_F(BalancontTest, MarchFileByteForByte) {
    mes("03 - MARÇO", "01.03.2026", "31.03.2026");
    gera();
    // 311110100 has nothing and is of class 3: left out, numbering goes on without it.
    const QByteArray esperado =
        documento("2026-03-31",
                  {registroBalancont(E1, 1, "111110100", "F", "650.00", "D", "200.00", "0.00", "850.00", "D"),
                   registroBalancont(E1, 2, "111110100", "P", "0.00", "D", "25.00", "0.00", "25.00", "D"),
                   registroBalancont(E1, 3, "112345678", "", "0.00", "D", "12.34", "0.00", "12.34", "D"),
                   registroBalancont(E1, 4, "211110100", "P", "500.00", "C", "600.00", "0.00", "100.00", "D"),
                   registroBalancont(E1, 5, "522110100", "", "0.00", "D", "10.00", "10.00", "0.00", "D"),
                   registroBalancont(E1, 6, "622110100", "", "40.00", "C", "40.00", "0.00", "0.00", "C"),
                   registroBalancont(E2, 7, "111110100", "F", "0.00", "D", "0.00", "100.00", "100.00", "C")});
    EXPECT_EQ(arquivo(), esperado);
    EXPECT_EQ(statusBalancont(), "1|7|balancont.xml");
    // Null indicators in the result: one empty-tag row.
    const auto& e = resultado().erros;
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].tipo, "balancont.xml");
    EXPECT_EQ(e[0].erro, "EXISTEM TAGS VAZIAS :balancont  ");
    EXPECT_TRUE(resultado().comErro);
}

TEST_F(BalancontTest, ClosingPeriodUsesClosingEntriesAsMovement) {
    mes("13 - FECHAMENTO", "01.01.2026", "31.12.2026");
    seleciona(TdmGerador2026::Perfil2026().Chaves()); // everything ticked: only the closing layouts run
    gera();
    // Opening over IE < 33 of the whole year; movement only IE 33/34 (E14); E15 (IE 35) unread.
    // 522110100 nets to zero everywhere now and is left out.
    const QByteArray esperado = documento(
        "2026-12-31",
        {registroBalancont(E1, 1, "111110100", "F", "1886.00", "D", "0.00", "900.00", "986.00", "D"),
         registroBalancont(E1, 2, "111110100", "P", "25.00", "D", "0.00", "0.00", "25.00", "D"),
         registroBalancont(E1, 3, "112345678", "", "12.34", "D", "0.00", "0.00", "12.34", "D"),
         registroBalancont(E1, 4, "211110100", "P", "100.00", "D", "0.00", "0.00", "100.00", "D"),
         registroBalancont(E1, 5, "622110100", "", "0.00", "C", "0.00", "0.00", "0.00", "C"),
         registroBalancont(E2, 6, "111110100", "F", "100.00", "C", "0.00", "0.00", "100.00", "C")});
    EXPECT_EQ(arquivo(), esperado);
    // balancont, then balancorr (not built yet: shown as error, never as success).
    ASSERT_EQ(int(resultado().status.size()), 2);
    EXPECT_EQ(resultado().status[0].ELEMENTO, "balancont");
    EXPECT_EQ(int(resultado().status[0].STATUS), 1);
    EXPECT_EQ(resultado().status[1].ELEMENTO, "balancorr");
    EXPECT_EQ(int(resultado().status[1].STATUS), 0);
}

TEST_F(BalancontTest, ZeroBalancesKeptWhenAsked) {
    mes("03 - MARÇO", "01.03.2026", "31.03.2026");
    pedido().opcoes.saldosZerados = true;
    gera();
    const QByteArray zero =
        registroBalancont(E1, 5, "311110100", "", "0.00", "D", "0.00", "0.00", "0.00", "D");
    EXPECT_TRUE(arquivo().contains(zero));
    EXPECT_EQ(statusBalancont(), "1|8|balancont.xml");
}

TEST_F(BalancontTest, EntityScopeAndBadInput) {
    struct Caso {
        const char* nome;
        const char* codAudesp;
        const char* doc;
        const char* dtFim;
        const char* status;
        bool arquivo;
    } casos[] = {
        // Blank court code: every entity, entity 3 (5000.00 debit) included.
        {"sem codigo", "  ", "11.111.111/0001-11", "31.03.2026", "1|8|balancont.xml", true},
        {"outro codigo", "99", "33333333000133", "31.03.2026", "1|1|balancont.xml", true},
        {"codigo sem entidades", "77", "x", "31.03.2026", "3| VAZIO | - ", false},
        {"antes de todo lancamento", "10", "x", "31.12.2025", "3| VAZIO | - ", false},
        {"sem entidade", "10", "  ", "31.03.2026", "0| ERRO | ERRO ", false},
    };
    for (const Caso& c : casos) {
        QFile::remove(QDir(geracao->pasta()).filePath("BALANCONT.xml"));
        mes("03 - MARÇO", "01.03.2026", c.dtFim);
        pedido().codAudesp = QString::fromLatin1(c.codAudesp);
        pedido().cnpj = QString::fromLatin1(c.doc);
        gera();
        EXPECT_EQ(statusBalancont(), QString::fromLatin1(c.status)) << c.nome;
        EXPECT_EQ(!arquivo().isEmpty(), c.arquivo) << c.nome;
    }
    // The last case: the entity error row, once.
    const auto& e = resultado().erros;
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].tipo, "LDO.xml");
}

TEST_F(BalancontTest, BlankCourtCodeCoversEveryEntity) {
    mes("03 - MARÇO", "01.03.2026", "31.03.2026");
    pedido().codAudesp.clear();
    gera();
    EXPECT_TRUE(arquivo().endsWith(registroBalancont("33333333000133", 8, "111110100", "F", "0.00", "D",
                                                     "5000.00", "0.00", "5000.00", "D") +
                                   "\r\n</Raiz>"));
}

TEST_F(BalancontTest, RunWithoutChartTableEndsWithError) {
    TempDatabase vazio;
    vazio.exec(QStringLiteral("DROP TABLE CONPLA_TCE"));
    TesteGeracao d(vazio, 2026, 3);
    d.pedido.codAudesp = pedido().codAudesp;
    d.pedido.pasta = pedido().pasta;
    EXPECT_ANY_THROW(d.geraOuFalha({QStringLiteral("balancont")}));
    ASSERT_EQ(d.resultado().status.size(), 1u);
    EXPECT_EQ(int(d.resultado().status[0].STATUS), 2);
}

} // namespace balancont2026
} // namespace
