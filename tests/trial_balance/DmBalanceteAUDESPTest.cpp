#include "trial_balance/DmBalanceteAUDESP.h"
#include "core/data/Currency.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/text/GlobaisDM.h"
#include "support/ContabilSql.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <thread>
#include <tuple>

namespace {

const QString kMascaraRO = QStringLiteral("!9.9.9.9.9.99.99.99.99.99;0;_");

QString lanc(int ug, const char* data, int ie, const char* balco, const char* debito, const char* credito,
             const char* isf = nullptr) {
    return QStringLiteral("INSERT INTO CONDIA_TCE (UG, DB, DATAE, IE, BALCO, DEBIT, CREDI, ISF) "
                          "VALUES (%1, -1, '%2', %3, '%4', %5, %6, %7);\n")
        .arg(ug)
        .arg(QLatin1String(data))
        .arg(ie)
        .arg(QLatin1String(balco), QLatin1String(debito), QLatin1String(credito),
             isf ? QStringLiteral("'%1'").arg(QLatin1String(isf)) : QStringLiteral("NULL"));
}

const char* const k111 = "111000000000000";
const char* const k210 = "210000000000000";
const char* const k821 = "821110101010101";
const QStringList kRamo = {"800000000000000", "820000000000000", "821000000000000",
                           "821100000000000", "821110000000000", "821110100000000",
                           "821110101000000", "821110101010000", "821110101010100"};

// Row of CONPLA_TCE_MES as compared: SI / D / C / SF.
struct Saldo {
    QString si, d, c, sf;
};
using Chave = std::pair<QString, QString>; // BALCO, ISF
using Linhas = std::map<Chave, Saldo>;

class BalanceteTest : public ::testing::Test {
protected:
    void SetUp() override {
        AplicaMascaraConta(kMascaraRO);
        db = std::make_unique<TempDatabase>();
        QString s = clienteRoComTresEntidadesSql();
        s += contaSql("100000000000000", 1, "S", nullptr);
        s += contaSql("110000000000000", 2, "S", nullptr);
        s += contaSql(k111, 3, "A", "F");
        s += contaSql("200000000000000", 1, "S", nullptr);
        s += contaSql(k210, 2, "A", nullptr);
        for (int i = 0; i < kRamo.size(); ++i)
            s += contaSql(kRamo[i], i + 1, "S", nullptr);
        s += contaSql(k821, 10, "A", "F");
        s += lanc(1, "2026-01-01", 1, k111, "1000.00", "0");
        s += lanc(1, "2026-01-01", 1, k210, "0", "1000.00");
        s += lanc(1, "2026-01-20", 4, k111, "250.50", "0", "P");
        s += lanc(1, "2026-01-20", 4, k210, "0", "250.50");
        s += lanc(1, "2026-02-03", 4, k111, "0", "100.25");
        s += lanc(1, "2026-02-03", 4, k821, "100.25", "0");
        s += lanc(1, "2026-12-31", 32, k821, "0", "100.25");
        s += lanc(2, "2026-01-01", 1, k111, "500.00", "0");
        s += lanc(2, "2026-01-01", 1, k210, "0", "500.00");
        s += lanc(3, "2026-01-10", 4, k111, "7.00", "0");
        s += lanc(1, "2026-12-31", 34, k111, "0", "30.00");
        db->exec(s);
        conexao = db->connect();
        conexao->Open();
    }

    // Rows of one period and entity.
    Linhas linhas(int mes, int ug) {
        TFDQuery q(conexao.get());
        q.setSQL(QStringLiteral(
            "SELECT BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL, DB, PK_CONPLA_TCE_MES "
            "FROM CONPLA_TCE_MES WHERE MES = :MES AND UG = :UG"));
        q.ParamByName("MES").setAsInteger(mes);
        q.ParamByName("UG").setAsInteger(ug);
        q.Open();
        Linhas out;
        for (; !q.Eof(); q.Next()) {
            EXPECT_EQ(q.FieldByName("DB").AsInteger(), -1);
            EXPECT_GT(q.FieldByName("PK_CONPLA_TCE_MES").AsLargeInt(), 0);
            const Chave k{q.FieldByName("BALCO").AsString(), q.FieldByName("ISF").AsString()};
            EXPECT_EQ(out.count(k), 0u)
                << "repeated row " << k.first.toStdString() << " " << k.second.toStdString();
            out[k] = Saldo{q.FieldByName("SALDO_INICIAL").AsCurrency().toDecimal().rescaled(2).toPlain(),
                           q.FieldByName("DEBIT").AsCurrency().toDecimal().rescaled(2).toPlain(),
                           q.FieldByName("CREDI").AsCurrency().toDecimal().rescaled(2).toPlain(),
                           q.FieldByName("SALDO_FINAL").AsCurrency().toDecimal().rescaled(2).toPlain()};
        }
        return out;
    }

    qint64 conta(const QString& sql) {
        TFDQuery q(conexao.get());
        q.Open(sql);
        return q.Fields(0).AsLargeInt();
    }

