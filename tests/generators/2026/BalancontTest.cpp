/*
 * Checks the balancont layout of the 2026 generator by running it over fixed postings and
 * comparing the XML byte for byte, along with its status and error rows. One database is loaded
 * for the whole suite and the tests just read it, while a new generator state is prepared before
 * each test. Each case sets the period with mes(), adjusts the filter and then calls
 * GeraArquivos(). The last test stands apart and pins the order and size of the 2026 profile, on
 * which the closing run relies.
 */
#include "generators/2026/dmGerador2026.h"

#include "support/GeradorFixture.h"
#include "support/RegistrosEsperados.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Lets gtest show strings as text in failure messages. It sits outside the unnamed namespace, in
// the namespace of QString, because gtest finds PrintTo by argument-dependent lookup.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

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

// The documents as the file shows them, digits alone: entity 1 is stored with punctuation,
// 11.111.111/0001-11, and must still come out like this.
const char* E1 = "11111111000111";
const char* E2 = "22222222000122";

// A test that changes the schema or the rows needs a database of its own, because this one is
// shared by the whole suite.
class BalancontTest : public GeradorFixture<TdmGerador2026> {
protected:
    // Runs once before the first test, which is why db is static and a raw pointer released in
    // TearDownTestSuite.
    static void SetUpTestSuite() {
        db = new TempDatabase();
        db->exec(QString::fromLatin1(kFixture));
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    void SetUp() override {
        // The code is given as 0010 while the table holds 10, so the match has to ignore leading
        // zeros to find entities 1 and 2.
        inicia(*db, "0010", "2026");
        for (const QString& k : TdmGerador2026::ChavesSelecao())
            dm->mtbGerarArquivos.Adiciona(k, k == QLatin1String("balancont"));
    }
    // The qualified call is needed because this overload hides the one of the base that takes a
    // file name.
    QByteArray arquivo() const { return GeradorFixture::arquivo("BALANCONT.xml"); }
    QString statusBalancont() const { return status("balancont"); }

    static TempDatabase* db;
};
TempDatabase* BalancontTest::db = nullptr;

// The first record traced: 1000 - 300 before March, less the 50 of the opening entry dated 12
// March, opens at 650 D; the debit of 200 brings it to 850 D. The 999 of kind 31 and the April
// posting stay out.
TEST_F(BalancontTest, MarchFileByteForByte) {
    mes("03 - MARÇO", "01.03.2026", "31.03.2026");
    dm->GeraArquivos();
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
    TClientDataSet& e = dm->cdsXMLErros.Dados();
    // Three records have no indicator, yet they share one error row.
    ASSERT_EQ(e.RecordCount(), 1);
    e.First();
    EXPECT_EQ(e.FieldByName("TIPO").AsString(), "balancont.xml");
    EXPECT_EQ(e.FieldByName("ERRO").AsString(), "EXISTEM TAGS VAZIAS :balancont  ");
    EXPECT_TRUE(dm->FiltroTela.ComErro);
}

// The opening of the first record sums the year's entries below kind 33: 1000 - 300 + 200 - 50 +
// 999 + 77 - 40 = 1886. The 900 credit of kind 33 is the movement, leaving 986 D.
TEST_F(BalancontTest, ClosingPeriodUsesClosingEntriesAsMovement) {
    mes("13 - FECHAMENTO", "01.01.2026", "31.12.2026");
    // Repeats the keys that SetUp added with balancont alone ticked, so that the restriction to
    // closing layouts comes from the run and not from the selection.
    for (const QString& k : TdmGerador2026::ChavesSelecao())
        dm->mtbGerarArquivos.Adiciona(k, true); // everything ticked: only the closing layouts run
    dm->GeraArquivos();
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
    ASSERT_EQ(dm->mtbGerando.RecordCount(), 2);
    EXPECT_EQ(dm->mtbGerando.Linhas()[0].ELEMENTO, "balancont");
    EXPECT_EQ(dm->mtbGerando.Linhas()[0].STATUS, 1);
    EXPECT_EQ(dm->mtbGerando.Linhas()[1].ELEMENTO, "balancorr");
    EXPECT_EQ(dm->mtbGerando.Linhas()[1].STATUS, 0);
}

// The option brings back 311110100, the account that the March file leaves out.
TEST_F(BalancontTest, ZeroBalancesKeptWhenAsked) {
    mes("03 - MARÇO", "01.03.2026", "31.03.2026");
    dm->FiltroTela.ckGerarSaldoZerado = true;
    dm->GeraArquivos();
    // The account takes number 5, between 211110100 and 522110100, so the later records move up by
    // one and the total goes from 7 to 8.
    const QByteArray zero =
        registroBalancont(E1, 5, "311110100", "", "0.00", "D", "0.00", "0.00", "0.00", "D");
    EXPECT_TRUE(arquivo().contains(zero));
    EXPECT_EQ(statusBalancont(), "1|8|balancont.xml");
}

TEST_F(BalancontTest, EntityScopeAndBadInput) {
    // Each row changes the court code, the document or the end date and states the outcome. The
    // document x is enough where no record is written; a blank one is the error case.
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
        // Removed first, because a case that writes nothing would otherwise find the file of the
        // case before and seem to have produced one.
        QFile::remove(QDir(out.path()).filePath("BALANCONT.xml"));
        // The error rows start afresh in each case, so the single row counted after the loop
        // belongs to the last one.
        dm->CriaCDSErros();
        mes("03 - MARÇO", "01.03.2026", c.dtFim);
        dm->FiltroTela.EdCodAudesp = QString::fromLatin1(c.codAudesp);
        dm->FiltroTela.EdDoc = QString::fromLatin1(c.doc);
        dm->GeraArquivos();
        EXPECT_EQ(statusBalancont(), QString::fromLatin1(c.status)) << c.nome;
        // Ties the file to the status: a file must exist with status 1 and be absent for the empty
        // and error outcomes.
        EXPECT_EQ(!arquivo().isEmpty(), c.arquivo) << c.nome;
    }
    // The last case: the entity error row, once.
    TClientDataSet& e = dm->cdsXMLErros.Dados();
    ASSERT_EQ(e.RecordCount(), 1);
    e.First();
    EXPECT_EQ(e.FieldByName("TIPO").AsString(), "LDO.xml");
}

