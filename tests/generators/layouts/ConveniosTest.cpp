/*
 * Checks the generation of the CONVENIO, ADITICONV and FONTESCONV files by running it over a small
 * database of known rows and comparing the output byte for byte with records worked out by hand.
 * Three of the tests fill a temporary database through banco, run gera for a month and look at the
 * files, status lines and error rows that come back. The expected bytes come from esperados, which
 * must be given the same year as banco. One test leaves the files aside and evaluates the SQL
 * expressions for process number and year on a single row. The last one overwrites the texts with
 * hostile ones and asks only for unchanged record counts and well-formed XML.
 */
#include "GeraExercicio.h"

#include "generators/layouts/familias/Convenios.h"

#include "support/Hostil.h"
#include "support/RegistrosEsperados.h"
#include "tools/banco/TempDatabase.h"

#include "core/data/FDQuery.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Entities 1 and 2 of court code 1001 (2 is the chamber, a grantor's tax number), entity 3 of 2002
// (its creditor code 600 makes a kind-9 covenant granted by it count as the municipality's).
// Parties: 1 the state (a masked company number of 18 characters), 2 a person (masked), 3 the
// chamber, 4 a grantor of 11 digits that is entity 3, 5 a company without a number.
// Covenants of entity 1 in January of @A@ (@P@ the year before):
// 11 kind 1 with the court's number, signed the year before, a process without "/";
// 12 kind 5 on the period's last day, a stated year, a process equal to the year, no end, no law;
// 13 kind 8 without budget unit (the chamber's), a process "77/2024";
// 14 kind 9 granted by entity 3, no process; 15 kind 10, a process with a two-digit year.
// Never listed: 16 kind 11; 17 another court code; 18 dated the year before (its amendments of
// January are); 19 without a date.
// Amendments: 25 of covenant 11 and 21, 22 of covenant 18 in January; 24 in February; 23 of a
// covenant that does not exist; 26 of the other court code.
// Funding sources: two of 11 besides a counterpart and one without the flag, one of 13; 15 only a
// counterpart; 17, 18 and 19 one each.
const char* kFixture = R"SQL(
INSERT INTO CADCLI (EST, MEXER, EMPRESA, CGC, DB) VALUES ('RO', '@A@', 1, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, CODLO_TCE, CODIF, DB) VALUES (1, 'PREFEITURA', 1001, '11.111.111/0001-11', '020100', 500, -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, CODLO_TCE, CODIF, DB) VALUES (2, 'CAMARA', 1001, '22.222.222/0001-22', '010100', NULL, -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, CODLO_TCE, CODIF, DB) VALUES (3, 'INSTITUTO', 2002, '33.333.333/0001-33', '030100', 600, -1);
INSERT INTO DESFOR (PK_DESFOR, CODIF, INSMF, AUDESP_TIPO, AUDESP_NUMERO, NOME, DB) VALUES (1, 100, '04.000.000/0001-00', 1, '04.000.000/0001-00', 'ESTADO', -1);
INSERT INTO DESFOR (PK_DESFOR, CODIF, INSMF, AUDESP_TIPO, AUDESP_NUMERO, NOME, DB) VALUES (2, 200, '123.456.789-01', 2, '123.456.789-01', 'PESSOA', -1);
INSERT INTO DESFOR (PK_DESFOR, CODIF, INSMF, AUDESP_TIPO, AUDESP_NUMERO, NOME, DB) VALUES (3, 300, '22.222.222/0001-22', 1, '22222222000122', 'CAMARA', -1);
INSERT INTO DESFOR (PK_DESFOR, CODIF, INSMF, AUDESP_TIPO, AUDESP_NUMERO, NOME, DB) VALUES (4, 600, '98765432100', 1, '98765432100', 'INSTITUTO', -1);
INSERT INTO DESFOR (PK_DESFOR, CODIF, INSMF, AUDESP_TIPO, AUDESP_NUMERO, NOME, DB) VALUES (5, 700, NULL, 1, NULL, 'EMPRESA', -1);
INSERT INTO CADCONV (PK_CADCONV, CONVENIO, EMPRESA, TIPO, NUMCONV, NUMCONV_PADRAOTCE, ANO, DTASSI, DATA, DTVENC, CODLO, FK_CODIF, FK_CODIF_CONC, LEGISLACAOTIPO, LEGISLACAONUM, PROCESSO, ESPECIF, DB)
  VALUES (11, 1, 1, 1, '001/@A@', '12345678901234567', NULL, '@P@-12-20', '@A@-01-05', '@A@-12-31', '020105', 2, 1, 1, '  LEI 1234/2025 ', '45', 'CONSTRUCAO DE POSTO DE SAUDE', -1);
