#include "GeraExercicio.h"

#include "core/Dialogo.h"
#include "core/data/FDQuery.h"
#include "generators/common/GeradorBase.h"

#include "support/ContabilSql.h"
#include "tools/banco/TempDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One movement account (class 2) of entity 1, court code 1001, and four pending movements of 2026:
// March's has the lowest record number, so a run of a later month numbers it first.
const char* kBanco = R"SQL(
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, DB) VALUES ('111110601010101', 'BANCOS', 'A', -1);
INSERT INTO DESCON (PK_DESCON, CONTA, BANCO, AGENCIA, BALCO, BALCO_TCE, CLASSPI, TIPOAPLICMG, FK_CADFUNDO, EMPRESA, DB) VALUES (1, '12345-6', '001', '1234-5', '111110601', '111110601010101', '2', NULL, NULL, 1, -1);
INSERT INTO CONCILIA_TCE_MOV VALUES (5, 1, 'CREDITOS', 'TESOURARIA', '2026-03-05', NULL, 'MARCO', '12345-6', 40, 0, 400);
INSERT INTO CONCILIA_TCE_MOV VALUES (10, 1, 'CREDITOS', 'TESOURARIA', '2026-01-10', NULL, 'JANEIRO A', '12345-6', 10, 0, 100);
INSERT INTO CONCILIA_TCE_MOV VALUES (11, 2, 'DEBITOS', 'TESOURARIA', '2026-01-20', NULL, 'JANEIRO B', '12345-6', 20, 0, 200);
INSERT INTO CONCILIA_TCE_MOV VALUES (12, 2, 'DEBITOS', 'TESOURARIA', '2026-01-31', NULL, 'JANEIRO C', '12345-6', 30, 0, 300);
)SQL";

std::unique_ptr<TempDatabase> banco() {
    auto db = std::make_unique<TempDatabase>();
    db->exec(clienteRoComTresEntidadesSql() + QString::fromLatin1(kBanco));
    return db;
}

// "ID_CONCILIACAO|REG_ORIGEM" of the court code's items.
QStringList itens(TempDatabase& db) {
    auto c = db.connect();
    c->Open();
    TFDQuery q(c.get());
    q.setSQL(QStringLiteral(
        "SELECT ID_CONCILIACAO, REG_ORIGEM FROM CONCILIACAO_RO WHERE EMPRESA_TCE = 1001 ORDER BY 1"));
    QStringList r;
    for (q.Open(); !q.Eof(); q.Next())
        r << q.Fields(0).AsString() + u'|' + q.Fields(1).AsString();
    return r;
}

ResultadoGeracao conciban(TempDatabase& db, int mes, QStringList* avisos = nullptr) {
    return GeraExercicio(db, {.ano = 2026, .mes = mes, .codAudesp = "1001"}, {"conciban"},
                         [avisos](TesteGeracao& g) {
                             g.acompanhamento.mensagem = [avisos](const QString& t) {
                                 if (avisos)
                                     *avisos << t;
                             };
                         });
}

// An accountant runs January, then June, then corrects January: January numbers from 1 again while
// March's item, numbered 1 by June's run, survives. No January item may be lost to that number.
TEST(NumeracaoConciliacao, JanuaryAfterJuneKeepsEveryItem) {
    DefineRespondeDialogo([](const TPedidoDialogo& p) {
        ADD_FAILURE() << "dialog: " << p.texto.toStdString();
        return int(mrOk);
    });
    auto db = banco();
    const ResultadoGeracao janeiro = conciban(*db, 1);
    EXPECT_EQ(janeiro.status, QStringList{"conciban|1|3"});
    EXPECT_EQ(itens(*db), (QStringList{"1|10", "2|11", "3|12"}));

    // June replaces everything up to its end and numbers in the movements' order: March first.
    const ResultadoGeracao junho = conciban(*db, 6);
    EXPECT_EQ(junho.status, QStringList{"conciban|1|4"});
    EXPECT_EQ(itens(*db), (QStringList{"1|5", "2|10", "3|11", "4|12"}));

    QStringList avisos;
    const ResultadoGeracao denovo = conciban(*db, 1, &avisos);
    DefineRespondeDialogo({});
    // Number 1 is March's: the first January item takes 2, the next ones 3 and 4.
    EXPECT_EQ(itens(*db), (QStringList{"1|5", "2|10", "3|11", "4|12"}));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(denovo.status, QStringList{"conciban|1|3"});
    const QByteArray& f = denovo.arquivos.value("CONCIBAN.xml");
    EXPECT_EQ(f.count("<CONCIBAN>"), 3);
    for (const char* d : {"JANEIRO A", "JANEIRO B", "JANEIRO C"})
        EXPECT_TRUE(f.contains(QByteArray("<descricaocontabancaria>") + d + "</")) << d;
    EXPECT_FALSE(f.contains("MARCO"));
}

// An item the work table refuses for a reason other than its number (a unique key of the suite's
// database on the movement) is lost: the user hears it and the layout does not claim success.
TEST(NumeracaoConciliacao, ItemRefusedForAnotherKeyIsNeverASuccess) {
    auto db = banco();
    db->exec(QStringLiteral(
        "CREATE UNIQUE INDEX UK_CONCILIACAO_REG ON CONCILIACAO_RO (REG_ORIGEM);\n"
        "INSERT INTO CONCILIACAO_RO (ID_CONCILIACAO, EMPRESA, EMPRESA_TCE, CONTA, TIPO_OPER, DATA_OPER, "
        "DESCRICAO, REG_ORIGEM) VALUES (1, 3, 2002, '777-7', '2', '2026-01-05', 'OUTRO CODIGO', 11);\n"));
    QStringList avisos;
    const ResultadoGeracao r = conciban(*db, 1, &avisos);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith("Já Existe esse ID: ")) << avisos[0].toStdString();
    EXPECT_EQ(itens(*db), (QStringList{"1|10", "2|12"}));
    EXPECT_EQ(r.status, QStringList{"conciban|0|ERRO"});
    EXPECT_EQ(r.arquivos.value("CONCIBAN.xml").count("<CONCIBAN>"), 2);
}

} // namespace
