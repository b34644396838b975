/*
 * Checks how TPCASP gets from an expense or revenue code, as a user types it, to the accounts and
 * filters of its rule. The code is split into segments, brought to the width the state uses and
 * looked up for the state and year whose rules apply. The fixture shares an accounting database, a
 * filled rule database and an empty one, and servico builds a new service on them for each case.
 * The last two tests need no database: one uses FakePCASPDataAccess with its default answers, the
 * other works on TCatec and TCodre directly.
 */
#include "chart_of_accounts/Catec.h"
#include "chart_of_accounts/PCASP.h"
#include "chart_of_accounts/PCASPDataVorm.h"
#include "core/data/FDConnection.h"
#include "tests/chart_of_accounts/FakePCASPDataAccess.h"
#include "tools/banco/TempDatabase.h"

#include "tests/chart_of_accounts/ImprimeQt.h"

#include <gtest/gtest.h>

namespace {

// Rules of 2024 for the standard states (under SP) and for RO, the national classification (ZZ),
// and an RS municipality's own sub-element in the accounting database.
class Mapeamento : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        contas = new TempDatabase({"accounting"}, "VORM2024.FDB");
        // The single client is of GO, yet the cases use other states as well, because the state is
        // an argument of the service. Of the two sub-elements only the first may be found; the
        // second has 'S' in the third column, which marks it as imported.
        contas->exec(
            "INSERT INTO CADCLI (EST, MEXER, CGC, PCASP) VALUES ('GO', '2024', '1', 'S');"
            "INSERT INTO TABCATEC_SUB VALUES ('3.3.90.30.99.01', 'S', 'N', '/*CONTA*/ = ''331''', "
            "'/*CONTA*/ = ''213''', '33199', '21399');"
            "INSERT INTO TABCATEC_SUB VALUES ('3.3.90.30.99.02', 'S', 'S', 'x', 'y', 'importado', '');");
        regras = new TempDatabase({"pcasp"}, "TCE_PCASP.FDB");
        // The key width is part of each state's rules: 10 digits under SP, 14 for RO and RS, 8 in
        // the national classification under ZZ. Most rules carry an account text of their own,
        // such as 'de2023' or 'ro-sub', so a wrong match shows which row was taken.
        regras->exec(
            "INSERT INTO ESTADOS_PCASP VALUES ('SP', 'S', 'S', 'S', '2014');"
            "INSERT INTO ESTADOS_PCASP VALUES ('GO', 'S', 'S', 'S', '2014');"
            "INSERT INTO ESTADOS_PCASP VALUES ('RO', 'N', 'N', 'N', '2015');"
            "INSERT INTO ESTADOS_PCASP VALUES ('RS', 'N', 'N', 'N', '2015');"
            // the placeholder twice: both become BALCO
            "INSERT INTO TABCATEC (CATEC, UF, ANO, EMPENHO_DEBITO, EMPENHO_CREDITO, CONTA_VARIACAO, "
            "CONTA_COMPETEN) "
            "VALUES ('3390300100', 'SP', '2024', '/*CONTA*/ LIKE ''3321%'' AND /*CONTA*/ <> ''33211''', "
            "'/*CONTA*/ LIKE ''2131%''', '332110100', '213110100');"
            "INSERT INTO TABCATEC (CATEC, UF, ANO, CONTA_VARIACAO) VALUES ('3390300100', 'SP', '2023', "
            "'de2023');"
            "INSERT INTO TABCATEC (CATEC, UF, ANO, CONTA_VARIACAO) VALUES ('33903001000000', 'RO', '2024', "
            "'ro');"
            "INSERT INTO TABCATEC (CATEC, UF, ANO, CONTA_VARIACAO) VALUES ('33903001000123', 'RO', '2024', "
            "'ro-sub');"
            "INSERT INTO TABCATEC (CATEC, UF, ANO, CONTA_VARIACAO) VALUES ('33903001000000', 'RS', '2024', "
            "'rs');"
            "INSERT INTO TABRECEITA VALUES ('1112500100', 'SP', '2024', '/*CONTA*/ LIKE ''4112%''', "
            "'/*CONTA*/ LIKE ''1121%''', '411250100', '112110100');"
            "INSERT INTO TABRECEITA (CODRE, UF, ANO, CONTA_VARIACAO) VALUES ('11125001000000', 'RO', '2024', "
            "'ro');"
            // national classification: 3.3.90.30 synthetic and .01 analytic, 3.1.90.01, 9.9.99.99.99
            "INSERT INTO TABCATEC (CATEC, UF, ANO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO, "
            "DESCRICAO) "
            "VALUES ('33903000', 'ZZ', '2024', '3', '3', '90', '30', '00', 'S', 'MATERIAL DE CONSUMO');"
            "INSERT INTO TABCATEC (CATEC, UF, ANO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO, "
            "DESCRICAO) "
            "VALUES ('33903001', 'ZZ', '2024', '3', '3', '90', '30', '01', 'A', 'COMBUSTIVEIS');"
            "INSERT INTO TABCATEC (CATEC, UF, ANO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO, "
            "DESCRICAO) "
            "VALUES ('31900100', 'ZZ', '2024', '3', '1', '90', '01', '00', 'A', 'APOSENTADORIAS');"
            "INSERT INTO TABCATEC (CATEC, UF, ANO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO, "
            "DESCRICAO) "
            "VALUES ('99999999', 'ZZ', '2024', '9', '9', '99', '99', '99', 'A', 'RESERVA');");
        // Has the tables but no rows, so queries succeed and return nothing. A rule database
        // without tables would make the constructor throw instead.
        vazia = new TempDatabase({"pcasp"}, "TCE_PCASP.FDB");
    }
    static void TearDownTestSuite() {
        delete contas;
        delete regras;
        delete vazia;
        contas = regras = vazia = nullptr;
    }
    void SetUp() override {
        conexao = contas->connect();
        conexaoPCASP = regras->connect();
        conexaoVazia = vazia->connect();
    }
    // The service works through the connections of the fixture, so it must not outlive the test.
    // The final -1 names no client database, which is enough with one row in CADCLI.
    TPCASP servico(const QString& uf, const QString& exercicio = "2024", bool regrasVazias = false) {
        return TPCASP(uf, exercicio,
                      std::make_shared<TPCASPDataVorm>(conexao.get(), regrasVazias ? conexaoVazia.get()
                                                                                   : conexaoPCASP.get()),
                      -1);
    }

    static TempDatabase* contas;
    static TempDatabase* regras;
    static TempDatabase* vazia;
    std::unique_ptr<TFDConnection> conexao, conexaoPCASP, conexaoVazia;
};
TempDatabase* Mapeamento::contas = nullptr;
TempDatabase* Mapeamento::regras = nullptr;
TempDatabase* Mapeamento::vazia = nullptr;

} // namespace