INSERT INTO CADCONV (PK_CADCONV, CONVENIO, EMPRESA, TIPO, NUMCONV, NUMCONV_PADRAOTCE, ANO, DTASSI, DATA, DTVENC, CODLO, FK_CODIF, FK_CODIF_CONC, LEGISLACAOTIPO, LEGISLACAONUM, PROCESSO, ESPECIF, DB)
  VALUES (12, 2, 1, 5, '002', NULL, 2020, NULL, '@A@-01-31', NULL, '020105', NULL, 3, NULL, NULL, '@A@', NULL, -1);
INSERT INTO CADCONV (PK_CADCONV, CONVENIO, EMPRESA, TIPO, NUMCONV, NUMCONV_PADRAOTCE, ANO, DTASSI, DATA, DTVENC, CODLO, FK_CODIF, FK_CODIF_CONC, LEGISLACAOTIPO, LEGISLACAONUM, PROCESSO, ESPECIF, DB)
  VALUES (13, 3, 1, 8, '3', NULL, NULL, '@A@-01-09', '@A@-01-10', '@A@-12-31', NULL, 5, 3, 2, 'DEC-99', '77/2024', 'TRANSPORTE ESCOLAR', -1);
INSERT INTO CADCONV (PK_CADCONV, CONVENIO, EMPRESA, TIPO, NUMCONV, NUMCONV_PADRAOTCE, ANO, DTASSI, DATA, DTVENC, CODLO, FK_CODIF, FK_CODIF_CONC, LEGISLACAOTIPO, LEGISLACAONUM, PROCESSO, ESPECIF, DB)
  VALUES (14, 4, 1, 9, '4/@A@', NULL, NULL, NULL, '@A@-01-20', '@A@-12-31', '020105', NULL, 4, 3, NULL, NULL, 'AGUA', -1);
INSERT INTO CADCONV (PK_CADCONV, CONVENIO, EMPRESA, TIPO, NUMCONV, NUMCONV_PADRAOTCE, ANO, DTASSI, DATA, DTVENC, CODLO, FK_CODIF, FK_CODIF_CONC, LEGISLACAOTIPO, LEGISLACAONUM, PROCESSO, ESPECIF, DB)
  VALUES (15, 5, 1, 10, '5', NULL, NULL, NULL, '@A@-01-25', '@A@-12-31', NULL, 2, 1, 1, 'LEI 9', '12/19', 'X', -1);
