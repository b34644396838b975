/*
 * Runs the report generators against small in-memory-style fixtures of INSERT rows and compares
 * the generated XML, status rows and error rows with hand-written expectations. The first half
 * sends one set of rows through the 2024, 2025 and 2026 exercises with GeraExercicio, so that a
 * difference between years shows up as a difference between table rows. The second half, in
 * ate2024, drives the 2024 generator alone through a fixture class: choose the files, generate,
 * then read back files, status and errors. Both halves build their database once per suite and
 * share it between tests, so the expected sums and record counts depend on the whole fixture
 * script.
 */
#include "GeraExercicio.h"

#include "generators/2024/dmGerador2024.h"
#include "support/GeradorFixture.h"
#include "support/RegistrosEsperados.h"
#include "tools/banco/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

// Entity 1 (type 2) has court code 10; entity 3 (type 1) has court code 99 and the same structure,
// a forecast under source 2 and fixed expense of its own. The diary holds one opening posting of
// entity 1 on a "(5)" account that the January forecast takes, beside postings it must not take
// (a later kind, a "(6)" account, a deduction code) and one of entity 3. One fixed-expense line has
// an action code that is not a number.
const char* kFixture = R"SQL(
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 10, 2, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (3, 'FUNDO', 99, 1, '33333333000133', -1);
INSERT INTO TABPODER (PODER, NOME) VALUES ('01', 'EXECUTIVO');
INSERT INTO TABORGAO (PODER, ORGAO, NOME, DB) VALUES ('01', '02', 'SAUDE', -1);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, DTCRIACAO) VALUES ('01', '02', '01', 'FUNDO SAUDE', '2020-03-15');
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', 'MANUTENCAO', 2);
INSERT INTO DESDIS (FICHA, EXTRA, BALCO, PODER, ORGAO, UNIDADE, PROJATIV, EMPRESA, DB) VALUES (1, 'N', '321100000', '01', '02', '01', '2001', 1, -1);
INSERT INTO DESDIS (FICHA, EXTRA, BALCO, PODER, ORGAO, UNIDADE, PROJATIV, EMPRESA, DB) VALUES (2, 'N', '321100000', '01', '02', '01', '2001', 3, -1);
INSERT INTO RECORC (CODRE, TOTOR, FONTE_STN, FONGRUPO, EMPRESA, DB) VALUES ('1112.50.0.1', 1000.50, '1500000', NULL, 1, -1);
INSERT INTO RECORC (CODRE, TOTOR, FONTE_STN, FONGRUPO, EMPRESA, DB) VALUES ('1112.50.0.1', 999, '2500000', NULL, 3, -1);
INSERT INTO RECORC (CODRE, TOTOR, FONTE_STN, FONGRUPO, EMPRESA, DB) VALUES ('9111.25.0.1', -50, '1', NULL, 1, -1);
INSERT INTO RECORC_DEDUCOES (CODRE, CODRE_REF, VALOR, DB) VALUES ('1112.50.0.1', '9111.25.0.1', 100, -1);
INSERT INTO CONPLA_TCE (BALCO, ESPECIFIC, DB) VALUES ('621100000', '(5) RECEITA', -1);
INSERT INTO CONPLA_TCE (BALCO, ESPECIFIC, DB) VALUES ('631100000', '(6) DESPESA', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, CODRE, FONGRUPO, DB) VALUES (1, '621100000', '2025-01-02', 1, 300, 0, '11125001', '2', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, CODRE, FONGRUPO, DB) VALUES (1, '621100000', '2025-01-02', 5, 11, 0, '11125001', '2', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, CODRE, FONGRUPO, DB) VALUES (1, '631100000', '2025-01-02', 1, 12, 0, '11125001', '2', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, CODRE, FONGRUPO, DB) VALUES (1, '621100000', '2025-01-02', 2, 13, 0, '91115001', '2', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, CODRE, FONGRUPO, DB) VALUES (3, '621100000', '2025-01-02', 2, 40, 0, '13210011', '3', -1);
INSERT INTO DESORC (PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, CATEC_STN, FONTE_STN, DOTAC, EMPRESA, DB) VALUES ('01', '02', '01', '10', '301', '0010', '201', '3', '3', '90', '30', '3.3.90.30', '1500000', 5000, 1, -1);
INSERT INTO DESORC (PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, CATEC_STN, FONTE_STN, DOTAC, EMPRESA, DB) VALUES ('01', '02', '01', '10', '301', '0010', 'A1', '3', '3', '90', '30', '3.3.90.30', '1500000', 10, 1, -1);
INSERT INTO DESORC (PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, CATEC_STN, FONTE_STN, DOTAC, EMPRESA, DB) VALUES ('01', '02', '01', '10', '301', '0010', '2001', '3', '3', '90', '30', '3.3.90.30', '2500000', 777, 3, -1);
)SQL";

