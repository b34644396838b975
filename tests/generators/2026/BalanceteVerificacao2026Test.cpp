/*
 * Runs the BalanceteVerificacao layout of the 2026 generator against a temporary database and
 * compares the calls made, the XML, the status rows and the error rows. The fixture hooks
 * CalculaBalancete so that each computation is noted in chamadas and then really done over a
 * second connection; the generator reads the stored balances back and writes the file. Two tests
 * empty that hook to exercise the program's own computation. Whatever month is asked for, the
 * amounts written come from the rows stored with MES 0, so a month other than January depends on
 * those rows being there already.
 */
#include "core/Aplicacao.h"
#include "core/Dialogo.h"
#include "core/data/FDQuery.h"
#include "core/text/GlobaisDM.h"
#include "generators/2026/dmGerador2026.h"
#include "support/ContabilSql.h"
#include "support/RegistrosEsperados.h"
#include "tools/banco/TempDatabase.h"
#include "trial_balance/DmBalanceteAUDESP.h"
#include "support/MensagensSimples.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds the INSERT of one stored balance with MES fixed at 0, the opening day. The amounts are
// pasted as bare SQL numbers, so they need a decimal point; isf is quoted, and a dash there stands
// for no indicator of its own.
QString saldo0(int ug, const char* balco, const char* isf, const char* si, const char* d, const char* c,
               const char* sf) {
    // The first arg call fills %1 and the second fills %2 to %7 in one pass, so the arguments must
    // keep the order of the columns.
    return QStringLiteral(
               "INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, DB, MES, UG, BALCO, ISF, SALDO_INICIAL, "
               "DEBIT, CREDI, SALDO_FINAL) VALUES (-1, -1, 0, %1, '%2', '%3', %4, %5, %6, %7);\n")
        .arg(ug)
        .arg(QLatin1String(balco), QLatin1String(isf), QLatin1String(si), QLatin1String(d), QLatin1String(c),
             QLatin1String(sf));
}

