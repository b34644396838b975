/*
 * Loads one SQL fixture into a temporary database, runs the generator through GeraExercicio for
 * the exercises 2024 to 2026 and compares what it returns with expected results. Small builder
 * functions turn the fixture's values into XML records, which documento joins with the period's
 * closing date, so most checks are exact byte comparisons of whole files. Besides the files, the
 * January test compares the error and status lists. The last test swaps the fixture's texts for
 * hostile ones and checks only that every file produced parses as XML. Each exercise gets a new
 * database, so the cases do not affect one another.
 */
#include "GeraExercicio.h"

#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "support/Hostil.h"
#include "support/RegistrosEsperados.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Court code 10: entity 1 of type 2, 2 of type 1, 3 of type 5 in indirect administration, 4 of
// type 5 in direct administration; entity 5 has court code 99. Allocations without appropriation
// of programme 0030 (1 and 2 of entity 1, 6 of entity 2, 7 of entity 3, 8 of entity 4, 9 of entity
// 5) received credit in January; allocation 1 also a reduction in January and credit in February.
// Allocation 3 had an appropriation, 4 is extra-budget, 5 is of programme 0020, which the budget
// holds for entity 1. Actions: 2001 inserted in January (1, 2) and again in February (11), 3001
// new in February (12), 1001 of allocation 5, "X12" not a number (10); commitments on allocation
// 1 under action 9999 (no register row) in January and February; diary postings of action 1002 on
// a "(08)" account in January and February, of 1001 on a "(06)" account and of entity 5.
// "AAAA" is the exercise's year.
const char* kFixture = R"SQL(
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, ADM, CGC, DB) VALUES (1, 'PREFEITURA', 10, 2, NULL, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, ADM, CGC, DB) VALUES (2, 'CAMARA', 10, 1, 'D', '22222222000122', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, ADM, CGC, DB) VALUES (3, 'AUTARQUIA', 10, 5, 'I', '33.333.333/0001-33', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, ADM, CGC, DB) VALUES (4, 'CONSORCIO', 10, 5, NULL, '44444444000144', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, ADM, CGC, DB) VALUES (5, 'OUTRO MUNICIPIO', 99, 2, NULL, '55555555000155', -1);
INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, NOME, TIPO, DB) VALUES (1, 'PROGRAMA NOVO', 'P', -1);
INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, NOME, TIPO, DB) VALUES (3, 'PROGRAMA ORCADO', 'O', -1);
INSERT INTO TABORGAO (PODER, ORGAO, NOME, DB) VALUES ('01', '02', 'SAUDE', -1);
INSERT INTO TABORGAO (PODER, ORGAO, NOME, DB) VALUES ('02', '02', 'MESA DIRETORA', -1);
INSERT INTO TABUNIDADE (PK_TABUNIDADE, PODER, ORGAO, UNIDADE, NOME, DTCRIACAO) VALUES (11, '01', '02', '01', 'FUNDO SAUDE', 'AAAA-01-02');
INSERT INTO TABUNIDADE (PK_TABUNIDADE, PODER, ORGAO, UNIDADE, NOME) VALUES (12, '02', '02', '01', 'SEM DATA');
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', 'MANUTENCAO', 2);
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('1001', 'CONSTRUCAO', 1);
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('1002', 'REFORMA', 4);
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('3001', 'NOVA ACAO', 1);
INSERT INTO PPA_CADASTRO (MODULO, TIPO_LANC, ANOINI, DB) VALUES ('PPA', 'NV', 2022, -1);
INSERT INTO PPA_CADASTRO (MODULO, TIPO_LANC, ANOINI, DB) VALUES ('PPA', 'AL', 2023, -1);
INSERT INTO PPA_CADASTRO (MODULO, TIPO_LANC, ANOINI, DB) VALUES ('LDO', 'NV', AAAA, -1);
INSERT INTO PARAMORC (LEI, DTVIGENCIA, DB) VALUES ('45', 'AAAA-01-01', -1);
INSERT INTO DESORC (PROGRAMA, PROJATIV, DOTAC, EMPRESA, DB) VALUES ('0020', '1001', 900, 1, -1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, EXTRA, DOTAC, BALCO, PODER, ORGAO, UNIDADE, FK_TABUNIDADE, FK_TABPROGRAMA, PROGRAMA, PROJATIV, DT_INSERIR, EMPRESA, DB) VALUES (1, 1, 'N', 0, '321100000', '01', '02', '01', 11, 1, '0030', '2001', 'AAAA-01-10', 1, -1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, EXTRA, DOTAC, BALCO, PODER, ORGAO, UNIDADE, FK_TABUNIDADE, FK_TABPROGRAMA, PROGRAMA, PROJATIV, DT_INSERIR, EMPRESA, DB) VALUES (2, 2, 'N', 0, '321100000', '01', '02', '01', 11, 1, '0030', '2001', 'AAAA-01-12', 1, -1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, EXTRA, DOTAC, BALCO, PODER, ORGAO, UNIDADE, FK_TABUNIDADE, FK_TABPROGRAMA, PROGRAMA, PROJATIV, DT_INSERIR, EMPRESA, DB) VALUES (3, 3, 'N', 500, '321100000', '01', '02', '01', 11, 1, '0040', '2001', NULL, 1, -1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, EXTRA, DOTAC, BALCO, PODER, ORGAO, UNIDADE, FK_TABUNIDADE, FK_TABPROGRAMA, PROGRAMA, PROJATIV, DT_INSERIR, EMPRESA, DB) VALUES (4, 4, 'S', 0, '321100000', '01', '02', '01', 11, 1, '0050', '2001', NULL, 1, -1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, EXTRA, DOTAC, BALCO, PODER, ORGAO, UNIDADE, FK_TABUNIDADE, FK_TABPROGRAMA, PROGRAMA, PROJATIV, DT_INSERIR, EMPRESA, DB) VALUES (5, 5, 'N', 0, '321100000', '01', '02', '01', 11, 3, '0020', '1001', 'AAAA-01-05', 1, -1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, EXTRA, DOTAC, BALCO, PODER, ORGAO, UNIDADE, FK_TABUNIDADE, FK_TABPROGRAMA, PROGRAMA, PROJATIV, DT_INSERIR, EMPRESA, DB) VALUES (6, 6, 'N', 0, '321100000', '02', '02', '01', 12, 1, '0030', '2001', NULL, 2, -1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, EXTRA, DOTAC, BALCO, PODER, ORGAO, UNIDADE, FK_TABUNIDADE, FK_TABPROGRAMA, PROGRAMA, PROJATIV, DT_INSERIR, EMPRESA, DB) VALUES (7, 7, 'N', 0, '321100000', '01', '02', '01', 11, 1, '0030', '2001', NULL, 3, -1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, EXTRA, DOTAC, BALCO, PODER, ORGAO, UNIDADE, FK_TABUNIDADE, FK_TABPROGRAMA, PROGRAMA, PROJATIV, DT_INSERIR, EMPRESA, DB) VALUES (8, 8, 'N', 0, '321100000', '01', '02', '01', 11, 1, '0030', '2001', NULL, 4, -1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, EXTRA, DOTAC, BALCO, PODER, ORGAO, UNIDADE, FK_TABUNIDADE, FK_TABPROGRAMA, PROGRAMA, PROJATIV, DT_INSERIR, EMPRESA, DB) VALUES (9, 9, 'N', 0, '321100000', '01', '02', '01', 11, 1, '0030', '2001', 'AAAA-01-10', 5, -1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, EXTRA, DOTAC, BALCO, PODER, ORGAO, UNIDADE, FK_TABUNIDADE, FK_TABPROGRAMA, PROGRAMA, PROJATIV, DT_INSERIR, EMPRESA, DB) VALUES (10, 10, 'N', 0, '321100000', '01', '02', '01', 11, 1, '0030', 'X12', 'AAAA-01-11', 1, -1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, EXTRA, DOTAC, BALCO, PODER, ORGAO, UNIDADE, FK_TABUNIDADE, FK_TABPROGRAMA, PROGRAMA, PROJATIV, DT_INSERIR, EMPRESA, DB) VALUES (11, 11, 'N', 0, '321100000', '01', '02', '01', 11, 1, '0030', '2001', 'AAAA-02-03', 1, -1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, EXTRA, DOTAC, BALCO, PODER, ORGAO, UNIDADE, FK_TABUNIDADE, FK_TABPROGRAMA, PROGRAMA, PROJATIV, DT_INSERIR, EMPRESA, DB) VALUES (12, 12, 'N', 0, '321100000', '01', '02', '01', 11, 1, '0030', '3001', 'AAAA-02-10', 1, -1);
INSERT INTO DESALD (FK_DESDIS, VALOR, DTLAN, DB) VALUES (1, 100, 'AAAA-01-15', -1);
INSERT INTO DESALD (FK_DESDIS, VALOR, DTLAN, DB) VALUES (1, -30, 'AAAA-01-16', -1);
INSERT INTO DESALD (FK_DESDIS, VALOR, DTLAN, DB) VALUES (1, 70, 'AAAA-02-03', -1);
INSERT INTO DESALD (FK_DESDIS, VALOR, DTLAN, DB) VALUES (2, 50.25, 'AAAA-01-20', -1);
INSERT INTO DESALD (FK_DESDIS, VALOR, DTLAN, DB) VALUES (3, 10, 'AAAA-01-20', -1);
INSERT INTO DESALD (FK_DESDIS, VALOR, DTLAN, DB) VALUES (4, 10, 'AAAA-01-20', -1);
INSERT INTO DESALD (FK_DESDIS, VALOR, DTLAN, DB) VALUES (5, 20, 'AAAA-01-20', -1);
INSERT INTO DESALD (FK_DESDIS, VALOR, DTLAN, DB) VALUES (6, 5, 'AAAA-01-20', -1);
INSERT INTO DESALD (FK_DESDIS, VALOR, DTLAN, DB) VALUES (7, 7, 'AAAA-01-20', -1);
INSERT INTO DESALD (FK_DESDIS, VALOR, DTLAN, DB) VALUES (8, 8, 'AAAA-01-20', -1);
INSERT INTO DESALD (FK_DESDIS, VALOR, DTLAN, DB) VALUES (9, 9, 'AAAA-01-20', -1);
INSERT INTO DESPES (FICHA, VADEM, DATAE, CFPRO_ANT, DB) VALUES (1, 10, 'AAAA-01-20', '0000000000009999', -1);
INSERT INTO DESPES (FICHA, VADEM, DATAE, CFPRO_ANT, DB) VALUES (1, 10, 'AAAA-02-05', '0000000000009999', -1);
INSERT INTO CONPLA_TCE (BALCO, ESPECIFIC, DB) VALUES ('622110000', '(08) EMPENHO', -1);
INSERT INTO CONPLA_TCE (BALCO, ESPECIFIC, DB) VALUES ('622120000', '(06) OUTRO', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, CDPROJATIV, DB) VALUES (1, '622110000', 'AAAA-01-08', 5, 1, 0, '1002', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, CDPROJATIV, DB) VALUES (1, '622110000', 'AAAA-02-04', 5, 1, 0, '1002', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, CDPROJATIV, DB) VALUES (1, '622120000', 'AAAA-01-09', 5, 1, 0, '1001', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, CDPROJATIV, DB) VALUES (5, '622110000', 'AAAA-01-08', 5, 1, 0, '1001', -1);
)SQL";

