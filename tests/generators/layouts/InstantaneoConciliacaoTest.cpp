#include "core/data/ClientDataSet.h"
#include "generators/2025/dmGerador2025.h"
#include "generators/common/Execucao.h"

#include "support/ContabilSql.h"
#include "support/Geracao.h"
#include "tools/banco/TempDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Entity 1 has account 12345-6 with sub-accounts: 1 movement (kind 1), 2 investment 1144 (kind 2),
// 3 cash 1111101 (never taken), 4 investment 1213 closed in January still holding 300 (kind 2),
// 5 movement closed in February with nothing left (left out), 6 movement with the same sources as 1;
// account 999-0 has only a closed, empty sub-account; 777-7 belongs to entity 2.
const char* kContas = R"SQL(
INSERT INTO DESCON (PK_DESCON, CONTA, BANCO, AGENCIA, EMPRESA, DB) VALUES (1, '12345-6', '001', '1234-5', 1, -1);
INSERT INTO DESCON (PK_DESCON, CONTA, BANCO, AGENCIA, EMPRESA, DB) VALUES (2, '999-0', '104', '0655', 1, -1);
INSERT INTO DESCON (PK_DESCON, CONTA, BANCO, AGENCIA, EMPRESA, DB) VALUES (3, '777-7', '237', '1111-1', 2, -1);
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_ENCERRA) VALUES (1, 1, '12345-6', 1, '111110601010101', '1', '500', '0000', '1500', NULL);
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_ENCERRA) VALUES (2, 1, '12345-6', 2, '114410101000000', '1', '500', '0000', '1500', NULL);
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_ENCERRA) VALUES (3, 1, '12345-6', 3, '111110101000000', '2', '706', '0000', '2706', NULL);
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_ENCERRA) VALUES (4, 1, '12345-6', 4, '121310100000000', '2', '706', '1001', '2706', '2025-01-31');
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_ENCERRA) VALUES (5, 1, '12345-6', 5, '111110602000000', '9', '999', '9999', '9999', '2025-02-15');
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_ENCERRA) VALUES (6, 1, '12345-6', 6, '111110601010101', '1', '500', '0000', '1500', NULL);
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_ENCERRA) VALUES (7, 2, '999-0', 1, '111110601010101', '1', '500', '0000', '1500', '2025-02-28');
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_ENCERRA) VALUES (8, 3, '777-7', 1, '111110601010101', '1', '500', '0000', '1500', NULL);
)SQL";

// Ledger (REG, account, sub-account, date, debit, credit, name, reconciled on) and statement (key,
// account, sub-account, date, debit, credit, name, posted on), read on 31 March.
const char* kMovimentos = R"SQL(
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (1, '12345-6', 1, '2025-01-02', 0, 1000, 'ABERTURA', '2025-01-02');
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (2, '12345-6', 1, '2025-03-10', 0, 200, 'DEPOSITO A', NULL);
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (3, '12345-6', 1, '2025-03-20', 150.25, 0, 'CHEQUE 10', '2025-04-02');
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (4, '12345-6', 1, '2025-03-25', 0, 50, 'DEPOSITO B', '2025-03-28');
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (5, '12345-6', 1, '2025-04-05', 0, 999, 'ABRIL', NULL);
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (6, '12345-6', 3, '2025-03-01', 0, 77, 'CAIXA', NULL);
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (7, '12345-6', 6, '2025-03-15', 30, 0, 'CHEQUE 11', NULL);
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (8, '12345-6', 2, '2025-02-01', 0, 5000, 'APLICACAO', '2025-02-01');
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (9, '12345-6', 4, '2025-01-10', 0, 300, 'RESGATE', '2025-01-10');
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (10, '12345-6', 5, '2025-01-05', 0, 40, 'ENTRADA', NULL);
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (11, '12345-6', 5, '2025-01-06', 40, 0, 'SAIDA', NULL);
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (12, '777-7', 1, '2025-03-01', 0, 10, 'OUTRA ENTIDADE', NULL);
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (13, '12345-6', 1, '2025-03-12', NULL, NULL, 'SEM VALOR', NULL);
INSERT INTO ORDCAIBANCO (PK_ORDCAIBANCO, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTLANCAMENTO) VALUES (1, '12345-6', 1, '2025-03-30', 12.5, 0, 'TARIFA', NULL);
INSERT INTO ORDCAIBANCO (PK_ORDCAIBANCO, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTLANCAMENTO) VALUES (2, '12345-6', 1, '2025-03-31', 0, 3.1, 'JUROS', '2025-04-01');
INSERT INTO ORDCAIBANCO (PK_ORDCAIBANCO, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTLANCAMENTO) VALUES (3, '12345-6', 1, '2025-03-05', 8, 0, 'TARIFA FEVEREIRO', '2025-03-06');
INSERT INTO ORDCAIBANCO (PK_ORDCAIBANCO, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTLANCAMENTO) VALUES (4, '12345-6', 2, '2025-03-31', 0, 45.67, 'RENDIMENTO', NULL);
INSERT INTO ORDCAIBANCO (PK_ORDCAIBANCO, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTLANCAMENTO) VALUES (5, '12345-6', 2, '2025-04-01', 0, 1, 'ABRIL', NULL);
)SQL";