// The fixture stores this number as 11.111.111/0001-11 for entity 1, while the expected records
// carry the digits alone. Using the stored form here would make the comparisons fail, since they
// are byte for byte.
const char* E1 = "11111111000111";
// The order matters as well as the content: the January test expects the status rows in this same
// order, orgao first and despesaf last. A key added or moved here needs the same change in that
// expected list.
const QStringList kChaves = {"orgao", "uor", "prativoe", "receitap", "despesaf"};

// Builds one expected forecast record whose revenue code is fixed: 1112.50.0.1 splits into 1, 1,
// 1, 2, 50, 0 and 1. The diary writes the same code without dots as 11125001, so a January posting
// is expected through this helper too, with another source and value. In the expectations redutora
// is "2" for a forecast or posting and "1" for a deduction. The sequence number belongs to the
// record's place in the file, so inserting a record shifts the later ones.
QByteArray receita(const char* seq, const char* fonte, const char* redutora, const char* valor) {
    return registro("RECEITAP", {{"cnpj", E1},
                                 {"idnumregistro", seq},
                                 {"categoriaeconomica", "1"},
                                 {"origem", "1"},
                                 {"especie", "1"},
                                 {"detalhamento1", "2"},
                                 {"detalhamento2", "50"},
                                 {"detalhamento3", "0"},
                                 {"tipo", "1"},
                                 {"codigogrupofontedestinacaorecursos", fonte},
                                 {"contaredutora", redutora},
                                 {"valorprevistoanual", valor}});
}

// Builds one expected fixed-expense record of entity 1. The organ code is power 01, organ 02 and
// two zeros, and the unit code replaces those zeros with unit 01, giving 010200 and 010201. The
// source is "1" because the fixture rows carry 1500000 as FONTE_STN. The action is a parameter
// because its form depends on the exercise: the stored 201 is expected as 201 up to 2025 and as
// 00201 in 2026.
QByteArray despesa(const char* seq, const char* acao, const char* valor) {
    return registro("DESPESAF", {{"cnpj", E1},
                                 {"idnumregistro", seq},
                                 {"codigoorgao", "010200"},
                                 {"codigounidadeorcamentaria", "010201"},
                                 {"funcao", "10"},
                                 {"subfuncao", "301"},
                                 {"programa", "0010"},
                                 {"codigoacao", acao},
                                 {"categoriaeconomicadespesa", "3"},
                                 {"gruponaturezadespesa", "3"},
                                 {"modalidadeaplicacao", "90"},
                                 {"elementodespesa", "30"},
                                 {"codigogrupofontedestinacaorecursos", "1"},
                                 {"valorfixadoanual", valor}});
}

// Holds one database for the whole suite, built before its first test and destroyed after its
// last. The tests pass the same object to GeraExercicio many times, so rows added or changed
// inside a test would alter the counts seen by the tests that follow. New data belongs in the
// fixture script, and then each count in the scope table has to be worked out again.
class EstruturaOrcamentariaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new TempDatabase();
        // The whole script goes to exec in one call, so the rows are all present before a test
        // starts. Text is read as UTF-8, which matters as soon as a name in the script has an
        // accent.
        db->exec(QString::fromUtf8(kFixture));
    }
    static void TearDownTestSuite() {
        delete db;
        // GoogleTest may set a suite up again when tests are repeated in one process; clearing the
        // pointer keeps it from dangling between the two.
        db = nullptr;
    }
    static TempDatabase* db;
};
// A static data member that is not inline needs this definition outside the class, otherwise the
// program does not link.
TempDatabase* EstruturaOrcamentariaTest::db = nullptr;

