// The trial-balance family: BALANCETEVERIFICACAO and BALANCONT of every exercise (and, up to 2024,
// BALANCORR run beside them in the same month), each exercise on a small chart and diary of its own.
// What every exercise does alike is one case with a row per exercise; what one exercise alone does
// is a case of its own. BALANCORR's own cases live in BalancorrTest.cpp.
#include "core/Aplicacao.h"
#include "core/Dialogo.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Currency.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/text/GlobaisDM.h"
#include "generators/common/Execucao.h"
#include "generators/common/PerfilExercicio.h"
#include "generators/exercicio/FabricaGerador.h"
#include "generators/layouts/BALANCORR.h"
#include "generators/tela/RelatorioErros.h"
#include "support/ContabilSql.h"
#include "support/Geracao.h"
#include "support/MensagensSimples.h"
#include "support/QtApp.h"
#include "support/RegistrosEsperados.h"
#include "tools/banco/TempDatabase.h"
#include "trial_balance/DmBalanceteAUDESP.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <optional>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '\n' << b.toStdString() << '\n';
}

namespace {

// ---- Up to 2024: BALANCONT writes rows without amounts, BALANCORR beside them (33 types, no zero
// rule); the chart has no level codes, so the balance computation stops on it.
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

// March, entities 1 and 2 of court code 10.
const QByteArray kMarco =
    balancont(E1, "00001", "111110100", "F", "1199.75", "D", "200.00", "0.00", "1399.75", "D") +
    balancont(E1, "00002", "111110100", "P", "0.00", "D", "25.00", "0.00", "25.00", "D") +
    balancont(E1, "00003", "211110100", "P", "500.00", "C", "600.00", "0.00", "100.00", "D") +
    balancont(E1, "00004", "311110100", "", "0.00", "D", "0.00", "0.00", "0.00", "D") +
    balancont(E1, "00005", "522110100", "", "0.00", "D", "10.00", "10.00", "0.00", "D") +
    balancont(E1, "00006", "622110100", "", "40.00", "C", "40.00", "0.00", "0.00", "C") +
    balancont(E1, "00007", "711110100", "", "0.00", "D", "7.00", "0.00", "7.00", "D") +
    balancont(E2, "00008", "111110100", "F", "0.00", "D", "0.00", "100.00", "100.00", "C");

// The closing period in BALANCONT: everything below kind 33 is opening, kind 33 the movement.
const QByteArray kFechamento =
    balancont(E1, "00001", "111110100", "F", "2475.75", "D", "0.00", "900.00", "1575.75", "D") +
    balancont(E1, "00002", "111110100", "P", "25.00", "D", "0.00", "0.00", "25.00", "D") +
    balancont(E1, "00003", "211110100", "P", "100.00", "D", "0.00", "0.00", "100.00", "D") +
    balancont(E1, "00004", "311110100", "", "0.00", "D", "0.00", "0.00", "0.00", "D") +
    balancont(E1, "00005", "522110100", "", "0.00", "D", "0.00", "0.00", "0.00", "D") +
    balancont(E1, "00006", "622110100", "", "0.00", "C", "0.00", "0.00", "0.00", "C") +
    balancont(E1, "00007", "711110100", "", "7.00", "D", "0.00", "0.00", "7.00", "D") +
    balancont(E2, "00008", "111110100", "F", "100.00", "C", "0.00", "0.00", "100.00", "C");

// The closing period in BALANCORR: kinds 33 and up are the movement (35 included here); everything
// below 33 is opening.
const QByteArray kFechamentoBalancorr =
    balancorr(E1, "00001", "111110100", "F", "001", "2475.75", "D", "10.00", "900.00", "1585.75", "D") +
    balancorr(E1, "00002", "111110100", "P", "001", "25.00", "D", "0.00", "0.00", "25.00", "D") +
    balancorr(E2, "00003", "111110100", "F", "001", "100.00", "C", "0.00", "0.00", "100.00", "C") +
    balancorr(E1, "00004", "211110100", "P", "012", "100.00", "D", "0.00", "0.00", "100.00", "D") +
    balancorr(E1, "00005", "522110100", "", "001", "0.00", "D", "0.00", "0.00", "0.00", "D");

} // namespace ate2024

// ---- 2025: both balance files of January, March and the closing period, and the same data through the
// 2026 module.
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

} // namespace em2025

// ---- From 2026: BALANCETEVERIFICACAO, the computation it asks for per entity and period.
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

// Entities 1 and 2 of court code 1001, 3 of 2002; a chart with its level codes (the ancestors of
// 821... left out of it) and the opening entries of 1 January.
QString fixture() {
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
    return s;
}

// The opening day of entities 1 and 2 as January's computation stores it.
const QByteArray kDiaAbertura =
    registroBalancete("11111111000111", "111000000", "0.00", "0.00", "1000.00", "1000.00", "F") +
    registroBalancete("11111111000111", "210000000", "0.00", "1000.00", "0.00", "-1000.00", nullptr) +
    registroBalancete("22222222000122", "111000000", "0.00", "0.00", "500.00", "500.00", "F") +
    registroBalancete("22222222000122", "210000000", "0.00", "500.00", "0.00", "-500.00", nullptr);

} // namespace verificacao2026

// ---- From 2026: BALANCONT byte for byte, the closing period, zero balances, entity scope.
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