TEST_F(Mapeamento, CodigoDaDespesaComoOUsuarioEscreve) {
    struct Caso {
        const char* uf;
        const char* exercicio;
        const char* catec;
        const char* contaDebito; // "" = no rule
    };
    // For GO, 3.3.90.30.01 becomes 33903001 plus "00", that is 3390300100, and is found under SP.
    // For RO the same code is filled up to 33903001000000. In RS the municipality's sub-elements
    // are stored with dots, so 3.3.90.30.99.01 is found there and 3390309901 is not.
    const Caso casos[] = {
        // GO follows the standard rules: key of 8 digits + "00", looked up under SP
        {"GO", "2024", "3.3.90.30.01", "332110100"},
        {"GO", "2024", "33903001", "332110100"},
        {"GO", "2024", "3390300100", "332110100"},
        {"GO", "2024", "3.3.90.30.01.00", "332110100"},
        {"GO", "2024", " 3.3.90.30.01 ", "332110100"},
        {"GO", "2023", "3.3.90.30.01", "de2023"},
        {"GO", "2025", "3.3.90.30.01", ""},
        {"GO", "2024", "3.3.90.30.02", ""},
        {"GO", "2024", "3.3.9O.30.01", ""},
        {"GO", "2024", "' or '1'='1", ""},
        {"GO", "2024", "", ""},
        // RO: six-digit sub-element
        {"RO", "2024", "3.3.90.30.01", "ro"},
        {"RO", "2024", "33903001", "ro"},
        {"RO", "2024", "3.3.90.30.01.000123", "ro-sub"},
        {"RO", "2024", "33903001000123", "ro-sub"},
        {"RO", "2024", "3.3.90.30.01.01", ""},
        // RS: the rule database first, then the municipality's valid, not imported sub-elements
        {"RS", "2024", "3.3.90.30.01", "rs"},
        {"RS", "2024", "3.3.90.30.99.01", "33199"},
        {"RS", "2024", "3.3.90.30.99.02", ""},
        {"RS", "2024", "3390309901", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.exercicio + " " + c.catec);
        auto pcasp = servico(c.uf, c.exercicio);
        const auto r = pcasp.RetornaDespesa(c.catec);
        // A code without a rule still gives an object, one whose texts are all empty, so callers
        // test the account and not the pointer.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->GetContaDebito(), c.contaDebito);
        if (QString(c.contaDebito).isEmpty()) {
            EXPECT_EQ(r->GetFiltroDebito(), "");
            EXPECT_EQ(r->GetFiltroCredito(), "");
            EXPECT_EQ(r->GetContaCredito(), "");
        }
    }
    auto go = servico("GO");
    const auto r = go.RetornaDespesa("3.3.90.30.01");
    EXPECT_EQ(r->GetFiltroDebito(), "BALCO LIKE '3321%' AND BALCO <> '33211'");
    EXPECT_EQ(r->GetFiltroCredito(), "BALCO LIKE '2131%'");
    EXPECT_EQ(r->GetContaCredito(), "213110100");
    auto rs = servico("RS");
    // The municipality's filter gets the same replacement of the placeholder as the filters of the
    // rule database.
    EXPECT_EQ(rs.RetornaDespesa("3.3.90.30.99.01")->GetFiltroCredito(), "BALCO = '213'");
}