    // Expected rows: the 100/110 pair, 111 F, 111 P, the 200/210 pair and the ten codes of the 8 branch.
    static Linhas esperado(Saldo s1, Saldo f111, Saldo p111, Saldo s2, Saldo ramo) {
        Linhas l;
        auto poe = [&](const QString& balco, const QString& isf, const Saldo& s) {
            if (!s.si.isEmpty())
                l[{balco, isf}] = s;
        };
        poe("100000000000000", "-", s1);
        poe("110000000000000", "-", s1);
        poe(k111, "F", f111);
        poe(k111, "P", p111);
        poe("200000000000000", "-", s2);
        poe(k210, "-", s2);
        for (const QString& c : kRamo)
            poe(c, "-", ramo);
        poe(k821, "F", ramo);
        return l;
    }

    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<TFDConnection> conexao;
};

void PrintTo(const Saldo& s, std::ostream* os) {
    *os << s.si.toStdString() << " / " << s.d.toStdString() << " / " << s.c.toStdString() << " / "
        << s.sf.toStdString();
}
bool operator==(const Saldo& a, const Saldo& b) {
    return std::tie(a.si, a.d, a.c, a.sf) == std::tie(b.si, b.d, b.c, b.sf);
}

const Saldo kNada{};

TEST_F(BalanceteTest, PeriodsOfOneEntity) {
    struct Caso {
        int mes;
        bool comEncerramento; // answer of period 15
        Linhas linhas;
    } casos[] = {
        {0, false,
         esperado({"0.00", "1000.00", "0.00", "1000.00"}, {"0.00", "1000.00", "0.00", "1000.00"}, kNada,
                  {"0.00", "0.00", "1000.00", "-1000.00"}, kNada)},
        {1, false,
         esperado({"1000.00", "250.50", "0.00", "1250.50"}, {"1000.00", "0.00", "0.00", "1000.00"},
                  {"0.00", "250.50", "0.00", "250.50"}, {"-1000.00", "0.00", "250.50", "-1250.50"}, kNada)},
        {2, false,
         esperado({"1250.50", "0.00", "100.25", "1150.25"}, {"1000.00", "0.00", "100.25", "899.75"},
                  {"250.50", "0.00", "0.00", "250.50"}, {"-1250.50", "0.00", "0.00", "-1250.50"},
                  {"0.00", "100.25", "0.00", "100.25"})},
        {12, false,
         esperado({"1150.25", "0.00", "0.00", "1150.25"}, {"899.75", "0.00", "0.00", "899.75"},
                  {"250.50", "0.00", "0.00", "250.50"}, {"-1250.50", "0.00", "0.00", "-1250.50"},
                  {"100.25", "0.00", "0.00", "100.25"})},
        {13, false,
         esperado({"1150.25", "0.00", "0.00", "1150.25"}, {"899.75", "0.00", "0.00", "899.75"},
                  {"250.50", "0.00", "0.00", "250.50"}, {"-1250.50", "0.00", "0.00", "-1250.50"},
                  {"100.25", "0.00", "100.25", "0.00"})},
        {14, false,
         esperado({"1150.25", "0.00", "30.00", "1120.25"}, {"899.75", "0.00", "30.00", "869.75"},
                  {"250.50", "0.00", "0.00", "250.50"}, {"-1250.50", "0.00", "0.00", "-1250.50"},
                  {"0.00", "0.00", "0.00", "0.00"})},
        {15, true,
         esperado({"1000.00", "250.50", "130.25", "1120.25"}, {"1000.00", "0.00", "130.25", "869.75"},
                  {"0.00", "250.50", "0.00", "250.50"}, {"-1000.00", "0.00", "250.50", "-1250.50"},
                  {"0.00", "100.25", "100.25", "0.00"})},
        {15, false,
         esperado({"1000.00", "250.50", "100.25", "1150.25"}, {"1000.00", "0.00", "100.25", "899.75"},
                  {"0.00", "250.50", "0.00", "250.50"}, {"-1000.00", "0.00", "250.50", "-1250.50"},
                  {"0.00", "100.25", "100.25", "0.00"})},
    };
    TDmBalanceteAUDESP bal(*conexao);
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "period " << c.mes << (c.comEncerramento ? " with closing" : ""));
        int perguntas = 0;
        bal.OnPergunta = [&](const QString& t) {
            ++perguntas;
            EXPECT_EQ(t, TDmBalanceteAUDESP::PerguntaEncerramento());
            return c.comEncerramento;
        };
        EXPECT_TRUE(bal.CALCULA_BALANCETE(c.mes, 0, QStringLiteral("1")));
        EXPECT_EQ(perguntas, c.mes == 15 ? 1 : 0);
        const Linhas l = linhas(c.mes, 1);
        EXPECT_EQ(l.size(), c.linhas.size());
        for (const auto& [k, s] : c.linhas) {
            auto it = l.find(k);
            if (it == l.end())
                ADD_FAILURE() << "missing " << k.first.toStdString() << " " << k.second.toStdString();
            else
                EXPECT_EQ(it->second, s) << k.first.toStdString() << " " << k.second.toStdString();
        }
        EXPECT_TRUE(bal.UltimaMensagem.isEmpty());
    }
    // Period 15 keeps its last answer per entity.
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM CONPLA_TCE_MES_CONFIG WHERE UG = 1 AND MES = 15 AND PARAMETRO = 'MES15' "
              "AND VALOR = '32'"),
        1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM CONPLA_TCE_MES_CONFIG"), 1);
}

TEST_F(BalanceteTest, SecondEntityAndEntityWithoutPostings) {
    TDmBalanceteAUDESP bal(*conexao);
    ASSERT_TRUE(bal.CALCULA_BALANCETE(0, 0, QStringLiteral("2")));
    const Linhas esperadas =
        esperado({"0.00", "500.00", "0.00", "500.00"}, {"0.00", "500.00", "0.00", "500.00"}, kNada,
                 {"0.00", "0.00", "500.00", "-500.00"}, kNada);
    EXPECT_EQ(linhas(0, 2).size(), esperadas.size());
    EXPECT_EQ(linhas(0, 2), esperadas);

    db->exec(QStringLiteral("INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, MES, UG, BALCO, ISF) "
                            "VALUES (-1, 3, 9, '100000000000000', '-');"));
    ASSERT_TRUE(bal.CALCULA_BALANCETE(3, 0, QStringLiteral("9")));
    EXPECT_TRUE(linhas(3, 9).empty());
}

