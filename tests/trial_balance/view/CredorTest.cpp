#include "VisaoFixture.h"
#include "trial_balance/DmBalanceteAUDESP.h"
#include "trial_balance/view/BalanceteVisao.h"

#include "core/text/SistemaTCE.h"

using namespace visao;

namespace {

const QString k211 = QStringLiteral("211000000000000");
const QString k621 = QStringLiteral("621000000000000");

QString diario(int ug, const char* data, int ie, const QString& balco, const char* d, const char* c,
               const QString& extras = {}, const QString& valores = {}) {
    return QStringLiteral("INSERT INTO CONDIA_TCE (UG, DB, DATAE, IE, BALCO, DEBIT, CREDI%1) "
                          "VALUES (%2, -1, '%3', %4, '%5', %6, %7%8);\n")
        .arg(extras)
        .arg(ug)
        .arg(QLatin1String(data))
        .arg(ie)
        .arg(balco, QLatin1String(d), QLatin1String(c), valores);
}

QString credor(const char* tipo, const char* ident) {
    return QStringLiteral(", '%1', '%2'").arg(QLatin1String(tipo), QLatin1String(ident));
}

// Detailed accounts of entity 1: a creditor account (TAG 6), a bank account (TAG 5) and a revenue
// account (TAG 1, which RO also reads as the funding-source kind). Worked out by hand for March:
//   111 bank 77: opening 500,00 (1 January), credit 60,00 on 5 March, closing 440,00
//   211 ACME:    opening -100,00 (1 January), debit 40,00 on 10 March, closing -60,00
//   211 BETA:    no opening, credit 15,00 on 15 March, closing -15,00
//   211 GAMA:    only in April, not listed
//   621 revenue 1110: credit 30,00 on 20 March, listed as "1110 IPTU" and as its funding source
// Entity 2 posts 1000,00 to ACME in March, which entity 1's detail leaves out.
class CredorTest : public VisaoFixture {
protected:
    void SetUp() override {
        DefineContextoTCE(&contexto);
        const QString f = QStringLiteral(", FORN_TIPO, FORN_IDENT");
        QString s = contaSql(k211, 3, "A", nullptr) + contaSql(k621, 3, "A", nullptr);
        s +=
            QStringLiteral(
                "UPDATE CONPLA_TCE SET TAG = 5 WHERE BALCO = '%1';\n"
                "UPDATE CONPLA_TCE SET TAG = 6 WHERE BALCO = '%2';\n"
                "UPDATE CONPLA_TCE SET TAG = 1 WHERE BALCO = '%3';\n"
                "INSERT INTO BALANCETE_DETALHA (BALCO) VALUES ('%1');\n"
                "INSERT INTO BALANCETE_DETALHA (BALCO) VALUES ('%2');\n"
                "INSERT INTO BALANCETE_DETALHA (BALCO) VALUES ('%3');\n"
                "INSERT INTO DESFOR (CODIF, AUDESP_TIPO, AUDESP_NUMERO, NOME) VALUES (7, 2, '123', 'ACME');\n"
                "INSERT INTO DESFOR (CODIF, AUDESP_TIPO, AUDESP_NUMERO, NOME) VALUES (8, 2, '456', 'BETA');\n"
                "INSERT INTO DESFOR (CODIF, AUDESP_TIPO, AUDESP_NUMERO, NOME) VALUES (9, 2, '789', 'GAMA');\n"
                "INSERT INTO DESCON (CONTA, BANCO, AGENCIA, CONTAC, NOME_COMPLETO) "
                "VALUES ('77', '001', '1234', '5678-9', 'MOVIMENTO');\n"
                "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE) VALUES (1, '1.1.1.0', 'IPTU');\n")
                .arg(k111, k211, k621);
        s += diario(1, "2026-01-01", 1, k111, "500.00", "0", ", CONTA", ", '77'");
        s += diario(1, "2026-03-05", 4, k111, "0", "60.00", ", CONTA", ", '77'");
        s += diario(1, "2026-01-01", 1, k211, "0", "100.00", f, credor("02", "123"));
        s += diario(1, "2026-03-10", 4, k211, "40.00", "0", f, credor("02", "123"));
        s += diario(1, "2026-03-15", 4, k211, "0", "15.00", f, credor("02", "456"));
        s += diario(1, "2026-04-10", 4, k211, "0", "5.00", f, credor("02", "789"));
        s += diario(2, "2026-03-01", 4, k211, "0", "1000.00", f, credor("02", "123"));
        s += diario(1, "2026-03-20", 4, k621, "0", "30.00", ", CODRE", ", '1110'");
        cria(QStringLiteral("2026"), s);
        respondeCom(mrOk);
    }
    void TearDown() override {
        VisaoFixture::TearDown();
        DefineContextoTCE(nullptr);
    }

    // cdsCredor as the report reads it: every row, with the looked-up amounts.
    static QStringList detalhe(TBalanceteVisao& v) {
        auto& c = v.cdsCredor;
        c.setFiltered(false);
        QStringList r;
        auto valor = [&c](const char* campo) {
            TField& f = c.FieldByName(campo);
            return f.IsNull() ? QStringLiteral("null") : f.AsCurrency().toDecimal().rescaled(2).toPlain();
        };
        for (c.First(); !c.Eof(); c.Next())
            r << c.FieldByName("BALCO").AsString().left(3) + " " + c.FieldByName("UG").AsString() + " " +
                     c.FieldByName("ISF").AsString() + " [" + c.FieldByName("CORRENTE").AsString() + "] " +
                     valor("SALDO_INICIAL") + " " + valor("DEBIT") + " " + valor("CREDI") + " " +
                     valor("SALDO_FINAL");
        return r;
    }