TEST_F(Mapeamento, CodigoDaReceitaCortadoNaLarguraDoEstado) {
    struct Caso {
        const char* uf;
        const char* codre;
        const char* contaV;
    };
    // Revenue codes are cut to the state's width but not filled up. 1112500100999 is cut to
    // 1112500100 for SP and found, while 1.1.1.2.50 stays 111250 and finds nothing. GO uses SP's
    // rules, but its 8 digits never equal a key of 10.
    const Caso casos[] = {
        {"GO", "1.1.1.2.50.0.1", ""},             // GO keeps 8 digits: 11125001 has no rule
        {"SP", "1.1.1.2.50.0.1.00", "411250100"}, // SP keeps 10 from 2019
        {"SP", "1112500100999", "411250100"},
        {"SP", "1.1.1.2.50", ""},
        {"RO", "1.1.1.2.50.0.1.00.00.00", "ro"},
        {"RO", "1.1.1.2.50.0.1", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.codre);
        auto pcasp = servico(c.uf);
        EXPECT_EQ(pcasp.RetornaReceita(c.codre)->GetCONTA_BALCO_PATRIM_V(), c.contaV);
    }
    auto sp = servico("SP");
    // V takes the first filter and the first account of the TABRECEITA row, C the second of each.
    // Swapping them would exchange accounts 4112... and 1121....
    const auto r = sp.RetornaReceita("1.1.1.2.50.0.1.00");
    EXPECT_EQ(r->GetFILTRO_BALCO_PATRIM_V(), "BALCO LIKE '4112%'");
    EXPECT_EQ(r->GetFILTRO_BALCO_PATRIM_C(), "BALCO LIKE '1121%'");
    EXPECT_EQ(r->GetCONTA_BALCO_PATRIM_C(), "112110100");
}

