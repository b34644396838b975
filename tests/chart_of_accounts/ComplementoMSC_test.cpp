/*
 * Checks the SQL fragments that add complement columns to a query on detail rows, by running them
 * on a temporary database and by comparing their text. A mode letter picks the fragment: S for
 * select items, L for joins, G for grouping and, in the function used from 2022, A for a field
 * list. The fixture builds the database once, opens a connection per test, and its helpers put the
 * fragments of one exercise and type around fixed columns of DETALHE. The plain tests need no
 * database: they pin exact texts, the modes that give no value, when the chart levels are asked
 * for, and the route through TPCASP.
 */
#include "chart_of_accounts/ComplementoMSC.h"
#include "chart_of_accounts/PCASP.h"
#include "chart_of_accounts/PCASPDataVorm.h"
#include "core/data/ConvertError.h"
#include "core/data/FDConnection.h"
#include "support/PegaNumero.h"
#include "tests/chart_of_accounts/FakePCASPDataAccess.h"
#include "tools/banco/TempDatabase.h"

#include "tests/chart_of_accounts/ImprimeQt.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

using msc::CamposContaCorrenteMSC;

namespace {

// Shortcut to the function that the tests exercise mostly for exercises up to 2021. The defaults,
// eight levels and RO for both states, leave a test free to name just what it varies. An invalid
// QVariant means that there is no such fragment, which differs from a valid but empty text.
QVariant Antigo(const QString& exercicio, int tipo, const QString& modo, int niveis = 8,
                const QString& estado = "RO", const QString& ufReceita = "RO") {
    // The levels travel as a callable, not as a number, so the function under test decides whether
    // to ask for them. The lambda captures by value and so does not depend on the parameter's
    // lifetime.
    return msc::SQLComplementoMSC(exercicio, {estado, ufReceita, [niveis] { return niveis; }}, tipo, modo);
}

// Detail rows of four entities (town hall, chamber, pension fund, an autarchy) on assets,
// liabilities and a control account; rows 101 on carry only a revenue code.
class ComplementoMSCBanco : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so all its tests share these rows. They only
    // select from them; a test that changed a row would alter what later tests see.
    static void SetUpTestSuite() {
        banco = new TempDatabase({"accounting"}, "MSC.FDB");
        banco->exec(QString::fromUtf8(PegaNumeroSql));
        // Only DETALHE and TABCATEC are created here; the other tables must exist before this
        // script runs. In RECTAB, the detailed rows whose account is 911111111 are tripwires: no
        // case expects that number, so a join that stopped at the detailed row instead of
        // following CODRE_ORIGEM would show it. Row 7, for example, must lead through 1112.50.0.1
        // to row 1 and its 411125001.
        banco->exec(R"(
CREATE TABLE DETALHE (ID INTEGER NOT NULL PRIMARY KEY, UG INTEGER, BALCO VARCHAR(21), ISF VARCHAR(1),
  CODRE VARCHAR(20), CDCATEC VARCHAR(20), CDFUNCAO VARCHAR(2), CDSUBFUNCAO VARCHAR(3), FONTE_STN VARCHAR(10),
  COMPFR_STN VARCHAR(4), CDCATEC_STN VARCHAR(20), TIPO_MSC VARCHAR(2), ANO_DOC INTEGER, FONRO VARCHAR(8),
  NDOC VARCHAR(20), VALOR NUMERIC(15,2));
CREATE TABLE TABCATEC (CATEC VARCHAR(20), CONTA_MATRIZ VARCHAR(21));
INSERT INTO CADCLI (EST, MEXER) VALUES ('RO', '2024');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CONTA_MATRIZ) VALUES (1, 'PREFEITURA', 1, '10131');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CONTA_MATRIZ) VALUES (2, 'CAMARA', 2, '20231');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CONTA_MATRIZ) VALUES (3, 'RPPS', 8, '10132');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CONTA_MATRIZ) VALUES (4, 'AUTARQUIA', 5, '10133');
INSERT INTO CONPLA_TCE (BALCO, IDENTIFICADOR_SUP_FINAN, CONTA_MATRIZ) VALUES ('111110100', 'F', '111110100');
INSERT INTO CONPLA_TCE (BALCO, IDENTIFICADOR_SUP_FINAN, CONTA_MATRIZ) VALUES ('211110100', 'F', '211110100');
INSERT INTO CONPLA_TCE (BALCO, IDENTIFICADOR_SUP_FINAN, CONTA_MATRIZ) VALUES ('621200000', NULL, '621200000');
INSERT INTO CONPLA_TCE (BALCO, IDENTIFICADOR_SUP_FINAN, CONTA_MATRIZ) VALUES ('218810100', NULL, '218810100');
INSERT INTO CONPLA_TCE (BALCO, IDENTIFICADOR_SUP_FINAN, CONTA_MATRIZ) VALUES ('221110100', 'P', '221110100');
INSERT INTO TABFUNCAOSUBFUNCAO VALUES ('12', '361', '12361');
INSERT INTO TABFUNCAOSUBFUNCAO VALUES ('04', '122', '04122');
INSERT INTO TABCATEC VALUES ('33903000', '339030010');
INSERT INTO STN_SQL VALUES ('RGF02', 5, '211110100', '2024');
INSERT INTO STN_SQL VALUES ('RGF02', 20, '218810100', '2024');
INSERT INTO STN_SQL VALUES ('RGF02', 3, '221110100', '2023');
INSERT INTO STN_SQL VALUES ('RGF01', 1, '111110100', '2024');
INSERT INTO DETALHE VALUES (1, 1, '111110100', NULL, '11125001', '33903000', '12', '361', '1.500.0000', '1001',
  '33903099', 'ED', 2024, '15001001', '7', 10);