// The same data through the three exercises in January: the structure files agree byte for byte;
// the forecast gains the diary's opening postings from 2025; the action code turns numeric in 2026,
// where a code that is not a number leaves its line out with an error row.
TEST_F(EstruturaOrcamentariaTest, JanuaryDiffersOnlyWhereTheExercisesDo) {
    // Entity 3 has an allocation on the same organ 0102, yet one record is expected because its
    // court code is 99 and this run covers court code 10. The superior organ repeats the organ's
    // own code.
    const QByteArray orgao = registro("ORGAO", {{"cnpj", E1},
                                                {"idnumregistro", "00001"},
                                                {"codigoorgao", "010200"},
                                                {"descricao", "SAUDE"},
                                                {"codigoorgaosuperior", "010200"}});
    const QByteArray uor = registro("UOR", {{"cnpj", E1},
                                            {"idnumregistro", "00001"},
                                            {"orgao", "010200"},
                                            {"codigounidadeorcamentaria", "010201"},
                                            {"descricao", "FUNDO SAUDE"},
                                            {"datacriacao", "2020-03-15"}});
    // The stored action 2001 is expected as 02001, padded to five digits, in all three exercises.
    // That is unlike DESPESAF, where the padding starts in 2026, so the two files must not be
    // assumed to share one format before then.
    const QByteArray prativoe = registro("PRATIVOE", {{"cnpj", E1},
                                                      {"idnumregistro", "00001"},
                                                      {"descricao", "MANUTENCAO"},
                                                      {"tipoacao", "2"},
                                                      {"codigoacao", "02001"}});
    // Carries the parts that vary with the exercise. The three structure files are left out of it
    // on purpose of comparison: one expected value each is checked against all three years, so a
    // change in a single year fails.
    struct Caso {
        int ano;
        QList<QByteArray> receitap, despesaf;
        QStringList erros;
    };
    // An error row joins the file, the offending key and the message with bars. The raw code A1
    // appears twice, as the key and at the end of the message, and the text is compared exactly,
    // accents included.
    const QString acaoA1 = QStringLiteral("DESPESAF.xml|A1|CÓDIGO DO PROJETO/ATIVIDADE NÃO NUMÉRICO: A1");
    // In 2025 the posting of 300 lands between the forecast and the deduction, because its source
    // 2 sorts after source 1 while deductions come last; the deduction therefore moves from 00002
    // to 00003. The posting is dated 2025-01-02 and the 2026 rows hold it as well. The deduction
    // is stored as 100 and expected as -100.00. For expenses, 2026 pads 201 to 00201 and drops the
    // A1 line of 10.00, leaving one record and one error row.
    const Caso casos[] = {
        {2024,
         {receita("00001", "1", "2", "1000.50"), receita("00002", "1", "1", "-100.00")},
         {despesa("00001", "201", "5000.00"), despesa("00002", "A1", "10.00")},
         {}},
        {2025,
         {receita("00001", "1", "2", "1000.50"), receita("00002", "2", "2", "300.00"),
          receita("00003", "1", "1", "-100.00")},
         {despesa("00001", "201", "5000.00"), despesa("00002", "A1", "10.00")},
         {}},
        {2026,
         {receita("00001", "1", "2", "1000.50"), receita("00002", "2", "2", "300.00"),
          receita("00003", "1", "1", "-100.00")},
         {despesa("00001", "00201", "5000.00")},
         {acaoA1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ano);
        // The court code and entity are not given, so this test relies on the request's defaults
        // selecting entity 1 under court code 10. Were the default an empty court code, entity 3's
        // organ would be listed too and ORGAO would no longer match.
        const ResultadoGeracao r = GeraExercicio(*db, {.ano = c.ano, .mes = 1}, kChaves);
        // Kept in a named variable because constData() points into this object's own storage; the
        // pointer has to stay valid through the five comparisons below.
        const QByteArray fim = FimDoPeriodo(c.ano, 1);
        // A file that was not generated yields an empty value from the lookup, so its absence
        // shows up as a failed comparison and not as a crash. The period's end date is part of the
        // document, hence the expected text is rebuilt for each year.
        EXPECT_EQ(r.arquivos.value("ORGAO.xml"), documento(fim.constData(), orgao));
        EXPECT_EQ(r.arquivos.value("UOR.xml"), documento(fim.constData(), uor));
        EXPECT_EQ(r.arquivos.value("PRATIVOE.xml"), documento(fim.constData(), prativoe));
        EXPECT_EQ(r.arquivos.value("RECEITAP.xml"), documento(fim.constData(), c.receitap));
        EXPECT_EQ(r.arquivos.value("DESPESAF.xml"), documento(fim.constData(), c.despesaf));
        EXPECT_EQ(r.erros, c.erros);
        // The last field is the number of records, taken here from the expected lists so that both
        // stay in step. In 2026 despesaf falls to 1 record but keeps the same middle field, so a
        // line left out with an error row does not change that field.
        EXPECT_EQ(r.status, (QStringList{"orgao|1|1", "uor|1|1", "prativoe|1|1",
                                         QStringLiteral("receitap|1|%1").arg(c.receitap.size()),
                                         QStringLiteral("despesaf|1|%1").arg(c.despesaf.size())}));
    }
}

// Outside January the forecast is the budget's alone in every exercise; the closing period writes
// none of these files.
TEST_F(EstruturaOrcamentariaTest, OpeningPostingsOnlyInJanuaryAndNothingInTheClosingPeriod) {
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        // March uses the same database as January, so the 300 posting is still in the diary and
        // must be ignored because of the month alone. With it gone, the deduction is 00002 again
        // in all three exercises.
        const ResultadoGeracao marco = GeraExercicio(*db, {.ano = ano, .mes = 3}, {"receitap"});
        EXPECT_EQ(marco.arquivos.value("RECEITAP.xml"),
                  documento(FimDoPeriodo(ano, 3).constData(),
                            QList<QByteArray>{receita("00001", "1", "2", "1000.50"),
                                              receita("00002", "1", "1", "-100.00")}));
        // Month 13 stands for the closing period. All five keys are requested, so an empty result
        // shows that the period itself holds them back, and not that they were never asked for.
        const ResultadoGeracao fechamento = GeraExercicio(*db, {.ano = ano, .mes = 13}, kChaves);
        // Both collections are checked because a generator could skip the file and still report a
        // status row. The names found are printed on failure, which tells which key got through.
        EXPECT_TRUE(fechamento.arquivos.isEmpty()) << fechamento.arquivos.keys().join(u' ').toStdString();
        EXPECT_TRUE(fechamento.status.isEmpty()) << fechamento.status.join(u' ').toStdString();
    }
}