// March: 311110100 has nothing and is of class 3: left out, numbering goes on without it.
const QList<QByteArray> kMarco = {
    registroBalancont(E1, 1, "111110100", "F", "650.00", "D", "200.00", "0.00", "850.00", "D"),
    registroBalancont(E1, 2, "111110100", "P", "0.00", "D", "25.00", "0.00", "25.00", "D"),
    registroBalancont(E1, 3, "112345678", "", "0.00", "D", "12.34", "0.00", "12.34", "D"),
    registroBalancont(E1, 4, "211110100", "P", "500.00", "C", "600.00", "0.00", "100.00", "D"),
    registroBalancont(E1, 5, "522110100", "", "0.00", "D", "10.00", "10.00", "0.00", "D"),
    registroBalancont(E1, 6, "622110100", "", "40.00", "C", "40.00", "0.00", "0.00", "C"),
    registroBalancont(E2, 7, "111110100", "F", "0.00", "D", "0.00", "100.00", "100.00", "C")};

// The closing period: opening over IE < 33 of the whole year; movement only IE 33/34 (E14); E15
// (IE 35) unread. 522110100 nets to zero everywhere now and is left out.
const QList<QByteArray> kFechamento = {
    registroBalancont(E1, 1, "111110100", "F", "1886.00", "D", "0.00", "900.00", "986.00", "D"),
    registroBalancont(E1, 2, "111110100", "P", "25.00", "D", "0.00", "0.00", "25.00", "D"),
    registroBalancont(E1, 3, "112345678", "", "12.34", "D", "0.00", "0.00", "12.34", "D"),
    registroBalancont(E1, 4, "211110100", "P", "100.00", "D", "0.00", "0.00", "100.00", "D"),
    registroBalancont(E1, 5, "622110100", "", "0.00", "C", "0.00", "0.00", "0.00", "C"),
    registroBalancont(E2, 6, "111110100", "F", "100.00", "C", "0.00", "0.00", "100.00", "C")};

} // namespace balancont2026

// ---- The family's fixture.

// The databases of the family, one per script above.
enum class Base { Ate2024, Em2025, Verificacao2026, Balancont2026 };

QString script(Base base) {
    switch (base) {
    case Base::Ate2024:
        return QString::fromUtf8(ate2024::kFixture);
    case Base::Em2025:
        return em2025::fixture();
    case Base::Verificacao2026:
        return verificacao2026::fixture();
    case Base::Balancont2026:
        return QString::fromLatin1(balancont2026::kFixture);
    }
    return {};
}

int exercicio(Base base) {
    return base == Base::Ate2024 ? 2024 : base == Base::Em2025 ? 2025 : 2026;
}

// The charts written with their level codes, under the court's 15-digit mask: the balance
// computation runs through on them and stores its rows.
bool comNiveis(Base base) {
    return base == Base::Em2025 || base == Base::Verificacao2026;
}

// A change to a shared database for one case, undone when the case ends.
class Alteracao {
public:
    Alteracao(TempDatabase& db, const QString& faz, const QString& desfaz) : m_db(db), m_desfaz(desfaz) {
        if (!faz.isEmpty())
            m_db.exec(faz);
    }
    ~Alteracao() {
        try {
            if (!m_desfaz.isEmpty())
                m_db.exec(m_desfaz);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "undo failed: " << e.what();
        }
    }

private:
    TempDatabase& m_db;
    QString m_desfaz;
};

class BalancetesTest : public ::testing::Test {
protected:
    struct Mascara {
        QString mascara;
        int tamanho = 0, niveis = 0;
        void aplica() const {
            vMascaraConta = mascara;
            vTamanhoConta = tamanho;
            vNiveisConta = niveis;
        }
    };

    static void SetUpTestSuite() { mascaraInicial = {vMascaraConta, vTamanhoConta, vNiveisConta}; }
    static void TearDownTestSuite() {
        bancos.clear();
        mascaraInicial.aplica();
    }
    void SetUp() override {
        // The databases are kept for the suite: each case starts without the balances an earlier
        // case computed (BALANCETEVERIFICACAO of a month reads January's period 0 when it is there).
        for (const auto& [base, db] : bancos)
            if (comNiveis(base))
                db->exec(QStringLiteral("DELETE FROM CONPLA_TCE_MES;"));
        CapturaMensagens([this](const QString& texto, const QString&, TIconeMensagem) { dialogos << texto; });
    }
    void TearDown() override { CapturaMensagens({}); }

    // The database of `base`, built the first time a case asks for it, with the account mask its
    // chart is written for (the others keep the mask the process started with).
    static TempDatabase& banco(Base base) {
        std::unique_ptr<TempDatabase>& db = bancos[base];
        if (!db) {
            db = std::make_unique<TempDatabase>();
            db->exec(script(base));
        }
        if (comNiveis(base))
            AplicaMascaraConta(QStringLiteral("!9.9.9.9.9.99.99.99.99.99;0;_"));
        else
            mascaraInicial.aplica();
        return *db;
    }