// Tax numbers as the files must show them, digits only: the fixture stores entity 1 as
// 11.111.111/0001-11 and entity 3 in the same punctuated form, while entity 2 is already bare.
// Entities 4 and 5 have no constant because no expected record carries them.
const char* E1 = "11111111000111";
const char* E2 = "22222222000122";
const char* E3 = "33333333000133";
// The order matters: the expected status list follows it, one line per key.
const QStringList kChaves = {"progext", "orgaoext", "uniextra", "projextr"};

// Every AAAA in the fixture becomes the year, inside date strings as well as in the bare ANOINI
// number, so no other text there may contain those four letters. The plan years 2022 and 2023 are
// fixed and do not move. The caller owns the database and has to keep it while the generator uses
// it.
std::unique_ptr<TempDatabase> banco(int ano) {
    auto db = std::make_unique<TempDatabase>();
    db->exec(QString::fromUtf8(kFixture).replace(QStringLiteral("AAAA"), QString::number(ano)));
    return db;
}

// Expected PROGEXT record. The plan's first year is 2022 in every case, taken from the PPA row of
// type NV and not from the AL row of 2023 or the LDO row. Law 45 is padded to eight digits. The
// carater argument is 1 for the programme of TIPO P and 2 for the one of TIPO O.
QByteArray programa(const char* cnpj, const char* seq, const char* ano, const char* codigo, const char* nome,
                    const char* carater, const char* valor) {
    // Tags are compared in this order along with their text, so reordering the pairs changes the
    // expected bytes.
    return registro("PROGEXT", {{"cnpj", cnpj},
                                {"idnumregistro", seq},
                                {"anoinicialppavigente", "2022"},
                                {"anovigencialdo", ano},
                                {"anovigencialoa", ano},
                                {"numeroloa", "00000045"},
                                {"codigoprograma", codigo},
                                {"descricao", nome},
                                {"caraterprograma", carater},
                                {"valortotalprograma", valor}});
}