TEST_F(BalancontTest, BlankCourtCodeCoversEveryEntity) {
    mes("03 - MARÇO", "01.03.2026", "31.03.2026");
    // Wholly empty here, where the table above uses two spaces; both forms must mean every entity.
    dm->FiltroTela.EdCodAudesp.clear();
    dm->GeraArquivos();
    // Entity 3 comes last and takes number 8, since the seven records of entities 1 and 2 precede
    // it. The check includes the closing tag, so nothing may follow.
    EXPECT_TRUE(arquivo().endsWith(registroBalancont("33333333000133", 8, "111110100", "F", "0.00", "D",
                                                     "5000.00", "0.00", "5000.00", "D") +
                                   "\r\n</Raiz>"));
}

TEST_F(BalancontTest, RunWithoutChartTableEndsWithError) {
    // A separate database, because dropping the chart table in the shared one would break the
    // other tests. It is declared before the connection and the generator, so it outlives both.
    TempDatabase vazio;
    vazio.exec(QStringLiteral("DROP TABLE CONPLA_TCE"));
    auto c = vazio.connect();
    c->Open();
    TdmGerador2026 d(c.get());
    d.CriaCDSErros();
    // Takes over the entity, document and folder prepared for the fixture's generator, so the
    // missing table is what differs; the period is then filled in field by field.
    d.FiltroTela = dm->FiltroTela;
    d.FiltroTela.CbMes = QStringLiteral("03 - MARÇO");
    d.FiltroTela.Mes = QStringLiteral("03");
    d.FiltroTela.DtIni = QStringLiteral("01.03.2026");
    d.FiltroTela.DtFim = QStringLiteral("31.03.2026");
    d.mtbGerarArquivos.Adiciona(QStringLiteral("balancont"), true);
    // A database failure leaves GeraArquivos() as an exception, unlike a blank document, which is
    // reported as a status 0 row.
    EXPECT_ANY_THROW(d.GeraArquivos());
    // The layout's row was added before its query failed, and it keeps status 2, neither success
    // (1) nor error (0).
    ASSERT_EQ(d.mtbGerando.RecordCount(), 1);
    EXPECT_EQ(d.mtbGerando.Linhas()[0].STATUS, 2);
}

// Positions count from 0, so balancont is the 28th layout and balancorr the 38th. Inserting a
// layout shifts the ones after it, and these indexes must then be changed on purpose.
TEST(Perfil2026, FortySevenLayoutsInRunOrder) {
    const TPerfilExercicio& p = TdmGerador2026::Perfil2026();
    ASSERT_EQ(p.layouts.size(), 47u);
    EXPECT_EQ(p.layouts.front().chave, "BalanceteVerificacao");
    EXPECT_EQ(p.layouts[27].chave, "balancont");
    EXPECT_EQ(p.layouts[37].chave, "balancorr");
    EXPECT_EQ(p.layouts[41].chave, "FiscalGestor");
    EXPECT_EQ(p.layouts.back().chave, "fontestransf");
    // Counts the layouts flagged as annual, so adding one or changing a flag by accident fails
    // here.
    int anuais = 0;
    for (const auto& e : p.layouts)
        anuais += e.anual ? 1 : 0;
    EXPECT_EQ(anuais, 11);
    // The two layouts of the closing run, in the order in which they must appear in its status
    // rows.
    EXPECT_EQ(p.chavesFechamento, (QStringList{"balancont", "balancorr"}));
    // The selection offers two keys more than the 47 layouts, so its size can't stand in for the
    // number of layouts.
    EXPECT_EQ(TdmGerador2026::ChavesSelecao().size(), 49);
}

} // namespace