TEST_F(BalanceteTest, RecomputingReplacesOnlyThatPeriodAndEntity) {
    db->exec(QStringLiteral("INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, MES, UG, BALCO, ISF) VALUES (-1, "
                            "0, 1, '999000000000000', '-');"
                            "INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, MES, UG, BALCO, ISF) VALUES (-1, "
                            "0, 2, '999000000000000', '-');"
                            "INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, MES, UG, BALCO, ISF) VALUES (-1, "
                            "1, 1, '999000000000000', '-');"));
    TDmBalanceteAUDESP bal(*conexao);
    ASSERT_TRUE(bal.CALCULA_BALANCETE(0, 0, QStringLiteral("1")));
    ASSERT_TRUE(bal.CALCULA_BALANCETE(0, 0, QStringLiteral("1"))); // twice: no duplicates
    EXPECT_EQ(linhas(0, 1).size(), 5u);
    EXPECT_EQ(linhas(0, 1).count({"999000000000000", "-"}), 0u);
    EXPECT_EQ(linhas(0, 2).count({"999000000000000", "-"}), 1u);
    EXPECT_EQ(linhas(1, 1).count({"999000000000000", "-"}), 1u);

    // A second connection sees the rows as soon as the call returns.
    auto outra = db->connect();
    outra->Open();
    TFDQuery q(outra.get());
    q.Open(QStringLiteral("SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE MES = 0 AND UG = 1"));
    EXPECT_EQ(q.Fields(0).AsInteger(), 5);
}

TEST_F(BalanceteTest, FailureWhileWritingLeavesThePeriodAsItWas) {
    db->exec(QStringLiteral("INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, MES, UG, BALCO, ISF) VALUES (-1, "
                            "2, 1, '999000000000000', '-');"
                            "CREATE EXCEPTION E_TESTE 'falha no meio';"
                            "SET TERM ^ ;"
                            "CREATE TRIGGER FALHA_NO_MEIO FOR CONPLA_TCE_MES BEFORE INSERT POSITION 10 AS "
                            "BEGIN IF (NEW.BALCO = '821110101010101') THEN EXCEPTION E_TESTE; END^"
                            "SET TERM ; ^"));
    TDmBalanceteAUDESP bal(*conexao);
    EXPECT_ANY_THROW(bal.CALCULA_BALANCETE(2, 0, QStringLiteral("1")));
    EXPECT_FALSE(conexao->InTransaction());
    const Linhas l = linhas(2, 1);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l.begin()->first.first, QStringLiteral("999000000000000"));
    // The audit log is on again after the failure.
    EXPECT_EQ(conta("SELECT FIRST 1 CASE WHEN TEXTO = 'S' THEN 1 ELSE 0 END FROM LOGDB_CHAMADAS "
                    "WHERE CHAVE = 'SESSION_LOG' ORDER BY SEQ DESC"),
              1);
    // The session's list of tables kept out of the log is empty again (it outlives the rollback).
    EXPECT_EQ(conta("SELECT CASE WHEN COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'EXCEPT_TABLES'), 'X') = '' "
                    "THEN 1 ELSE 0 END FROM RDB$DATABASE"),
              1);
    // The same period computes once the fault is gone.
    db->exec(QStringLiteral("DROP TRIGGER FALHA_NO_MEIO;"));
    EXPECT_TRUE(bal.CALCULA_BALANCETE(2, 0, QStringLiteral("1")));
    EXPECT_EQ(linhas(2, 1).size(), 16u);
}

TEST_F(BalanceteTest, AuditLogIsOffWhileTheTableIsRewritten) {
    TDmBalanceteAUDESP bal(*conexao);
    ASSERT_TRUE(bal.CALCULA_BALANCETE(1, 0, QStringLiteral("1")));
    TFDQuery q(conexao.get());
    q.Open(QStringLiteral("SELECT PROCEDIMENTO, COALESCE(CHAVE, '') || ':' || COALESCE(TEXTO, '') || "
                          "COALESCE(TABELA, '') FROM LOGDB_CHAMADAS WHERE PROCEDIMENTO <> 'SET_CONTEXTO' OR "
                          "CHAVE = 'SESSION_LOG' ORDER BY SEQ"));
    QStringList chamadas;
    for (; !q.Eof(); q.Next())
        chamadas << q.Fields(1).AsString();
    const QStringList esperadas = {
        "SESSION_LOG:N", "SESSION_LOG:N", ":CONPLA_TCE_MES", ":", ":CONPLA_TCE_MES", ":",
        "SESSION_LOG:S", "SESSION_LOG:S"};
    EXPECT_EQ(chamadas, esperadas);
}

TEST_F(BalanceteTest, ConsolidatedRunAsksForEntitiesNotComputed) {
    TDmBalanceteAUDESP bal(*conexao);
    ASSERT_TRUE(bal.CALCULA_BALANCETE(0, 0, QStringLiteral("1")));
    db->exec(QStringLiteral("INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, MES, UG, BALCO, ISF) "
                            "VALUES (-1, 0, 0, '999000000000000', '-');"));
    QString pergunta;
    bal.OnPergunta = [&](const QString& t) {
        pergunta = t;
        return false;
    };
    EXPECT_FALSE(bal.CALCULA_BALANCETE(0, 2, QString()));
    EXPECT_TRUE(bal.Interrompido());
    EXPECT_TRUE(pergunta.contains(QStringLiteral("\r2-CAMARA\r3-INSTITUTO\r Deseja continuar mesmo assim?")))
        << pergunta.toStdString();
    EXPECT_FALSE(pergunta.contains(QStringLiteral("1-PREFEITURA")));
    EXPECT_EQ(linhas(0, 0).size(), 1u); // declined: nothing deleted

    bal.OnPergunta = [](const QString&) { return true; };
    EXPECT_TRUE(bal.CALCULA_BALANCETE(0, 2, QString()));
    EXPECT_FALSE(bal.Interrompido());
    // Entities 1 and 2 fold into entity 0; entity 3 posted only on 10 January.
    EXPECT_EQ(linhas(0, 0),
              esperado({"0.00", "1500.00", "0.00", "1500.00"}, {"0.00", "1500.00", "0.00", "1500.00"}, kNada,
                       {"0.00", "0.00", "1500.00", "-1500.00"}, kNada));
    EXPECT_EQ(linhas(0, 1).size(), 5u); // entity rows untouched

    // Every entity under its own number; the consolidated rows stay.
    EXPECT_TRUE(bal.CALCULA_BALANCETE(1, 1, QString()));
    EXPECT_EQ(linhas(1, 3), esperado({"0.00", "7.00", "0.00", "7.00"}, {"0.00", "7.00", "0.00", "7.00"},
                                     kNada, kNada, kNada));
    EXPECT_EQ(linhas(1, 1).size(), 6u);
    EXPECT_EQ(linhas(0, 0).size(), 5u);
}