// Entities 1 and 2 share court code 1001 and entity 3 has another, which lets the tests tell
// filtering by code from taking everything.
class BalanceteVerificacaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The mask has five groups of one digit and five of two, 15 digits in all, the length of
        // the account codes inserted below.
        AplicaMascaraConta(QStringLiteral("!9.9.9.9.9.99.99.99.99.99;0;_"));
        db = std::make_unique<TempDatabase>();
        QString s = clienteRoComTresEntidadesSql();
        // The second argument is the level, counted in groups of the mask:
        // 8.2.1.1.1.01.01.01.01.01 is level 10. Accounts marked S are synthetic and must not reach
        // the file; those marked A may.
        s += contaSql("100000000000000", 1, "S", nullptr);
        s += contaSql("110000000000000", 2, "S", nullptr);
        s += contaSql("111000000000000", 3, "A", "F");
        s += contaSql("200000000000000", 1, "S", nullptr);
        s += contaSql("210000000000000", 2, "A", nullptr);
        s += contaSql("300000000000000", 1, "S", nullptr);
        s += contaSql("310000000000000", 2, "A", "X");
        s += contaSql("800000000000000", 1, "S", nullptr);
        s += contaSql("821110101010101", 10, "A", "F"); // its ancestors are left out of the chart
        // Entities 1 and 2 get balanced postings, debit on 111 and credit on 210. Entity 3 has a
        // debit alone, so it can yield one record at most.
        s += lancamentoSql(1, "2026-01-01", 1, "111000000000000", "1000.00", "0");
        s += lancamentoSql(1, "2026-01-01", 1, "210000000000000", "0", "1000.00");
        s += lancamentoSql(2, "2026-01-01", 1, "111000000000000", "500.00", "0");
        s += lancamentoSql(2, "2026-01-01", 1, "210000000000000", "0", "500.00");
        s += lancamentoSql(3, "2026-01-01", 1, "111000000000000", "7.00", "0");
        db->exec(s);
        // The generator and the balance computation each have their own connection, so the
        // computed rows reach the generator through the database and not through shared memory.
        geradores = db->connect();
        geradores->Open();
        principal = db->connect();
        principal->Open();
        balancete = std::make_unique<TDmBalanceteAUDESP>(*principal);

        qputenv("VORM_WORK_DIR", work.path().toUtf8());
        g = std::make_unique<TdmGerador2026>(geradores.get());
        g->FiltroTela.EdCaminho = out.path() + u'/';
        g->FiltroTela.EdCodAudesp = QStringLiteral("1001");
        g->FiltroTela.EdEmpresa = QStringLiteral("1");
        // Each key is present but just this one is ticked, which is why the tests expect a single
        // status row.
        g->mtbGerarArquivos.Limpa();
        for (const QString& k : TdmGerador2026::ChavesSelecao())
            g->mtbGerarArquivos.Adiciona(k, k == QLatin1String("BalanceteVerificacao"));
        g->CriaCDSErros();
        // Notes the call as month,type,entity, such as 0,0,1, before passing it on, and returns
        // the real result so that the run reacts as it would without the hook.
        g->CalculaBalancete = [this](int mes, int tipo, const QString& e) {
            chamadas << QStringLiteral("%1,%2,%3").arg(mes).arg(tipo).arg(e);
            return balancete->CALCULA_BALANCETE(mes, tipo, e);
        };
    }

    // Sets the three period fields by hand, with no check that they agree. The end date also
    // becomes the date in the document: 31.01.2026 is written as 2026-01-31.
    void mes(const char* m, const char* fim, const char* caixa) {
        g->FiltroTela.Mes = QString::fromLatin1(m);
        g->FiltroTela.DtFim = QString::fromLatin1(fim);
        g->FiltroTela.CbMes = QString::fromUtf8(caixa);
    }
    // Returns a marker text when the file can't be opened, so that a missing file shows up
    // differently from an empty one.
    QByteArray lido() const {
        QFile f(QDir(out.path()).filePath(QStringLiteral("BALANCETEVERIFICACAO.xml")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
    // Joins each row as status|records|file. The values seen here are 1 for a written file, 3 for
    // nothing to write and 0 for an error.
    QStringList status() const {
        QStringList r;
        for (const auto& l : g->mtbGerando.Linhas())
            r << QStringLiteral("%1|%2|%3").arg(l.STATUS).arg(l.REGISTRO, l.ARQUIVO);
        return r;
    }
    // Walks the error dataset from First() to Eof, moving its cursor, and joins the fields as
    // SEQ|TIPO|ID|ERRO|SOLUCAO.
    QStringList erros() {
        QStringList r;
        TClientDataSet& d = g->cdsXMLErros.Dados();
        for (d.First(); !d.Eof(); d.Next())
            r << d.FieldByName("SEQ").AsString() + u'|' + d.FieldByName("TIPO").AsString() + u'|' +
                     d.FieldByName("ID").AsString() + u'|' + d.FieldByName("ERRO").AsString() + u'|' +
                     d.FieldByName("SOLUCAO").AsString();
        return r;
    }

    // Members are destroyed in reverse order of declaration, so this order matters: the generator
    // goes before balancete and the connections it uses, and the database goes last.
    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<TFDConnection> geradores, principal;
    std::unique_ptr<TDmBalanceteAUDESP> balancete;
    QTemporaryDir work, out;
    std::unique_ptr<TdmGerador2026> g;
    QStringList chamadas;
};

TEST_F(BalanceteVerificacaoTest, JanuaryComputesBothPeriodsPerEntityThenWritesTheOpeningDay) {
    mes("01", "31.01.2026", "01 - JANEIRO");
    g->GeraArquivos();
    // January needs the opening day as well, so month 0 is computed before month 1, entity by
    // entity. Entity 3 is absent because of its court code.
    EXPECT_EQ(chamadas, (QStringList{"0,0,1", "1,0,1", "0,0,2", "1,0,2"}));
    // The amounts run opening, credit, debit, final, with final = opening + debit - credit:
    // account 210 of entity 1 gives 0 + 0 - 1000 = -1000.00. Codes are cut to their first nine
    // digits.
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
    // The error flag is raised although the file was written with status 1.
    EXPECT_TRUE(g->FiltroTela.ComErro);
}

TEST_F(BalanceteVerificacaoTest, OtherMonthsComputeTheMonthAndStillReadTheOpeningDay) {
    mes("07", "31.07.2026", "07 - JULHO");
    g->GeraArquivos();
    EXPECT_EQ(chamadas, (QStringList{"7,0,1", "7,0,2"}));
    // July was computed, but no row with MES 0 exists yet, so there is nothing to write.
    EXPECT_EQ(status(), QStringList{"3| VAZIO | - "});
    EXPECT_FALSE(QFile::exists(QDir(out.path()).filePath(QStringLiteral("BALANCETEVERIFICACAO.xml"))));

    // Rows of the opening day as an earlier January run could have left them.
    db->exec(saldo0(1, "111000000000000", "P", "0", "5.00", "0", "5.00") +
             saldo0(1, "111000000000000", "F", "100.00", "0", "0", "0") + // opening balance only: left out
             saldo0(1, "821110101010101", "-", "0", "0", "2.50", "-2.50") +
             saldo0(1, "310000000000000", "P", "1.25", "0", "0", "1.25") +
             saldo0(1, "210000000000000", "-", "0", "7.00", "0", "7.00") +
             saldo0(1, "100000000000000", "-", "0", "5.00", "0", "5.00") + // synthetic
             saldo0(3, "111000000000000", "F", "0", "7.00", "0", "7.00")); // other court code
    chamadas.clear();
    g->GeraArquivos();
    // Month 0 is still not recomputed, so the rows inserted above survive until they are read.
    EXPECT_EQ(chamadas, (QStringList{"7,0,1", "7,0,2"}));
    // A stored indicator wins over the chart, as P does on 111000000. A dash falls back to the
    // chart, giving F on 821110101 and none on 210000000, and X in the chart comes out as FP on
    // 310000000.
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
    // Two spaces rather than an empty text, so the code has to be trimmed before it counts as
    // blank.
    g->FiltroTela.EdCodAudesp = QStringLiteral("  ");
    mes("01", "31.01.2026", "01 - JANEIRO");
    g->GeraArquivos();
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
    // Two records each for entities 1 and 2 plus the lone debit of entity 3 make five.
    EXPECT_EQ(status(), QStringList{"1|5|BalanceteVerificacao.xml"});
}

// No month (or one that is not a month): the run does not start, so nothing is recomputed and
// no stored rows are written as that month's file.
TEST_F(BalanceteVerificacaoTest, MonthThatIsNotANumberEndsTheRun) {
    // A month needs two digits and a value in range: 1 fails for its length, +1 for its sign, 00
    // and 14 for lying outside it.
    for (const char* m : {"", "ab", "+1", "1", "00", "14"}) {
        chamadas.clear();
        mes(m, "", "");
        EXPECT_THROW(g->GeraArquivos(), std::runtime_error) << m;
        // The hook was never called and no status row was added, so the month is checked before
        // the run touches either.
        EXPECT_TRUE(chamadas.isEmpty()) << m;
        EXPECT_TRUE(status().isEmpty()) << m;
        EXPECT_FALSE(QFile::exists(QDir(out.path()).filePath(QStringLiteral("BALANCETEVERIFICACAO.xml"))));
    }
}

// The program's own computation: a chart that needs updating is shown once per entity, and the
// layout ends with an error row per entity and no file, instead of writing the rows stored before
// as this month's.
TEST_F(BalanceteVerificacaoTest, ChartNeedingUpdateEndsTheLayoutWithoutAFile) {
    // A precondition: with no global instance around, the computation below can't come from one
    // left over.
    ASSERT_EQ(DmBalanceteAUDESP, nullptr);
    // One chart row without N1 is enough to stop the computation. The chart is common to the
    // entities, so both 1 and 2 stop.
    db->exec(QStringLiteral("UPDATE CONPLA_TCE SET N1 = NULL WHERE BALCO = '210000000000000';"));
    // Rows of an earlier computation are stored for the period.
    db->exec(saldo0(1, "111000000000000", "F", "0", "99.00", "0", "99.00"));
    // An empty function makes the generator use its own computation instead of the noted one.
    g->CalculaBalancete = {};
    QStringList mensagens, dialogos;
    // The computation's stops reach the user through the run, not as a dialog of the engine.
    g->OnMensagem = [&](const QString& t) { mensagens << t; };
    CapturaMensagens([&](const QString& t, const QString&, TIconeMensagem) { dialogos << t; });
    mes("07", "31.07.2026", "07 - JULHO");
    g->GeraArquivos();
    // Must be undone before the test returns: the capture is global and its lambda refers to
    // dialogos, a local that dies with this body.
    CapturaMensagens(nullptr);
    EXPECT_EQ(mensagens, QStringList(2, TDmBalanceteAUDESP::MsgAtualizarPlano()));
    EXPECT_EQ(dialogos, QStringList());
    // The layout gets one status row, however many entities failed; the detail by entity is in the
    // error rows.
    EXPECT_EQ(status(), QStringList{"0| ERRO | ERRO "});
    EXPECT_EQ(lido(), QByteArray("<no file>"));
    const QString motivo = TDmBalanceteAUDESP::MsgAtualizarPlano();
    // The limit of 256 characters covers the prefix and the reason together, while the advice
    // after it is not cut. The ID field carries the entity.
    EXPECT_EQ(erros(), (QStringList{
                           "3|BALANCETEVERIFICACAO.xml|1|" +
                               QStringLiteral("BALANCETE NÃO CALCULADO PARA A ENTIDADE 1: %1").arg(motivo).left(256) +
                               "|Corrigir o motivo indicado e gerar novamente ",
                           "3|BALANCETEVERIFICACAO.xml|2|" +
                               QStringLiteral("BALANCETE NÃO CALCULADO PARA A ENTIDADE 2: %1").arg(motivo).left(256) +
                               "|Corrigir o motivo indicado e gerar novamente ",
                       }));
    EXPECT_TRUE(g->FiltroTela.ComErro);
}

// Diary rows without a date stay out of the balances, and the log says how many.
TEST_F(BalanceteVerificacaoTest, UndatedPostingsAreCountedInTheLog) {
    // The two rows balance each other, 5 debit against 5 credit, so their absence shows in the
    // count and not in a difference between the sides.
    db->exec(QStringLiteral("INSERT INTO CONDIA_TCE (UG, DB, DATAE, IE, BALCO, DEBIT, CREDI) "
                            "VALUES (1, -1, NULL, 4, '111000000000000', 5, 0);"
                            "INSERT INTO CONDIA_TCE (UG, DB, DATAE, IE, BALCO, DEBIT, CREDI) "
                            "VALUES (1, -1, NULL, 4, '210000000000000', 0, 5);"));
    g->CalculaBalancete = {};
    mes("07", "31.07.2026", "07 - JULHO");
    g->GeraArquivos();
    // Looks for this row among the others, since the run may log further errors. Entity 1 has both
    // undated rows, hence the count of 2.
    EXPECT_TRUE(erros().contains(
        "3|BALANCETEVERIFICACAO.xml|1|2 LANÇAMENTO(S) SEM DATA FORA DO BALANCETE DA ENTIDADE 1|Informar a data "
        "dos lançamentos do diário da entidade 1 "))
        << erros().join(u'\n').toStdString();
}

} // namespace