// The organ code is fixed at 02 because both TABORGAO rows use it. They differ only in PODER, so
// the name shows which was picked: SAUDE for 01, MESA DIRETORA for 02.
QByteArray orgao(const char* cnpj, const char* seq, const char* nome) {
    return registro("ORGAOEXT", {{"cnpj", cnpj},
                                 {"idnumregistro", seq},
                                 {"codigoorgao", "02"},
                                 {"descricao", nome},
                                 {"codigoorgaosuperior", "00"}});
}

// A null date stands for a unit without DTCRIACAO, such as unit 12. The expected record then has
// no datacriacao tag at all, rather than an empty one.
QByteArray unidade(const char* cnpj, const char* seq, const char* nome, const char* data) {
    if (!data)
        return registro("UNIEXTRA", {{"cnpj", cnpj},
                                     {"idnumregistro", seq},
                                     {"orgao", "02"},
                                     {"codigounidadeorcamentaria", "01"},
                                     {"descricao", nome}});
    return registro("UNIEXTRA", {{"cnpj", cnpj},
                                 {"idnumregistro", seq},
                                 {"orgao", "02"},
                                 {"codigounidadeorcamentaria", "01"},
                                 {"descricao", nome},
                                 {"datacriacao", data}});
}

// The tax number is fixed to entity 1: the allocations of entities 2 and 3 have no DT_INSERIR, so
// they bring no action into the month. Codes are padded to five digits, 2001 becoming 02001.
// Register types 1 and 2 keep their number and type 4 is written as 3; an action without a
// register row is written as NÃO DEFINIDO with type 2.
QByteArray acao(const char* seq, const char* nome, const char* tipo, const char* codigo) {
    return registro("PROJEXTR", {{"cnpj", E1},
                                 {"idnumregistro", seq},
                                 {"descricao", nome},
                                 {"tipoacao", tipo},
                                 {"codigoacao", codigo}});
}