INSERT INTO CADCONV (PK_CADCONV, CONVENIO, EMPRESA, TIPO, NUMCONV, DATA, DB) VALUES (16, 6, 1, 11, '6', '@A@-01-05', -1);
INSERT INTO CADCONV (PK_CADCONV, CONVENIO, EMPRESA, TIPO, NUMCONV, DATA, DB) VALUES (17, 7, 3, 1, '7', '@A@-01-05', -1);
INSERT INTO CADCONV (PK_CADCONV, CONVENIO, EMPRESA, TIPO, NUMCONV, NUMCONV_PADRAOTCE, DTASSI, DATA, PROCESSO, DB) VALUES (18, 8, 1, 2, '8', '000000000088', '@P@-06-02', '@P@-06-01', '/@P@', -1);
INSERT INTO CADCONV (PK_CADCONV, CONVENIO, EMPRESA, TIPO, NUMCONV, DATA, DB) VALUES (19, 9, 1, 1, '9', NULL, -1);
INSERT INTO CADCONVADITAMENTO (PK_CADCONVADITAMENTO, FK_CADCONV, TERMO, DTLAN, DATAENCERRAMENTO, DESCRICAO, DB) VALUES (21, 18, '2', '@A@-01-15', '@A@-06-30', '  PRORROGACAO DE PRAZO  ', -1);
INSERT INTO CADCONVADITAMENTO (PK_CADCONVADITAMENTO, FK_CADCONV, TERMO, DTLAN, DATAENCERRAMENTO, DESCRICAO, DB) VALUES (22, 18, '1', '@A@-01-03', NULL, NULL, -1);
INSERT INTO CADCONVADITAMENTO (PK_CADCONVADITAMENTO, FK_CADCONV, TERMO, DTLAN, DATAENCERRAMENTO, DESCRICAO, DB) VALUES (23, 999, '1', '@A@-01-10', NULL, 'SEM CONVENIO', -1);
INSERT INTO CADCONVADITAMENTO (PK_CADCONVADITAMENTO, FK_CADCONV, TERMO, DTLAN, DATAENCERRAMENTO, DESCRICAO, DB) VALUES (24, 11, '1', '@A@-02-01', NULL, 'FEVEREIRO', -1);
INSERT INTO CADCONVADITAMENTO (PK_CADCONVADITAMENTO, FK_CADCONV, TERMO, DTLAN, DATAENCERRAMENTO, DESCRICAO, DB) VALUES (25, 11, '10', '@A@-01-31', '@A@-12-31', 'REPACTUACAO', -1);
INSERT INTO CADCONVADITAMENTO (PK_CADCONVADITAMENTO, FK_CADCONV, TERMO, DTLAN, DATAENCERRAMENTO, DESCRICAO, DB) VALUES (26, 17, '1', '@A@-01-10', NULL, 'OUTRA', -1);
INSERT INTO CADCONV_DETALHE (FK_CADCONV, CONVENIO, FONGRUPO, FONCODIGO, FONINDUSO, CONTRAPARTIDA) VALUES (11, 1, '2', '700', '1234', 'N');
INSERT INTO CADCONV_DETALHE (FK_CADCONV, CONVENIO, FONGRUPO, FONCODIGO, FONINDUSO, CONTRAPARTIDA) VALUES (11, 1, '1', '500', '0001', 'S');
INSERT INTO CADCONV_DETALHE (FK_CADCONV, CONVENIO, FONGRUPO, FONCODIGO, FONINDUSO, CONTRAPARTIDA) VALUES (11, 1, '1', '600', '0000', NULL);
INSERT INTO CADCONV_DETALHE (FK_CADCONV, CONVENIO, FONGRUPO, FONCODIGO, FONINDUSO, CONTRAPARTIDA) VALUES (11, 1, '1', '500', '0000', 'N');
INSERT INTO CADCONV_DETALHE (FK_CADCONV, CONVENIO, FONGRUPO, FONCODIGO, FONINDUSO, CONTRAPARTIDA) VALUES (13, 3, '1', '501', '0002', 'N');
INSERT INTO CADCONV_DETALHE (FK_CADCONV, CONVENIO, FONGRUPO, FONCODIGO, FONINDUSO, CONTRAPARTIDA) VALUES (15, 5, '1', '500', '0000', 'S');
INSERT INTO CADCONV_DETALHE (FK_CADCONV, CONVENIO, FONGRUPO, FONCODIGO, FONINDUSO, CONTRAPARTIDA) VALUES (17, 7, '1', '500', '0000', 'N');
INSERT INTO CADCONV_DETALHE (FK_CADCONV, CONVENIO, FONGRUPO, FONCODIGO, FONINDUSO, CONTRAPARTIDA) VALUES (18, 8, '1', '500', '0000', 'N');
INSERT INTO CADCONV_DETALHE (FK_CADCONV, CONVENIO, FONGRUPO, FONCODIGO, FONINDUSO, CONTRAPARTIDA) VALUES (19, 9, '1', '500', '0000', 'N');
)SQL";

// The expected status lists name the layouts in this order and are compared as whole lists. Each
// key in upper case is also the name under which its file is looked up, as convenio gives
// CONVENIO.xml.
const QStringList kChaves = {QStringLiteral("convenio"), QStringLiteral("aditiconv"),
                             QStringLiteral("fontesconv")};

// Builds a new database at each call, so rows changed by one test cannot reach another. The caller
// owns it and must keep it alive while gera runs, since gera takes it by reference.
std::unique_ptr<TempDatabase> banco(int ano) {
    auto db = std::make_unique<TempDatabase>();
    // The years go in as text before the SQL runs: for 2026, '@P@-12-20' becomes '2025-12-20' and
    // '4/@A@' becomes '4/2026'. Years written out in the fixture, such as 2020 in covenant 12 and
    // '77/2024' in covenant 13, do not move with the exercise, so the expected records hold them
    // as literals too.
    db->exec(QString::fromLatin1(kFixture)
                 .replace(QStringLiteral("@A@"), QString::number(ano))
                 .replace(QStringLiteral("@P@"), QString::number(ano - 1)));
    return db;
}

// Runs the three layouts for one month. The defaults, January and court code 1001, are the case
// that esperados describes; an empty court code lifts the restriction to one code.
ResultadoGeracao gera(TempDatabase& db, int ano, int mes = 1, const char* codAudesp = "1001") {
    EscolhasGeracao e;
    e.ano = ano;
    e.mes = mes;
    e.codAudesp = QString::fromLatin1(codAudesp);
    return GeraExercicio(db, e, kChaves);
}

