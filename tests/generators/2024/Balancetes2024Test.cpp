/*
 * Runs the 2024 generator on a small database and compares the trial balance files text by text,
 * together with the status row of each layout, the error log and the messages shown. The path is
 * the same in nearly every test: set the period or the screen filters, choose layouts with
 * seleciona, call GeraArquivos, then read the results. The period is March unless fechamento
 * changes it to the closing one. The expected amounts follow from the postings in kFixture, so a
 * changed row there moves several tests at once. The last tests call two rules of Balancorr
 * directly, without a database.
 */
#include "generators/tela/RelatorioErros.h"
#include "generators/layouts/BALANCORR.h"

#include "Gerador2024Fixture.h"
#include "core/Aplicacao.h"
#include "core/Dialogo.h"
#include "core/data/Currency.h"
#include "support/QtApp.h"
#include "trial_balance/DmBalanceteAUDESP.h"
#include "support/MensagensSimples.h"

#include <QProcess>

namespace {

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

// The files carry the tax number as digits only, although entity 1 is stored with its punctuation.
const char* E1 = "11111111000111";
const char* E2 = "22222222000122";

// Builds one expected BALANCONT record. The whole file is compared as text, so the order of the
// pairs matters as much as the values. Balances are written without a sign; the letter D or C next
// to them gives the side.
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
    // Both types of current account written here carry these four source fields, each filled with
    // zeros to its own width.
    const std::pair<const char*, const char*> fonte[] = {
        {"codigogrupofontedestinacaorecursos", "0"},
        {"codigoespecificacaofontesdestinacoesrecursos", "000"},
        {"codigodetalhamentofontesdestinacoesrecursos", "0000"},
        {"codigocomplementofontesdestinacoesrecursos", "0000"}};
    QByteArray grupo;
    // Each child brings its line break and two tabs in front, so the finished group can be
    // inserted ahead of another element without further joining.
    const auto filho = [&grupo](const char* n, const char* v) {
        grupo += QByteArray("\r\n\t\t<") + n + '>' + v + "</" + n + '>';
    };
    // Type 12 wraps the source fields: process, organ and classification come before them and the
    // issue date after them. Type 1 has the source alone.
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
    // The record is first built without the group, because the group's fields depend on the type
    // and stand in the middle, between the type number and the opening balance.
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
    // The pattern includes the line break and the tabs, so the group lands before the indentation
    // of saldoinicial. The opening bracket keeps it from matching naturezasaldoinicial. If
    // registro changed its indentation, nothing would be found here.
    const QByteArray saldo("\r\n\t\t<saldoinicial>");
    return r.insert(r.indexOf(saldo), grupo);
}

// Shares one database among the tests of the suite and starts the generator again for each test.
// Rows changed by one test would therefore be seen by the next. Messages from the engine's dialogs
// and from the run end up in the same list, so a test can compare everything the user would have
// been told, in order.
class Balancetes2024Test : public Gerador2024Fixture {
protected:
    static void SetUpTestSuite() { db = criaBanco(kFixture); }
    static void TearDownTestSuite() { db.reset(); }
    // inicia has to come first, since the lines after it hang a handler on dm.
    void SetUp() override {
        inicia(*db);
        CapturaMensagens(
            [this](const QString& texto, const QString&, TIconeMensagem) { mensagens << texto; });
        // The run's own messages reach the user through the run, never as the engine's dialogs.
        dm->OnMensagem = [this](const QString& texto) { mensagens << texto; };
    }
    // The handler captures this fixture object, which gtest destroys after each test, so it is
    // removed here.
    void TearDown() override { CapturaMensagens({}); }
    // The closing period is a thirteenth one that spans the whole year, not a month after
    // December.
    void fechamento() { mes("13 - FECHAMENTO", "01.01.2024", "31.12.2024"); }
    static std::unique_ptr<TempDatabase> db;
    QStringList mensagens;
};
std::unique_ptr<TempDatabase> Balancetes2024Test::db;