INSERT INTO DETALHE VALUES (2, 2, '211110100', 'P', '911125001', '31901100', '04', '122', '1.500.0000', '0000',
  '31901199', 'SD', 2023, '15000000', '8', 20);
INSERT INTO DETALHE VALUES (3, 3, '621200000', 'F', '9717000', NULL, NULL, NULL, '1.800.0000', NULL, NULL, NULL,
  NULL, '1800', NULL, 30);
INSERT INTO DETALHE VALUES (4, 4, '218810100', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'XX', NULL, NULL,
  NULL, 40);
INSERT INTO DETALHE VALUES (5, 1, '221110100', 'F', NULL, NULL, NULL, NULL, '1.600.0000', '1002', NULL, NULL, NULL,
  '16000000', NULL, 50);
INSERT INTO DETALHE VALUES (6, 1, '221110100', 'P', NULL, NULL, NULL, NULL, '1.600.0000', NULL, NULL, NULL, NULL,
  '16000000', NULL, 60);
INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ) VALUES (1, '1112.50.0.1', NULL, '1112500100', NULL, 'S', '411125001');
INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ) VALUES (2, '1717.00.0', NULL, '171700000', NULL, 'S', '417170000');
INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ) VALUES (3, '999.123.456.7', NULL, '99912345670', NULL, 'S', '499912345');
INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ) VALUES (4, '999.1234567', NULL, '9991234567', '1718.01.1.1.00', 'S', NULL);
INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ) VALUES (5, '1718.01.1.1', NULL, '1718011100', NULL, 'S', '417180111');
INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ) VALUES (6, '1234.56.7.8', NULL, '1234567800', NULL, 'S', '412345678');
INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ) VALUES (7, '1112.50.0.1.00', NULL, '111250010000', '1112.50.0.1', 'S', '911111111');
INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ) VALUES (8, '1112.50.0.1.02', NULL, '111250010200', '1717.00.0', 'S', '911111111');
INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ) VALUES (9, '1234.56.7.8.00', NULL, '123456780000', '1234.56.7.8', 'S', NULL);
INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ) VALUES (10, '1112.50.0.1.0000', NULL, '11125001000000', '1717.00.0', 'S', '911111111');
INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ) VALUES (11, '1112.50.0.1.000000', NULL, '1112500100000000', '1112.50.0.1', 'S', '911111111');
INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ) VALUES (12, '2222.00.0.0', NULL, '2222000000', NULL, 'N', '422220000');
INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ) VALUES (13, '3333.00.0.0.00', NULL, '333300000000', '3333.00.0.0', 'S', '911111111');
INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ) VALUES (14, '3333.00.0.0', NULL, '3333000000', '3333.00', 'S', NULL);
INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ) VALUES (15, '3333.00', NULL, '333300', NULL, 'S', '433330000');
INSERT INTO RECORC_DEDUCOES (CODRE, COD_TCE) VALUES ('1112.50.0.1', '912345678');
)");
        // Revenue codes of different lengths and prefixes, one for each way of reaching RECTAB.
        // Ids start at 101 so that the filter A.ID < 100 in the fixture's helpers keeps them out
        // of the six general rows, whose expected lists are compared by position.
        const std::pair<int, const char*> receitas[] = {
            {101, "11125001"},    {102, "911125001"},  {103, "9717000"},  {104, "9991234567"},
            {105, "912345678"},   {106, "1112500102"}, {107, "12345678"}, {108, "111250010000"},
            {109, "91112500100"}, {110, "22220000"},   {111, "33330000"}, {112, "11125001000000"},
            {113, "1112500100"},
        };
        // Columns not named in the insert stay null, so these rows differ in nothing but id and
        // code, and a different result can come only from the code.
        for (const auto& [id, codre] : receitas)
            banco->exec(QStringLiteral("INSERT INTO DETALHE (ID, UG, BALCO, CODRE, VALOR) VALUES (%1, 1, "
                                       "'621200000', '%2', 1);")
                            .arg(id)
                            .arg(QLatin1String(codre)));
    }
    // Runs after the last test of the suite. By then each fixture object, and the connection it
    // owns, has been destroyed, so the database is deleted with no test connection left open.
    static void TearDownTestSuite() {
        delete banco;
        banco = nullptr;
    }
    // Every test gets a connection of its own, released with the fixture object, so no transaction
    // or statement state passes from one test to the next through it.
    void SetUp() override { conexao = banco->connect(); }

    // Runs a query and returns its rows by value, so the result can be read after the local query
    // object is gone. Parameters are bound by name: the key ID fills :ID.
    TPCASPDados consulta(const QString& sql, const QVariantMap& parametros = {}) {
        TPCASPDataVorm dados(conexao.get(), conexao.get());
        return dados.DadosSistema(sql, parametros);
    }

    // The caller's query: the pieces between its own columns, the chart row as X and B.
    TPCASPDados agrupada(const QString& select, const QString& juncao, const QString& grupo) {
        // The fragments must bring their own punctuation: the select text ends with a comma
        // because SUM follows it, and the grouping text starts with one because it follows
        // A.BALCO. Grouping on a real database is the point here: a selected expression that is
        // missing from the grouping text makes the statement fail. Aliases A, X and B are taken,
        // so the joins under test have to use others.
        return consulta("SELECT A.UG, A.BALCO, " + select +
                        " SUM(A.VALOR) AS TOTAL FROM DETALHE A LEFT JOIN CONPLA_TCE X ON X.BALCO = A.BALCO "
                        "LEFT JOIN CONPLA_TCE B ON B.BALCO = A.BALCO " +
                        juncao + " WHERE A.ID < 100 GROUP BY A.UG, A.BALCO" + grupo);
    }

    // Column `coluna` of rows 1 to 6, in order; NULL as "".
    QStringList coluna(const QString& select, const QString& juncao, const QString& nome) {
        // Ungrouped, so each detail row gives one result row unless a join multiplies it; a
        // duplicate would lengthen the list and fail the comparison with six values. The ordering
        // by id is what lets position i stand for row i + 1.
        const TPCASPDados r = consulta("SELECT " + select +
                                       " A.ID FROM DETALHE A LEFT JOIN CONPLA_TCE X ON X.BALCO = A.BALCO "
                                       "LEFT JOIN CONPLA_TCE B ON B.BALCO = A.BALCO " +
                                       juncao + " WHERE A.ID < 100 ORDER BY A.ID");
        QStringList valores;
        for (int i = 0; i < r.RecordCount(); ++i)
            valores << r.Texto(i, nome);
        return valores;
    }

    // Shared by all tests of the suite and owned through a raw pointer: the suite set-up creates
    // it and the suite tear-down deletes it, so it is valid only between the two.
    static TempDatabase* banco;
    std::unique_ptr<TFDConnection> conexao;
};
TempDatabase* ComplementoMSCBanco::banco = nullptr;