// The three files of January, worked out by hand from the fixture; A is the exercise, P the year
// before.
struct Esperados {
    // Whole file contents as bytes, so a difference in blanks, encoding or record order fails the
    // comparison just as a wrong value does.
    QByteArray convenio, aditiconv, fontesconv;
};

Esperados esperados(int ano) {
    // A and P below point into these two arrays, which must stay alive and unchanged as long as
    // the pointers are used. Both years are needed within one record: covenant 11, signed in
    // December of P and dated in January of A, has P as its own year and A as the year of its
    // process.
    const QByteArray a = QByteArray::number(ano), p = QByteArray::number(ano - 1);
    const char* A = a.constData();
    const char* P = p.constData();
    // Start dates of covenants 11 to 15, in that order. They are the DATA column, not the signing
    // date DTASSI: covenant 13 was signed on 9 January and dated the 10th, and the 10th is
    // expected. The end date is shared by the covenants that have one and by amendment 25.
    const QByteArray ini1 = a + "-01-05", ini2 = a + "-01-31", ini3 = a + "-01-10", ini4 = a + "-01-20",
                     ini5 = a + "-01-25", fim = a + "-12-31";
    // The tax number of entity 1 without its punctuation. It opens each expected record, whatever
    // party or grantor the record is about.
    const char* cnpj = "11111111000111";
    // The covenant number of 11: the last twelve of its court number; of 14: "4/A" without the "/".
    const char* n11 = "00000000678901234567";
    // Covenant numbers are twenty characters wide, filled with zeros on the left. Fifteen zeros,
    // the 4 and the four digits of the year give 00000000000000042026 for 2026; in covenant 11
    // eight zeros stand before the twelve digits 678901234567.
    const QByteArray n14 = QByteArray(15, '0') + '4' + a;
    // When the covenant number stands in for a missing process it is kept as typed, slash
    // included, and is not cut at the slash as the process 77/2024 is. The process year then comes
    // from the covenant's date.
    const QByteArray proc14 = "4/" + a;

    // The law of covenant 11 covers two rules at once: '  LEI 1234/2025 ' loses its outer blanks
    // and the '/2025', leaving LEI 1234. Shorter texts such as DEC-99 and LEI 9 pass unchanged.
    Esperados r;
    // Records follow the covenants and not their dates: 12, dated the 31st, precedes 13, dated the
    // 10th. The covenant's year is the stated ANO for 12 (2020), the signing year for 11 (P) and
    // the year of DATA for 14 and 15, which have neither. Kind 1 gives type 1, kind 5 type 2, and
    // kinds 8, 9 and 10 share type 4. In covenant 12 the missing values show their fillers: a
    // blank for the object, 0 for the legislation type and 0000-00-00 for the end.
    r.convenio = documento(
        (a + "-01-31").constData(),
        QList<QByteArray>{
            // Kind 1: the body and unit from the covenant's own unit; the person partner makes the
            // identification "01", so the state's 18-character number is cut to 11 digits.
            registro("CONVENIO", {{"cnpj", cnpj},
                                  {"idnumregistro", "00001"},
                                  {"nconvenio", n11},
                                  {"ano", P},
                                  {"tipoconvenio", "1"},
                                  {"codigoorgaoconcedente", "020100"},
                                  {"codigounidadeorcamentariaconcedente", "020105"},
                                  {"tipoidentificacao", "01"},
                                  {"codigocredorfornecedor", "04000000000"},
                                  {"tipolegislacao", "1"},
                                  {"nautorizacaolegal", "LEI 1234"},
                                  {"nprocesso", "45"},
                                  {"anoprocesso", A},
                                  {"objeto", "CONSTRUCAO DE POSTO DE SAUDE"},
                                  {"datainicioconvenio", ini1.constData()},
                                  {"dataterminoconvenio", fim.constData()},
                                  {"identificadorconvenio", "C"}}),
            // Kind 5: no body codes, identification from the grantor (the chamber, 14 digits); the
            // process is only the year, so its number is empty; nothing else filled in.
            registro("CONVENIO", {{"cnpj", cnpj},
                                  {"idnumregistro", "00002"},
                                  {"nconvenio", "00000000000000000002"},
                                  {"ano", "2020"},
                                  {"tipoconvenio", "2"},
                                  {"codigoorgaoconcedente", "0"},
                                  {"codigounidadeorcamentariaconcedente", "0"},
                                  {"tipoidentificacao", "02"},
                                  {"codigocredorfornecedor", "22222222000122"},
                                  {"tipolegislacao", "0"},
                                  {"nautorizacaolegal", ""},
                                  {"nprocesso", " "},
                                  {"anoprocesso", A},
                                  {"objeto", " "},
                                  {"datainicioconvenio", ini2.constData()},
                                  {"dataterminoconvenio", "0000-00-00"},
                                  {"identificadorconvenio", "R"}}),
            // Kind 8 without a unit: the chamber's (the entity with the grantor's tax number); the
            // partner has no number, so the grantor's stands.
            registro("CONVENIO", {{"cnpj", cnpj},
                                  {"idnumregistro", "00003"},
                                  {"nconvenio", "00000000000000000003"},
                                  {"ano", A},
                                  {"tipoconvenio", "4"},
                                  {"codigoorgaoconcedente", "010100"},
                                  {"codigounidadeorcamentariaconcedente", "010100"},
                                  {"tipoidentificacao", "02"},
                                  {"codigocredorfornecedor", "22222222000122"},
                                  {"tipolegislacao", "2"},
                                  {"nautorizacaolegal", "DEC-99"},
                                  {"nprocesso", "77"},
                                  {"anoprocesso", "2024"},
                                  {"objeto", "TRANSPORTE ESCOLAR"},
                                  {"datainicioconvenio", ini3.constData()},
                                  {"dataterminoconvenio", fim.constData()},
                                  {"identificadorconvenio", "C"}}),
            // Kind 9 granted by an entity of the municipality: "C"; no process: the covenant number.
            registro("CONVENIO", {{"cnpj", cnpj},
                                  {"idnumregistro", "00004"},
                                  {"nconvenio", n14.constData()},
                                  {"ano", A},
                                  {"tipoconvenio", "4"},
                                  {"codigoorgaoconcedente", "0"},
                                  {"codigounidadeorcamentariaconcedente", "0"},
                                  {"tipoidentificacao", "02"},
                                  {"codigocredorfornecedor", "98765432100"},
                                  {"tipolegislacao", "3"},
                                  {"nautorizacaolegal", ""},
                                  {"nprocesso", proc14.constData()},
                                  {"anoprocesso", A},
                                  {"objeto", "AGUA"},
                                  {"datainicioconvenio", ini4.constData()},
                                  {"dataterminoconvenio", fim.constData()},
                                  {"identificadorconvenio", "C"}}),
            // Kind 10: two characters after "/" are no year.
            registro("CONVENIO", {{"cnpj", cnpj},
                                  {"idnumregistro", "00005"},
                                  {"nconvenio", "00000000000000000005"},
                                  {"ano", A},
                                  {"tipoconvenio", "4"},
                                  {"codigoorgaoconcedente", "0"},
                                  {"codigounidadeorcamentariaconcedente", "0"},
                                  {"tipoidentificacao", "01"},
                                  {"codigocredorfornecedor", "04000000000"},
                                  {"tipolegislacao", "1"},
                                  {"nautorizacaolegal", "LEI 9"},
                                  {"nprocesso", "12"},
                                  {"anoprocesso", A},
                                  {"objeto", "X"},
                                  {"datainicioconvenio", ini5.constData()},
                                  {"dataterminoconvenio", fim.constData()},
                                  {"identificadorconvenio", "R"}}),
        });

    // Dates of the amendments themselves, named after their keys. An amendment is chosen by its
    // own date and takes number, year and process from its covenant, which is why covenant 18
    // appears here though the month's covenant file leaves it out. Amendment 22 has term 1 and so
    // precedes 21 with term 2, despite its higher key and later insertion. Its missing end date
    // and description become 0000-00-00 and a single blank.
    const QByteArray dt25 = a + "-01-31", dt22 = a + "-01-03", dt21 = a + "-01-15", fim21 = a + "-06-30";
    // Covenant 11's amendment first (entity, covenant, term); then those of the older covenant 18,
    // whose process "/P" has an empty number and the year P.
    r.aditiconv = documento((a + "-01-31").constData(),
                            QList<QByteArray>{
                                registro("ADITICONV", {{"cnpj", cnpj},
                                                       {"idnumregistro", "00001"},
                                                       {"ntermoaditivo", "10"},
                                                       {"anoemissaoaditivo", A},
                                                       {"nconvenioinicial", n11},
                                                       {"anoemissaoconvenioinicial", P},
                                                       {"nprocessoconvenioinicial", "45"},
                                                       {"anoprocessoconvenioinicial", A},
                                                       {"descricaoalteracaoconvenio", "REPACTUACAO"},
                                                       {"datainicioaditivo", dt25.constData()},
                                                       {"dataterminoaditivo", fim.constData()}}),
                                registro("ADITICONV", {{"cnpj", cnpj},
                                                       {"idnumregistro", "00002"},
                                                       {"ntermoaditivo", "1"},
                                                       {"anoemissaoaditivo", A},
                                                       {"nconvenioinicial", "00000000000000000088"},
                                                       {"anoemissaoconvenioinicial", P},
                                                       {"nprocessoconvenioinicial", " "},
                                                       {"anoprocessoconvenioinicial", P},
                                                       {"descricaoalteracaoconvenio", " "},
                                                       {"datainicioaditivo", dt22.constData()},
                                                       {"dataterminoaditivo", "0000-00-00"}}),
                                registro("ADITICONV", {{"cnpj", cnpj},
                                                       {"idnumregistro", "00003"},
                                                       {"ntermoaditivo", "2"},
                                                       {"anoemissaoaditivo", A},
                                                       {"nconvenioinicial", "00000000000000000088"},
                                                       {"anoemissaoconvenioinicial", P},
                                                       {"nprocessoconvenioinicial", " "},
                                                       {"anoprocessoconvenioinicial", P},
                                                       {"descricaoalteracaoconvenio", "PRORROGACAO DE PRAZO"},
                                                       {"datainicioaditivo", dt21.constData()},
                                                       {"dataterminoaditivo", fim21.constData()}}),
                            });

    // Covenant 11's two sources in code order (the counterpart and the unflagged one left out),
    // then covenant 13's.
    const auto fonte = [&](const char* seq, const char* anoConv, const char* numero, const char* anoProc,
                           const char* proc, const char* grupo, const char* codigo, const char* detalhe) {
        // Builds one source record; only the tax number is taken from the enclosing function. In
        // both pairs the year comes before the number, as in the file, and since the parameters
        // are all plain strings the compiler does not notice two swapped arguments.
        return registro("FONTESCONV", {{"cnpj", cnpj},
                                       {"idnumregistro", seq},
                                       {"anoconvenio", anoConv},
                                       {"numeroconvenio", numero},
                                       {"anoprocesso", anoProc},
                                       {"numeroprocesso", proc},
                                       {"codigogrupofontedestinacaorecursos", grupo},
                                       {"codigoespecificacaofontedestinacaorecursos", codigo},
                                       {"codigodetalhamentofontedestinacaorecursos", detalhe}});
    };
    // Group and code set the order within a covenant: 1/500 comes before 2/700 although the
    // fixture inserts them the other way round. The numbering runs on from covenant 11 to 13.
    // Covenant 15 adds nothing, as its single source is a counterpart, and a null flag excludes a
    // source just as 'S' does.
    r.fontesconv = documento(
        (a + "-01-31").constData(),
        QList<QByteArray>{fonte("00001", P, n11, A, "45", "1", "500", "0000"),
                          fonte("00002", P, n11, A, "45", "2", "700", "1234"),
                          fonte("00003", A, "00000000000000000003", "2024", "77", "1", "501", "0002")});
    // The three arrays own their bytes, so they stay valid after the local buffers behind A, P and
    // the dates are gone.
    return r;
}