    // A run of exercise `ano` on `db` with the generator of `anoGerador` (the exercise's own when
    // 0), for court code `codAudesp`, entity 1; the run's own messages go to `mensagens`.
    std::unique_ptr<TesteGeracao> geracao(const TempDatabase& db, int ano, const char* codAudesp,
                                          int anoGerador = 0) {
        auto g = std::make_unique<TesteGeracao>(db, TesteGeracao::DoExercicio(anoGerador ? anoGerador : ano),
                                                ano, 1);
        g->pedido.codAudesp = QString::fromLatin1(codAudesp);
        g->acompanhamento.mensagem = [this](const QString& texto) { mensagens << texto; };
        return g;
    }
    // March of the exercise of `base` on its database.
    std::unique_ptr<TesteGeracao> marco(Base base, const char* codAudesp) {
        auto g = geracao(banco(base), exercicio(base), codAudesp);
        marco(*g);
        return g;
    }
    // The balance computation of `g` on a connection of its own to `db`, every call kept in
    // `chamadas` as "period,type,entity".
    void acompanhaCalculo(TesteGeracao& g, const TempDatabase& db) {
        calculo.reset();
        principal = db.connect();
        principal->Open();
        calculo = std::make_unique<TDmBalanceteAUDESP>(*principal);
        g.pedido.calculaBalancete = [this](int mes, int tipo, const QString& e) {
            chamadas << QStringLiteral("%1,%2,%3").arg(mes).arg(tipo).arg(e);
            return calculo->CALCULA_BALANCETE(mes, tipo, e);
        };
    }

    // The month and its period (a null date stays unset).
    static void periodo(TesteGeracao& g, int mes, QDate ini, QDate fim) {
        g.pedido.mes = mes;
        g.pedido.dtIni = ini;
        g.pedido.dtFim = fim;
    }
    static void marco(TesteGeracao& g) {
        const int ano = g.pedido.exercicio;
        periodo(g, 3, QDate(ano, 3, 1), QDate(ano, 3, 31));
    }
    // The keys of exercise `ano`'s profile; with `marcadas`, those only, in the profile's order.
    static QStringList chaves(int ano, const QStringList& marcadas = {}) {
        QStringList r;
        for (const QString& k : PerfilDoExercicio(ano)->Chaves())
            if (marcadas.isEmpty() || marcadas.contains(k))
                r << k;
        return r;
    }
    // Runs the request; what stopped the run is raised.
    static void gera(TesteGeracao& g) { g.geraOuFalha(g.pedido.layouts); }

    // "key|STATUS|REGISTRO|ARQUIVO" of every status row, in the order the layouts ran (the 2024
    // table shows the newest on top).
    static QStringList status(TesteGeracao& g) {
        QStringList r;
        for (const auto& l : g.resultado().status)
            r << QStringLiteral("%1|%2|%3|%4").arg(l.ELEMENTO).arg(int(l.STATUS)).arg(l.REGISTRO, l.ARQUIVO);
        if (g.gerador().Perfil().statusNovoNoTopo)
            std::reverse(r.begin(), r.end());
        return r;
    }
    // "SEQ|TIPO|ID|ERRO|SOLUCAO" of every error row.
    static QStringList errosComSolucao(const TesteGeracao& g) {
        QStringList r;
        for (const TLinhaErroGeracao& e : g.resultado().erros)
            r << QString::number(e.seq) + u'|' + e.tipo + u'|' + e.id + u'|' + e.erro + u'|' + e.solucao;
        return r;
    }
    static QByteArray le(const TesteGeracao& g, const char* nome) {
        return g.existe(QString::fromLatin1(nome)) ? g.arquivo(QString::fromLatin1(nome))
                                                   : QByteArray("<no file>");
    }

    // BALANCETEVERIFICACAO of 2026 on its chart for every entity of court code 1001 (no tax
    // number), the computation followed.
    std::unique_ptr<TesteGeracao> verificacao2026() {
        TempDatabase& db = banco(Base::Verificacao2026);
        auto g = geracao(db, 2026, "1001");
        g->pedido.cnpj.clear();
        g->pedido.layouts = {QStringLiteral("BalanceteVerificacao")};
        acompanhaCalculo(*g, db);
        return g;
    }
    // BALANCONT of March 2026, court code "0010" (the entities of 10).
    std::unique_ptr<TesteGeracao> balancont2026() {
        auto g = marco(Base::Balancont2026, "0010");
        g->pedido.layouts = {QStringLiteral("balancont")};
        return g;
    }

    static std::map<Base, std::unique_ptr<TempDatabase>> bancos;
    static Mascara mascaraInicial;
    std::unique_ptr<TFDConnection> principal;
    std::unique_ptr<TDmBalanceteAUDESP> calculo;
    QStringList mensagens, dialogos, chamadas;
};
std::map<Base, std::unique_ptr<TempDatabase>> BalancetesTest::bancos;
BalancetesTest::Mascara BalancetesTest::mascaraInicial;

const QString kEntidadeVazia =
    QStringLiteral("Entidade Contábil VAZIA para gerar PPA/LDO/LOA/CDDR/Fornecedor/Balancete/Responsável");

// ---- What every exercise does alike.