// Scope by court code and chosen entity: up to 2025 an entity of type 1 widens the forecast and the
// fixed expense to every entity (from 2025 also the January postings); from 2026 the court code
// always restricts them. The structure files always follow the court code; an empty court code
// covers every entity in every exercise.
TEST_F(EstruturaOrcamentariaTest, ScopeByCourtCodeAndEntityType) {
    // Expected results are status rows only, so this test checks how many records fall in scope
    // and leaves their content to the January test.
    struct Caso {
        int ano;
        const char* empresa;
        const char* codAudesp;
        QStringList status;
    };
    // Take entity 3 under code 99 in 2025. RECEITAP has 5 records: the forecasts of 1000.50 and
    // 999, the postings of 300 and 40, and the deduction. The 300 of entity 1 and the 999 of
    // entity 3 share code and source but stay apart, as records are not summed across entities. In
    // 2026 only the 999 and the 40 remain, since the deduction refers to a code budgeted by entity
    // 1. With an empty court code, 2026 gives 2 expense records and not 3, because the A1 line is
    // dropped.
    const Caso casos[] = {
        {2024, "1", "10", {"orgao|1|1", "receitap|1|2", "despesaf|1|2"}},
        {2025, "1", "10", {"orgao|1|1", "receitap|1|3", "despesaf|1|2"}},
        {2026, "1", "10", {"orgao|1|1", "receitap|1|3", "despesaf|1|1"}},
        {2024, "3", "99", {"orgao|1|1", "receitap|1|3", "despesaf|1|3"}},
        {2025, "3", "99", {"orgao|1|1", "receitap|1|5", "despesaf|1|3"}},
        {2026, "3", "99", {"orgao|1|1", "receitap|1|2", "despesaf|1|1"}},
        {2024, "1", "", {"orgao|1|2", "receitap|1|3", "despesaf|1|3"}},
        {2025, "1", "", {"orgao|1|2", "receitap|1|5", "despesaf|1|3"}},
        {2026, "1", "", {"orgao|1|2", "receitap|1|5", "despesaf|1|2"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(
            QStringLiteral("%1 empresa %2 código '%3'").arg(c.ano).arg(c.empresa, c.codAudesp).toStdString());
        // The month is left out, and the counts of 3 and 5 include opening postings, so the table
        // depends on January being the default. Designated initialisers must also follow the order
        // in which the fields are declared, which a new field here has to respect.
        const ResultadoGeracao r = GeraExercicio(*db,
                                                 {.ano = c.ano,
                                                  .codAudesp = QString::fromLatin1(c.codAudesp),
                                                  .empresa = QString::fromLatin1(c.empresa)},
                                                 {"orgao", "receitap", "despesaf"});
        EXPECT_EQ(r.status, c.status);
    }
}

} // namespace

// ---- Up to 2024, on a budget of its own: ORGAO, UOR and PRATIVOE byte for byte, RECEITAP's deductions,
// DESPESAF's groups, the entity-type scope.

namespace {
namespace ate2024 {

// Court code 10: entities 1 (type 2) and 2 (type 3); entity 3 (type 1) has court code 99.
// Allocations: 1, 5 and 6 repeat organ 0102 of entity 1; 7 repeats unit 020101 of entity 2; 4 is
// extra-budget in power 09 (named extra-budget); 3 belongs to entity 3. Commitment 1 (on 4) names
// organ 0103 and action 9999 (no register row); commitment 2 (on 1) has no value.
const char* kFixture = R"SQL(
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 10, 2, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (2, 'CAMARA', 10, 3, '22222222000122', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (3, 'FUNDO', 99, 1, '33333333000133', -1);
INSERT INTO TABPODER (PODER, NOME) VALUES ('01', 'EXECUTIVO');
INSERT INTO TABPODER (PODER, NOME) VALUES ('02', 'LEGISLATIVO');
INSERT INTO TABPODER (PODER, NOME) VALUES ('09', 'EXTRA-ORÇAMENTARIO');
INSERT INTO TABORGAO (PODER, ORGAO, NOME, DB) VALUES ('01', '02', 'SECRETARIA DE SAUDE', -1);
INSERT INTO TABORGAO (PODER, ORGAO, NOME, DB) VALUES ('01', '03', 'SECRETARIA DE OBRAS', -1);
INSERT INTO TABORGAO (PODER, ORGAO, NOME, DB) VALUES ('02', '01', 'CAMARA MUNICIPAL', -1);
INSERT INTO TABORGAO (PODER, ORGAO, NOME, DB) VALUES ('09', '01', 'DEPOSITOS', -1);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, DTCRIACAO, DT_INSERIR, DT_ALTERAR) VALUES ('01', '02', '01', 'FUNDO DE SAUDE', '2020-03-15', '2021-01-01', NULL);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, DTCRIACAO, DT_INSERIR, DT_ALTERAR) VALUES ('02', '01', '01', 'CAMARA', NULL, '2019-01-10', '2022-05-05');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, DTCRIACAO, DT_INSERIR, DT_ALTERAR) VALUES ('01', '03', '01', 'OBRAS', NULL, NULL, NULL);
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', 'MANUTENCAO SAUDE', 2);
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('1001', 'CONSTRUCAO', 1);
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('0003', 'OPERACAO', 5);
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2002', 'SEM TIPO', NULL);
INSERT INTO DESDIS (FICHA, EXTRA, BALCO, PODER, ORGAO, UNIDADE, PROJATIV, EMPRESA, DB) VALUES (1, 'N', '321100000', '01', '02', '01', '2001', 1, -1);
INSERT INTO DESDIS (FICHA, EXTRA, BALCO, PODER, ORGAO, UNIDADE, PROJATIV, EMPRESA, DB) VALUES (2, 'N', '321100000', '02', '01', '01', '1001', 2, -1);
INSERT INTO DESDIS (FICHA, EXTRA, BALCO, PODER, ORGAO, UNIDADE, PROJATIV, EMPRESA, DB) VALUES (3, 'N', '321100000', '01', '02', '01', '0003', 3, -1);
INSERT INTO DESDIS (FICHA, EXTRA, BALCO, PODER, ORGAO, UNIDADE, PROJATIV, EMPRESA, DB) VALUES (4, 'S', '321190000', '09', '01', '01', '2002', 1, -1);
INSERT INTO DESDIS (FICHA, EXTRA, BALCO, PODER, ORGAO, UNIDADE, PROJATIV, EMPRESA, DB) VALUES (5, 'N', '333900000', '01', '02', '01', '2001', 1, -1);
INSERT INTO DESDIS (FICHA, EXTRA, BALCO, PODER, ORGAO, UNIDADE, PROJATIV, EMPRESA, DB) VALUES (6, 'N', '331900000', '01', '02', '01', '0003', 1, -1);
INSERT INTO DESDIS (FICHA, EXTRA, BALCO, PODER, ORGAO, UNIDADE, PROJATIV, EMPRESA, DB) VALUES (7, 'N', '331900000', '02', '01', '01', '2002', 2, -1);
INSERT INTO DESPES (FICHA, VADEM, CODLO_ANT, CFPRO_ANT, DB) VALUES (4, 100, '010301', '1234567890129999', -1);
INSERT INTO DESPES (FICHA, VADEM, CODLO_ANT, CFPRO_ANT, DB) VALUES (1, 0, '010201', '0000000000002001', -1);
INSERT INTO RECORC (CODRE, TOTOR, FONTE_STN, FONGRUPO, EMPRESA, DB) VALUES ('1112.50.0.1', 1000, '1500000', '9', 1, -1);
INSERT INTO RECORC (CODRE, TOTOR, FONTE_STN, FONGRUPO, EMPRESA, DB) VALUES ('1112.50.0.1', 250.50, '1500000', '9', 1, -1);
INSERT INTO RECORC (CODRE, TOTOR, FONTE_STN, FONGRUPO, EMPRESA, DB) VALUES ('1321.00.1.1', 300, NULL, '2', 2, -1);
INSERT INTO RECORC (CODRE, TOTOR, FONTE_STN, FONGRUPO, EMPRESA, DB) VALUES ('9111.25.0.1', -50, '1', NULL, 1, -1);
INSERT INTO RECORC (CODRE, TOTOR, FONTE_STN, FONGRUPO, EMPRESA, DB) VALUES ('1112.50.0.1', 999, NULL, NULL, 3, -1);
INSERT INTO RECORC_DEDUCOES (CODRE, CODRE_REF, VALOR, DB) VALUES ('1112.50.0.1', '9111.25.0.1', 100, -1);
INSERT INTO RECORC_DEDUCOES (CODRE, CODRE_REF, VALOR, DB) VALUES ('1113.00.0.1', '9111.25.0.1', -40, -1);
INSERT INTO DESORC (PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, CATEC, CATEC_STN, FONTE_STN, FONGRUPO, DOTAC, EMPRESA, DB) VALUES ('01', '02', '01', '10', '301', '0010', '2001', '3', '3', '90', '30', NULL, '3.3.90.30', '1500000', NULL, 5000, 1, -1);
INSERT INTO DESORC (PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, CATEC, CATEC_STN, FONTE_STN, FONGRUPO, DOTAC, EMPRESA, DB) VALUES ('01', '02', '01', '10', '301', '0010', '2001', '3', '3', '90', '30', NULL, '3.3.90.30', '1500000', NULL, 1500.25, 1, -1);
INSERT INTO DESORC (PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, CATEC, CATEC_STN, FONTE_STN, FONGRUPO, DOTAC, EMPRESA, DB) VALUES ('01', '02', '01', '10', '301', '0010', '2001', '3', '3', '71', '70', '3.3.7.1.70.00', '', NULL, '2', 200, 1, -1);
INSERT INTO DESORC (PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, CATEC, CATEC_STN, FONTE_STN, FONGRUPO, DOTAC, EMPRESA, DB) VALUES ('01', '02', '01', '10', '301', '0010', '2001', '3', '3', '90', '30', NULL, '3.3.90.30', '1500000', NULL, 777, 3, -1);
)SQL";