// The action that is not a number: its own row, and its empty code counts as an empty tag.
const QString kAcaoX12 = QStringLiteral("PROJEXTR.xml|X12|CÓDIGO DO PROJETO/ATIVIDADE NÃO NUMÉRICO: X12");
// The two spaces at the end belong to the message, since the error list is compared as exact text.
const QString kTagsVaziasProjextr = QStringLiteral("projextr.xml|0|EXISTEM TAGS VAZIAS :projextr  ");

// January through the three exercises, byte for byte. Up to 2024: entities of type 2 or of indirect
// administration, and programme 0020 counts. From 2025: types 1 to 4 too, programme 0020 is in the
// budget, and the diary's postings add action 1002 to PROJEXTR. Reductions, February credit, the
// allocation with appropriation, the extra-budget one, entity 4 and entity 5 never count.
TEST(ExtraOrcamentaria, JanuaryByExercise) {
    // Expected outcome of one January run: the records of each file in the order they are written,
    // then the error lines in the order they are reported.
    struct Caso {
        int ano;
        QList<QByteArray> progext, orgaoext, uniextra, projextr;
        QStringList erros;
    };
    // Programme 0030 of entity 1 totals 150.25: 100 from allocation 1 plus 50.25 from allocation
    // 2, without the reduction of 30 or February's 70. The 20.00 of allocation 5 shows up only in
    // 2024. Numbering restarts at 00001 in each file and runs on across entities. Action 1001 is
    // absent from 2025, as its diary postings are on the "(06)" account or belong to entity 5. The
    // undated unit of entity 2 adds the uniextra error line.
    const Caso casos[] = {
        {2024,
         {programa(E1, "00001", "2024", "0020", "PROGRAMA ORCADO", "2", "20.00"),
          programa(E1, "00002", "2024", "0030", "PROGRAMA NOVO", "1", "150.25"),
          programa(E3, "00003", "2024", "0030", "PROGRAMA NOVO", "1", "7.00")},
         {orgao(E1, "00001", "SAUDE"), orgao(E3, "00002", "SAUDE")},
         {unidade(E1, "00001", "FUNDO SAUDE", "2024-01-02"),
          unidade(E3, "00002", "FUNDO SAUDE", "2024-01-02")},
         {acao("00001", "CONSTRUCAO", "1", "01001"), acao("00002", "MANUTENCAO", "2", "02001"),
          acao("00003", "NÃO DEFINIDO", "2", "09999")},
         {kTagsVaziasProjextr, kAcaoX12}},
        {2025,
         {programa(E1, "00001", "2025", "0030", "PROGRAMA NOVO", "1", "150.25"),
          programa(E2, "00002", "2025", "0030", "PROGRAMA NOVO", "1", "5.00"),
          programa(E3, "00003", "2025", "0030", "PROGRAMA NOVO", "1", "7.00")},
         {orgao(E1, "00001", "SAUDE"), orgao(E2, "00002", "MESA DIRETORA"), orgao(E3, "00003", "SAUDE")},
         {unidade(E1, "00001", "FUNDO SAUDE", "2025-01-02"), unidade(E2, "00002", "SEM DATA", nullptr),
          unidade(E3, "00003", "FUNDO SAUDE", "2025-01-02")},
         {acao("00001", "REFORMA", "3", "01002"), acao("00002", "MANUTENCAO", "2", "02001"),
          acao("00003", "NÃO DEFINIDO", "2", "09999")},
         {"uniextra.xml|0|EXISTEM TAGS VAZIAS :uniextra  ", kTagsVaziasProjextr, kAcaoX12}},
    };
    for (int ano : {2024, 2025, 2026}) {
        // Any year other than 2024 takes the second entry, so adding an earlier exercise to the
        // loop also means changing this choice.
        const Caso& c = casos[ano == 2024 ? 0 : 1];
        SCOPED_TRACE(ano);
        auto db = banco(ano);
        // The court code is left at its default here; the test that wants none has to pass an
        // empty QString.
        const ResultadoGeracao r = GeraExercicio(*db, {.ano = ano, .mes = 1}, kChaves);
        // Kept in a variable because documento receives a pointer into it through constData.
        const QByteArray fim = FimDoPeriodo(ano, 1);
        // 2026 reads as 2025; only the year of the laws and dates moves.
        const auto doAno = [ano](QList<QByteArray> registros) {
            // The list comes in by value, so the shared expectations stay unchanged. Replacing
            // plain text works because 2025 occurs in these records only as a year; an amount such
            // as 150.25 does not contain it. For 2024 nothing matches and the records pass through
            // as they are.
            for (QByteArray& x : registros)
                x.replace("2025", QByteArray::number(ano));
            return registros;
        };
        // The lookup gives an empty array for an absent key, so a file that was not generated
        // fails here as a mismatch.
        EXPECT_EQ(r.arquivos.value("PROGEXT.xml"), documento(fim.constData(), doAno(c.progext)));
        EXPECT_EQ(r.arquivos.value("ORGAOEXT.xml"), documento(fim.constData(), c.orgaoext));
        EXPECT_EQ(r.arquivos.value("UNIEXTRA.xml"), documento(fim.constData(), doAno(c.uniextra)));
        EXPECT_EQ(r.arquivos.value("PROJEXTR.xml"), documento(fim.constData(), c.projextr));
        // List equality also checks order: the uniextra line comes before those of projextr, and
        // the empty-tag line before the one for X12.
        EXPECT_EQ(r.erros, c.erros);
        // The last field is the number of records, taken from the expected lists: in 2024 the
        // second line is orgaoext|1|2, from 2025 on orgaoext|1|3.
        EXPECT_EQ(r.status, (QStringList{QStringLiteral("progext|1|%1").arg(c.progext.size()),
                                         QStringLiteral("orgaoext|1|%1").arg(c.orgaoext.size()),
                                         QStringLiteral("uniextra|1|%1").arg(c.uniextra.size()),
                                         QStringLiteral("projextr|1|%1").arg(c.projextr.size())}));
    }
}