// March of every exercise: BALANCONT byte for byte, its status and error rows. Where the
// computation is followed (2025), January runs first and computes periods 0 and 1 of each entity
// of the court code, in entity order; BALANCETEVERIFICACAO is the opening day then, and still in
// March.
TEST_F(BalancetesTest, MarchBalancontByteForByte) {
    struct Calculo {
        QStringList chamadasJaneiro;
        QByteArray janeiro;
        QStringList chamadas;
        QByteArray marco;
    };
    struct Caso {
        Base base;
        const char* codAudesp;
        QStringList marcadas;
        QByteArray balancont;
        QStringList status;
        QStringList erros; // SEQ|TIPO|ID|ERRO
        std::optional<bool> comErro{};
        std::optional<Calculo> calculo{};
    };
    const Caso casos[] = {
        {.base = Base::Ate2024,
         .codAudesp = "10",
         .marcadas = {"balancont"},
         .balancont = documento("2024-03-31", ate2024::kMarco),
         .status = {"balancont|1|8|balancont.xml"},
         .erros = {"1|balancont.xml|0|EXISTEM TAGS VAZIAS :balancont  "}},
        {.base = Base::Em2025,
         .codAudesp = "1001",
         .marcadas = {"BalanceteVerificacao", "balancont"},
         .balancont = documento("2025-03-31", em2025::kMarco),
         .status = {"BalanceteVerificacao|1|4|BalanceteVerificacao.xml", "balancont|1|6|balancont.xml"},
         // Accounts without an indicator: one empty-tag row per file.
         .erros = {"1|BALANCETE VERIFICAÇÃO.xml|0|EXISTEM TAGS VAZIAS :BALANCETE VERIFICAÇÃO  ",
                   "1|balancont.xml|0|EXISTEM TAGS VAZIAS :balancont  "},
         .calculo = Calculo{.chamadasJaneiro = {"0,0,1", "1,0,1", "0,0,2", "1,0,2"},
                            .janeiro = documento("2025-01-31", em2025::kDiaAbertura),
                            .chamadas = {"3,0,1", "3,0,2"},
                            .marco = documento("2025-03-31", em2025::kDiaAbertura)}},
        {.base = Base::Balancont2026,
         .codAudesp = "0010",
         .marcadas = {"balancont"},
         .balancont = documento("2026-03-31", balancont2026::kMarco),
         .status = {"balancont|1|7|balancont.xml"},
         // Null indicators in the result: one empty-tag row.
         .erros = {"1|balancont.xml|0|EXISTEM TAGS VAZIAS :balancont  "},
         .comErro = true},
    };
    for (const Caso& c : casos) {
        const int ano = exercicio(c.base);
        SCOPED_TRACE(ano);
        auto g = marco(c.base, c.codAudesp);
        g->pedido.layouts = chaves(ano, c.marcadas);
        if (c.calculo) {
            acompanhaCalculo(*g, banco(c.base));
            periodo(*g, 1, QDate(ano, 1, 1), QDate(ano, 1, 31));
            gera(*g);
            EXPECT_EQ(chamadas, c.calculo->chamadasJaneiro);
            EXPECT_EQ(le(*g, "BALANCETEVERIFICACAO.xml"), c.calculo->janeiro);
            chamadas.clear();
            marco(*g);
        }
        gera(*g);
        if (c.calculo) {
            EXPECT_EQ(chamadas, c.calculo->chamadas);
            EXPECT_EQ(le(*g, "BALANCETEVERIFICACAO.xml"), c.calculo->marco);
        }
        EXPECT_EQ(le(*g, "BALANCONT.xml"), c.balancont);
        EXPECT_EQ(status(*g), c.status);
        EXPECT_EQ(g->errosComSeq(), c.erros);
        if (c.comErro) {
            EXPECT_EQ(g->resultado().comErro, *c.comErro);
        }
    }
}

// The closing period with every layout ticked: only BALANCONT and BALANCORR run, and nothing
// asks for the balance computation.
TEST_F(BalancetesTest, ClosingPeriodWritesOnlyTheTwoBalanceFiles) {
    struct Caso {
        Base base;
        const char* codAudesp;
        QByteArray balancont;
        std::optional<QByteArray> balancorr{};
        QStringList status;
        std::optional<QStringList> erros{}; // SEQ|TIPO|ID|ERRO
        std::optional<QStringList> chamadas{};
    };
    const Caso casos[] = {
        {.base = Base::Ate2024,
         .codAudesp = "10",
         .balancont = documento("2024-12-31", ate2024::kFechamento),
         .balancorr = documento("2024-12-31", ate2024::kFechamentoBalancorr),
         .status = {"balancont|1|8|balancont.xml", "balancorr|1|5|balancorr.xml"}},
        // No account of this chart has a current-account type: BALANCORR holds no record, which its
        // status row shows as an error, and the empty type column is logged.
        {.base = Base::Em2025,
         .codAudesp = "1001",
         .balancont = documento("2025-12-31", em2025::kFechamento),
         .balancorr = documento("2025-12-31", QByteArray()),
         .status = {"balancont|1|5|balancont.xml", "balancorr|0| ERRO | ERRO "},
         .erros = QStringList{"1|balancont.xml|0|EXISTEM TAGS VAZIAS :balancont  ",
                              "1|balancorr.xml|0|EXISTEM TAGS VAZIAS :balancorr  "},
         .chamadas = QStringList()},
        // BALANCORR finds no current-account type either: shown as error, never as success.
        {.base = Base::Balancont2026,
         .codAudesp = "0010",
         .balancont = documento("2026-12-31", balancont2026::kFechamento),
         .status = {"balancont|1|6|balancont.xml", "balancorr|0| ERRO | ERRO "}},
    };
    for (const Caso& c : casos) {
        const int ano = exercicio(c.base);
        SCOPED_TRACE(ano);
        auto g = geracao(banco(c.base), ano, c.codAudesp);
        if (c.chamadas)
            acompanhaCalculo(*g, banco(c.base));
        periodo(*g, 13, QDate(ano, 1, 1), QDate(ano, 12, 31));
        g->pedido.layouts = chaves(ano);
        gera(*g);
        EXPECT_EQ(le(*g, "BALANCONT.xml"), c.balancont);
        if (c.balancorr) {
            EXPECT_EQ(le(*g, "BALANCORR.xml"), *c.balancorr);
        }
        EXPECT_EQ(status(*g), c.status);
        if (c.erros) {
            EXPECT_EQ(g->errosComSeq(), *c.erros);
        }
        if (c.chamadas) {
            EXPECT_EQ(chamadas, *c.chamadas);
        }
        EXPECT_EQ(g->arquivos().keys(), (QStringList{"BALANCONT.xml", "BALANCORR.xml"}));
    }
}