// Inside this namespace E1 and kFixture hide the outer constants of the same names, so the tests
// below use this budget and not the one shared by the three exercises. An edit to the outer pair
// has no effect here.
const char* E1 = "11111111000111";
const char* E2 = "22222222000122";

// Ties the suite-wide database to a generator fixture that is prepared anew for each test. The
// order within a test is fixed: SetUp binds the database and the March 2024 period, seleciona
// names the files, gera produces them, and only then do arquivo, status and erros have something
// to return.
class EstruturaOrcamentaria2024Test : public GeradorFixture<TdmGerador2024> {
protected:
    static void SetUpTestSuite() { db = criaBanco(kFixture); }
    static void TearDownTestSuite() { db.reset(); }
    // Runs before each test, so a request changed by one test, such as the entity and court code
    // in the scope test, does not leak into the next one. The expected documents end on 2024-03-31
    // because of this period.
    void SetUp() override { iniciaMarco(*db, "2024"); }
    static std::unique_ptr<TempDatabase> db;
};
std::unique_ptr<TempDatabase> EstruturaOrcamentaria2024Test::db;

TEST_F(EstruturaOrcamentaria2024Test, OrgaoUorPrativoeByteForByte) {
    seleciona({"orgao", "uor", "prativoe"});
    gera();

    // Organ 010200 comes once although allocations 1, 5 and 6 all name it. Organ 010300 has no
    // allocation and comes from the location code 010301 of the commitment on allocation 4, while
    // that allocation's own power 09 gives no record. Numbering runs on across entities and does
    // not restart at E2.
    EXPECT_EQ(arquivo("ORGAO.xml"),
              documento("2024-03-31", registro("ORGAO", {{"cnpj", E1},
                                                         {"idnumregistro", "00001"},
                                                         {"codigoorgao", "010200"},
                                                         {"descricao", "SECRETARIA DE SAUDE"},
                                                         {"codigoorgaosuperior", "010200"}}) +
                                          registro("ORGAO", {{"cnpj", E1},
                                                             {"idnumregistro", "00002"},
                                                             {"codigoorgao", "010300"},
                                                             {"descricao", "SECRETARIA DE OBRAS"},
                                                             {"codigoorgaosuperior", "010300"}}) +
                                          registro("ORGAO", {{"cnpj", E2},
                                                             {"idnumregistro", "00003"},
                                                             {"codigoorgao", "020100"},
                                                             {"descricao", "CAMARA MUNICIPAL"},
                                                             {"codigoorgaosuperior", "020100"}})));
    // The three units cover the choice of date. Unit 010201 has a creation date, which wins over
    // its insertion date. Unit 020101 has none and takes the insertion date 2019-01-10, not the
    // later alteration date. Unit 010301 has no date at all and is written as 0000-00-00.
    EXPECT_EQ(arquivo("UOR.xml"),
              documento("2024-03-31", registro("UOR", {{"cnpj", E1},
                                                       {"idnumregistro", "00001"},
                                                       {"orgao", "010200"},
                                                       {"codigounidadeorcamentaria", "010201"},
                                                       {"descricao", "FUNDO DE SAUDE"},
                                                       {"datacriacao", "2020-03-15"}}) +
                                          registro("UOR", {{"cnpj", E1},
                                                           {"idnumregistro", "00002"},
                                                           {"orgao", "010300"},
                                                           {"codigounidadeorcamentaria", "010301"},
                                                           {"descricao", "OBRAS"},
                                                           {"datacriacao", "0000-00-00"}}) +
                                          registro("UOR", {{"cnpj", E2},
                                                           {"idnumregistro", "00003"},
                                                           {"orgao", "020100"},
                                                           {"codigounidadeorcamentaria", "020101"},
                                                           {"descricao", "CAMARA"},
                                                           {"datacriacao", "2019-01-10"}})));
    // Records are ordered by entity before action, which is why 01001 of E2 follows 09999 of E1.
    // Stored type 5 is expected as 3, and a missing type as 2. Action 9999 is the last four digits
    // of the commitment's CFPRO_ANT; without a register row it gets the description NÃO DEFINIDO
    // and type 2. Action 2002 appears for E2 through allocation 7, but not for E1, whose use of it
    // is extra-budget.
    EXPECT_EQ(arquivo("PRATIVOE.xml"),
              documento("2024-03-31", registro("PRATIVOE", {{"cnpj", E1},
                                                            {"idnumregistro", "00001"},
                                                            {"descricao", "OPERACAO"},
                                                            {"tipoacao", "3"},
                                                            {"codigoacao", "00003"}}) +
                                          registro("PRATIVOE", {{"cnpj", E1},
                                                                {"idnumregistro", "00002"},
                                                                {"descricao", "MANUTENCAO SAUDE"},
                                                                {"tipoacao", "2"},
                                                                {"codigoacao", "02001"}}) +
                                          registro("PRATIVOE", {{"cnpj", E1},
                                                                {"idnumregistro", "00003"},
                                                                {"descricao", "NÃO DEFINIDO"},
                                                                {"tipoacao", "2"},
                                                                {"codigoacao", "09999"}}) +
                                          registro("PRATIVOE", {{"cnpj", E2},
                                                                {"idnumregistro", "00004"},
                                                                {"descricao", "CONSTRUCAO"},
                                                                {"tipoacao", "1"},
                                                                {"codigoacao", "01001"}}) +
                                          registro("PRATIVOE", {{"cnpj", E2},
                                                                {"idnumregistro", "00005"},
                                                                {"descricao", "SEM TIPO"},
                                                                {"tipoacao", "2"},
                                                                {"codigoacao", "02002"}})));
    EXPECT_EQ(status("orgao"), "1|3|orgao.xml");
    EXPECT_EQ(status("uor"), "1|3|uor.xml");
    EXPECT_EQ(status("prativoe"), "1|5|prativoe.xml");
    // The unit without any date leaves an empty column: one row under the layout key.
    EXPECT_EQ(erros(), QStringList{"uor.xml|0|EXISTEM TAGS VAZIAS :uor  "});
}