// Covers the accounts that BALANCORR leaves out as well: 311 has postings of zero, 622 has no
// current account type and 711 is synthetic, yet each gets a record here.
TEST_F(Balancetes2024Test, BalancontMarchWritesRowsWithoutAmountsToo) {
    seleciona({"balancont"});
    dm->GeraArquivos();
    // For 111 with F, the opening takes what came before March plus the opening kind dated inside
    // it: 1500 - 250.25 - 50 = 1199.75. The movement is the 200 of March alone; the 999 of kind 31
    // and the April posting stay out, so the end is 1399.75. On 211 an opening credit of 500
    // against a debit of 600 turns into 100 on the debit side. Entity 3 is absent because its
    // court code differs, and the numbering runs on from entity 1 to entity 2.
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
    // The row reads status, number of records and file name: 1 for generated, with the eight
    // records above.
    EXPECT_EQ(status("balancont"), "1|8|balancont.xml");
    // Four records have an empty indicator, but the log gets a single row for the file.
    EXPECT_EQ(erros(), QStringList{"balancont.xml|0|EXISTEM TAGS VAZIAS :balancont  "});
}

// Records are ordered by account before entity here, so the 111 of entity 2 comes ahead of the 211
// of entity 1. BALANCONT finishes one entity before it starts the next.
TEST_F(Balancetes2024Test, BalancorrMarchByAccountAndCurrentAccountType) {
    seleciona({"balancorr"});
    dm->GeraArquivos();
    // Three accounts of the other file are missing: 311 has type 10, which has no writer, and 622
    // and 711 have no type text. The amounts of the rest equal those of BALANCONT for March.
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
    // The empty tags come from the organ of the type 12 record and from the indicator of 522.
    EXPECT_EQ(erros(), QStringList{"balancorr.xml|0|EXISTEM TAGS VAZIAS :balancorr  "});
}

// Selects every layout on purpose, to show that the closing period drops all but two of them.
TEST_F(Balancetes2024Test, ClosingPeriodWritesOnlyTheTwoBalanceFiles) {
    fechamento();
    seleciona(TdmGerador2024::ChavesSelecao());
    dm->GeraArquivos();
    // Postings of the whole year below kind 33 make the opening: 1500 - 250.25 + 200 - 50 + 999 +
    // 77 = 2475.75 for 111 with F. The movement in this file is the 900 of kind 33 alone, which
    // ends at 1575.75. The 10 of kind 35 shows up only in BALANCORR, whose end is therefore
    // 1585.75.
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
    // The dropped layouts leave no status row either.
    ASSERT_EQ(dm->mtbGerando.RecordCount(), 2);
    EXPECT_EQ(status("balancont"), "1|8|balancont.xml");
    EXPECT_EQ(status("balancorr"), "1|5|balancorr.xml");
    // Lists the output folder itself, so a file written without a status row would also be
    // noticed.
    const QStringList escritos = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(escritos, (QStringList{"BALANCONT.xml", "BALANCORR.xml"}));
}

TEST_F(Balancetes2024Test, BalancorrFiltersByTypeAndTypedPrefix) {
    struct Caso {
        const char* especific;
        const char* conta;
        const char* status;
    };
    // Each case gives the type text, the typed account prefix and the status row expected. Status
    // 3 means that the choice matched no record, and no file name is given then.
    const Caso casos[] = {
        {"(12)", "", "1|1|balancorr.xml"},     // only 211
        {"(1)", "", "1|4|balancorr.xml"},      // 111 (three) and 522, never "(12)"
        {"", "5221", "1|1|balancorr.xml"},     // typed prefix
        {"", "1' OR '1'='1", "3| VAZIO | - "}, // a quote only narrows the choice
        {"", "%", "3| VAZIO | - "},            // wildcards typed are plain characters
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conta);
        // Both filters are set on each turn, so nothing from the case before remains. An empty
        // text leaves that filter open.
        dm->FiltroTela.especific = QString::fromLatin1(c.especific);
        dm->FiltroTela.contacontab = QString::fromLatin1(c.conta);
        seleciona({"balancorr"});
        dm->GeraArquivos();
        EXPECT_EQ(status("balancorr"), c.status);
    }
}

// Both layouts need an entity, but they stop at different points and so leave different status
// rows: balancont is marked as failed, while balancorr keeps the state it had when its row was
// opened.
TEST_F(Balancetes2024Test, BlankEntityStopsOnlyTheLayoutsThatNeedIt) {
    dm->FiltroTela.EdEmpresa.clear();
    dm->FiltroTela.EdDoc.clear();
    seleciona({"balancont", "balancorr"});
    dm->GeraArquivos();
    EXPECT_FALSE(existe("BALANCONT.xml"));
    EXPECT_FALSE(existe("BALANCORR.xml"));
    EXPECT_EQ(status("balancont"), "0| ERRO | ERRO ");
    // BALANCORR never started its file: its row stays as being filled, as the writer's own test says.
    EXPECT_EQ(status("balancorr"), "2||");
    // Both error rows end in this text; the file name in front is what differs.
    const QString erro = QStringLiteral(
        "||Entidade Contábil VAZIA para gerar PPA/LDO/LOA/CDDR/Fornecedor/Balancete/Responsável");
    EXPECT_EQ(erros(),
              (QStringList{QStringLiteral("LDO.xml") + erro, QStringLiteral("balancorr.xml") + erro}));
    // Two layouts stop, but just one message reaches the user, the one about current accounts.
    EXPECT_EQ(mensagens, QStringList{"Entidade Contábil não informada para gerar Conta Corrente"});
}