TEST_F(BalanceteTest, PostingsWithoutEntityStayOutOfEveryEntityRun) {
    TDmBalanceteAUDESP bal(*conexao);
    bal.OnPergunta = [](const QString&) { return true; };
    ASSERT_TRUE(bal.CALCULA_BALANCETE(0, 2, QString()));
    const Linhas consolidado = linhas(0, 0);
    ASSERT_EQ(consolidado.size(), 5u);
    db->exec(QStringLiteral("INSERT INTO CONDIA_TCE (UG, DB, DATAE, IE, BALCO, DEBIT, CREDI) "
                            "VALUES (NULL, -1, '2026-01-01', 1, '111000000000000', 1.00, 0);"));
    ASSERT_TRUE(bal.CALCULA_BALANCETE(0, 1, QString()));
    EXPECT_EQ(linhas(0, 0), consolidado);
    EXPECT_EQ(linhas(0, 1).size(), 5u);
    EXPECT_EQ(linhas(0, 2).size(), 5u);
}

TEST_F(BalanceteTest, StopsWithTheirMessages) {
    db->exec(QStringLiteral("INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, MES, UG, BALCO, ISF) "
                            "VALUES (-1, 13, 1, '999000000000000', '-');"
                            "INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, MES, UG, BALCO, ISF) "
                            "VALUES (-1, 4, 1, '999000000000000', '-');"));
    TDmBalanceteAUDESP bal(*conexao);

    // Out of range: nothing happens, and the caller can tell.
    for (int mes : {-1, 16}) {
        EXPECT_TRUE(bal.CALCULA_BALANCETE(mes, 0, QStringLiteral("1")));
        EXPECT_TRUE(bal.Interrompido());
    }
    EXPECT_TRUE(bal.CALCULA_BALANCETE(4, 3, QStringLiteral("1")));
    EXPECT_TRUE(bal.Interrompido());
    EXPECT_FALSE(bal.MotivoInterrupcao().isEmpty());
    EXPECT_THROW(bal.CALCULA_BALANCETE(4, 0, QStringLiteral("1; DELETE")), std::invalid_argument);
    EXPECT_EQ(linhas(4, 1).size(), 1u);

    // No finalisation entry and unbalanced 82114 accounts: the period is emptied and the message shown.
    db->exec(QStringLiteral("DELETE FROM CONDIA_TCE WHERE IE = 34;") +
             lanc(1, "2026-06-30", 4, "821140000000000", "0", "5.00"));
    QStringList mensagens;
    bal.OnMensagem = [&](const QString& t) { mensagens << t; };
    EXPECT_TRUE(bal.CALCULA_BALANCETE(13, 0, QStringLiteral("1")));
    EXPECT_EQ(mensagens, QStringList{TDmBalanceteAUDESP::MsgSemEncerramento(13)});
    EXPECT_TRUE(bal.Interrompido());
    EXPECT_EQ(bal.MotivoInterrupcao(), TDmBalanceteAUDESP::MsgSemEncerramento(13));
    EXPECT_TRUE(linhas(13, 1).empty());

    // A computation that runs through clears what the last one reported.
    EXPECT_TRUE(bal.CALCULA_BALANCETE(3, 0, QStringLiteral("1")));
    EXPECT_FALSE(bal.Interrompido());
    EXPECT_TRUE(bal.MotivoInterrupcao().isEmpty());

    // A chart that needs updating: nothing deleted or written.
    mensagens.clear();
    db->exec(QStringLiteral("UPDATE CONPLA_TCE SET N1 = NULL WHERE BALCO = '210000000000000';"));
    EXPECT_TRUE(bal.CALCULA_BALANCETE(4, 0, QStringLiteral("1")));
    EXPECT_EQ(mensagens, QStringList{TDmBalanceteAUDESP::MsgAtualizarPlano()});
    EXPECT_TRUE(bal.Interrompido());
    EXPECT_EQ(bal.MotivoInterrupcao(), TDmBalanceteAUDESP::MsgAtualizarPlano());
    EXPECT_EQ(linhas(4, 1).size(), 1u);
}

// A year without a finalisation entry whose 82114 accounts balance counts as closed on 31 December.
TEST_F(BalanceteTest, ClosingPeriodWithoutFinalisationEntry) {
    db->exec(QStringLiteral("DELETE FROM CONDIA_TCE WHERE IE = 34;"));
    TDmBalanceteAUDESP bal(*conexao);
    ASSERT_TRUE(bal.CALCULA_BALANCETE(13, 0, QStringLiteral("1")));
    EXPECT_TRUE(bal.UltimaMensagem.isEmpty()) << bal.UltimaMensagem.toStdString();
    EXPECT_EQ(linhas(13, 1),
              esperado({"1150.25", "0.00", "0.00", "1150.25"}, {"899.75", "0.00", "0.00", "899.75"},
                       {"250.50", "0.00", "0.00", "250.50"}, {"-1250.50", "0.00", "0.00", "-1250.50"},
                       {"100.25", "0.00", "100.25", "0.00"}));
}