TEST_F(EstruturaOrcamentaria2024Test, ReceitapDeductionsAsReducingEntries) {
    seleciona({"receitap"});
    gera();
    // Leaves as parameters the parts that differ between the two forecast and two deduction codes;
    // category and type are 1 in all of them. For example, 1321.00.1.1 becomes origin 3, species 2
    // and details 1, 00 and 1.
    const auto rec = [](const char* cnpj, const char* seq, const char* origem, const char* especie,
                        const char* d1, const char* d2, const char* d3, const char* fonte,
                        const char* redutora, const char* valor) {
        return registro("RECEITAP", {{"cnpj", cnpj},
                                     {"idnumregistro", seq},
                                     {"categoriaeconomica", "1"},
                                     {"origem", origem},
                                     {"especie", especie},
                                     {"detalhamento1", d1},
                                     {"detalhamento2", d2},
                                     {"detalhamento3", d3},
                                     {"tipo", "1"},
                                     {"codigogrupofontedestinacaorecursos", fonte},
                                     {"contaredutora", redutora},
                                     {"valorprevistoanual", valor}});
    };
    // Forecast 1112.50.0.1 (1000 + 250.50) and 1321.00.1.1 of entity 2, then the deductions under
    // 9111.25.0.1 (source 1) with their sign changed; the 9... code itself is no forecast row.
    EXPECT_EQ(arquivo("RECEITAP.xml"),
              documento("2024-03-31", rec(E1, "00001", "1", "1", "2", "50", "0", "1", "2", "1250.50") +
                                          rec(E2, "00002", "3", "2", "1", "00", "1", "2", "2", "300.00") +
                                          rec(E1, "00003", "1", "1", "2", "50", "0", "1", "1", "-100.00") +
                                          rec(E1, "00004", "1", "1", "3", "00", "0", "1", "1", "40.00")));
    EXPECT_EQ(status("receitap"), "1|4|receitap.xml");
}