// The 2025 module with the bank reconciliation ticked (or not) for entity 1 and a month.
class Instantaneo : public ::testing::Test {
protected:
    void SetUp() override {
        db.exec(clienteRoComTresEntidadesSql().replace(QStringLiteral("'2026'"), QStringLiteral("'2025'")) +
                QString::fromLatin1(kContas) + QString::fromLatin1(kMovimentos));
        geracao = std::make_unique<TesteGeracao>(
            db, [](TFDConnection* c) { return std::make_unique<TdmGerador2025>(c); }, 2025, 1);
        dm = static_cast<TdmGerador2025*>(&geracao->gerador());
        geracao->pedido.calculaBalancete = [](int, int, const QString&) { return true; };
        geracao->pedido.codAudesp = QStringLiteral("1001");
        geracao->acompanhamento.sql = [this](const QString& t) { rastro << t; };
    }

    void gera(int mes, bool conciban = true, const QString& empresa = QStringLiteral("1")) {
        geracao->mes(mes);
        geracao->pedido.entidade = empresa;
        QStringList chaves{QStringLiteral("orgao")};
        if (conciban)
            chaves << QStringLiteral("conciban");
        geracao->geraOuFalha(chaves);
    }

    // Every row of a table, its fields joined by "|".
    static QStringList linhas(TClientDataSet& t) {
        QStringList r;
        if (!t.Active())
            return r;
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList l;
            for (int i = 0; i < t.FieldCount(); ++i)
                l << t.Fields(i).AsString();
            r << l.join(u'|');
        }
        return r;
    }

    TempDatabase db;
    std::unique_ptr<TesteGeracao> geracao;
    TdmGerador2025* dm = nullptr; // the run's data module, with the snapshot it keeps
    QStringList rastro;
};

// Worked out by hand for 31 March.
// Kind 1 (sub-accounts 1 and 6): book 1000 + 200 - 150.25 + 50 - 30 = 1069.75; pending ledger
// credits 200 (DEPOSITO A), debits 30 + 150.25 = 180.25 (CHEQUE 11 of the 15th, CHEQUE 10 reconciled
// only in April); statement credits 3.10 (JUROS posted in April), debits 12.50 (TARIFA);
// bank 1069.75 - 200 + 180.25 + 3.10 - 12.50 = 1040.60.
// Kind 2 (sub-accounts 2 and 4): book 5000 + 300 = 5300; statement credit 45.67; bank 5345.67.
const QStringList kMarco = {
    "1|1|31/03/2025|12345-6|001|1234|5|12345|6|1069,75|DEPOSITO A|200|CHEQUE 11; CHEQUE 10|180,25|JUROS|3,1|"
    "TARIFA|12,5|1040,6",
    "1|2|31/03/2025|12345-6|001|1234|5|12345|6|5300||0||0|RENDIMENTO|45,67||0|5345,67",
};
const QStringList kFontesMarco = {
    "1|1|12345-6|111110601010101|1|500|0000|1500",
    "1|2|12345-6|114410101000000|1|500|0000|1500",
    "1|2|12345-6|121310100000000|2|706|1001|2706",
};