    ContextoEstado contexto;
};

TEST_F(CredorTest, MarchDetailOfOneEntity) {
    TBalanceteVisao v(*conexao, *cadCli, *arquivos);
    v.FILTRAR_DETALHE = true;
    v.CARREGA_SQL_CREDOR("1", 3, 0, false, {}, {});
    // No row shows until the report sets an account's filter.
    EXPECT_EQ(v.cdsCredor.RecordCount(), 0);
    EXPECT_EQ(detalhe(v), QStringList({
                              "111 1 F [BANCO:001 AG:1234 CONTA:5678-9 (MOVIMENTO)] 500.00 0.00 60.00 440.00",
                              "211 1 - [ACME COD:7 TP:02 123] -100.00 40.00 0.00 -60.00",
                              "211 1 - [BETA COD:8 TP:02 456] null 0.00 15.00 -15.00",
                              "621 1 - [1110 IPTU] null 0.00 30.00 -30.00",
                              "621 1 - [FONTE:.. ] null 0.00 30.00 -30.00",
                          }));
    EXPECT_TRUE(caixas.isEmpty());
}

TEST_F(CredorTest, PeriodsAndFilters) {
    struct Caso {
        int mes;
        int tipo;
        const char* conta;
        QStringList esperado;
    };
    const Caso casos[] = {
        // January runs from the 2nd: the opening entries of the 1st are in the opening balance.
        {1, 0, "21", {"211 1 - [ACME COD:7 TP:02 123] -100.00 null null -100.00"}},
        // The account filter keeps the accounts that begin with it.
        {3, 0, "111", {"111 1 F [BANCO:001 AG:1234 CONTA:5678-9 (MOVIMENTO)] 500.00 0.00 60.00 440.00"}},
        // Consolidated: entity 2's posting joins ACME under entity 0.
        {3,
         2,
         "211",
         {"211 0 - [ACME COD:7 TP:02 123] -100.00 40.00 1000.00 -1060.00",
          "211 0 - [BETA COD:8 TP:02 456] null 0.00 15.00 -15.00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.mes) + " " + c.conta);
        TBalanceteVisao v(*conexao, *cadCli, *arquivos);
        v.FILTRAR_DETALHE = true;
        v.CARREGA_SQL_CREDOR("1", c.mes, c.tipo, false, {}, c.conta);
        EXPECT_EQ(detalhe(v), c.esperado);
    }
}

TEST_F(CredorTest, WithoutDetailTheDatasetsOpenEmpty) {
    TBalanceteVisao v(*conexao, *cadCli, *arquivos);
    v.CARREGA_SQL_CREDOR("1", 3, 0, false, {}, {});
    for (TClientDataSet* ds : {&v.cdsCredor, &v.cdsCredorSaldoInicial, &v.CDSCREDORMOV, &v.CdsCredorSaldo}) {
        EXPECT_TRUE(ds->Active()) << ds->Name.toStdString();
        EXPECT_EQ(ds->RecordCount(), 0) << ds->Name.toStdString();
    }
}

TEST_F(CredorTest, ClosingPeriodsWithoutFinalisationStopWhenThe82114BalanceIsNotZero) {
    TBalanceteVisao v(*conexao, *cadCli, *arquivos);
    v.FILTRAR_DETALHE = true;
    // Without a finalisation entry and with no 82114 balance, period 13 is the 1st of next year.
    v.CARREGA_SQL_CREDOR("1", 13, 0, false, {}, "211");
    EXPECT_TRUE(caixas.isEmpty());
    EXPECT_EQ(detalhe(v), QStringList({"211 1 - [ACME COD:7 TP:02 123] -60.00 null null -60.00",
                                       "211 1 - [BETA COD:8 TP:02 456] -15.00 null null -15.00",
                                       "211 1 - [GAMA COD:9 TP:02 789] -5.00 null null -5.00"}));
    const QString antes = v.SqlCredor.SQL();
    db->exec(diario(1, "2026-12-31", 32, QStringLiteral("821140000000000"), "0", "10.00"));
    v.CARREGA_SQL_CREDOR("1", 14, 0, false, {}, {});
    EXPECT_EQ(caixas, QStringList{TDmBalanceteAUDESP::MsgSemEncerramento(14)});
    EXPECT_EQ(v.SqlCredor.SQL(), antes);
}

// Without a finalisation entry and with an 82114 balance the closing periods stop with their
// message; the accumulated period 15 gives the plain finalisation text.
TEST_F(CredorTest, ClosingPeriodsStopWithTheirOwnMessage) {
    db->exec(diario(1, "2026-12-31", 32, QStringLiteral("821140000000000"), "0", "10.00"));
    const QString encerramento = QStringLiteral(
        "Não foi encontrado nenhum lançamento de encerramento! Portanto não será possível calcular o balancete!");
    const QString finalizacao = QStringLiteral(
        "Não foi encontrado nenhum lançamento de finalização! Portanto não será possível calcular o balancete!");
    const std::pair<int, QString> casos[] = {{13, encerramento}, {14, finalizacao}, {15, finalizacao}};
    for (const auto& [mes, texto] : casos) {
        SCOPED_TRACE(mes);
        caixas.clear();
        TBalanceteVisao v(*conexao, *cadCli, *arquivos);
        v.FILTRAR_DETALHE = true;
        v.CARREGA_SQL_CREDOR("1", mes, 0, false, {}, {});
        EXPECT_EQ(caixas, QStringList{texto});
        EXPECT_FALSE(v.cdsCredor.Active());
    }
}

} // namespace
