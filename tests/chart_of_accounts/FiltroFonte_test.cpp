/*
 * Runs the conditions that FiltrosFonte builds against a real database and compares some of their
 * texts literally. The fixture creates one table of postings for its whole suite, each test opens
 * its own connection, and seleciona turns a condition into the set of row ids it matches, so
 * conditions are judged by effect and not by wording. The tests on the fixture check which rows
 * each group takes and that the SQL runs for several states and years. The remaining tests need no
 * database: they cover the check list, the exact text by year and state, and the refusal of
 * aliases.
 */
#include "chart_of_accounts/FiltroFonte.h"
#include "chart_of_accounts/PCASPDataVorm.h"
#include "core/data/FDConnection.h"
#include "tools/banco/TempDatabase.h"

#include "tests/chart_of_accounts/ImprimeQt.h"
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <set>

namespace {

// Postings of 2024, one per resource group, on a table that carries every funding-source column
// the conditions read; the same table serves as the previous-year alias P (joined to itself).
class FiltroFonteBanco : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Sharing one database works because the tests
    // only select from it; a test that changed a row would alter the ids the others expect.
    static void SetUpTestSuite() {
        banco = new TempDatabase({"pcasp"}, "FONTES.FDB");
        // The three small tables mark COVID-19 money through FILTROPADRAO. Only the VINCODIGO
        // entry ('099', '0001') meets a posting, row 8; no posting carries EVGRUPO 100 or FONRO
        // 77000. Its mark is in lower case while the other two are in upper case.
        banco->exec(
            "CREATE TABLE MOV (ID INTEGER NOT NULL PRIMARY KEY, FONTE_STN VARCHAR(20), COMPFR_STN "
            "VARCHAR(4), "
            "TIPO_MSC VARCHAR(2), FUNCAO VARCHAR(2), SUBFUNCAO VARCHAR(3), CFPRO VARCHAR(30), CFPRO_ANT "
            "VARCHAR(30), "
            "TIPO_VORM VARCHAR(2), BALCO VARCHAR(21), CONTA VARCHAR(20), FONRO VARCHAR(5), FONCODIGO "
            "VARCHAR(4), "
            "FONGRUPO VARCHAR(3), VINGRUPO VARCHAR(3), VINCODIGO VARCHAR(4), EVGRUPO VARCHAR(3), EVCODIGO "
            "VARCHAR(4));"
            "CREATE TABLE VINCODIGO (VINGRUPO VARCHAR(3), VINCODIGO VARCHAR(4), FILTROPADRAO VARCHAR(1000));"
            "CREATE TABLE EVCODIGO (EVGRUPO VARCHAR(3), EVCODIGO VARCHAR(4), FILTROPADRAO VARCHAR(1000));"
            "CREATE TABLE FONRO (FONRO VARCHAR(5), FILTROPADRAO VARCHAR(1000));"
            "INSERT INTO VINCODIGO VALUES ('099', '0001', 'covid19');"
            "INSERT INTO VINCODIGO VALUES ('001', '0001', NULL);"
            "INSERT INTO EVCODIGO VALUES ('100', '0001', 'COVID19');"
            "INSERT INTO FONRO VALUES ('77000', 'COVID19');");
        // Each string is the VALUES list of one INSERT, so its 14 values must stay in the order of
        // the column list below. Row 9 has no function, subfunction or CFPRO and shows its
        // programme only in CFPRO_ANT, which is why it is expected through alias P and not through
        // A.
        const char* linhas[] = {
            // id, fonte, compl., msc, funcao, subf., cfpro, cfpro_ant, etapa, balco, conta, fonro, foncod.,
            // vingr.
            // 1 education 25 %, infant (creche)
            "1, '1.500.0000', '1001', NULL, '12', '365', '12.365.0001', NULL, 'CR', '622130100', NULL, "
            "'100', '50', '001'",
            // 2 education 25 %, fundamental
            "2, '1.500.0000', '1001', NULL, '12', '361', '12.361.0002', NULL, 'EF', '622130100', NULL, "
            "'100', '50', '001'",
            // 3 Fundeb 70 %, fundamental
            "3, '1.540.0000', '1070', NULL, '12', '361', '12.361.0002', NULL, 'EF', '622130100', NULL, "
            "'100', '50', '001'",
            // 4 Fundeb other uses, fundamental
            "4, '1.540.0000', '0', NULL, '12', '361', '12.361.0002', NULL, 'EF', '622130100', NULL, '100', "
            "'50', '001'",
            // 5 health 15 %
            "5, '1.500.0000', '1002', NULL, '10', '301', '10.301.0005', NULL, NULL, '622130100', NULL, "
            "'100', '50', '001'",
            // 6 unearmarked
            "6, '1.500.0000', '0', NULL, '04', '122', '04.122.0006', NULL, NULL, '622130100', '12345', "
            "'100', '00', '001'",
            // 7 federal individual amendment
            "7, '1.706.0000', '3110', NULL, '15', '451', '15.451.0007', NULL, NULL, '622130100', NULL, "
            "'100', '50', '001'",
            // 8 COVID-19 money, marked by its earmark
            "8, '1.602.0000', '0', NULL, '08', '244', '08.244.0008', NULL, NULL, '622130100', NULL, '72000', "
            "'50', '099'",
            // 9 payable of an earlier year, education 25 %, fundamental
            "9, '2.500.0000', '1001', NULL, NULL, NULL, NULL, '12.361.0002', 'EF', '321110100', NULL, '100', "
            "'50', '001'",
            // 10 earmarked health
            "10, '1.600.0000', '0', NULL, '10', '302', '10.302.0010', NULL, NULL, '622130100', NULL, '100', "
            "'50', '001'",
        };
        for (const char* linha : linhas)
            banco->exec(QStringLiteral(
                            "INSERT INTO MOV (ID, FONTE_STN, COMPFR_STN, TIPO_MSC, FUNCAO, SUBFUNCAO, CFPRO, "
                            "CFPRO_ANT, TIPO_VORM, BALCO, CONTA, FONRO, FONCODIGO, VINGRUPO) VALUES (%1);")
                            .arg(QLatin1String(linha)));
        // Completes the keys with the same values in every row. Row 8 becomes ('099', '0001') and
        // so meets the covid19 entry, while the others become ('001', '0001'), whose FILTROPADRAO
        // is null.
        banco->exec("UPDATE MOV SET VINCODIGO = '0001', EVGRUPO = '001', EVCODIGO = '0001';");
    }
    static void TearDownTestSuite() {
        delete banco;
        banco = nullptr;
    }
    // The connection belongs to the fixture object, which is destroyed after each test, so it is
    // gone before TearDownTestSuite deletes the database.
    void SetUp() override { conexao = banco->connect(); }