// SP clients with one balance per court code: the check, then one call recomputes every entity of
// the code, each under its own number.
TEST_F(BalanceteTest, SameCourtCodeComputesEveryEntityOfTheCode) {
    struct Caso {
        const char* estado;
        const char* tipoBalanc; // nullptr: NULL
        int principal, modo;
        const char* entidade;
        bool mesmoCodigo;
        int codigo; // -1: not looked at
    } casos[] = {
        {"RO", "G", 1, 0, "1", false, -1},
        {"SP", "I", 1, 0, "1", false, -1},
        {"SP", nullptr, 1, 0, "1", false, -1},
        {"SP", "G", 1, 1, "1", false, -1},
        {"SP", "G", 1, 0, "1", true, 1001}, // main entity sharing its code with entity 2
        {"SP", "G", 1, 0, "2", true, 1001}, // same code as the main entity
        {"SP", "G", 1, 0, "3", false, 2002},
        {"SP", "G", 3, 0, "3", false, 2002}, // main entity alone in its code
    };
    TDmBalanceteAUDESP bal(*conexao);
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message()
                     << c.estado << " " << (c.tipoBalanc ? c.tipoBalanc : "null") << " main " << c.principal
                     << " mode " << c.modo << " entity " << c.entidade);
        TFDQuery u(conexao.get());
        u.setSQL(QStringLiteral("UPDATE CADCLI SET EST = :EST, ADP_TIPOBALANC = :T, EMPRESA = :E"));
        u.ParamByName("EST").setAsString(QString::fromLatin1(c.estado));
        if (c.tipoBalanc)
            u.ParamByName("T").setAsString(QString::fromLatin1(c.tipoBalanc));
        else
            u.ParamByName("T").Clear();
        u.ParamByName("E").setAsInteger(c.principal);
        u.ExecSQL();
        conexao->Commit();
        bal.CALCULA_MESMO_CODAUDESP = !c.mesmoCodigo;
        bal.CODAUDESP = -1;
        bal.VERIFICA_MESMO_CODIGO_AUDESP(QString::fromLatin1(c.entidade), c.modo);
        EXPECT_EQ(bal.CALCULA_MESMO_CODAUDESP, c.mesmoCodigo);
        if (c.codigo >= 0) {
            EXPECT_EQ(bal.CODAUDESP, c.codigo);
        }
    }

    db->exec(QStringLiteral("UPDATE CADCLI SET EST = 'SP', ADP_TIPOBALANC = 'G', EMPRESA = 1;"
                            "INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, MES, UG, BALCO, ISF) VALUES (-1, "
                            "0, 2, '999000000000000', '-');"
                            "INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, MES, UG, BALCO, ISF) VALUES (-1, "
                            "0, 3, '999000000000000', '-');"));
    bal.Tag = 88;
    ASSERT_TRUE(bal.CALCULA_BALANCETE(0, 0, QStringLiteral("2")));
    EXPECT_TRUE(bal.CALCULA_MESMO_CODAUDESP);
    EXPECT_EQ(linhas(0, 1),
              esperado({"0.00", "1000.00", "0.00", "1000.00"}, {"0.00", "1000.00", "0.00", "1000.00"}, kNada,
                       {"0.00", "0.00", "1000.00", "-1000.00"}, kNada));
    EXPECT_EQ(linhas(0, 2),
              esperado({"0.00", "500.00", "0.00", "500.00"}, {"0.00", "500.00", "0.00", "500.00"}, kNada,
                       {"0.00", "0.00", "500.00", "-500.00"}, kNada));
    // Entity 3 has another court code: its rows stay.
    EXPECT_EQ(linhas(0, 3).size(), 1u);
}

TEST_F(BalanceteTest, NullAmountsCountAsZero) {
    db->exec(QStringLiteral("ALTER TABLE CONDIA_TCE ALTER COLUMN CREDI DROP NOT NULL;"
                            "ALTER TABLE CONDIA_TCE ALTER COLUMN DEBIT DROP NOT NULL;"));
    db->exec(QStringLiteral("UPDATE CONDIA_TCE SET CREDI = NULL WHERE CREDI = 0;"
                            "UPDATE CONDIA_TCE SET DEBIT = NULL WHERE DEBIT = 0;"));
    TDmBalanceteAUDESP bal(*conexao);
    ASSERT_TRUE(bal.CALCULA_BALANCETE(1, 0, QStringLiteral("1")));
    EXPECT_EQ(linhas(1, 1),
              esperado({"1000.00", "250.50", "0.00", "1250.50"}, {"1000.00", "0.00", "0.00", "1000.00"},
                       {"0.00", "250.50", "0.00", "250.50"}, {"-1000.00", "0.00", "250.50", "-1250.50"},
                       kNada));
}