// February: only its own credit counts. PROJEXTR lists every action used in the month; with
// "Analisar Meses Anteriores" only the one never used before (3001). The closing period writes none.
TEST(ExtraOrcamentaria, LaterMonthOptionAndClosingPeriod) {
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        auto db = banco(ano);
        const QByteArray ano4 = QByteArray::number(ano);
        const ResultadoGeracao r = GeraExercicio(*db, {.ano = ano, .mes = 2}, kChaves);
        const QByteArray fim = FimDoPeriodo(ano, 2);
        // The 70.00 is the credit of 3 February on allocation 1. Allocations 11 and 12 were
        // inserted in February but have no credit, so they add nothing here.
        EXPECT_EQ(r.arquivos.value("PROGEXT.xml"),
                  documento(fim.constData(),
                            programa(E1, "00001", ano4.constData(), "0030", "PROGRAMA NOVO", "1", "70.00")));
        // Entity 1 is the only one with credit in February, so one organ and one unit remain and
        // even the 2025 rules bring in no other entity.
        EXPECT_EQ(r.arquivos.value("ORGAOEXT.xml"), documento(fim.constData(), orgao(E1, "00001", "SAUDE")));
        EXPECT_EQ(
            r.arquivos.value("UNIEXTRA.xml"),
            documento(fim.constData(), unidade(E1, "00001", "FUNDO SAUDE", (ano4 + "-01-02").constData())));
        // The diary posting of 4 February puts action 1002 first from 2025 on, which moves the
        // others down one number: 2001 is 00001 in 2024 and 00002 afterwards. Action 2001 comes
        // from allocation 11, 3001 from allocation 12 and 9999 from the commitment of 5 February.
        const QList<QByteArray> acoes = ano >= 2025
                                            ? QList<QByteArray>{acao("00001", "REFORMA", "3", "01002"),
                                                                acao("00002", "MANUTENCAO", "2", "02001"),
                                                                acao("00003", "NOVA ACAO", "1", "03001"),
                                                                acao("00004", "NÃO DEFINIDO", "2", "09999")}
                                            : QList<QByteArray>{acao("00001", "MANUTENCAO", "2", "02001"),
                                                                acao("00002", "NOVA ACAO", "1", "03001"),
                                                                acao("00003", "NÃO DEFINIDO", "2", "09999")};
        EXPECT_EQ(r.arquivos.value("PROJEXTR.xml"), documento(fim.constData(), acoes));

        // Runs on the same database as the full February run. Actions 2001, 9999 and, from 2025,
        // 1002 were all used in January and drop out; 3001 is left and is numbered 00001, the same
        // in all three exercises.
        const ResultadoGeracao opcao =
            GeraExercicio(*db, {.ano = ano, .mes = 2, .mesesAnteriores = true}, {"projextr"});
        EXPECT_EQ(opcao.arquivos.value("PROJEXTR.xml"),
                  documento(fim.constData(), acao("00001", "NOVA ACAO", "1", "03001")));

        // Month 13 is the closing period. The status list has to be empty too, so the keys are not
        // even reported with a count of zero.
        const ResultadoGeracao fechamento = GeraExercicio(*db, {.ano = ano, .mes = 13}, kChaves);
        EXPECT_TRUE(fechamento.arquivos.isEmpty());
        EXPECT_TRUE(fechamento.status.isEmpty());
    }
}