// Compares complete files, status lines and error rows for the month in which each of the
// fixture's listing rules comes into play.
TEST(Convenios, TheThreeFilesOfJanuaryByHandIn2025And2026) {
    // The same rows are moved to two exercises, so a year fixed somewhere in the output would
    // match one of them at most. The trace names the year in a failure message.
    for (int ano : {2025, 2026}) {
        SCOPED_TRACE(ano);
        auto db = banco(ano);
        const ResultadoGeracao r = gera(*db, ano);
        const Esperados e = esperados(ano);
        // A file that was not generated comes back from value as an empty array, so its absence
        // shows up as a failed comparison and does not stop the remaining checks.
        EXPECT_EQ(r.arquivos.value("CONVENIO.xml"), e.convenio);
        EXPECT_EQ(r.arquivos.value("ADITICONV.xml"), e.aditiconv);
        EXPECT_EQ(r.arquivos.value("FONTESCONV.xml"), e.fontesconv);
        // A status line holds the layout key, the month and the number of records, so convenio|1|5
        // means five covenants in January. In the errors a file has one row however many records
        // have gaps: covenant 14 also lacks its law number, yet convenio.xml is named once.
        // FONTESCONV has each column filled and gets no row.
        EXPECT_EQ(r.status, (QStringList{"convenio|1|5", "aditiconv|1|3", "fontesconv|1|3"}));
        // Covenant 12 and amendment 22 leave columns empty: one row for each of their files.
        EXPECT_EQ(r.erros, (QStringList{"convenio.xml|0|EXISTEM TAGS VAZIAS :convenio  ",
                                        "aditiconv.xml|0|EXISTEM TAGS VAZIAS :aditiconv  "}));
    }
}