TEST_F(EstruturaOrcamentaria2024Test, DespesafGroupsAndZeroesTransferElements) {
    seleciona({"despesaf"});
    gera();
    // The action stays 2001 here, without the leading zero that PRATIVOE adds for the same action
    // in the same exercise.
    const auto desp = [](const char* seq, const char* modalidade, const char* elemento, const char* fonte,
                         const char* valor) {
        return registro("DESPESAF", {{"cnpj", E1},
                                     {"idnumregistro", seq},
                                     {"codigoorgao", "010200"},
                                     {"codigounidadeorcamentaria", "010201"},
                                     {"funcao", "10"},
                                     {"subfuncao", "301"},
                                     {"programa", "0010"},
                                     {"codigoacao", "2001"},
                                     {"categoriaeconomicadespesa", "3"},
                                     {"gruponaturezadespesa", "3"},
                                     {"modalidadeaplicacao", modalidade},
                                     {"elementodespesa", elemento},
                                     {"codigogrupofontedestinacaorecursos", fonte},
                                     {"valorfixadoanual", valor}});
    };
    // The stored 5000 and 1500.25 agree in all classification fields and become one record of
    // 6500.25. The row under modality 71 has element 70 in the table but is expected with 00, and
    // takes source 2 from FONGRUPO because its FONTE_STN is null. It comes first since 71 sorts
    // before 90. Entity 3's 777 is outside court code 10.
    EXPECT_EQ(arquivo("DESPESAF.xml"),
              documento("2024-03-31", desp("00001", "71", "00", "2", "200.00") +
                                          desp("00002", "90", "30", "1", "6500.25")));
    EXPECT_EQ(status("despesaf"), "1|2|despesaf.xml");
}

