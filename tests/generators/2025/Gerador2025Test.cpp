#include "generators/2025/dmGerador2025.h"
#include "generators/2026/dmGerador2026.h"

#include "core/data/ClientDataSet.h"
#include "core/text/GlobaisDM.h"
#include "support/ContabilSql.h"
#include "support/RegistrosEsperados.h"
#include "tools/banco/TempDatabase.h"
#include "trial_balance/DmBalanceteAUDESP.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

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

    template <class T> std::unique_ptr<T> novo(const QString& pasta) {
        auto d = std::make_unique<T>(conn.get());
        if constexpr (std::is_same_v<T, TdmGerador2025>)
            d->CalculaBalancete = [this](int m, int t, const QString& e) {
                chamadas << QStringLiteral("%1,%2").arg(m).arg(e);
                return calculo->CALCULA_BALANCETE(m, t, e);
            };
        d->CriaCDSErros();
        TFiltroTela& f = d->FiltroTela;
        f.EdCaminho = pasta + u'/';
        f.EdDoc = QStringLiteral("11.111.111/0001-11");
        f.EdCodAudesp = QStringLiteral("1001");
        f.EdEmpresa = QStringLiteral("1");
        f.Mexer = QStringLiteral("2025");
        return d;
    }
    static void seleciona(TGeradorBase& g, const QStringList& chaves, const QStringList& marcadas) {
        g.mtbGerarArquivos.Limpa();
        for (const QString& k : chaves)
            g.mtbGerarArquivos.Adiciona(k, marcadas.isEmpty() || marcadas.contains(k));
    }
    static void periodo(TGeradorBase& g, const char* cbMes, const char* ini, const char* fim) {
        g.FiltroTela.CbMes = QString::fromUtf8(cbMes);
        g.FiltroTela.Mes = g.FiltroTela.CbMes.left(2);
        g.FiltroTela.DtIni = QString::fromLatin1(ini);
        g.FiltroTela.DtFim = QString::fromLatin1(fim);
    }
    static QByteArray le(const QString& pasta, const char* nome) {
        QFile f(QDir(pasta).filePath(QString::fromLatin1(nome)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
    static QStringList status(const TGeradorBase& g) {
        QStringList r;
        for (const auto& l : g.mtbGerando.Linhas())
            r << QStringLiteral("%1|%2|%3|%4").arg(l.ELEMENTO).arg(l.STATUS).arg(l.REGISTRO, l.ARQUIVO);
        return r;
    }
    static QStringList erros(TGeradorBase& g) {
        QStringList r;
        TClientDataSet& d = g.cdsXMLErros.Dados();
        for (d.First(); !d.Eof(); d.Next())
            r << d.FieldByName("SEQ").AsString() + u'|' + d.FieldByName("TIPO").AsString() + u'|' +
                     d.FieldByName("ERRO").AsString();
        return r;
    }

    static TempDatabase* db;
    QTemporaryDir work, out;
    std::unique_ptr<TFDConnection> conn, principal;
    std::unique_ptr<TDmBalanceteAUDESP> calculo;
    std::unique_ptr<TdmGerador2025> dm;
    QStringList chamadas;
};
TempDatabase* Gerador2025Test::db = nullptr;

const QStringList kDois{"BalanceteVerificacao", "balancont"};

TEST_F(Gerador2025Test, BothFilesOfJanuaryAndMarch) {
    seleciona(*dm, TdmGerador2025::ChavesSelecao(), kDois);
    periodo(*dm, "01 - JANEIRO", "01.01.2025", "31.01.2025");
    dm->GeraArquivos();
    // Periods 0 and 1 for each entity of the court code, in entity order.
    EXPECT_EQ(chamadas, (QStringList{"0,1", "1,1", "0,2", "1,2"}));
    EXPECT_EQ(le(out.path(), "BALANCETEVERIFICACAO.xml"), documento("2025-01-31", kDiaAbertura));

    chamadas.clear();
    periodo(*dm, "03 - MARÇO", "01.03.2025", "31.03.2025");
    dm->CriaCDSErros();
    dm->GeraArquivos();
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
    seleciona(*dm, TdmGerador2025::ChavesSelecao(), {}); // everything ticked
    periodo(*dm, "13 - FECHAMENTO", "01.01.2025", "31.12.2025");
    QFile::remove(QDir(out.path()).filePath("BALANCETEVERIFICACAO.xml"));
    dm->GeraArquivos();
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
    seleciona(*dm, TdmGerador2025::ChavesSelecao(), {});
    seleciona(*dm26, TdmGerador2026::ChavesSelecao(), {});
    for (TGeradorBase* g : {static_cast<TGeradorBase*>(dm.get()), static_cast<TGeradorBase*>(dm26.get())}) {
        periodo(*g, "03 - MARÇO", "01.03.2025", "31.03.2025");
        g->GeraArquivos();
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
    for (const auto& l : dm->mtbGerando.Linhas())
        if (erro.contains(l.ELEMENTO))
            EXPECT_EQ(l.STATUS, 0) << l.ELEMENTO.toStdString();
        else
            EXPECT_EQ(l.STATUS, saldos.contains(l.ELEMENTO) ? 1 : 3) << l.ELEMENTO.toStdString();
}

TEST_F(Gerador2025Test, BadInputNeverEndsAsSuccess) {
    seleciona(*dm, TdmGerador2025::ChavesSelecao(), {"balancont"});
    periodo(*dm, "03 - MARÇO", "01.03.2025", "31.03.2025");

    // No entity: the entity error row and an error status, no file.
    QFile::remove(QDir(out.path()).filePath("BALANCONT.xml"));
    dm->FiltroTela.EdDoc = QStringLiteral("  ");
    dm->GeraArquivos();
    EXPECT_EQ(status(*dm), QStringList{"balancont|0| ERRO | ERRO "});
    EXPECT_FALSE(QFile::exists(QDir(out.path()).filePath("BALANCONT.xml")));
    EXPECT_TRUE(erros(*dm).contains(QStringLiteral(
        "3|LDO.xml|Entidade Contábil VAZIA para gerar PPA/LDO/LOA/CDDR/Fornecedor/Balancete/Responsável")));
    dm->FiltroTela.EdDoc = QStringLiteral("11.111.111/0001-11");

    // No folder, or one that cannot be written: the run fails, nothing shows success.
    const struct {
        const char* nome;
        QString pasta;
    } pastas[] = {{"sem pasta", QStringLiteral("  ")},
                  {"pasta impossivel", QStringLiteral("/proc/nao/existe/")}};
    for (const auto& c : pastas) {
        dm->FiltroTela.EdCaminho = c.pasta;
        EXPECT_ANY_THROW(dm->GeraArquivos()) << c.nome;
        for (const auto& l : dm->mtbGerando.Linhas())
            EXPECT_NE(l.STATUS, 1) << c.nome;
    }
}

TEST_F(Gerador2025Test, MissingTableEndsTheRunWithTheLayoutStillBeingFilled) {
    TempDatabase sem;
    sem.exec(QStringLiteral("DROP TABLE CONDIA_TCE"));
    auto c = sem.connect();
    c->Open();
    TdmGerador2025 d(c.get());
    d.CriaCDSErros();
    d.FiltroTela = dm->FiltroTela;
    periodo(d, "03 - MARÇO", "01.03.2025", "31.03.2025");
    seleciona(d, TdmGerador2025::ChavesSelecao(), {"balancont"});
    EXPECT_ANY_THROW(d.GeraArquivos());
    EXPECT_EQ(status(d), QStringList{"balancont|2||"});
    EXPECT_FALSE(QFile::exists(QDir(out.path()).filePath("BALANCONT.xml")));
}

TEST(Perfil2025, FortyFourLayoutsInRunOrder) {
    const TPerfilExercicio& p = TdmGerador2025::Perfil2025();
    const TPerfilExercicio& p26 = TdmGerador2026::Perfil2026();
    // The 2026 order without the inspector, exoneration and transfer-source layouts.
    QStringList esperado;
    for (const auto& e : p26.layouts)
        if (e.chave != "FiscalGestor" && e.chave != "ExoneracaoFiscal" && e.chave != "fontestransf")
            esperado << e.chave;
    QStringList chaves;
    int anuais = 0;
    for (const auto& e : p.layouts) {
        chaves << e.chave;
        anuais += e.anual ? 1 : 0;
    }
    EXPECT_EQ(chaves, esperado);
    ASSERT_EQ(chaves.size(), 44);
    EXPECT_EQ(chaves[27], "balancont");
    EXPECT_EQ(chaves.last(), "RespTecnico");
    EXPECT_EQ(p.Localiza("SituacaoContrato")->arquivo, "SituacaoContrato.xml");
    EXPECT_EQ(anuais, 11);
    EXPECT_EQ(p.chavesFechamento, (QStringList{"balancont", "balancorr"}));
    EXPECT_EQ(TdmGerador2025::ChavesSelecao(), chaves);
    EXPECT_TRUE(p.telaPeloPerfil && p.barraGeralPorSelecionados && p.abreNaSelecao);
}

} // namespace