TEST_F(Mapeamento, ClassificacaoNacional) {
    auto sp = servico("SP");
    // The second argument limits the answer to analytic codes. 33903000 is stored with type S, so
    // it passes only with false, and 33903100 has no row at all.
    EXPECT_TRUE(sp.CatecValida("3.3.90.30.01", true));
    EXPECT_FALSE(sp.CatecValida("3.3.90.30.00", true)); // synthetic only
    EXPECT_TRUE(sp.CatecValida("3.3.90.30.00", false));
    EXPECT_TRUE(sp.CatecValida("33903001", false));
    EXPECT_FALSE(sp.CatecValida("3.3.90.31.00", false));

    struct Caso {
        const char* uf;
        const char* exercicio;
        const char* catec;
        const char* desdobro;
        const char* filtro;
    };
    const Caso casos[] = {
        {"SP", "2024", "3.3.90.30.01", "", " TABCATEC.CATEC LIKE '339030%' "},
        {"SP", "2024", "3.3.90.47.00", "", " TABCATEC.CATEC LIKE '3390%' "},
        {"SP", "2024", "3.3.71.30.00", "", " TABCATEC.CATEC LIKE '33%' "},
        {"SP", "2024", "3.4.90.30.00", "", " TABCATEC.CATEC LIKE '3%' "},
        {"SP", "2024", "7.1.00.00.00", "", " TABCATEC.CATEC LIKE '99999999%' "},
        {"SP", "2024", "5.1.00.00.00", "", " TABCATEC.CATEC LIKE '-1%' "},
        {"SP", "2024", "'.1.00.00", "", " TABCATEC.CATEC LIKE '-1%' "},
        // GO files 3.3.90.01 under group 1
        {"GO", "2024", "3.3.90.01.00", "", " TABCATEC.CATEC LIKE '319001%' "},
        {"SP", "2024", "3.3.90.93.98", "",
         " (( TABCATEC.CATEC LIKE '3390%' ) OR (TABCATEC.CATEC LIKE '339098%')) "},
        {"SP", "2024", "3.3.90.93", "98",
         " (( TABCATEC.CATEC LIKE '3390%' ) OR (TABCATEC.CATEC LIKE '339098%')) "},
        {"SP", "2024", "3.3.90.93", "97", " TABCATEC.CATEC LIKE '3390%' "},
        {"RO", "2024", "3.3.20.01.01", "",
         " (( TABCATEC.CATEC LIKE '33%' ) OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE "
         "'339198%')) "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.catec + " " + c.desdobro);
        auto pcasp = servico(c.uf, c.exercicio);
        // Sub-element 98 widens the filter by an extra alternative whether it comes inside the
        // code or as the second argument; 97 does not.
        EXPECT_EQ(pcasp.FiltroCatec(c.catec, c.desdobro), c.filtro);
    }

    const TPCASPDados tabela = sp.TabelaCatec();
    // TABCATEC holds nine rows in this database, but only the four of the national classification
    // are returned.
    EXPECT_EQ(tabela.RecordCount(), 4);
    EXPECT_GE(tabela.IndiceCampo("DESCRICAO"), 0);
}

TEST_F(Mapeamento, BancoDeRegrasVazio) {
    auto go = servico("GO", "2024", true);
    EXPECT_EQ(go.GetUF_DESPESA(), "GO"); // no row: the own state
    EXPECT_EQ(go.RetornaDespesa("3.3.90.30.01")->GetContaDebito(), "");
    EXPECT_EQ(go.RetornaReceita("1.1.1.2.50.0.1")->GetCONTA_BALCO_PATRIM_V(), "");
    EXPECT_FALSE(go.CatecValida("3.3.90.30.01", false));
    // With no classification at all the filter is empty, unlike the '-1' given when the table has
    // rows but none fits.
    EXPECT_EQ(go.FiltroCatec("3.3.90.30.01", ""), "");
    EXPECT_EQ(go.TabelaCatec().RecordCount(), 0);
}