TEST_F(Balancetes2024Test, BalanceteVerificacaoReadsTheOpeningDay) {
    // The rows stored for the opening day stand for a computation that ran through.
    dm->CalculaBalancete = [](int, int, const QString&) { return true; };
    seleciona({"BalanceteVerificacao"});
    dm->GeraArquivos();
    // Takes the credit before the debit, as the record has them. The opening balance is fixed at
    // zero, which is what the stored rows hold.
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
    // The amounts are those of the CONPLA_TCE_MES rows for month 0: 1500 - 300.25 = 1199.75 for
    // the first. Unlike BALANCONT, the final balance keeps its sign, so a credit of 500 ends as
    // -500.00. The indicator does not come from the stored row: 211 is stored with a dash and
    // written as P, the value in the chart. The row of 311 with zero amounts and the synthetic 711
    // are not written.
    EXPECT_EQ(arquivo("BALANCETEVERIFICACAO.xml"),
              documento("2024-03-31", reg(E1, "111110100", "300.25", "1500.00", "1199.75", "F") +
                                          reg(E1, "211110100", "500.00", "0.00", "-500.00", "P") +
                                          reg(E2, "111110100", "100.00", "0.00", "-100.00", "F")));
    EXPECT_EQ(status("BalanceteVerificacao"), "1|3|BalanceteVerificacao.xml");
}

// The chart here lacks its level-1 codes: the computation of March stops with its message for each
// of the two entities of the court code, and no file is written from the rows stored before.
TEST_F(Balancetes2024Test, BalanceteVerificacaoStopsWithTheComputation) {
    // CalculaBalancete is not replaced here, so the computation itself runs and fails on this
    // chart.
    seleciona({"BalanceteVerificacao"});
    dm->GeraArquivos();
    EXPECT_EQ(mensagens, QStringList(2, TDmBalanceteAUDESP::MsgAtualizarPlano()));
    EXPECT_EQ(status("BalanceteVerificacao"), "0| ERRO | ERRO ");
    // The rows for the opening day are in the database all the same, so a run that ignored the
    // failure would have had something to write.
    EXPECT_FALSE(existe("BALANCETEVERIFICACAO.xml"));
    EXPECT_EQ(erros().size(), 2);
}