TEST(Convenios, CourtCodeScopeAndAnEmptyMonth) {
    // One database serves the three runs below, so each also depends on the earlier ones leaving
    // the fixture's rows as they were.
    auto db = banco(2026);
    // No court code: the other court code's covenant, amendment and source are listed too.
    const ResultadoGeracao todos = gera(*db, 2026, 1, "");
    // Each count is one above that of court code 1001: covenant 17, amendment 26 and the source of
    // 17. Lifting the court code does not lift the other rules, so covenant 16 of kind 11,
    // covenant 19 without a date and amendment 23 without a covenant stay out.
    EXPECT_EQ(todos.status, (QStringList{"convenio|1|6", "aditiconv|1|4", "fontesconv|1|4"}));
    // Covenant 17 has number '7', padded here to twenty digits. Counting the tag shows that it is
    // the added record and that it is listed once, which the total alone would not tell.
    EXPECT_EQ(todos.arquivos.value("CONVENIO.xml").count("<nconvenio>00000000000000000007</nconvenio>"), 1);

    // March holds nothing: no file and the "no information" status; the 2024 generator does not
    // know the layouts.
    const ResultadoGeracao marco = gera(*db, 2026, 3);
    // The names of any unexpected files are printed when this fails.
    EXPECT_TRUE(marco.arquivos.isEmpty()) << marco.arquivos.keys().join(u',').toStdString();
    // A month without records ends in the word VAZIO and not in a count of 0, with one line for
    // each layout requested.
    EXPECT_EQ(marco.status, (QStringList{"convenio|3|VAZIO", "aditiconv|3|VAZIO", "fontesconv|3|VAZIO"}));
    // An empty status list differs from the VAZIO lines above: there the layout ran and found
    // nothing, here no layout reports at all.
    EXPECT_TRUE(gera(*db, 2024).status.isEmpty());
}