    // The ids of the rows that the condition selects.
    std::set<int> seleciona(const QString& condicao) {
        // Accounting data and rules sit in the same database here, so one connection serves both
        // roles.
        TPCASPDataVorm dados(conexao.get(), conexao.get());
        // The join on ID puts the same row behind A and P, so a condition may name either alias or
        // both. The condition is appended right after "where": an empty one leaves an incomplete
        // statement, so callers that may get an empty text have to test for it first.
        const TPCASPDados r = dados.DadosSistema(
            QStringLiteral("select A.ID from MOV A join MOV P on P.ID = A.ID where ") + condicao);
        std::set<int> ids;
        for (int i = 0; i < r.RecordCount(); ++i)
            ids.insert(r.Valor(i, 0).toInt());
        return ids;
    }

    static TempDatabase* banco;
    std::unique_ptr<TFDConnection> conexao;
};
TempDatabase* FiltroFonteBanco::banco = nullptr;

} // namespace

// Checks the selected ids exactly, so a group that takes a neighbour's row fails just as one that
// misses its own. Rows 1 to 4 differ only in source, complement, subfunction, programme and stage,
// which makes them the close cases.
TEST_F(FiltroFonteBanco, CadaGrupoSelecionaSoSuasLinhas) {
    const FiltrosFonte go("GO", 2024);
    struct Caso {
        int opcao;
        std::set<int> atual;    // alias A only
        std::set<int> anterior; // alias P only (earlier years' payables)
    };
    // An empty set is an expectation too: the condition must run and select nothing.
    // frInfantilPreEscola, for example, must not take row 1, although that row also has
    // subfunction 365.
    const Caso recurso[] = {
        {frInfantilCreche, {1}, {}},
        {frInfantilPreEscola, {}, {}},
        {frFundamental, {2}, {9}},
        {frFundebProfCreche, {}, {}},
        {frFundebProfFundamental, {3}, {}},
        {frFundebOutrosFundamental, {4}, {}},
        {frCovid19, {8}, {8}},
        {frSaudeProprios, {5}, {}},
        {frSaudeVinculado, {10}, {}},
        {frNaoVinculado, {6}, {}},
        {frEmendaIndividual, {7}, {}},
        {frEmendaBancada, {}, {}},
    };
    for (const Caso& c : recurso) {
        SCOPED_TRACE(c.opcao);
        EXPECT_EQ(seleciona(go.Recurso("A", "", c.opcao, nullptr)), c.atual);
        const QString anterior = go.Recurso("", "P", c.opcao, nullptr);
        if (c.opcao != frCovid19) { // the other parts name the current year's account
            // With both aliases the two parts are alternatives, so the result is the union of both
            // columns: frFundamental gives {2} through A and {9} through P, together {2, 9}.
            EXPECT_EQ(seleciona(go.Recurso("A", "P", c.opcao, nullptr)), [&] {
                std::set<int> u = c.atual;
                u.insert(c.anterior.begin(), c.anterior.end());
                return u;
            }());
        } else {
            // This condition can stand on alias P alone. Since P is the same row as A in the join,
            // it finds row 8 again.
            EXPECT_EQ(seleciona(anterior), c.anterior);
        }
    }

    // These groups are broader than the ones above: option 0 takes rows 1, 2 and 9 together, all
    // with complement 1001, whatever their stage or the first digit of their source.
    const std::pair<int, std::set<int>> vinculos[] = {
        {0, {1, 2, 9}}, {2, {3}}, {3, {4}}, {4, {8}}, {5, {5}}, {7, {6}},
    };
    for (const auto& [opcao, ids] : vinculos)
        EXPECT_EQ(seleciona(go.Vinculos("A", opcao, nullptr)), ids) << opcao;
    EXPECT_EQ(seleciona(go.Transferencias("A", 0, nullptr)), std::set<int>({8}));
    EXPECT_EQ(seleciona(go.Transferencias("A", 1, nullptr)), std::set<int>({7}));
    EXPECT_EQ(seleciona(go.Transferencias("A", 2, nullptr)), std::set<int>());
    // Row 6 is the only one with FONCODIGO '00'; the others have '50'. Cast to a number it is 0,
    // which is in the lists of both GO and RO.
    EXPECT_EQ(seleciona(go.RecursosOrdinarios("A")), std::set<int>({6}));
    EXPECT_EQ(seleciona(FiltrosFonte("RO", 2024).RecursosOrdinarios("A")), std::set<int>({6}));
    // MT marks COVID-19 money by its court source
    EXPECT_EQ(seleciona(FiltrosFonte("MT", 2024).Transferencias("A", 0, nullptr)), std::set<int>({8}));
}