// Without an entity (or with a blank tax number) the layouts that need one write nothing:
// BALANCONT ends with the entity error row and an error status; BALANCORR never starts its file,
// so its row stays as being filled, and the run says why.
TEST_F(BalancetesTest, BlankEntityStopsTheLayoutsThatNeedIt) {
    struct Caso {
        Base base;
        const char* codAudesp;
        const char* entidade;
        const char* cnpj;
        QStringList marcadas;
        QStringList status;
        QStringList erros; // SEQ|TIPO|ID|ERRO
        QStringList ausentes;
        std::optional<QStringList> mensagens{};
    };
    const Caso casos[] = {
        {.base = Base::Ate2024,
         .codAudesp = "10",
         .entidade = "",
         .cnpj = "",
         .marcadas = {"balancont", "balancorr"},
         .status = {"balancont|0| ERRO | ERRO ", "balancorr|2||"},
         .erros = {"3|LDO.xml||" + kEntidadeVazia, "3|balancorr.xml||" + kEntidadeVazia},
         .ausentes = {"BALANCONT.xml", "BALANCORR.xml"},
         .mensagens = QStringList{"Entidade Contábil não informada para gerar Conta Corrente"}},
        {.base = Base::Em2025,
         .codAudesp = "1001",
         .entidade = "1",
         .cnpj = "  ",
         .marcadas = {"balancont"},
         .status = {"balancont|0| ERRO | ERRO "},
         .erros = {"3|LDO.xml||" + kEntidadeVazia},
         .ausentes = {"BALANCONT.xml"}},
        {.base = Base::Balancont2026,
         .codAudesp = "10",
         .entidade = "1",
         .cnpj = "  ",
         .marcadas = {"balancont"},
         .status = {"balancont|0| ERRO | ERRO "},
         .erros = {"3|LDO.xml||" + kEntidadeVazia},
         .ausentes = {"BALANCONT.xml"}},
    };
    for (const Caso& c : casos) {
        const int ano = exercicio(c.base);
        SCOPED_TRACE(ano);
        mensagens.clear();
        dialogos.clear();
        auto g = marco(c.base, c.codAudesp);
        g->pedido.entidade = QString::fromLatin1(c.entidade);
        g->pedido.cnpj = QString::fromLatin1(c.cnpj);
        g->pedido.layouts = chaves(ano, c.marcadas);
        gera(*g);
        EXPECT_EQ(status(*g), c.status);
        EXPECT_EQ(g->errosComSeq(), c.erros);
        for (const QString& f : c.ausentes)
            EXPECT_FALSE(g->existe(f)) << f.toStdString();
        if (c.mensagens) {
            EXPECT_EQ(mensagens, *c.mensagens);
            EXPECT_EQ(dialogos, QStringList());
        }
    }
}

// A table missing from the database ends the run with what stopped it; the layout's row stays as
// being filled and no file is left.
TEST_F(BalancetesTest, MissingTableEndsTheRunWithTheLayoutStillBeingFilled) {
    struct Caso {
        int ano;
        const char* tabela;
        const char* codAudesp;
    };
    const Caso casos[] = {{2025, "CONDIA_TCE", "1001"}, {2026, "CONPLA_TCE", "0010"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ano);
        TempDatabase sem;
        sem.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(c.tabela)));
        auto g = geracao(sem, c.ano, c.codAudesp);
        marco(*g);
        g->pedido.layouts = chaves(c.ano, {"balancont"});
        EXPECT_ANY_THROW(gera(*g));
        EXPECT_EQ(status(*g), QStringList{"balancont|2||"});
        EXPECT_FALSE(g->existe(QStringLiteral("BALANCONT.xml")));
    }
}