// The process rules on single covenants dated 2026-01-10, numbered "N-1" (court number unset).
TEST(Convenios, ProcessNumberAndYear) {
    // This database does not get the common fixture. It holds one covenant, so the update and the
    // select below need no WHERE clause.
    TempDatabase db;
    // The number 'N-1' is easy to recognise when it replaces a missing process, and the date
    // supplies 2026 wherever the process gives no year.
    db.exec(QStringLiteral(
        "INSERT INTO CADCONV (PK_CADCONV, NUMCONV, DATA, DB) VALUES (1, 'N-1', '2026-01-10', -1);"));
    // The connection is declared before the two queries that hold its raw pointer, so they are
    // destroyed first.
    auto c = db.connect();
    c->Open();
    TFDQuery upd(c.get()), q(c.get());
    upd.setSQL(QStringLiteral("UPDATE CADCONV SET PROCESSO = :P"));
    // The expressions are used as they come, with their columns taken from the row aliased CV.
    // Both go into a single arg call, which replaces %1 and %2 in one pass, so a percent sign
    // inside the first expression is not taken for a placeholder.
    q.setSQL(QStringLiteral("SELECT %1 AS NUMERO, %2 AS ANO FROM CADCONV CV")
                 .arg(Convenios::NumeroProcesso(), Convenios::AnoProcesso()));
    // The number is what stands before the first slash, and four characters after it make the
    // year: 7/2024/2 gives 7 and 2024. They need not be digits, as 9/ABCDE gives ABCD, but the two
    // of 12/19 are too few and the date's 2026 is used. A process equal to the date's year gives a
    // null number, whereas 2025 is an ordinary number. Only a null process falls back to N-1; an
    // empty one stays empty.
    const struct {
        const char* processo; // nullptr: no process
        const char* numero;   // nullptr: null
        const char* ano;
    } casos[] = {
        {"45", "45", "2026"},        {"2026", nullptr, "2026"}, {"2025", "2025", "2026"},
        {"123/2024", "123", "2024"}, {"/2019", "", "2019"},     {"12/19", "12", "2026"},
        {"7/2024/2", "7", "2024"},   {"ABC", "ABC", "2026"},    {"9/ABCDE", "9", "ABCD"},
        {nullptr, "N-1", "2026"},    {"", "", "2026"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.processo ? k.processo : "(null)");
        // Null and empty are separate cases with different results, so a missing process is bound
        // with Clear and not as an empty string.
        if (k.processo)
            upd.ParamByName("P").setAsString(QString::fromLatin1(k.processo));
        else
            upd.ParamByName("P").Clear();
        // Update and select share one connection, so the select sees the new process without a
        // commit.
        upd.ExecSQL();
        q.Open();
        // Null and empty must be told apart here, because the expected files print the same single
        // blank for both: covenant 12 has a null number and covenant 18 an empty one.
        EXPECT_EQ(q.FieldByName("NUMERO").IsNull(), k.numero == nullptr);
        if (k.numero) {
            EXPECT_EQ(q.FieldByName("NUMERO").AsString(), QString::fromLatin1(k.numero));
        }
        EXPECT_EQ(q.FieldByName("ANO").AsString(), QString::fromLatin1(k.ano));
        // Closing at the end of each pass makes the next Open read the row again after its update.
        q.Close();
    }
}