// A month with every layout: the ones not built yet are reported, never shown as generated; the
// log of the run saves, loads and prints grouped by file under the 2024 header.
TEST_F(Balancetes2024Test, FullMonthRunAndItsErrorLog) {
    AppTeste();
    seleciona(TdmGerador2024::ChavesSelecao());
    int passos = 0;
    // The callback also arrives without an increment, so only the calls with inc set are counted;
    // the total must equal the number of layouts.
    dm->OnProgresso2 = [&passos](bool, bool inc, int) { passos += inc ? 1 : 0; };
    dm->GeraArquivos();

    EXPECT_EQ(passos, 39);
    // Asserts rather than expects, because the loop below would judge an incomplete list.
    ASSERT_EQ(dm->mtbGerando.RecordCount(), 39);
    // The budget law's entity files (LOA, DADOSLOA) report the entities, without a law.
    const QStringList entidadesDaLei{"loa", "dadosloa"};
    for (const auto& l : dm->mtbGerando.Linhas()) {
        SCOPED_TRACE(l.ELEMENTO.toStdString());
        // The layouts with data here must end as generated. What is neither in this group nor the
        // stopped computation has to report that it found no rows.
        if (entidadesDaLei.contains(l.ELEMENTO) || l.ELEMENTO == QLatin1String("balancont") ||
            l.ELEMENTO == QLatin1String("balancorr") || l.ELEMENTO == QLatin1String("balverf"))
            EXPECT_EQ(l.STATUS, 1);
        else if (l.ELEMENTO == QLatin1String("BalanceteVerificacao"))
            EXPECT_EQ(l.STATUS, 0); // the chart lacks its level-1 codes: the computation stops
        else
            EXPECT_EQ(l.STATUS, 3); // no budget rows nor consortium members in this database
    }
    EXPECT_TRUE(dm->FiltroTela.ComErro);
    const QStringList e = erros();
    EXPECT_TRUE(e.contains(QStringLiteral("loa.xml|0|EXISTEM TAGS VAZIAS :loa  ")));
    // The empty-column rows of the two budget-law files without a law and of the three balance
    // files, the stopped computation of both entities.
    EXPECT_EQ(e.size(), 2 + 3 + 2);

    // The log goes through the disk: saved by the run, then loaded by a separate object that
    // shares nothing with it but the folder. The seven rows must survive the trip.
    dm->SalvaErros();
    TErrosGeracao lido;
    // The folder must be set before Carrega, which reads from it.
    lido.Pasta = work.path();
    lido.Carrega();
    EXPECT_EQ(lido.RecordCount(), 7);

    const QString pdf = QDir(out.path()).filePath("erros.pdf");
    ImprimirErros(*dm, pdf);
    QProcess p;
    // Turns the PDF back into text on the standard output, since the last argument is a dash. The
    // tool has to be installed: if it cannot start, waitForFinished returns false and the test
    // stops at the assertion.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains("RELATORIO DE ERROS TCE-RO"));
    EXPECT_TRUE(texto.contains("MUNICIPIO DE TESTE"));
    EXPECT_TRUE(texto.contains("Exercício: 2024"));
    // Gives the position of a heading in the extracted text, so comparing two positions compares
    // their order on paper.
    const auto at = [&](const char* s) { return texto.indexOf(QString::fromUtf8(s)); };
    EXPECT_LT(at("ARQUIVO: BALANCETEVERIFICACAO.xml"), at("ARQUIVO: balancont.xml"));
    EXPECT_LT(at("ARQUIVO: balancont.xml"), at("ARQUIVO: loa.xml"));
}

// Checks the letter D or C that goes with a balance, which depends on its sign, on the nature of
// the account and, at zero, on the account number.
TEST(Balancorr2024Regras, NatureOfABalance) {
    struct Caso {
        const char* conta;
        const char* natureza;
        qint64 valor;
        const char* esperado;
    };
    // A positive value keeps the nature of the account and a negative one takes the opposite: 211
    // with C and -1 gives D. At zero the given nature is ignored and the first digit decides: 522
    // gives D even with C, and 211 gives C even with D. An unknown first digit or an empty account
    // gives C. This is why 522 and 622, both stored with X, end March at zero with different
    // letters.
    const Caso casos[] = {
        {"111", "D", 1, "D"},  {"211", "C", 1, "C"}, {"111", "D", -1, "C"}, {"211", "C", -1, "D"},
        {"522", "X", -1, "D"}, {"111", "D", 0, "D"}, {"522", "C", 0, "D"},  {"211", "D", 0, "C"},
        {"622", "D", 0, "C"},  {"9", "D", 0, "C"},   {"", "D", 0, "C"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Balancorr::NaturezaSaldo(Ate2024, QString::fromLatin1(c.conta),
                                           QString::fromLatin1(c.natureza), Currency::fromInt(c.valor)),
                  QString::fromLatin1(c.esperado))
            << c.conta << ' ' << c.natureza << ' ' << c.valor;
}

// Checks how the type number is read from the text of the account, and which types have a writer
// for 2024.
TEST(Balancorr2024Regras, TypeNumberOfTheAccount) {
    // Brackets are optional and text after the number is ignored, so "(1) FO" gives 1. Anything
    // without a number gives -1, a value that cannot be mistaken for a type.
    const std::pair<const char*, int> casos[] = {{"(12)", 12}, {"12", 12}, {"(1) ", 1}, {"(1) FO", 1},
                                                 {"(A)", -1},  {"", -1},   {"()", -1}};
    for (const auto& [texto, tipo] : casos)
        EXPECT_EQ(Balancorr::NumeroTipo(QString::fromLatin1(texto)), tipo) << texto;
    const QList<int> tipos = Balancorr::Tipos(Ate2024);
    // Type 10 is in this list, which is why account 311 never appears in the BALANCORR file above.
    for (int t : {10, 16, 21, 22, 23, 25, 28, 31, 33, 37, 0, 44})
        EXPECT_FALSE(tipos.contains(t)) << t;
    // Types 1 and 12 are the ones the postings of this database use.
    for (int t : {1, 9, 11, 12, 24, 34, 35, 43})
        EXPECT_TRUE(tipos.contains(t)) << t;
}

} // namespace