// Builds the full column list that the grouped query returns. BALCO is prepended before UG so that
// UG ends up first: {PO} becomes UG, BALCO, PO, TOTAL, and an empty list becomes UG, BALCO, TOTAL.
QStringList comTotal(QStringList codigos) {
    codigos.prepend("BALCO");
    codigos.prepend("UG");
    codigos.append("TOTAL");
    return codigos;
}

} // namespace

// Every type of every branch runs grouped on the database and brings exactly its complements.
TEST_F(ComplementoMSCBanco, CadaTipoDeCadaRamoAteDoisMilEVinteEUm) {
    // Marks a type that a branch does not have, as type 9 in 2018. It must stay distinct from "",
    // used for type 0, where the fragments exist and add no column.
    const char* const nenhum = nullptr;
    // type -> complements in the branches 2018, 2019, 2020-2021, general
    const std::map<int, std::array<const char*, 4>> esperado = {
        {0, {"", "", "", ""}},
        {1, {"PO", "PO", "PO", "PO"}},
        {2, {"PO FP", "PO FP", "PO FP", "PO FP"}},
        {3, {"PO FP DC", "PO FP DC", "PO FP DC", "PO FP DC"}},
        {4, {"PO FP FR", "PO FP FR", "PO FP FR", "PO FP FR CF"}},
        {5, {"PO FR", "PO FR", "PO FR", "PO FR CF"}},
        {6, {"PO FR NR", "PO FR NR", "PO FR CF NR", "PO FR CF NR"}},
        {7, {"PO FS FR ND", "PO FS FR ND ES", "PO FS FR CF ND ES", "PO FS FR CF ND"}},
        {8, {"PO FP DC FR", "PO FP FR DC", "PO FP FR DC", "PO FP FR DC"}},
        {9, {nenhum, "PO FS FR ND ES AI", "PO FS FR CF ND ES AI", "PO FS FR CF ND AI"}},
    };
    // The second number is the column of the table above. The general branch takes years on both
    // sides of 2018 to 2021, and also an empty exercise.
    const std::pair<const char*, int> exercicios[] = {{"2018", 0}, {"2019", 1}, {"2020", 2}, {"2021", 2},
                                                      {"2017", 3}, {"2024", 3}, {"", 3}};
    for (const auto& [exercicio, ramo] : exercicios) {
        // Goes one step past each end of the known types, so -1 and 10 check that an unknown type
        // gives no value in any of the three modes.
        for (int tipo = -1; tipo <= 10; ++tipo) {
            SCOPED_TRACE(std::string(exercicio) + " tipo " + std::to_string(tipo));
            const QVariant s = Antigo(exercicio, tipo, "S");
            const QVariant l = Antigo(exercicio, tipo, "L");
            const QVariant g = Antigo(exercicio, tipo, "G");
            const auto e = esperado.find(tipo);
            // The end test has to come first, since the second operand dereferences the iterator.
            // Both an unknown type and a null entry lead to the same expectation.
            if (e == esperado.end() || !e->second[size_t(ramo)]) {
                EXPECT_FALSE(s.isValid());
                EXPECT_FALSE(l.isValid());
                EXPECT_FALSE(g.isValid());
                continue;
            }
            // An invalid variant would turn into an empty string and the query could still run,
            // just with fewer columns, so validity is settled before the fragments are used.
            ASSERT_TRUE(s.isValid() && l.isValid() && g.isValid());
            const TPCASPDados r = agrupada(s.toString(), l.toString(), g.toString());
            // Compares order as well as content: type 8 has DC before FR in 2018 and after it in
            // the other branches. Skipping empty parts matters for type 0, where splitting ""
            // would otherwise give one empty name.
            EXPECT_EQ(r.Campos(), comTotal(QString(e->second[size_t(ramo)]).split(' ', Qt::SkipEmptyParts)));
        }
    }
}