// Without a court code every entity of the database counts, the other court code's too (entity 5:
// one more programme, organ and unit, and two more actions).
TEST(ExtraOrcamentaria, EmptyCourtCodeCoversEveryEntity) {
    auto db = banco(2026);
    const ResultadoGeracao r = GeraExercicio(*db, {.ano = 2026, .mes = 1, .codAudesp = QString()}, kChaves);
    // These are the January counts of 2025 plus entity 5: 3 + 1 for the first three files and 3 +
    // 2 for the actions. Entity 5 adds 2001 from allocation 9 and 1001 from its diary posting;
    // 2001 counts again because actions are listed per entity. Entity 4 stays out even without a
    // court code, otherwise the programmes would come to 5.
    EXPECT_EQ(r.status, (QStringList{"progext|1|4", "orgaoext|1|4", "uniextra|1|4", "projextr|1|5"}));
}

// Hostile texts in every name, tax number and law number the nine budget files write: each file is
// well-formed XML in every exercise.
TEST(ExtraOrcamentaria, HostileTextGivesWellFormedFiles) {
    const QString h = TextoHostil();
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        auto db = banco(ano);
        // Gives the five additional budget files something to write: the fixture has no TABPODER
        // or RECORC rows, and its single DESORC row names no PODER, ORGAO or UNIDADE.
        db->exec(QStringLiteral(
            "INSERT INTO TABPODER (PODER, NOME) VALUES ('01', 'EXECUTIVO');\n"
            "INSERT INTO RECORC (CODRE, TOTOR, FONTE_STN, EMPRESA, DB) VALUES ('1112.50.0.1', "
            "10, '1500000', 1, -1);\n"
            "INSERT INTO DESORC (PODER, ORGAO, UNIDADE, PROGRAMA, PROJATIV, DOTAC, EMPRESA, DB) "
            "VALUES ('01', '02', '01', '0020', '1001', 900, 2, -1);\n"));
        auto c = db->connect();
        c->Open();
        // The query works on the connection's raw pointer, so the connection is declared first and
        // is destroyed last.
        TFDQuery q(c.get());
        // Reuses one query for every update. Binding the text as a parameter lets quotes and
        // control characters reach the table unchanged, which splicing them into the SQL would
        // not.
        const auto executa = [&q](const char* sql, const QString& texto) {
            q.setSQL(QString::fromLatin1(sql));
            q.ParamByName("T").setAsString(texto);
            q.ExecSQL();
        };
        // Four digits, the control character U+0001, which XML 1.0 forbids, and up to 13 hostile
        // characters make at most 18, the length of a punctuated tax number in the fixture.
        // Without a WHERE clause, all five entities get the same value.
        executa("UPDATE TABEMPRESA SET CGC = :T", QStringLiteral("1111") + QChar(1) + h.left(13));
        for (const char* sql : {"UPDATE TABPROGRAMA SET NOME = :T", "UPDATE TABORGAO SET NOME = :T",
                                "UPDATE TABUNIDADE SET NOME = :T", "UPDATE TABPROJATIV SET NOME = :T"})
            executa(sql, h);
        // Cut to eight characters, the width the law number has in the files.
        executa("UPDATE PARAMORC SET LEI = :T", h.left(8));
        // The generator is handed the database and not this connection, so the updates are
        // committed before it runs.
        c->Commit();
        const QStringList chaves = kChaves + QStringList{"orgao", "uor", "prativoe", "receitap", "despesaf"};
        const ResultadoGeracao r = GeraExercicio(*db, {.ano = ano, .mes = 1}, chaves);
        // Four keys plus five make nine files. This count matters because the loop below would
        // pass without checking anything if no file came out; the status list is printed to show
        // which key is short.
        EXPECT_EQ(r.arquivos.size(), 9) << r.status.join(u' ').toStdString();
        // A new directory for each exercise, removed with its files when the variable goes out of
        // scope.
        QTemporaryDir dir;
        for (auto it = r.arquivos.cbegin(); it != r.arquivos.cend(); ++it) {
            const QString caminho = QDir(dir.path()).filePath(it.key());
            QFile f(caminho);
            // ASSERT ends the test here, since without an open file there would be nothing
            // meaningful to parse.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(it.value());
            // Closing flushes the bytes to disk before the checker opens the file by its path.
            f.close();
            // An empty string means the file parsed; otherwise the text says what is wrong and is
            // printed with the file's name.
            const QString erro = XmlMalFormado(caminho);
            EXPECT_TRUE(erro.isEmpty()) << it.key().toStdString() << ": " << erro.toStdString();
        }
    }
}

} // namespace