TEST_F(Instantaneo, MonthEndSnapshotWorkedOutByHand) {
    gera(3);
    EXPECT_EQ(linhas(dm->CdsConciban), kMarco);
    EXPECT_EQ(linhas(dm->CdsConcibanFR), kFontesMarco);
    // The snapshot's queries stay out of the SQL trace; the file's own query is in it.
    EXPECT_TRUE(rastro.filter("ORDCAI").isEmpty());
    EXPECT_EQ(rastro.filter("CONCILIACAO_RO").size(), 1);
}

// January: sub-accounts 5 (closed only in February, its entry and exit still unreconciled) and
// account 999-0 (an agency without "-") are open on the day, 4 closes that day but holds 300; the
// items after the day are not there yet.
TEST_F(Instantaneo, EarlierMonthSeesOnlyWhatWasThere) {
    gera(1);
    EXPECT_EQ(linhas(dm->CdsConciban),
              (QStringList{"1|1|31/01/2025|12345-6|001|1234|5|12345|6|1000|ENTRADA|40|SAIDA|40||0||0|1000",
                           "1|1|31/01/2025|999-0|104|0655||999|0|0||0||0||0||0|0",
                           "1|2|31/01/2025|12345-6|001|1234|5|12345|6|300||0||0||0||0|300"}));
    EXPECT_EQ(linhas(dm->CdsConcibanFR), (QStringList{"1|1|12345-6|111110601010101|1|500|0000|1500",
                                                      "1|1|12345-6|111110602000000|9|999|9999|9999",
                                                      "1|1|999-0|111110601010101|1|500|0000|1500",
                                                      "1|2|12345-6|114410101000000|1|500|0000|1500",
                                                      "1|2|12345-6|121310100000000|2|706|1001|2706"}));
}

TEST_F(Instantaneo, TablesAreAppendedToAndTakenOnlyWhenTheLayoutRuns) {
    gera(3, false);
    EXPECT_TRUE(linhas(dm->CdsConciban).isEmpty());
    gera(3);
    gera(3);
    EXPECT_EQ(linhas(dm->CdsConciban), kMarco + kMarco);
    EXPECT_EQ(linhas(dm->CdsConcibanFR), kFontesMarco + kFontesMarco);
    // Another entity, or none that is a number, adds nothing of entity 1.
    gera(3, true, QStringLiteral("2"));
    EXPECT_EQ(linhas(dm->CdsConciban).size(), 5);
    EXPECT_TRUE(linhas(dm->CdsConciban).last().startsWith("2|1|31/03/2025|777-7|237|1111|1|777|7|10|"));
    gera(3, true, QStringLiteral("X"));
    EXPECT_EQ(linhas(dm->CdsConciban).size(), 5);
}

TEST_F(Instantaneo, SituationNamesAreCutAtAThousandCharacters) {
    // Three pending debits of 400 characters each: 400 + 2 + 400 + 2 + the first 196 of the third.
    db.exec(QStringLiteral(
        "UPDATE ORDCAI SET HISTORICO = LPAD('', 400, 'X') WHERE REG = 7;"
        "UPDATE ORDCAI SET HISTORICO = LPAD('', 400, 'Y') WHERE REG = 3;"
        "INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO) VALUES (14, '12345-6', 1, "
        "'2025-03-21', 0.75, 0, LPAD('', 400, 'Z'));"));
    gera(3);
    ASSERT_EQ(dm->CdsConciban.RecordCount(), 2);
    dm->CdsConciban.First();
    EXPECT_EQ(dm->CdsConciban.FieldByName("DESCRICAOSITUACAO2").AsString(),
              QString(400, u'X') + "; " + QString(400, u'Y') + "; " + QString(196, u'Z'));
    EXPECT_EQ(dm->CdsConciban.FieldByName("VALORSITUACAO2").AsString(), "181");
}

} // namespace