TEST_F(ComplementoMSCBanco, ValoresDosComplementosAteDoisMilEVinteEUm) {
    struct Caso {
        const char* exercicio;
        int tipo;
        const char* codigo;
        QStringList linhas; // rows 1 to 6
    };
    // FP shows which indicator wins: row 1 has none and takes the chart's F, giving 1; row 5 has F
    // against the chart's P and also gives 1; row 4 has neither and gives 2; row 3 is no asset or
    // liability and stays empty. ND in 2018 is the first eight characters of the table's
    // 339030010, hence 33903001, and row 2 is empty because TABCATEC lacks its code.
    const Caso casos[] = {
        // the entity's own matrix code
        {"2024", 1, "PO", {"10131", "20231", "10132", "10133", "10131", "10131"}},
        // asset and liability accounts only: the row's indicator, else the chart's
        {"2019", 2, "FP", {"1", "2", "", "2", "1", "2"}},
        {"2024", 4, "FR", {"1.500.0000", "1.500.0000", "1.800.0000", "", "1.600.0000", "1.600.0000"}},
        // a complement of zeros or none is empty
        {"2024", 4, "CF", {"1001", "", "", "", "1002", ""}},
        {"2018", 3, "DC", {"0", "0", "0", "0", "0", "0"}},
        {"2018", 8, "DC", {"0", "0", "0", "0", "0", "0"}},
        // short-term liabilities, and long-term ones of the financial kind
        {"2019", 8, "DC", {"", "1", "", "1", "1", ""}},
        {"2021", 8, "DC", {"", "1", "", "1", "1", ""}},
        // liabilities of the year's debt report (item up to 19) carry none
        {"2024", 8, "DC", {"1", "", "1", "1", "1", "1"}},
        {"2017", 3, "DC", {"1", "", "1", "1", "1", "1"}},
        {"2018", 7, "FS", {"12361", "04122", "", "", "", ""}},
        // the national nature from the classification table in 2018, from the row later
        {"2018", 7, "ND", {"33903001", "", "", "", "", ""}},
        {"2020", 7, "ND", {"33903099", "31901199", "", "", "", ""}},
        {"2020", 7, "ES", {"1", "2", "", "", "", ""}},
        {"2019", 9, "AI", {"2024", "2023", "", "", "", ""}},
    };
    // In the general DC cases, row 2 is blank because its account is listed under RGF02 with item
    // 5 for 2024. Row 4 has item 20, row 5 is listed only for 2023 and row 1 only under RGF01, so
    // they keep 1. Exercise 2017 gives the same list although STN_SQL has no 2017 row, so the year
    // compared is not the exercise passed in.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.exercicio) + " tipo " + std::to_string(c.tipo) + " " + c.codigo);
        // Select and join texts must come from the same exercise and type, because the select
        // items use aliases that the join text introduces.
        EXPECT_EQ(coluna(Antigo(c.exercicio, c.tipo, "S").toString(),
                         Antigo(c.exercicio, c.tipo, "L").toString(), c.codigo),
                  c.linhas);
    }
}