// Only asks whether the engine accepts each condition; which rows come back does not matter here.
// A misspelt column or an unbalanced parenthesis in a branch for one state or year would throw
// inside seleciona.
TEST_F(FiltroFonteBanco, TodaCondicaoEhSQLValidaEmTodoEstadoEExercicio) {
    for (const char* uf : {"GO", "MT", "RS", "SP", "RN", "RO"}) {
        // The years lie on both sides of the points where the texts change, such as 2019 and 2020
        // or 2025 and 2026, so each variant reaches the engine.
        for (int ano : {2019, 2020, 2021, 2022, 2025, 2026}) {
            const FiltrosFonte f(uf, ano);
            SCOPED_TRACE(std::string(uf) + " " + std::to_string(ano));
            // only COVID-19 depends on the state; only it may go without the current-year alias
            const bool todas = std::string(uf) == "GO";
            // GO goes through all 16 options and the other states only through COVID-19. With the
            // alias pairs below that gives GO 15 * 2 + 3 = 33 conditions a year and every other
            // state 3.
            for (int opcao = 0; opcao < 16; ++opcao) {
                if (!todas && opcao != frCovid19)
                    continue;
                for (const auto& [a, p] : {std::pair{"A", "P"}, std::pair{"A", ""}, std::pair{"", "P"}}) {
                    if (*a == '\0' && opcao != frCovid19)
                        continue;
                    const QString c = f.Recurso(a, p, opcao, nullptr);
                    // An assertion and not an expectation: an empty text would make seleciona fail
                    // with a syntax error that hides the real cause.
                    ASSERT_FALSE(c.isEmpty()) << opcao;
                    EXPECT_NO_THROW(seleciona(c)) << c.toStdString();
                }
            }
            for (int opcao = 0; opcao < 8; ++opcao)
                EXPECT_NO_THROW(seleciona(f.Vinculos("A", opcao, nullptr))) << opcao;
            for (int opcao = 0; opcao < 3; ++opcao)
                EXPECT_NO_THROW(seleciona(f.Transferencias("A", opcao, nullptr))) << opcao;
            const QString ordinarios = f.RecursosOrdinarios("A");
            // A state without a rule of its own returns an empty text, as SC does in the text test
            // below, and there is nothing to run.
            if (!ordinarios.isEmpty()) {
                EXPECT_NO_THROW(seleciona(ordinarios));
            }
        }
    }
}