// Enough rows for several writes of many rows each, every one with amounts of its own.
TEST_F(BalanceteTest, ManyAccountsEachKeepTheirOwnAmounts) {
    const QStringList pais = {"300000000000000", "310000000000000", "311000000000000", "311100000000000",
                              "311110000000000"};
    QString s;
    for (int i = 0; i < pais.size(); ++i)
        s += contaSql(pais[i], i + 1, "S", nullptr);
    const int n = 45;
    auto codigo = [](int k) {
        return QStringLiteral("31111%1").arg(k, 2, 10, QLatin1Char('0')).leftJustified(15, u'0');
    };
    for (int k = 1; k <= n; ++k) {
        const QByteArray c = codigo(k).toLatin1();
        s += contaSql(codigo(k), 6, "A", "F");
        // Opening debit of k, February credit of k cents.
        s += lanc(1, "2026-01-01", 1, c.constData(), QByteArray::number(k).append(".00").constData(), "0");
        s += lanc(1, "2026-02-10", 4, c.constData(), "0",
                  QStringLiteral("0.%1").arg(k, 2, 10, QLatin1Char('0')).toLatin1().constData());
    }
    db->exec(s);
    TDmBalanceteAUDESP bal(*conexao);
    ASSERT_TRUE(bal.CALCULA_BALANCETE(2, 0, QStringLiteral("1")));

    Linhas esperadas;
    auto reais = [](int centavos) {
        return QStringLiteral("%1.%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
    };
    // Each account: k / 0 / k cents / 99k cents. The five above them: 1..45 = 1035.00, 10.35 credited.
    for (int k = 1; k <= n; ++k)
        esperadas[{codigo(k), "F"}] = Saldo{reais(100 * k), "0.00", reais(k), reais(99 * k)};
    for (const QString& p : pais)
        esperadas[{p, "-"}] = Saldo{"1035.00", "0.00", "10.35", "1024.65"};
    Linhas lidas;
    for (const auto& [chave, saldo] : linhas(2, 1))
        if (chave.first.startsWith(u'3'))
            lidas[chave] = saldo;
    EXPECT_EQ(lidas, esperadas);
    // Besides the fixture's own 16 rows of February (every branch has one).
    EXPECT_EQ(linhas(2, 1).size(), esperadas.size() + 16u);
}

// Postings without a date are in no balance; the call counts those its period would have read
// (its entity, its entry kinds), so that the caller can report them.
TEST_F(BalanceteTest, PostingsWithoutDateAreLeftOutAndCounted) {
    db->exec(QStringLiteral(
        "INSERT INTO CONDIA_TCE (UG, DB, DATAE, IE, BALCO, DEBIT, CREDI) VALUES (1, -1, NULL, 4, "
        "'111000000000000', 40.00, 0);"
        "INSERT INTO CONDIA_TCE (UG, DB, DATAE, IE, BALCO, DEBIT, CREDI) VALUES (1, -1, NULL, 1, "
        "'210000000000000', 0, 40.00);"
        "INSERT INTO CONDIA_TCE (UG, DB, DATAE, IE, BALCO, DEBIT, CREDI) VALUES (1, -1, NULL, 34, "
        "'111000000000000', 0, 9.00);"
        "INSERT INTO CONDIA_TCE (UG, DB, DATAE, IE, BALCO, DEBIT, CREDI) VALUES (2, -1, NULL, 4, "
        "'111000000000000', 5.00, 0);"));
    TDmBalanceteAUDESP bal(*conexao);
    struct Caso {
        int mes, tipo;
        const char* entidade;
        int semData;
    } casos[] = {
        {2, 0, "1", 2},  // the finalisation posting is of no month
        {14, 0, "1", 3}, // ...but of the finalisation period, as are the others (IE <= 33)
        {2, 0, "2", 1},  {2, 0, "3", 0}, {2, 1, "", 3}, // every entity
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message()
                     << "period " << c.mes << " mode " << c.tipo << " entity " << c.entidade);
        ASSERT_TRUE(bal.CALCULA_BALANCETE(c.mes, c.tipo, QString::fromLatin1(c.entidade)));
        EXPECT_EQ(bal.LancamentosSemData(), c.semData);
    }
    // February of entity 1 is what it is without them.
    ASSERT_TRUE(bal.CALCULA_BALANCETE(2, 0, QStringLiteral("1")));
    EXPECT_EQ(linhas(2, 1),
              esperado({"1250.50", "0.00", "100.25", "1150.25"}, {"1000.00", "0.00", "100.25", "899.75"},
                       {"250.50", "0.00", "0.00", "250.50"}, {"-1250.50", "0.00", "0.00", "-1250.50"},
                       {"0.00", "100.25", "0.00", "100.25"}));
    // A stop recomputes nothing and counts nothing.
    db->exec(QStringLiteral("UPDATE CONPLA_TCE SET N1 = NULL WHERE BALCO = '210000000000000';"));
    ASSERT_TRUE(bal.CALCULA_BALANCETE(2, 0, QStringLiteral("1")));
    EXPECT_TRUE(bal.Interrompido());
    EXPECT_EQ(bal.LancamentosSemData(), 0);
}

// The chart is kept between calls of one module; a chart changed in between (a row changed, added
// or removed) is read again.
TEST_F(BalanceteTest, ChartChangedBetweenCallsIsReadAgain) {
    TDmBalanceteAUDESP bal(*conexao);
    ASSERT_TRUE(bal.CALCULA_BALANCETE(0, 0, QStringLiteral("1")));
    ASSERT_EQ(linhas(0, 1).count({k111, "F"}), 1u);

    db->exec(QStringLiteral(
        "UPDATE CONPLA_TCE SET IDENTIFICADOR_SUP_FINAN = 'P' WHERE BALCO = '111000000000000';"));
    ASSERT_TRUE(bal.CALCULA_BALANCETE(0, 0, QStringLiteral("1")));
    EXPECT_EQ(linhas(0, 1).count({k111, "F"}), 0u);
    EXPECT_EQ(linhas(0, 1).count({k111, "P"}), 1u);

    // Account 111 leaves the chart: its postings reach no level.
    db->exec(QStringLiteral("DELETE FROM CONPLA_TCE WHERE BALCO = '111000000000000';"));
    ASSERT_TRUE(bal.CALCULA_BALANCETE(0, 0, QStringLiteral("1")));
    EXPECT_EQ(linhas(0, 1).size(), 2u); // 200 and 210

    // ...and comes back under another parent branch (a new row, same count as before the delete).
    db->exec(contaSql(k111, 3, "A", "F"));
    ASSERT_TRUE(bal.CALCULA_BALANCETE(0, 0, QStringLiteral("1")));
    EXPECT_EQ(linhas(0, 1).size(), 5u);
}