// The revenue row of type 6 by branch, chart levels and state; NR is its matrix account.
TEST_F(ComplementoMSCBanco, ReceitaDoTipoSeisPorRamoNiveisEEstado) {
    struct Caso {
        const char* exercicio;
        int niveis;
        const char* estado;
        // Varies apart from the state. Row 105 shows its effect: with RO, 912345678 loses its 9
        // and reaches 412345678; with PB, RECORC_DEDUCOES maps the whole code to 1112.50.0.1 and
        // so to 411125001.
        const char* ufReceita;
        int id;
        // Empty when the join finds no revenue row or the row found has no account; the detail row
        // itself must still come back.
        const char* nr;
    };
    // With eight levels, 11125001 plus 00 is the number of RECTAB row 1, and 9717000 becomes
    // 1717000, then 171700000, row 2. With nine levels, 1112500102 is cut to eight digits plus
    // 0000 and lands on row 7, whose origin gives 411125001; PA keeps ten digits plus 00, lands on
    // row 8 and gets 417170000. In the general branch, 9991234567 matches row 4, whose origin
    // 1718.01.1.1.00 without dots is the number of row 5.
    const Caso casos[] = {
        // eight levels: the code cut to 8 digits and padded
        {"2020", 8, "RO", "RO", 101, "411125001"},
        {"2020", 8, "RO", "RO", 102, "411125001"}, // a deduction drops its leading 9
        {"2020", 8, "RO", "RO", 103, "417170000"}, // a deduction of a 7-code turns its 9s into 1s
        {"2020", 8, "RO", "RO", 104, "499912345"}, // intra-budget: the code and a 0
        {"2020", 8, "RO", "RO", 105, "412345678"},
        {"2020", 8, "RO", "RO", 110, ""},          // a row no longer valid
        {"2020", 8, "RO", "PB", 105, "411125001"}, // deductions by the court's code in RECORC_DEDUCOES
        {"2020", 8, "RO", "PB", 101, "411125001"},
        {"2018", 8, "RO", "RO", 101, "411125001"},
        {"2018", 8, "RO", "RO", 110, "422220000"}, // 2018 does not ask whether the row is valid
        {"2018", 8, "RO", "RO", 102, ""},
        {"2019", 8, "RO", "RO", 110, ""},
        {"2019", 8, "RO", "PB", 105, "411125001"},
        // general: an intra-budget code is the number of its own row's origin
        {"2024", 8, "RO", "RO", 104, "417180111"},
        {"2024", 8, "RO", "PB", 104, "499912345"},
        {"2024", 8, "RO", "RO", 101, "411125001"},
        // more levels: through the detailed row and its origin
        {"2018", 9, "RO", "RO", 113, "411125001"},
        {"2020", 9, "RO", "RO", 101, "411125001"},
        {"2020", 9, "RO", "RO", 106, "411125001"},
        {"2020", 9, "PA", "PA", 106, "417170000"}, // PA keeps 10 digits
        {"2020", 9, "RO", "RO", 107, ""},          // a detailed row without matrix account
        {"2019", 9, "PA", "PA", 106, "411125001"}, // 2019 has no PA form
        {"2019", 9, "RO", "RO", 107, "412345678"}, // nor the matrix-account condition
        {"2020", 10, "RO", "RO", 108, "417170000"},
        {"2020", 10, "RO", "RO", 109, "411125001"},
        {"2020", 10, "RO", "RO", 102, ""},
        {"2020", 10, "MS", "MS", 109, "411125001"},
        {"2020", 10, "MS", "MS", 102, "417170000"}, // MS: a deduction without a tenth character
        {"2019", 10, "MS", "MS", 102, ""},
        {"2024", 10, "MS", "MS", 109, "417170000"},
        {"2021", 11, "RO", "RO", 112, "411125001"},
        // general: the origin's own account when the revenue row has none
        {"2024", 9, "RO", "RO", 111, "433330000"},
        {"2020", 9, "RO", "RO", 111, ""},
        // seven levels, only before 2018: read as eight
        {"2017", 7, "RO", "RO", 101, "411125001"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.exercicio) + " " + std::to_string(c.niveis) + " " + c.estado + "/" +
                     c.ufReceita + " " + std::to_string(c.id));
        const QVariant s = Antigo(c.exercicio, 6, "S", c.niveis, c.estado, c.ufReceita);
        const QVariant l = Antigo(c.exercicio, 6, "L", c.niveis, c.estado, c.ufReceita);
        ASSERT_TRUE(l.isValid());
        // The join text is appended with no blank before it, so it has to begin with one. There is
        // no alias B in this query, unlike the other helpers, so the type 6 fragments must do
        // without it.
        const TPCASPDados r = consulta(
            "SELECT " + s.toString() + " A.ID FROM DETALHE A LEFT JOIN CONPLA_TCE X ON X.BALCO = A.BALCO" +
                l.toString() + " WHERE A.ID = :ID",
            {{"ID", c.id}});
        // A looser join could match several revenue rows and multiply the detail row, which would
        // count its value more than once in a grouped query.
        ASSERT_EQ(r.RecordCount(), 1);
        EXPECT_EQ(r.Texto(0, "NR"), c.nr);
        // All the revenue rows belong to entity 1, so its code must appear whether or not a
        // revenue row was found.
        EXPECT_EQ(r.Texto(0, "PO"), "10131");
    }
    // seven levels have no join in the branches up to 2021
    for (const char* exercicio : {"2018", "2019", "2020"})
        EXPECT_FALSE(Antigo(exercicio, 6, "L", 7).isValid()) << exercicio;
}