// Replaces the texts of all covenants, amendments, sources and parties, then generates January.
// The values in the files are not compared, only the record counts and whether the XML parses.
TEST(Convenios, HostileTextsGiveWellFormedFiles) {
    auto db = banco(2026);
    {
        // The inner block ends the life of the query and its connection before the generation
        // starts.
        auto c = db->connect();
        c->Open();
        TFDQuery q(c.get());
        const QString h = TextoHostil();
        // The texts are bound by position, the first to :T0, the second to :T1 and so on, so list
        // and placeholders must keep the same order.
        const auto executa = [&q](const QString& sql, const QStringList& textos) {
            ExecutaComTextos(q, sql, textos);
        };
        // Different slices of the text go to different columns: left(20) takes the first twenty
        // characters, mid(5, 30) up to thirty starting at index 5. Kinds, dates and entities are
        // untouched, so the choice of covenants should not change.
        executa(QStringLiteral("UPDATE CADCONV SET ESPECIF = :T0, NUMCONV = :T1, NUMCONV_PADRAOTCE = :T2, "
                               "PROCESSO = :T3, LEGISLACAONUM = :T4, CODLO = :T5"),
                {h, h.left(20), h.mid(5, 30), h.mid(3, 30), h.left(20), h.left(15)});
        // Both amendments of covenant 18 now have the same term and description, and both must
        // still be listed.
        executa(QStringLiteral("UPDATE CADCONVADITAMENTO SET DESCRICAO = :T0, TERMO = :T1"), {h, h.left(20)});
        // The two listed sources of covenant 11 become equal in group, code and detail. They still
        // count as two records, so equal sources are not merged. The counterpart flag keeps its
        // value and goes on deciding which sources appear.
        executa(QStringLiteral("UPDATE CADCONV_DETALHE SET FONGRUPO = :T0, FONCODIGO = :T1, FONINDUSO = :T2"),
                {h.left(1), h.left(3), h.left(4)});
        executa(QStringLiteral("UPDATE DESFOR SET AUDESP_NUMERO = :T0"), {h.left(18)});
        // Without the commit the changes would be lost with this connection, and the test would
        // pass on the plain fixture texts.
        c->Commit();
    }
    const ResultadoGeracao r = gera(*db, 2026);
    // The counts are those of the plain fixture. This check also guards the loop below, which
    // would pass without testing anything if no file had been generated.
    EXPECT_EQ(r.status, (QStringList{"convenio|1|5", "aditiconv|1|3", "fontesconv|1|3"}));
    // The checker takes a path, so each file is written to a directory that is removed when the
    // test ends.
    QTemporaryDir dir;
    for (auto it = r.arquivos.cbegin(); it != r.arquivos.cend(); ++it) {
        const QString arquivo = QDir(dir.path()).filePath(it.key());
        QFile f(arquivo);
        // A file that cannot be opened ends the test here, since there would be nothing to parse.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(it.value());
        // Closing writes out the buffered bytes before the checker opens the same path.
        f.close();
        // An empty string means well-formed; otherwise the text says what is wrong and is printed
        // with the file name. The loop goes on after a failure, so one run reports each malformed
        // file.
        const QString erro = XmlMalFormado(arquivo);
        EXPECT_TRUE(erro.isEmpty()) << it.key().toStdString() << ": " << erro.toStdString();
    }
}

} // namespace