// Another computation of the same entity and period holds its lock (simulated on a second
// connection: the lock row taken and, as a computation does, the period rewritten). Whether the
// lock row is new or was taken before, and whether the period had rows or not, the call waits:
// when the other commits in time, the call replaces its rows (one set, never two); when it does
// not, the call fails with its message and leaves the other's rows alone.
TEST_F(BalanceteTest, SecondComputationOfAPeriodWaitsForTheFirst) {
    struct Caso {
        const char* nome;
        bool travaAntiga;   // lock row left by an earlier computation
        bool periodoVazio;  // no rows of the period before the other began
        int outraTerminaMs; // -1: keeps the lock past the wait
    } casos[] = {
        {"new lock row, empty period, other commits", false, true, 400},
        {"old lock row, empty period, other commits", true, true, 400},
        {"old lock row, filled period, other commits", true, false, 400},
        {"new lock row, filled period, other keeps it", false, false, -1},
        {"old lock row, empty period, other keeps it", true, true, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db->exec(QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE MES = 2;"));
        TDmBalanceteAUDESP bal(*conexao);
        // Long enough that a loaded machine still commits the other inside the wait.
        bal.EsperaTravaSegundos = c.outraTerminaMs >= 0 ? 5 : 1;
        // The first call makes the lock table; the period starts filled.
        ASSERT_TRUE(bal.CALCULA_BALANCETE(2, 0, QStringLiteral("1")));
        ASSERT_EQ(linhas(2, 1).size(), 16u);
        if (!c.travaAntiga)
            db->exec(QStringLiteral("DELETE FROM CONPLA_TCE_MES_TRAVA;"));
        if (c.periodoVazio)
            db->exec(QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE MES = 2;"));

        auto outra = db->connect();
        outra->StartTransaction();
        {
            TFDQuery q(outra.get());
            q.ExecSQL(QStringLiteral("UPDATE OR INSERT INTO CONPLA_TCE_MES_TRAVA (UG, MES) VALUES (1, 2) "
                                     "MATCHING (UG, MES)"));
            q.ExecSQL(QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE MES = 2 AND UG = 1"));
            q.ExecSQL(QStringLiteral("INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, MES, UG, BALCO, ISF) "
                                     "VALUES (-1, 2, 1, '999000000000000', '-')"));
        }
        // Joins on every way out, so that a failing computation fails the case instead of
        // aborting the whole test program.
        std::jthread termina;
        if (c.outraTerminaMs >= 0)
            termina = std::jthread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.outraTerminaMs));
                outra->Commit();
            });
        QElapsedTimer relogio;
        relogio.start();
        if (c.outraTerminaMs >= 0) {
            EXPECT_TRUE(bal.CALCULA_BALANCETE(2, 0, QStringLiteral("1")));
            termina.join();
            EXPECT_GE(relogio.elapsed(), c.outraTerminaMs - 50);
            EXPECT_EQ(linhas(2, 1).size(), 16u);
            EXPECT_EQ(linhas(2, 1).count({"999000000000000", "-"}), 0u);
        } else {
            try {
                bal.CALCULA_BALANCETE(2, 0, QStringLiteral("1"));
                ADD_FAILURE() << "no error";
            } catch (const EBalanceteOcupado& e) {
                EXPECT_EQ(QString::fromStdString(e.what()), TDmBalanceteAUDESP::MsgOcupado(2, "1", 1));
            }
            EXPECT_GE(relogio.elapsed(), 950);
            EXPECT_FALSE(conexao->InTransaction());
            outra->Commit();
            EXPECT_EQ(linhas(2, 1).size(), 1u); // the other's rows, as it wrote them
            // The connection is usable at once: the late cancel did not stay behind.
            EXPECT_TRUE(bal.CALCULA_BALANCETE(2, 0, QStringLiteral("1")));
            EXPECT_EQ(linhas(2, 1).size(), 16u);
        }
        // The audit log is on again either way.
        EXPECT_EQ(conta("SELECT FIRST 1 CASE WHEN TEXTO = 'S' THEN 1 ELSE 0 END FROM LOGDB_CHAMADAS "
                        "WHERE CHAVE = 'SESSION_LOG' ORDER BY SEQ DESC"),
                  1);
    }
}

// Other entities and periods are not held up by a computation in progress.
TEST_F(BalanceteTest, LockCoversOnlyItsEntityAndPeriod) {
    TDmBalanceteAUDESP bal(*conexao);
    ASSERT_TRUE(bal.CALCULA_BALANCETE(2, 0, QStringLiteral("1")));
    bal.EsperaTravaSegundos = 1;
    auto outra = db->connect();
    outra->StartTransaction();
    TFDQuery q(outra.get());
    q.ExecSQL(QStringLiteral(
        "UPDATE CONPLA_TCE_MES_TRAVA SET INICIO = CURRENT_TIMESTAMP WHERE UG = 1 AND MES = 2"));
    // A wait would end in EBalanceteOcupado after a second.
    EXPECT_TRUE(bal.CALCULA_BALANCETE(3, 0, QStringLiteral("1")));
    EXPECT_TRUE(bal.CALCULA_BALANCETE(2, 0, QStringLiteral("2")));
    // Every entity of the period includes entity 1: it waits.
    EXPECT_THROW(bal.CALCULA_BALANCETE(2, 1, QString()), EBalanceteOcupado);
    outra->Rollback();
}