TEST(ComplementoMSC, TextosEModosAteDoisMilEVinteEUm) {
    // Compared to the last blank, because callers paste the text between their own columns: the
    // leading blank and the closing comma are part of the contract.
    EXPECT_EQ(
        Antigo("2019", 9, "S").toString(),
        " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, A.CDCATEC_STN AS ND, CASE WHEN "
        "A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, A.ANO_DOC AS AI, ");
    // The grouping text repeats the select expressions without their aliases. Only its runs of
    // blanks are normalised before comparing, so order and commas are still pinned.
    EXPECT_EQ(
        Antigo("2019", 9, "G").toString().simplified(),
        ", C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, A.CDCATEC_STN, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' "
        "WHEN A.TIPO_MSC = 'SD' THEN '2' END, A.ANO_DOC");
    EXPECT_EQ(Antigo("2021", 2, "L").toString(), " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG ");
    // type 0 has empty texts, which are values
    for (const char* exercicio : {"2018", "2019", "2020", "2024"}) {
        for (const char* modo : {"S", "L", "G"}) {
            const QVariant v = Antigo(exercicio, 0, modo);
            EXPECT_TRUE(v.isValid() && v.toString().isEmpty()) << exercicio << modo;
        }
    }
    // no field list, and modes compared exactly
    for (const char* modo : {"A", "s", "l", "", "SL"})
        EXPECT_FALSE(Antigo("2020", 1, modo).isValid()) << modo;
    // a text that is no year takes the general branch and never fails
    EXPECT_TRUE(Antigo("dois mil", 4, "S").toString().contains("AS CF"));
    // the PA form keeps ten digits in 2020 and has none in 2019
    EXPECT_TRUE(
        Antigo("2020", 6, "L", 9, "PA", "PA").toString().contains("substring(A.CODRE from 1 for 10)||'00'"));
    EXPECT_TRUE(
        Antigo("2020", 6, "L", 9, "RO", "RO").toString().contains("substring(A.CODRE from 1 for 8)||'0000'"));
    // Both forms give a twelve-digit number, 8 + 4 or 10 + 2, which is the length of the detailed
    // RECTAB numbers used at nine levels. The missing account condition is what lets row 107 reach
    // 412345678 in 2019 and not in 2020.
    const QString pa2019 = Antigo("2019", 6, "L", 9, "PA", "PA").toString();
    EXPECT_TRUE(pa2019.contains("substring(A.CODRE from 1 for 8)||'0000'"));
    EXPECT_FALSE(pa2019.contains("F.CONTA_MATRIZ IS NOT NULL"));
}

// Asking for the levels may be costly for a caller, so the function must call the callable for the
// type 6 join alone and no more than once. The loop covers all other pairs of type and mode, and
// the counter, captured by reference, must still be zero after it.
TEST(ComplementoMSC, NiveisSoParaAJuncaoDaReceita) {
    int chamadas = 0;
    const msc::Receita receita{"RO", "RO", [&] {
                                   ++chamadas;
                                   return 8;
                               }};
    for (int tipo = 0; tipo <= 9; ++tipo)
        for (const char* modo : {"S", "G", "L"})
            if (tipo != 6 || QString(modo) != "L")
                msc::SQLComplementoMSC("2020", receita, tipo, modo);
    EXPECT_EQ(chamadas, 0);
    msc::SQLComplementoMSC("2020", receita, 6, "L");
    EXPECT_EQ(chamadas, 1);
}