TEST(PCASPCatec, MaterialDeConsumo) {
    struct Caso {
        const char* uf;
        const char* exercicio;
        const char* catec;
        bool esperado;
    };
    // Element 30 counts under modality 90 but not under 71 or 50. Element 32 counts only for MT,
    // from 2020 on and again only under 90: 2019 is the last year that says no.
    const Caso casos[] = {
        {"MT", "2020", "3.3.90.32.00", true},  {"MT", "2019", "3.3.90.32.00", false},
        {"SP", "2024", "3.3.90.32.00", false}, {"MT", "2024", "3.3.71.32.00", false},
        {"SP", "2024", "3.3.90.30.01", true},  {"SP", "2024", "33903001", true},
        {"SP", "2024", "3.3.71.30.00", false}, {"SP", "2024", "3.3.50.30.00", false},
        {"SP", "2024", "3.3.90.39.00", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.exercicio + " " + c.catec);
        // A fresh fake for each case answers with one client that uses the chart and with no row
        // for the state, which is enough for the constructor.
        TPCASP pcasp(c.uf, c.exercicio, std::make_shared<FakePCASPDataAccess>(), -1);
        EXPECT_EQ(pcasp.CatecMaterialConsumo(c.catec), c.esperado);
    }
}

TEST(PCASPCatec, SegmentosDoCodigo) {
    struct Caso {
        const char* codigo;
        const char* pontuado;
        const char* subdesdobro;
    };
    // Dots and spaces separate segments, and a dot inside quotes does not, so "9.0" stays one
    // segment. Without separators the code is cut by width: 3390300112 becomes 3, 3, 90, 30, 01
    // and the rest, 12. Whatever follows the fifth segment is joined into Subdesdobro, so .12.34
    // becomes 1234. An empty code still prints the three dots between its first four segments.
    const Caso casos[] = {
        {"3.3.90.30.01", "3.3.90.30.01", ""},
        {"3.3.90.30.01.12.34", "3.3.90.30.01.1234", "1234"},
        {"3390300112", "3.3.90.30.01.12", "12"},
        {"3.3.90.30", "3.3.90.30", ""},
        {"3 3 90 30", "3.3.90.30", ""},
        {"3.3.\"9.0\".30", "3.3.9.0.30", ""},
        {"", "...", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const TCatec catec(c.codigo);
        EXPECT_EQ(catec.ToString(), c.pontuado);
        EXPECT_EQ(catec.Subdesdobro, c.subdesdobro);
    }
    // MT fills the code with zeros to 12 digits and AL to 16.
    EXPECT_EQ(TCatec("3.3.90.30.01").ToString(UfMT, "2024"), "339030010000");
    EXPECT_EQ(TCatec("3.3.90.30.01").ToString(UfAL, "2024"), "3390300100000000");
    // A sub-element that was typed is kept as it is: the 7 is appended without filling, which
    // leaves 9 digits.
    EXPECT_EQ(TCatec("3.3.90.30.01.7").ToString(UfAL, "2024"), "339030017");
    // -1 is no state and gets the common width of 10 digits.
    EXPECT_EQ(TCatec("3.3.90.30.01").ToString(-1, "2024"), "3390300100");
    // revenue widths by state and band
    EXPECT_EQ(TCodre("1.1.1.2.50.0.1.00.00").ToString(UfSP, "2018"), "11125001");
    // The width depends on the year as well: the same code has 8 digits for SP in 2018 and 10 from
    // 2019, and for MS it goes from 8 in 2020 to 12 in 2021.
    EXPECT_EQ(TCodre("1.1.1.2.50.0.1.00.00").ToString(UfSP, "2019"), "1112500100");
    EXPECT_EQ(TCodre("1.1.1.2.50.0.1.00.00").ToString(UfMS, "2020"), "11125001");
    EXPECT_EQ(TCodre("1.1.1.2.50.0.1.00.00").ToString(UfMS, "2021"), "111250010000");
    EXPECT_EQ(TCodre("1.1.1.2.50.0.1.00.00.00.00").ToString(UfTO, "2024"), "1112500100000000");
    // A code shorter than the width is returned unfilled, unlike an expense code, so 1.1.1 stays
    // 111 although TO allows 16 digits.
    EXPECT_EQ(TCodre("1.1.1").ToString(UfTO, "2024"), "111");
}