// The embedded engine keeps a database to its own process unless it runs as SuperClassic (or
// Classic). It reads that from firebird.conf in its root folder, and the FIREBIRD variable names
// the root; the connection parameter isc_dpb_config with "ServerMode=SuperClassic" leaves the
// database exclusive all the same. A root of our own holds the installed root's files and a firebird.conf
// that shares databases.
class RaizCompartilhada {
public:
    RaizCompartilhada() {
        const QDir instalada(TFDConnection::ClientRootDirectory());
        const QDir raiz(m_dir.path());
        for (const QString& nome : instalada.entryList(QDir::NoDotAndDotDot | QDir::AllEntries)) {
            if (nome == QLatin1String("firebird.conf")) {
                continue;
            } else if (nome == QLatin1String("intl")) {
                // The engine loads a character-set module only from below its root, as a real
                // file: a linked folder resolves elsewhere and leaves WIN1252 undefined.
                const QDir intl(instalada.filePath(nome));
                EXPECT_TRUE(raiz.mkdir(nome));
                for (const QString& arq : intl.entryList(QDir::Files))
                    EXPECT_TRUE(QFile::copy(intl.filePath(arq), QDir(raiz.filePath(nome)).filePath(arq)));
            } else {
                EXPECT_TRUE(QFile::link(instalada.filePath(nome), raiz.filePath(nome))) << nome.toStdString();
            }
        }
        QFile conf(raiz.filePath(QStringLiteral("firebird.conf")));
        EXPECT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("ServerMode = SuperClassic\n");
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Two processes compute the same entity and period at once on one database: the second waits for
// the first and replaces its rows, or gives up with its message when its wait is shorter than the
// first's work. Either way the period holds exactly one set of rows and each process says truly
// how it ended.
TEST_F(BalanceteTest, TwoProcessesComputingOnePeriodLeaveOneSetOfRows) {
    const RaizCompartilhada raiz;
    const Linhas fevereiro =
        esperado({"1250.50", "0.00", "100.25", "1150.25"}, {"1000.00", "0.00", "100.25", "899.75"},
                 {"250.50", "0.00", "0.00", "250.50"}, {"-1250.50", "0.00", "0.00", "-1250.50"},
                 {"0.00", "100.25", "0.00", "100.25"});
    struct Caso {
        const char* nome;
        bool calculadoAntes; // the period has rows and a lock row from an earlier computation
        int seguraPrimeiraMs, esperaSegundaS;
        bool segundaConsegue;
    } casos[] = {
        // First ever: no lock table, no lock row, no rows (where two runs used to double them).
        {"first computation of the period", false, 2000, 30, true},
        {"period computed before", true, 2000, 30, true},
        {"second gives up", true, 6000, 1,
         false}, // long enough for the second to start, also on a busy machine
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.calculadoAntes) {
            TDmBalanceteAUDESP bal(*conexao);
            ASSERT_TRUE(bal.CALCULA_BALANCETE(2, 0, QStringLiteral("1")));
        }
        conexao->Close(); // this process's engine would keep the file to itself

        auto processo = [&](int seguraMs, int esperaS) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("FIREBIRD"), raiz.path());
            p->setProcessEnvironment(env);
            p->start(QStringLiteral(BALANCETE_PROCESSO),
                     {db->path(), TempDatabase::user(), TempDatabase::password(), kMascaraRO,
                      QStringLiteral("2"), QStringLiteral("1"), QString::number(esperaS),
                      QString::number(seguraMs)});
            return p;
        };
        auto primeira = processo(c.seguraPrimeiraMs, 30);
        QByteArray saidaPrimeira;
        while (!saidaPrimeira.contains("TRAVADO") && primeira->waitForReadyRead(20000))
            saidaPrimeira += primeira->readAllStandardOutput();
        ASSERT_TRUE(saidaPrimeira.contains("TRAVADO")) << saidaPrimeira.toStdString();

        QElapsedTimer relogio;
        relogio.start();
        auto segunda = processo(0, c.esperaSegundaS);
        ASSERT_TRUE(segunda->waitForFinished(60000));
        const qint64 duracaoSegunda = relogio.elapsed();
        ASSERT_TRUE(primeira->waitForFinished(60000));
        saidaPrimeira += primeira->readAllStandardOutput();
        const QString saidaSegunda = QString::fromUtf8(segunda->readAllStandardOutput()).trimmed();

        EXPECT_EQ(primeira->exitCode(), 0) << saidaPrimeira.toStdString();
        EXPECT_TRUE(saidaPrimeira.endsWith("OK\n")) << saidaPrimeira.toStdString();
        if (c.segundaConsegue) {
            EXPECT_EQ(segunda->exitCode(), 0) << saidaSegunda.toStdString();
            EXPECT_EQ(saidaSegunda, QStringLiteral("TRAVADO\nOK"));
            // It started while the first held the period, so it waited for most of that.
            EXPECT_GE(duracaoSegunda, c.seguraPrimeiraMs / 2);
        } else {
            EXPECT_EQ(segunda->exitCode(), 3) << saidaSegunda.toStdString();
            EXPECT_EQ(saidaSegunda, QStringLiteral("OCUPADO: ") + TDmBalanceteAUDESP::MsgOcupado(2, "1", 1));
        }

        conexao->Open();
        EXPECT_EQ(linhas(2, 1), fevereiro);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE MES = 2 AND UG = 1"), 16);
    }
}

} // namespace

namespace {

// The demo municipality's chart and diary load and compute.
TEST(BalanceteDemo, MarchOfTheChamber) {
    AplicaMascaraConta(kMascaraRO);
    TempDatabase db;
    for (const char* f :
         {"demo/2026_200_conpla_tce.sql", "demo/2026_210_condia_tce.sql", "demo/2026_accounting.sql"}) {
        QFile arq(QDir(TempDatabase::dbSourceDir()).filePath(QString::fromLatin1(f)));
        ASSERT_TRUE(arq.open(QIODevice::ReadOnly)) << f;
        db.exec(QString::fromUtf8(arq.readAll()));
    }
    auto c = db.connect();
    c->Open();
    TDmBalanceteAUDESP bal(*c);
    ASSERT_TRUE(bal.CALCULA_BALANCETE(3, 0, QStringLiteral("2")));
    EXPECT_TRUE(bal.UltimaMensagem.isEmpty()) << bal.UltimaMensagem.toStdString();
    TFDQuery q(c.get());
    q.Open(QStringLiteral("SELECT SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL FROM CONPLA_TCE_MES "
                          "WHERE MES = 3 AND UG = 2 AND BALCO = '111110601010101' AND ISF = 'F'"));
    ASSERT_EQ(q.RecordCount(), 1);
    // Opening 100,000.00 less the payrolls of January (24,101.37) and February (24,202.74); March's
    // payroll 24,304.11.
    EXPECT_EQ(q.Fields(0).AsCurrency(), Currency::parse(u"51695.89"));
    EXPECT_EQ(q.Fields(1).AsCurrency(), Currency());
    EXPECT_EQ(q.Fields(2).AsCurrency(), Currency::parse(u"24304.11"));
    EXPECT_EQ(q.Fields(3).AsCurrency(), Currency::parse(u"27391.78"));
}

} // namespace