// From 2022: every type of both bands runs grouped and brings its complements.
TEST_F(ComplementoMSCBanco, CadaTipoDesdeDoisMilEVinteEDois) {
    // type -> field list, complements up to 2024, from 2025
    struct Tipo {
        // One list for both bands: unlike the complements, the fields asked for in mode A do not
        // change in 2025.
        const char* campos;
        const char* ate2024;
        const char* desde2025;
    };
    // The bands differ in types 2 and 3, which gain FR and CO from 2025; the other types bring the
    // same columns in both.
    const std::map<int, Tipo> esperado = {
        {0, {"UG BALCO", "", ""}},
        {1, {"UG BALCO", "PO", "PO"}},
        {2, {"UG BALCO ISF", "PO FP", "PO FP FR CO"}},
        {3, {"UG BALCO ISF", "PO FP DC", "PO FP DC FR CO"}},
        {4, {"UG BALCO ISF FONRO", "PO FP FR CO", "PO FP FR CO"}},
        {5, {"UG BALCO FONRO", "PO FR CO", "PO FR CO"}},
        {6, {"UG BALCO CODRE FONRO", "PO FR CO NR", "PO FR CO NR"}},
        {7, {"UG BALCO CDCATEC CDFUNCAO CDSUBFUNCAO FONRO", "PO FS FR CO ND", "PO FS FR CO ND"}},
        {8, {"UG BALCO ISF FONRO", "PO FP FR DC", "PO FP FR DC"}},
        {9,
         {"UG BALCO CDCATEC CDFUNCAO CDSUBFUNCAO FONRO ANO_DOC NDOC", "PO FS FR CO ND AI",
          "PO FS FR CO ND AI"}},
    };
    // 2022, 2024 and 2025 stand at the edges of the two bands, and 2031 checks that the later band
    // stays open.
    for (const char* exercicio : {"2022", "2024", "2025", "2031"}) {
        // Comparing as text gives the order of the years because all of them have four digits.
        const bool novo = QString(exercicio) >= "2025";
        for (int tipo = -1; tipo <= 10; ++tipo) {
            SCOPED_TRACE(std::string(exercicio) + " tipo " + std::to_string(tipo));
            const auto e = esperado.find(tipo);
            if (e == esperado.end()) {
                for (const char* modo : {"A", "S", "L", "G"})
                    EXPECT_FALSE(CamposContaCorrenteMSC(exercicio, tipo, modo).isValid()) << modo;
                continue;
            }
            EXPECT_EQ(CamposContaCorrenteMSC(exercicio, tipo, "A").toStringList(),
                      QString(e->second.campos).split(' '));
            const TPCASPDados r = agrupada(CamposContaCorrenteMSC(exercicio, tipo, "S").toString(),
                                           CamposContaCorrenteMSC(exercicio, tipo, "L").toString(),
                                           CamposContaCorrenteMSC(exercicio, tipo, "G").toString());
            EXPECT_EQ(
                r.Campos(),
                comTotal(
                    QString(novo ? e->second.desde2025 : e->second.ate2024).split(' ', Qt::SkipEmptyParts)));
        }
    }
}

TEST_F(ComplementoMSCBanco, ValoresDosComplementosDesdeDoisMilEVinteEDois) {
    struct Caso {
        const char* exercicio;
        int tipo;
        const char* codigo;
        QStringList linhas; // rows 1 to 6
    };
    // FR and CO split FONRO: 15001001 gives 1500 and 1001, 15000000 gives 1500 and nothing, and
    // 1800 has no second half, so CO is empty. PO goes by the entity's type here: entity 4, of
    // type 5, gets 10131 although its own code is 10133. NR is cut to eight characters, so
    // 911125001 becomes 91112500.
    const Caso casos[] = {
        // by the entity's type: the chamber 20231, the pension fund 10132, any other 10131
        {"2022", 1, "PO", {"10131", "20231", "10132", "10131", "10131", "10131"}},
        {"2025", 2, "FP", {"1", "2", "", "2", "1", "2"}},
        // the source code's first four characters, and the next four unless blank or zero
        {"2025", 2, "FR", {"1500", "1500", "1800", "", "1600", "1600"}},
        {"2025", 2, "CO", {"1001", "", "", "", "", ""}},
        {"2024", 3, "DC", {"0", "0", "0", "0", "0", "0"}},
        {"2024", 8, "DC", {"", "1", "", "1", "1", ""}},
        {"2024", 6, "NR", {"11125001", "91112500", "9717000", "", "", ""}},
        {"2024", 7, "FS", {"12361", "04122", "", "", "", ""}},
        {"2024", 7, "ND", {"33903000", "31901100", "", "", "", ""}},
        {"2024", 9, "AI", {"2024", "2023", "", "", "", ""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.exercicio) + " tipo " + std::to_string(c.tipo) + " " + c.codigo);
        EXPECT_EQ(coluna(CamposContaCorrenteMSC(c.exercicio, c.tipo, "S").toString(),
                         CamposContaCorrenteMSC(c.exercicio, c.tipo, "L").toString(), c.codigo),
                  c.linhas);
    }
}