// Scope of the revenue and expense files against the structure files, by the chosen entity.
TEST_F(EstruturaOrcamentaria2024Test, EntityOfTypeOneWidensRevenueAndExpenseOnly) {
    struct Caso {
        const char* empresa;
        const char* codAudesp;
        const char* receitap;
        const char* despesaf;
        const char* orgao;
    };
    // Entity 3 raises RECEITAP from 4 to 5 with its forecast of 999 and DESPESAF from 2 to 3 with
    // its 777, while ORGAO shrinks to the one organ under code 99. Its 777 has the same
    // classification as the 6500.25 group but remains a separate record. With no court code there
    // are 4 organs: two of entity 1 and one each of entities 2 and 3. An entity that is not found
    // is treated like one that is not of type 1.
    const Caso casos[] = {
        {"3", "99", "1|5|receitap.xml", "1|3|despesaf.xml", "1|1|orgao.xml"}, // type 1: every entity
        {"2", "10", "1|4|receitap.xml", "1|2|despesaf.xml", "1|3|orgao.xml"},
        {"", "", "1|5|receitap.xml", "1|3|despesaf.xml", "1|4|orgao.xml"},     // no court code
        {"x1", "10", "1|4|receitap.xml", "1|2|despesaf.xml", "1|3|orgao.xml"}, // unknown entity
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.empresa);
        // SetUp does not run between iterations, so both request fields are assigned each time;
        // otherwise a case would inherit the previous one's scope. They have to be set before
        // gera, and the status is read after it, so that it belongs to the current case.
        pedido().entidade = QString::fromLatin1(c.empresa);
        pedido().codAudesp = QString::fromLatin1(c.codAudesp);
        seleciona({"receitap", "despesaf", "orgao"});
        gera();
        EXPECT_EQ(status("receitap"), c.receitap);
        EXPECT_EQ(status("despesaf"), c.despesaf);
        EXPECT_EQ(status("orgao"), c.orgao);
    }
}

} // namespace ate2024
} // namespace