// The program's own computation stops on a chart that needs updating: the reason reaches the user
// through the run once per entity of the court code, never as a dialog of the engine, and the
// layout ends with an error row per entity and no file, instead of writing the rows stored before
// as this month's.
TEST_F(BalancetesTest, ChartNeedingUpdateEndsTheLayoutWithoutAFile) {
    ASSERT_EQ(DmBalanceteAUDESP, nullptr);
    const QString motivo = TDmBalanceteAUDESP::MsgAtualizarPlano();
    const auto erro = [&motivo](const char* entidade) {
        return QStringLiteral("3|BALANCETEVERIFICACAO.xml|%1|").arg(QLatin1String(entidade)) +
               QStringLiteral("BALANCETE NÃO CALCULADO PARA A ENTIDADE %1: %2")
                   .arg(QLatin1String(entidade), motivo)
                   .left(256) +
               QStringLiteral("|Corrigir o motivo indicado e gerar novamente ");
    };
    struct Caso {
        Base base;
        const char* codAudesp;
        const char* cnpj;
        int mes;
        QDate ini{}, fim{};
        QString altera{}, desfaz{};
        std::optional<bool> comErro{};
    };
    const Caso casos[] = {
        // The 2024 chart lacks its level codes; rows of an earlier computation are in its script.
        {.base = Base::Ate2024,
         .codAudesp = "10",
         .cnpj = "11.111.111/0001-11",
         .mes = 3,
         .ini = QDate(2024, 3, 1),
         .fim = QDate(2024, 3, 31)},
        // One account of the 2026 chart loses its level-1 code; rows of an earlier computation
        // are stored for the period.
        {.base = Base::Verificacao2026,
         .codAudesp = "1001",
         .cnpj = "",
         .mes = 7,
         .fim = QDate(2026, 7, 31),
         .altera = QStringLiteral("UPDATE CONPLA_TCE SET N1 = NULL WHERE BALCO = '210000000000000';\n") +
                   verificacao2026::saldo0(1, "111000000000000", "F", "0", "99.00", "0", "99.00"),
         .desfaz =
             QStringLiteral("UPDATE CONPLA_TCE SET N1 = '200000000000000' WHERE BALCO = '210000000000000';"),
         .comErro = true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(exercicio(c.base));
        mensagens.clear();
        dialogos.clear();
        TempDatabase& db = banco(c.base);
        const Alteracao alteracao(db, c.altera, c.desfaz);
        auto g = geracao(db, exercicio(c.base), c.codAudesp);
        g->pedido.cnpj = QString::fromLatin1(c.cnpj);
        periodo(*g, c.mes, c.ini, c.fim);
        g->pedido.layouts = {QStringLiteral("BalanceteVerificacao")};
        gera(*g);
        EXPECT_EQ(mensagens, QStringList(2, motivo));
        EXPECT_EQ(dialogos, QStringList());
        EXPECT_EQ(status(*g), QStringList{"BalanceteVerificacao|0| ERRO | ERRO "});
        EXPECT_EQ(le(*g, "BALANCETEVERIFICACAO.xml"), QByteArray("<no file>"));
        EXPECT_EQ(errosComSolucao(*g), (QStringList{erro("1"), erro("2")}));
        if (c.comErro) {
            EXPECT_EQ(g->resultado().comErro, *c.comErro);
        }
    }
}

// ---- Up to 2024.

TEST_F(BalancetesTest, Balancorr2024ByAccountAndCurrentAccountType) {
    using namespace ate2024;
    auto g = marco(Base::Ate2024, "10");
    g->geraOuFalha({QStringLiteral("balancorr")});
    EXPECT_EQ(g->arquivo("BALANCORR.xml"),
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
    EXPECT_EQ(g->status("balancorr"), "1|5|balancorr.xml");
    EXPECT_EQ(g->erros(), QStringList{"balancorr.xml|0|EXISTEM TAGS VAZIAS :balancorr  "});
}

TEST_F(BalancetesTest, Balancorr2024FiltersByTypeAndTypedPrefix) {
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
    auto g = marco(Base::Ate2024, "10");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conta);
        g->pedido.opcoes.tipoContaCorrente = TipoContaCorrente(QString::fromLatin1(c.especific));
        g->pedido.opcoes.prefixoConta = QString::fromLatin1(c.conta);
        g->geraOuFalha({QStringLiteral("balancorr")});
        EXPECT_EQ(g->status("balancorr"), c.status);
    }
}

TEST_F(BalancetesTest, Verificacao2024ReadsTheOpeningDay) {
    using namespace ate2024;
    auto g = marco(Base::Ate2024, "10");
    // The rows stored for the opening day stand for a computation that ran through.
    g->pedido.calculaBalancete = [](int, int, const QString&) { return true; };
    g->geraOuFalha({QStringLiteral("BalanceteVerificacao")});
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
    EXPECT_EQ(g->arquivo("BALANCETEVERIFICACAO.xml"),
              documento("2024-03-31", reg(E1, "111110100", "300.25", "1500.00", "1199.75", "F") +
                                          reg(E1, "211110100", "500.00", "0.00", "-500.00", "P") +
                                          reg(E2, "111110100", "100.00", "0.00", "-100.00", "F")));
    EXPECT_EQ(g->status("BalanceteVerificacao"), "1|3|BalanceteVerificacao.xml");
}