TEST(ComplementoMSC, TextosEModosDesdeDoisMilEVinteEDois) {
    const QString po =
        "CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' "
        "ELSE '10131' END";
    const QString fp = "case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, "
                       "B.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end";
    EXPECT_EQ(CamposContaCorrenteMSC("2022", 2, "G").toString().simplified(), ", " + po + ", " + fp);
    // The order of the two tests in the last CASE matters. A source code of four characters leaves
    // an empty second half, and casting that to INTEGER would raise an error, so the empty string
    // is caught first. A null source becomes eight zeros and ends in the zero test.
    EXPECT_EQ(CamposContaCorrenteMSC("2025", 2, "G").toString().simplified(),
              ", " + po + ", " + fp +
                  ", SUBSTRING(A.FONRO FROM 1 FOR 4), CASE WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') "
                  "FROM 5 "
                  "FOR 4) AS varchar(4)) = '' THEN NULL WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') "
                  "FROM 5 FOR "
                  "4) AS INTEGER) = 0 THEN NULL ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END");
    // one column in the row, two to group by
    EXPECT_TRUE(
        CamposContaCorrenteMSC("2023", 7, "S").toString().contains("A.CDFUNCAO||A.CDSUBFUNCAO AS FS, "));
    // Grouping by both columns still allows the select text to join them into one, since an
    // expression over grouped columns is valid in a grouped query.
    EXPECT_TRUE(CamposContaCorrenteMSC("2023", 7, "G")
                    .toString()
                    .startsWith(", " + po + ", A.CDFUNCAO, A.CDSUBFUNCAO, "));
    for (int tipo = 1; tipo <= 9; ++tipo)
        EXPECT_EQ(CamposContaCorrenteMSC("2023", tipo, "L").toString(),
                  " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG ");
    // Comparing with a variant that holds a string, not just testing for empty text, also rejects
    // an invalid variant, whose toString() is empty too.
    for (const char* modo : {"S", "L", "G"})
        EXPECT_EQ(CamposContaCorrenteMSC("2022", 0, modo), QVariant(QString())) << modo;
    // nothing up to 2021, whatever the type and mode
    for (const char* exercicio : {"2021", "2018", "1999"})
        for (const char* modo : {"A", "S", "L", "G"})
            EXPECT_FALSE(CamposContaCorrenteMSC(exercicio, 2, modo).isValid()) << exercicio << modo;
    for (const char* modo : {"a", "", "TCES", "X"})
        EXPECT_FALSE(CamposContaCorrenteMSC("2024", 2, modo).isValid()) << modo;
    // the exercise is converted before anything else
    EXPECT_THROW(CamposContaCorrenteMSC("20x4", 99, "X"), EConvertError);
    // An empty exercise fails here, whereas the older function sends it to its general branch, so
    // the two cannot be called interchangeably with an unset year.
    EXPECT_THROW(CamposContaCorrenteMSC("", 1, "A"), EConvertError);
}

// Through the service: the state, the revenue state and the chart's levels reach the join.
TEST(ComplementoMSC, PeloServico) {
    // One fake serves all three services; both states are registered before any service is built
    // on it.
    auto dados = std::make_shared<FakePCASPDataAccess>();
    dados->estados.insert("PA", "NNN");
    dados->estados.insert("RO", "NNN");
    TPCASP pa("PA", "2020", dados, -1); // 9 levels
    EXPECT_TRUE(pa.SQLComplementoMSC(6, "L").toString().contains("substring(A.CODRE from 1 for 10)||'00'"));
    TPCASP ro("RO", "2020", dados, -1); // 11 levels
    // Only the state differs from the PA service, yet the cut changes from ten digits to fourteen,
    // so the levels must have come from the service. 14 + 2 digits give the sixteen of the longest
    // RECTAB number in the fixture.
    EXPECT_TRUE(ro.SQLComplementoMSC(6, "L").toString().contains("substring(A.CODRE from 1 for 14)||'00'"));
    // The 2020 exercise of this service has no field list, while the same call on a 2024 service
    // returns one.
    EXPECT_FALSE(ro.CamposContaCorrenteMSC(5, "A").isValid());
    TPCASP novo("RO", "2024", dados, -1);
    EXPECT_EQ(novo.CamposContaCorrenteMSC(5, "A").toStringList(), QStringList({"UG", "BALCO", "FONRO"}));
}