// Follows the check list through its two steps: one call fills the model and returns no condition,
// a later call reads the ticks and builds one. The same model is passed to all three methods, so
// each fill must replace what the previous one left.
TEST(FiltroFonte, ListaDeMarcar) {
    const FiltrosFonte sp("SP", 2024);
    QStandardItemModel lista;
    // A leftover item that the fill has to remove; if it stayed, the count below would be 17.
    lista.appendRow(new QStandardItem("antigo"));
    EXPECT_EQ(sp.Recurso("A", "", frPreencheLista, &lista), "");
    ASSERT_EQ(lista.rowCount(), 16);
    EXPECT_EQ(lista.item(0)->text(), "Ensino Infantil - Creche (R.Próprios-25%)");
    EXPECT_EQ(lista.item(15)->text(), "Transf.União Emenda Parlam. bancada");
    EXPECT_EQ(sp.Recurso("A", "", frMontaLista, &lista), ""); // nothing ticked

    lista.item(0)->setCheckState(Qt::Checked);
    lista.item(13)->setCheckState(Qt::Checked);
    const QString c0 = sp.Recurso("A", "", 0, nullptr);
    const QString c13 = sp.Recurso("A", "", 13, nullptr);
    // each condition once, without the parentheses a single option gets, joined and enclosed
    const auto sem = [](const QString& c) { return c.mid(1, c.size() - 2); };
    EXPECT_EQ(sp.Recurso("A", "", frMontaLista, &lista), "(" + sem(c0) + " OR " + sem(c13) + ")");
    // Given a list of values, the order of the list decides the order of the conditions, so 13
    // comes before 0 here. 16 and 17 lie past the last option, 15, and add nothing.
    const QList<int> valores{13, 16, 17, 0};
    EXPECT_EQ(sp.Recurso("A", "", frMontaLista, nullptr, &valores), "(" + sem(c13) + " OR " + sem(c0) + ")");

    // Here 9 asks for the fill, after which the list holds the 8 options 0 to 7. Transferencias
    // has 3 options and uses 4 to fill and 3 to build from the ticks.
    EXPECT_EQ(sp.Vinculos("A", 9, &lista), "");
    ASSERT_EQ(lista.rowCount(), 8);
    EXPECT_EQ(lista.item(2)->text(), "Fundeb Magistério");
    EXPECT_EQ(sp.Transferencias("A", 4, &lista), "");
    ASSERT_EQ(lista.rowCount(), 3);
    lista.item(1)->setCheckState(Qt::Checked);
    // A single tick gives its condition without any OR. It is option 1, the one that selects row 7
    // above, whose complement is 3110.
    EXPECT_EQ(sp.Transferencias("A", 3, &lista), "((A.compfr_stn = '3110'))");
    EXPECT_EQ(DescricaoFonteRecurso(16), "");
}