// A month with every layout: the ones not built yet are reported, never shown as generated; the
// log of the run saves, loads and prints grouped by file under the 2024 header.
TEST_F(BalancetesTest, FullMonth2024AndItsErrorLog) {
    AppTeste();
    auto g = marco(Base::Ate2024, "10");
    int passos = 0;
    g->acompanhamento.progresso = [&passos](const TProgressoGeracao& p) {
        passos += p.barra == TProgressoGeracao::Barra::Todos && p.passo ? 1 : 0;
    };
    g->geraOuFalha(chaves(2024));

    EXPECT_EQ(passos, 39);
    ASSERT_EQ(int(g->resultado().status.size()), 39);
    // The budget law's entity files (LOA, DADOSLOA) report the entities, without a law.
    const QStringList entidadesDaLei{"loa", "dadosloa"};
    for (const auto& l : g->resultado().status) {
        SCOPED_TRACE(l.ELEMENTO.toStdString());
        if (entidadesDaLei.contains(l.ELEMENTO) || l.ELEMENTO == QLatin1String("balancont") ||
            l.ELEMENTO == QLatin1String("balancorr") || l.ELEMENTO == QLatin1String("balverf"))
            EXPECT_EQ(int(l.STATUS), 1);
        else if (l.ELEMENTO == QLatin1String("BalanceteVerificacao"))
            EXPECT_EQ(int(l.STATUS), 0); // the chart lacks its level-1 codes: the computation stops
        else
            EXPECT_EQ(int(l.STATUS), 3); // no budget rows nor consortium members in this database
    }
    EXPECT_TRUE(g->resultado().comErro);
    const QStringList e = g->erros();
    EXPECT_TRUE(e.contains(QStringLiteral("loa.xml|0|EXISTEM TAGS VAZIAS :loa  ")));
    // The empty-column rows of the two budget-law files without a law and of the three balance
    // files, the stopped computation of both entities.
    EXPECT_EQ(e.size(), 2 + 3 + 2);

    TErrosGeracao lido;
    lido.Pasta = g->pastaTrabalho();
    lido.Carrega();
    EXPECT_EQ(lido.RecordCount(), 7);

    const QString pdf = QDir(g->pasta()).filePath("erros.pdf");
    ImprimirErros(g->gerador(), pdf);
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

// ---- 2025.

TEST_F(BalancetesTest, SameData2025In2026DiffersOnlyInTheLayoutSet) {
    TempDatabase& db = banco(Base::Em2025);
    auto dm = geracao(db, 2025, "1001");
    acompanhaCalculo(*dm, db);
    auto dm26 = geracao(db, 2025, "1001", 2026);
    dm->pedido.layouts = chaves(2025);
    dm26->pedido.layouts = chaves(2026);
    for (TesteGeracao* g : {dm.get(), dm26.get()}) {
        marco(*g);
        gera(*g);
    }
    for (const char* f : {"BALANCETEVERIFICACAO.xml", "BALANCONT.xml"})
        EXPECT_EQ(le(*dm, f), le(*dm26, f)) << f;
    EXPECT_EQ(le(*dm, "BALANCONT.xml"), documento("2025-03-31", em2025::kMarco));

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

// No folder, or one that cannot be written: the run fails, nothing shows success.
TEST_F(BalancetesTest, Folder2025MissingOrUnwritableNeverEndsAsSuccess) {
    auto g = marco(Base::Em2025, "1001");
    g->pedido.layouts = chaves(2025, {"balancont"});
    const struct {
        const char* nome;
        QString pasta;
    } pastas[] = {{"sem pasta", QStringLiteral("  ")},
                  {"pasta impossivel", QStringLiteral("/proc/nao/existe/")}};
    for (const auto& c : pastas) {
        g->pedido.pasta = c.pasta;
        EXPECT_ANY_THROW(gera(*g)) << c.nome;
        for (const auto& l : g->resultado().status)
            EXPECT_NE(int(l.STATUS), 1) << c.nome;
    }
}

// ---- From 2026: BALANCETEVERIFICACAO, the computation it asks for per entity and period.

TEST_F(BalancetesTest, Verificacao2026JanuaryComputesBothPeriodsPerEntityThenWritesTheOpeningDay) {
    auto g = verificacao2026();
    periodo(*g, 1, QDate(), QDate(2026, 1, 31));
    gera(*g);
    EXPECT_EQ(chamadas, (QStringList{"0,0,1", "1,0,1", "0,0,2", "1,0,2"}));
    EXPECT_EQ(le(*g, "BALANCETEVERIFICACAO.xml"), documento("2026-01-31", verificacao2026::kDiaAbertura));
    EXPECT_EQ(status(*g), QStringList{"BalanceteVerificacao|1|4|BalanceteVerificacao.xml"});
    // One empty-tag row for the two records without an indicator.
    EXPECT_EQ(
        errosComSolucao(*g).join(u'\n').toStdString(),
        "1|BALANCETE VERIFICAÇÃO.xml|0|EXISTEM TAGS VAZIAS :BALANCETE VERIFICAÇÃO  |VERIFICAR / PREENCHER A "
        "INFORMAÇÃO DO LANÇAMENTO ");
    EXPECT_TRUE(g->resultado().comErro);
}

TEST_F(BalancetesTest, Verificacao2026OtherMonthsComputeTheMonthAndStillReadTheOpeningDay) {
    using verificacao2026::saldo0;
    auto g = verificacao2026();
    periodo(*g, 7, QDate(), QDate(2026, 7, 31));
    gera(*g);
    EXPECT_EQ(chamadas, (QStringList{"7,0,1", "7,0,2"}));
    EXPECT_EQ(status(*g), QStringList{"BalanceteVerificacao|3| VAZIO | - "});
    EXPECT_FALSE(g->existe(QStringLiteral("BALANCETEVERIFICACAO.xml")));

    // Rows of the opening day as an earlier January run could have left them.
    banco(Base::Verificacao2026)
        .exec(saldo0(1, "111000000000000", "P", "0", "5.00", "0", "5.00") +
              saldo0(1, "111000000000000", "F", "100.00", "0", "0", "0") + // opening balance only: left out
              saldo0(1, "821110101010101", "-", "0", "0", "2.50", "-2.50") +
              saldo0(1, "310000000000000", "P", "1.25", "0", "0", "1.25") +
              saldo0(1, "210000000000000", "-", "0", "7.00", "0", "7.00") +
              saldo0(1, "100000000000000", "-", "0", "5.00", "0", "5.00") + // synthetic
              saldo0(3, "111000000000000", "F", "0", "7.00", "0", "7.00")); // other court code
    chamadas.clear();
    gera(*g);
    EXPECT_EQ(chamadas, (QStringList{"7,0,1", "7,0,2"}));
    EXPECT_EQ(
        le(*g, "BALANCETEVERIFICACAO.xml"),
        documento(
            "2026-07-31",
            registroBalancete("11111111000111", "111000000", "0.00", "0.00", "5.00", "5.00", "P") +
                registroBalancete("11111111000111", "210000000", "0.00", "0.00", "7.00", "7.00", nullptr) +
                registroBalancete("11111111000111", "310000000", "1.25", "0.00", "0.00", "1.25", "FP") +
                registroBalancete("11111111000111", "821110101", "0.00", "2.50", "0.00", "-2.50", "F")));
    EXPECT_EQ(status(*g), QStringList{"BalanceteVerificacao|1|4|BalanceteVerificacao.xml"});
}

// Without a court code every entity of the database is recomputed and written.
TEST_F(BalancetesTest, Verificacao2026BlankCourtCodeTakesEveryEntity) {
    auto g = verificacao2026();
    g->pedido.codAudesp = QStringLiteral("  ");
    periodo(*g, 1, QDate(), QDate(2026, 1, 31));
    gera(*g);
    EXPECT_EQ(chamadas, (QStringList{"0,0,1", "1,0,1", "0,0,2", "1,0,2", "0,0,3", "1,0,3"}));
    EXPECT_EQ(le(*g, "BALANCETEVERIFICACAO.xml"),
              documento("2026-01-31", verificacao2026::kDiaAbertura +
                                          registroBalancete("33333333000133", "111000000", "0.00", "0.00",
                                                            "7.00", "7.00", "F")));
    EXPECT_EQ(status(*g), QStringList{"BalanceteVerificacao|1|5|BalanceteVerificacao.xml"});
}

// No month (or one that is not a month): the run does not start, so nothing is recomputed and
// no stored rows are written as that month's file.
TEST_F(BalancetesTest, Verificacao2026MonthThatIsNotANumberEndsTheRun) {
    auto g = verificacao2026();
    for (const char* m : {"", "ab", "+1", "1", "00", "14"}) {
        chamadas.clear();
        periodo(*g, NumeroMes(QString::fromLatin1(m)).value_or(0), QDate(), QDate());
        EXPECT_THROW(gera(*g), std::runtime_error) << m;
        EXPECT_TRUE(chamadas.isEmpty()) << m;
        EXPECT_TRUE(status(*g).isEmpty()) << m;
        EXPECT_FALSE(g->existe(QStringLiteral("BALANCETEVERIFICACAO.xml")));
    }
}

// Diary rows without a date stay out of the balances, and the log says how many.
TEST_F(BalancetesTest, Verificacao2026UndatedPostingsAreCountedInTheLog) {
    const Alteracao semData(banco(Base::Verificacao2026),
                            QStringLiteral("INSERT INTO CONDIA_TCE (UG, DB, DATAE, IE, BALCO, DEBIT, CREDI) "
                                           "VALUES (1, -1, NULL, 4, '111000000000000', 5, 0);"
                                           "INSERT INTO CONDIA_TCE (UG, DB, DATAE, IE, BALCO, DEBIT, CREDI) "
                                           "VALUES (1, -1, NULL, 4, '210000000000000', 0, 5);"),
                            QStringLiteral("DELETE FROM CONDIA_TCE WHERE DATAE IS NULL;"));
    auto g = verificacao2026();
    g->pedido.calculaBalancete = {};
    periodo(*g, 7, QDate(), QDate(2026, 7, 31));
    gera(*g);
    EXPECT_TRUE(errosComSolucao(*g).contains("3|BALANCETEVERIFICACAO.xml|1|2 LANÇAMENTO(S) SEM DATA FORA DO "
                                             "BALANCETE DA ENTIDADE 1|Informar a data "
                                             "dos lançamentos do diário da entidade 1 "))
        << errosComSolucao(*g).join(u'\n').toStdString();
}

// ---- From 2026: BALANCONT's zero balances and entity scope.

TEST_F(BalancetesTest, Balancont2026ZeroBalancesKeptWhenAsked) {
    using namespace balancont2026;
    auto g = balancont2026();
    g->pedido.opcoes.saldosZerados = true;
    gera(*g);
    const QByteArray zero =
        registroBalancont(E1, 5, "311110100", "", "0.00", "D", "0.00", "0.00", "0.00", "D");
    EXPECT_TRUE(g->arquivo("BALANCONT.xml").contains(zero));
    EXPECT_EQ(g->status("balancont"), "1|8|balancont.xml");
}

TEST_F(BalancetesTest, Balancont2026EntityScope) {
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
    };
    auto g = balancont2026();
    for (const Caso& c : casos) {
        QFile::remove(QDir(g->pasta()).filePath("BALANCONT.xml"));
        g->pedido.dtFim = QDate::fromString(QString::fromLatin1(c.dtFim), QStringLiteral("dd.MM.yyyy"));
        g->pedido.codAudesp = QString::fromLatin1(c.codAudesp);
        g->pedido.cnpj = QString::fromLatin1(c.doc);
        gera(*g);
        EXPECT_EQ(g->status("balancont"), QString::fromLatin1(c.status)) << c.nome;
        EXPECT_EQ(!g->arquivo("BALANCONT.xml").isEmpty(), c.arquivo) << c.nome;
    }
}

TEST_F(BalancetesTest, Balancont2026BlankCourtCodeCoversEveryEntity) {
    auto g = balancont2026();
    g->pedido.codAudesp.clear();
    gera(*g);
    EXPECT_TRUE(g->arquivo("BALANCONT.xml")
                    .endsWith(registroBalancont("33333333000133", 8, "111110100", "F", "0.00", "D", "5000.00",
                                                "0.00", "5000.00", "D") +
                              "\r\n</Raiz>"));
}

} // namespace