TEST(FiltroFonte, TextosPorExercicioEEstado) {
    EXPECT_EQ(FiltrosFonte("SC", 2024).RecursosOrdinarios("A"), "");
    // The alias goes into the text as given, in front of the column name.
    EXPECT_EQ(FiltrosFonte("RO", 2024).RecursosOrdinarios("DESP"),
              " ( CAST(DESP.FONCODIGO AS INTEGER) IN (00,01) ) ");
    EXPECT_EQ(
        FiltrosFonte("GO", 2024).RecursosOrdinarios("A"),
        "((CAST(A.FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR (CAST(A.FONCODIGO AS INTEGER) IN (90,91,92,93) "
        "AND A.VINGRUPO IN ('024','028','032')))");
    // own education sources change at 2020 and 2022
    EXPECT_TRUE(FiltrosFonte("SP", 2019).Recurso("A", "", 0, nullptr).contains("'_.111%'"));
    // In LIKE an underscore stands for any one character, so the 2019 pattern takes both 1.111 and
    // 2.111 while the 2020 one takes only sources that begin with 1.
    EXPECT_TRUE(FiltrosFonte("SP", 2020).Recurso("A", "", 0, nullptr).contains("'1.111%'"));
    EXPECT_TRUE(FiltrosFonte("SP", 2022).Recurso("A", "", 0, nullptr).contains("'_.503%'"));
    EXPECT_EQ(
        FiltrosFonte("SP", 2021).Vinculos("A", 3, nullptr),
        "((A.FONTE_STN LIKE '_.113%' OR A.FONTE_STN LIKE '_.115%' OR A.FONTE_STN LIKE '_.116.0040%' OR "
        "A.FONTE_STN LIKE '_.117.0040%' OR A.FONTE_STN LIKE '_.119%' OR A.FONTE_STN LIKE '_.129.0040%'))");
    // The same option has four patterns in 2020 against the six of 2021 above.
    EXPECT_EQ(FiltrosFonte("SP", 2020).Vinculos("A", 3, nullptr).count(" LIKE "), 4);
    EXPECT_TRUE(FiltrosFonte("SP", 2026).Recurso("A", "", 6, nullptr).contains("IN (1071,1072)"));
    EXPECT_FALSE(FiltrosFonte("SP", 2025).Recurso("A", "", 6, nullptr).contains("1071"));
    // Without any alias there is no column to name, so the condition is empty and no exception is
    // thrown.
    EXPECT_EQ(FiltrosFonte("SP", 2024).Recurso("", "", 0, nullptr), "");
}

// An alias becomes part of the SQL text and cannot be passed as a parameter, so anything other
// than a plain name must throw before a condition is built. The samples include a qualified name,
// a leading digit, a comment mark and a quote.
TEST(FiltroFonte, ApelidoQueNaoEhNomeERecusado) {
    const FiltrosFonte sp("SP", 2024);
    for (const char* alias : {"A; drop table x", "A.B", "1A", "A--", "A'"}) {
        EXPECT_THROW(sp.Recurso(alias, "", 0, nullptr), std::invalid_argument) << alias;
        // The previous-year alias is checked as well, even when the first one is valid.
        EXPECT_THROW(sp.Recurso("A", alias, 0, nullptr), std::invalid_argument) << alias;
        EXPECT_THROW(sp.Vinculos(alias, 0, nullptr), std::invalid_argument) << alias;
        EXPECT_THROW(sp.Transferencias(alias, 0, nullptr), std::invalid_argument) << alias;
        EXPECT_THROW(sp.RecursosOrdinarios(alias), std::invalid_argument) << alias;
    }
}
