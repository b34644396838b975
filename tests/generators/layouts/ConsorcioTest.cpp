/*
 * Runs the four layout generators (entescon, balverf, balexor, balexod) for the exercises 2024,
 * 2025 and 2026 and compares what they write with records built by hand. One SQL text, its year
 * marks filled in by banco, gives each exercise a database; gera runs a Pedido against it through
 * that exercise's data module and returns the files, status rows and error rows as a Saida. The
 * helpers membro, conta, receita and despesa turn short literals into expected records, which
 * documento joins under the period's last day. The databases held by the fixture class are shared
 * between tests and must stay as loaded, so a test that changes rows builds its own with banco.
 */
#include "core/data/ClientDataSet.h"
#include "core/data/FDQuery.h"
#include "generators/2024/dmGerador2024.h"
#include "generators/2025/dmGerador2025.h"
#include "generators/2026/dmGerador2026.h"
#include "support/Geracao.h"
#include "support/Hostil.h"
#include "support/RegistrosEsperados.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in QString's own
// namespace, the global one, and not in the unnamed namespace below. With it a failed comparison
// shows the text in quotes, which makes the trailing spaces of some expected rows visible.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A consortium (entity 1, court code 10), a second entity of the same court code with a member,
// postings and budget of its own (left out while the court code is given), and entity 3 of court
// code 20 with nothing. {A} is the exercise, {P} the year before, {S} the year after.
// Members: 101 joined twice in January, 102 in March, 103 the year before, 104 by an apportionment
// contract, 106 in March of the next year, 107 without a contract; 105 is entity 2's.
// Diary: an opening entry inside March, an entry of kind 31 in March (movement here), a closing
// entry after March, an account missing from the chart, nature "X" accounts, a class-3 account
// with nothing.
// Revenue: two forecast lines of one key, a class-9 line deducted under 1112.50.0.1 and under
// 1113.00.0.1 (where the deduction equals a forecast row: both count), a forecast line without
// amount, updates of an item with and one without initial forecast, collections of a budget and of
// an extra-budget item, and items after March.
// Expense: execution of allocation 1 under sub-elements 00, 01 and 02 (the last without amounts),
// allocation 2 of nature 3.3.7.1 (element "00"), extra-budget allocation 3 (execution left out,
// its addition kept), additions and subtractions, rows after March.
const char* kFixture = R"SQL(
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'CONSORCIO INTERMUNICIPAL', 10, 2, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (2, 'OUTRA ENTIDADE', 10, 2, '22222222000122', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (3, 'NAO CONSORCIO', 20, 2, '33333333000133', -1);
INSERT INTO DESFOR (CODIF, INSMF, NOME, DB) VALUES (101, '04.092.123/0001-55', 'MUNICIPIO DE ALFA', -1);
INSERT INTO DESFOR (CODIF, INSMF, NOME, DB) VALUES (102, '63.762.123/0001-10', 'MUNICIPIO DE BETA', -1);
INSERT INTO DESFOR (CODIF, INSMF, NOME, DB) VALUES (103, '05.123.456/0001-77', 'MUNICIPIO DE GAMA', -1);
INSERT INTO DESFOR (CODIF, INSMF, NOME, DB) VALUES (104, '08.888.888/0001-88', 'MUNICIPIO DE DELTA', -1);
INSERT INTO DESFOR (CODIF, INSMF, NOME, DB) VALUES (105, '09.999.999/0001-99', 'MUNICIPIO DE EPSILON', -1);
INSERT INTO DESFOR (CODIF, INSMF, NOME, DB) VALUES (106, '07.777.777/0001-77', 'CONSORCIADO ZETA COM UM NOME BEM MAIS LONGO QUE O LIMITE DO ARQUIVO', -1);
INSERT INTO DESFOR (CODIF, INSMF, NOME, DB) VALUES (107, '06.666.666/0001-66', 'SEM CONTRATO', -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIF, OBJETO, DTASSI, EMPRESA, DB) VALUES (1, 101, 'ADESAO AO CONSORCIO', '{A}-01-10', 1, -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIF, OBJETO, DTASSI, EMPRESA, DB) VALUES (6, 101, 'ADITIVO DE ADESAO', '{A}-01-20', 1, -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIF, OBJETO, DTASSI, EMPRESA, DB) VALUES (2, 102, 'ADESAO AO CONSORCIO', '{A}-03-05', 1, -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIF, OBJETO, DTASSI, EMPRESA, DB) VALUES (3, 103, 'ADESAO AO CONSORCIO', '{P}-12-01', 1, -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIF, OBJETO, DTASSI, EMPRESA, DB) VALUES (4, 104, ' contrato de rateio ', '{A}-01-15', 1, -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIF, OBJETO, DTASSI, EMPRESA, DB) VALUES (5, 105, 'ADESAO AO CONSORCIO', '{A}-03-20', 2, -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIF, OBJETO, DTASSI, EMPRESA, DB) VALUES (7, 106, 'ADESAO AO CONSORCIO', '{S}-03-02', 1, -1);
INSERT INTO CONSORCIO (CODIF, FK_CONTRATOS, EMPRESA, DB) VALUES (101, 1, 1, -1);
INSERT INTO CONSORCIO (CODIF, FK_CONTRATOS, EMPRESA, DB) VALUES (101, 6, 1, -1);
INSERT INTO CONSORCIO (CODIF, FK_CONTRATOS, EMPRESA, DB) VALUES (102, 2, 1, -1);
INSERT INTO CONSORCIO (CODIF, FK_CONTRATOS, EMPRESA, DB) VALUES (103, 3, 1, -1);
INSERT INTO CONSORCIO (CODIF, FK_CONTRATOS, EMPRESA, DB) VALUES (104, 4, 1, -1);
INSERT INTO CONSORCIO (CODIF, FK_CONTRATOS, EMPRESA, DB) VALUES (105, 5, 2, -1);
INSERT INTO CONSORCIO (CODIF, FK_CONTRATOS, EMPRESA, DB) VALUES (106, 7, 1, -1);
INSERT INTO CONSORCIO (CODIF, FK_CONTRATOS, EMPRESA, DB) VALUES (107, NULL, 1, -1);

INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, DB) VALUES ('111110100', 'D', 'A', 'F', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, DB) VALUES ('211110100', 'C', 'A', 'P', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, DB) VALUES ('311110100', 'D', 'A', NULL, -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, DB) VALUES ('522110100', 'X', 'A', NULL, -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, DB) VALUES ('622110100', 'X', 'A', NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '{A}-01-02', 1, 1000, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '{A}-02-15', 5, 0, 300, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '{A}-03-10', 5, 200, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '{A}-03-12', 1, 0, 50, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '{A}-03-20', 31, 999, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '{A}-12-31', 33, 0, 900, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '211110100', '{A}-01-01', 0, 0, 500, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '211110100', '{A}-03-10', 5, 600, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '311110100', '{A}-03-03', 5, 0, 0, 'P', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '522110100', '{A}-03-03', 5, 10, 10, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '622110100', '{A}-02-15', 5, 0, 40, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '622110100', '{A}-03-05', 5, 40, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '999999999', '{A}-03-03', 5, 1, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (2, '111110100', '{A}-03-05', 5, 0, 100, NULL, -1);

INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, TIPO_TCE, DB) VALUES ('100', '0001', '1', -1);
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, TIPO_TCE, DB) VALUES ('100', '0002', NULL, -1);
INSERT INTO RECORC (CODRE, TOTOR, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, VINGRUPO, VINCODIGO, FICHA, EMPRESA, DB) VALUES ('1112.50.0.1', 1000, '1', '500', '0000', '0001', '100', '0001', 1, 1, -1);
INSERT INTO RECORC (CODRE, TOTOR, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, VINGRUPO, VINCODIGO, FICHA, EMPRESA, DB) VALUES ('1112.50.0.1', 250.50, '1', '500', '0000', '0001', '100', '0001', 2, 1, -1);
INSERT INTO RECORC (CODRE, TOTOR, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, VINGRUPO, VINCODIGO, FICHA, EMPRESA, DB) VALUES ('1112.50.0.1', NULL, '1', '500', '0000', '0001', '100', '0001', 5, 1, -1);
INSERT INTO RECORC (CODRE, TOTOR, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, VINGRUPO, VINCODIGO, FICHA, EMPRESA, DB) VALUES ('9112.50.0.1', 999, '2', '600', '1111', '0002', NULL, NULL, 3, 1, -1);
INSERT INTO RECORC (CODRE, TOTOR, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, VINGRUPO, VINCODIGO, FICHA, EMPRESA, DB) VALUES ('1113.00.0.1', 100, '2', '600', '1111', '0002', NULL, NULL, 6, 1, -1);
INSERT INTO RECORC (CODRE, TOTOR, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, VINGRUPO, VINCODIGO, FICHA, EMPRESA, DB) VALUES ('1112.50.0.1', 5000, '1', '500', '0000', '0001', '100', '0001', 10, 2, -1);
INSERT INTO RECORC_DEDUCOES (CODRE, CODRE_REF, VALOR, DB) VALUES ('1112.50.0.1', '9112.50.0.1', 100, -1);
INSERT INTO RECORC_DEDUCOES (CODRE, CODRE_REF, VALOR, DB) VALUES ('1113.00.0.1', '9112.50.0.1', 100, -1);
INSERT INTO RECDIS (PK_RECDIS, FICHA, EXTRA, CODRE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, VINGRUPO, VINCODIGO, EMPRESA, DB) VALUES (1, 1, 'N', '1112.50.0.1', '1', '500', '0000', '0001', '100', '0001', 1, -1);
INSERT INTO RECDIS (PK_RECDIS, FICHA, EXTRA, CODRE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, VINGRUPO, VINCODIGO, EMPRESA, DB) VALUES (2, 20, 'N', '1321.00.0.1', '1', '500', '0000', '0001', '100', '0001', 1, -1);
INSERT INTO RECDIS (PK_RECDIS, FICHA, EXTRA, CODRE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, VINGRUPO, VINCODIGO, EMPRESA, DB) VALUES (3, 30, 'S', '1112.50.0.1', '1', '500', '0000', '0001', '100', '0001', 1, -1);
INSERT INTO RECALP (FICHA, FK_RECDIS, VALOR, DTLAN, DB) VALUES (1, 1, 500, '{A}-02-01', -1);
INSERT INTO RECALP (FICHA, FK_RECDIS, VALOR, DTLAN, DB) VALUES (20, 2, 300, '{A}-02-10', -1);
INSERT INTO RECALP (FICHA, FK_RECDIS, VALOR, DTLAN, DB) VALUES (20, 2, 75.25, '{A}-04-01', -1);
INSERT INTO RECEIT (FICHA, VAREC, DTLAN, DB) VALUES (1, 400, '{A}-01-15', -1);
INSERT INTO RECEIT (FICHA, VAREC, DTLAN, DB) VALUES (20, 120.10, '{A}-03-31', -1);
INSERT INTO RECEIT (FICHA, VAREC, DTLAN, DB) VALUES (20, NULL, '{A}-03-30', -1);
INSERT INTO RECEIT (FICHA, VAREC, DTLAN, DB) VALUES (30, 999, '{A}-02-01', -1);
INSERT INTO RECEIT (FICHA, VAREC, DTLAN, DB) VALUES (1, 50, '{A}-04-02', -1);

INSERT INTO DESDIS (FICHA, EXTRA, FUNCAO, SUBFUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, CATEC, CATEC_STN, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, VINGRUPO, VINCODIGO, EMPRESA, DB) VALUES (1, 'N', '04', '122', '3', '3', '90', '39', NULL, '3.3.90.39', '1', '500', '0000', '0001', '100', '0001', 1, -1);
INSERT INTO DESDIS (FICHA, EXTRA, FUNCAO, SUBFUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, CATEC, CATEC_STN, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, VINGRUPO, VINCODIGO, EMPRESA, DB) VALUES (2, 'N', '10', '301', '3', '3', '71', '70', '3.3.7.1.70.00', NULL, '1', '500', '0000', '0001', '100', '0002', 1, -1);
INSERT INTO DESDIS (FICHA, EXTRA, FUNCAO, SUBFUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, CATEC, CATEC_STN, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, VINGRUPO, VINCODIGO, EMPRESA, DB) VALUES (3, 'S', '04', '122', '3', '3', '90', '30', NULL, '3.3.90.30', '1', '500', '0000', '0001', '100', '0001', 1, -1);
INSERT INTO DESDIS (FICHA, EXTRA, FUNCAO, SUBFUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, CATEC, CATEC_STN, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, VINGRUPO, VINCODIGO, EMPRESA, DB) VALUES (4, 'N', '04', '122', '3', '3', '90', '39', NULL, '3.3.90.39', '1', '500', '0000', '0001', '100', '0001', 2, -1);
INSERT INTO DESPESA_NIVEL_MOV (FICHA, DATA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CATEC, CATEC_STN, DOTAC, ALTDO, EMPATUAL, LIQATUAL, PAGOATUAL) VALUES (1, '{A}-01-01', '3', '3', '90', '39', '00', NULL, '3.3.90.39', 10000, 0, 0, 0, 0);
INSERT INTO DESPESA_NIVEL_MOV (FICHA, DATA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CATEC, CATEC_STN, DOTAC, ALTDO, EMPATUAL, LIQATUAL, PAGOATUAL) VALUES (1, '{A}-02-10', '3', '3', '90', '39', '01', NULL, '3.3.90.39', 0, 0, 3000, 2000, 1500);
INSERT INTO DESPESA_NIVEL_MOV (FICHA, DATA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CATEC, CATEC_STN, DOTAC, ALTDO, EMPATUAL, LIQATUAL, PAGOATUAL) VALUES (1, '{A}-03-05', '3', '3', '90', '39', '01', NULL, '3.3.90.39', 0, 0, 500.25, 500.25, 0);
INSERT INTO DESPESA_NIVEL_MOV (FICHA, DATA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CATEC, CATEC_STN, DOTAC, ALTDO, EMPATUAL, LIQATUAL, PAGOATUAL) VALUES (1, '{A}-04-01', '3', '3', '90', '39', '01', NULL, '3.3.90.39', 0, 0, 777, 0, 0);
INSERT INTO DESPESA_NIVEL_MOV (FICHA, DATA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CATEC, CATEC_STN, DOTAC, ALTDO, EMPATUAL, LIQATUAL, PAGOATUAL) VALUES (1, '{A}-03-10', '3', '3', '90', '39', '02', NULL, '3.3.90.39', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPESA_NIVEL_MOV (FICHA, DATA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CATEC, CATEC_STN, DOTAC, ALTDO, EMPATUAL, LIQATUAL, PAGOATUAL) VALUES (2, '{A}-01-01', '3', '3', '71', '70', '00', '3.3.7.1.70.00', NULL, 2000, 500, 0, 0, 0);
INSERT INTO DESPESA_NIVEL_MOV (FICHA, DATA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CATEC, CATEC_STN, DOTAC, ALTDO, EMPATUAL, LIQATUAL, PAGOATUAL) VALUES (3, '{A}-01-01', '3', '3', '90', '30', '00', NULL, '3.3.90.30', 999, 0, 0, 0, 0);
INSERT INTO DESPESA_NIVEL_MOV (FICHA, DATA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CATEC, CATEC_STN, DOTAC, ALTDO, EMPATUAL, LIQATUAL, PAGOATUAL) VALUES (4, '{A}-01-01', '3', '3', '90', '39', '00', NULL, '3.3.90.39', 7000, 0, 0, 0, 0);
INSERT INTO DESALD (FICHA, VALOR, DTLAN, DB) VALUES (1, 1000, '{A}-02-01', -1);
INSERT INTO DESALD (FICHA, VALOR, DTLAN, DB) VALUES (1, -400, '{A}-03-15', -1);
INSERT INTO DESALD (FICHA, VALOR, DTLAN, DB) VALUES (3, 250, '{A}-03-01', -1);
INSERT INTO DESALD (FICHA, VALOR, DTLAN, DB) VALUES (1, 99, '{A}-04-10', -1);
INSERT INTO DESALD (FICHA, VALOR, DTLAN, DB) VALUES (2, -50, '{A}-03-01', -1);
)SQL";

// The order is shared: entry k here, entry k of kArquivos and entry k of Caso::status in the
// bad-input test speak of the same layout. A layout added or moved in one has to be added or moved
// in the others.
const QStringList kChaves = {QStringLiteral("entescon"), QStringLiteral("balverf"), QStringLiteral("balexor"),
                             QStringLiteral("balexod")};
// File names as gera looks them up in the output folder and as the tests use them as keys of
// Saida::arquivos. They are upper case, while the status and error rows name the same files in
// lower case in most expectations.
const char* kArquivos[] = {"ENTESCON.xml", "BALVERF.xml", "BALEXOR.xml", "BALEXOD.xml"};

// Loads the fixture into a fresh database for one exercise. For 2026 the marks {A}, {P} and {S}
// become 2026, 2025 and 2027, so each row keeps its place relative to the exercise and the same
// expected amounts serve every year. The caller owns the result.
std::unique_ptr<TempDatabase> banco(int ano) {
    auto db = std::make_unique<TempDatabase>();
    db->exec(QString::fromUtf8(kFixture)
                 .replace(QStringLiteral("{A}"), QString::number(ano))
                 .replace(QStringLiteral("{P}"), QString::number(ano - 1))
                 .replace(QStringLiteral("{S}"), QString::number(ano + 1)));
    return db;
}

// The screen's choices of one run.
struct Pedido {
    // Kept as text and turned into a number by gera, "03" giving 3. It is the month up to which
    // the run reports, and 13 asks for the closing period.
    const char* mes = "03"; // "01", "03" or "13"
    // Limits the run to the entities of this court code. The default 10 belongs to entities 1 and
    // 2 alike, so it is the entity code below that keeps entity 2 out; a blank here widens the run
    // to the whole database.
    const char* codAudesp = "10";
    // Given with its punctuation, as TABEMPRESA holds it for entity 1; the files are expected to
    // carry the fourteen digits alone, 11111111000111.
    const char* doc = "11.111.111/0001-11";
    // Text and not a number, so that a test can pass an entity code that does not parse.
    const char* empresa = "1";
};

// What a run of the four layouts left: files, status rows ("STATUS|REGISTRO|ARQUIVO"), error rows.
struct Saida {
    // Holds just the files that could be opened after the run, so a missing key means the layout
    // wrote none. Reading a missing key through a const Saida gives an empty array, which then
    // fails the comparison with an expected document.
    QMap<QString, QByteArray> arquivos;
    // Keyed by the layout's lower-case key, as in kChaves. A layout without a status row has no
    // entry, which is different from an entry that says VAZIO or ERRO.
    QMap<QString, QString> status;
    // One "type|message" text per error row, in the order the run reported them.
    QStringList erros;
};

// Carries out one complete run and collects its results. It is a template because each exercise
// has its own data module class; its instantiations share one signature and can therefore stand in
// the kExercicios table. The database is only borrowed and must outlive the call.
template <class TDm> Saida gera(TempDatabase& db, int ano, const Pedido& p) {
    // The data module is handed over as a factory, since it can be built only once TesteGeracao
    // has a connection to give it.
    TesteGeracao g(
        db, [](TFDConnection* c) { return std::make_unique<TDm>(c); }, ano, QByteArray(p.mes).toInt());
    // The three choices have to be set before geraOuFalha, which starts the run with whatever the
    // request holds at that moment.
    g.pedido.cnpj = QString::fromUtf8(p.doc);
    g.pedido.codAudesp = QString::fromLatin1(p.codAudesp);
    g.pedido.entidade = QString::fromUtf8(p.empresa);
    g.geraOuFalha(kChaves);

    Saida s;
    // A file that does not open is passed over without a failure, because several tests expect a
    // layout to write nothing. Whether a file should exist is for the test to check on
    // Saida::arquivos.
    for (const char* nome : kArquivos) {
        QFile arq(QDir(g.pasta()).filePath(QString::fromLatin1(nome)));
        if (arq.open(QIODevice::ReadOnly)) {
            s.arquivos[QString::fromLatin1(nome)] = arq.readAll();
            // Checks every file found in every run, so a test gets the well-formedness check
            // without asking for it. EXPECT and not ASSERT: the remaining files are still read,
            // and ASSERT could not be used in a function that returns a value.
            const QString erro = XmlMalFormado(arq.fileName());
            EXPECT_TRUE(erro.isEmpty()) << nome << ": " << erro.toStdString();
        }
    }
    // The result's rows supply the keys, and g.status gives the joined text for each, such as
    // "1|2|entescon.xml".
    for (const auto& l : g.resultado().status)
        s.status[l.ELEMENTO] = g.status(l.ELEMENTO);
    // Only the type is trimmed. The message is kept to the last blank, so an expected text must
    // repeat its trailing spaces, as "EXISTEM TAGS VAZIAS :balverf  " does with two.
    for (const TLinhaErroGeracao& e : g.resultado().erros)
        s.erros << e.tipo.trimmed() + u'|' + e.erro;
    return s;
}

// Ties a year to the gera instantiation for its data module, so that a test can loop over
// exercises without naming the module classes.
struct Exercicio {
    int ano;
    Saida (*gera)(TempDatabase&, int, const Pedido&);
};
// SetUpTestSuite builds one database for each row, and the bad-input test takes row 2 for 2026 by
// position, so the order matters. A further exercise needs only a row here, as long as the
// expectations that branch on the year hold for it.
const Exercicio kExercicios[] = {
    {2024, gera<TdmGerador2024>},
    {2025, gera<TdmGerador2025>},
    {2026, gera<TdmGerador2026>},
};

// Pads a record number to five digits, 7 giving "00007". A number of more than five digits would
// keep its full length, as rightJustified does not truncate by default.
QByteArray seq5(int seq) {
    return QByteArray::number(seq).rightJustified(5, '0');
}

// Expected ENTESCON record, always under entity 1's tax number. `marca` is "E" in the March
// expectations and "C" in those of January, where the same member can appear with either: 102 is
// "C" in the January run and "E" in the March one. Temporaries such as seq5(seq) live until the
// call to registro ends, so their constData is valid there.
QByteArray membro(int seq, const char* cnpj, const char* nome, const char* marca) {
    return registro("ENTESCON", {{"cnpj", "11111111000111"},
                                 {"idnumregistro", seq5(seq).constData()},
                                 {"codigoenteconsorciado", cnpj},
                                 {"nomeenteconsorciado", nome},
                                 {"alteracaorolconsorciado", marca}});
}

// Expected BALVERF record, built by the same helper as a BALANCONT one with only the layout name
// changed. The tax number is a parameter here, unlike in the other helpers, because a run over
// several entities writes each account under its own entity's number.
QByteArray conta(const char* cnpj, int seq, const char* balco, const char* ind, const char* ini,
                 const char* natIni, const char* deb, const char* cre, const char* fim, const char* natFim) {
    return registroBalancont(cnpj, seq, balco, ind, ini, natIni, deb, cre, fim, natFim, "BALVERF");
}

// `classe` = categoria, origem, especie, detalhamento1..3, tipo (7 characters of "1112500");
// `fonte` = grupo, especificação, detalhamento, complemento, origem.
QByteArray receita(int seq, const char* classe, const char* fonte, const char* prev, const char* atual,
                   const char* arrec) {
    // "11125001" falls into 1, 1, 1, 2, 50, 0 and 1: detalhamento2 takes two characters, so
    // detalhamento3 sits at index 6 and tipo at index 7. The literal needs all eight characters,
    // since mid past the end gives an empty field and no error.
    const QByteArray c(classe);
    // Split at single blanks and read by index, so the literal must have exactly five words. "1
    // 500 0000 0001 1" gives group 1, specification 500, detail 0000, complement 0001 and origin
    // 1.
    const QList<QByteArray> f = QByteArray(fonte).split(' ');
    return registro("BALEXOR", {{"cnpj", "11111111000111"},
                                {"idnumregistro", seq5(seq).constData()},
                                {"categoriaeconomica", c.mid(0, 1).constData()},
                                {"origem", c.mid(1, 1).constData()},
                                {"especie", c.mid(2, 1).constData()},
                                {"detalhamento1", c.mid(3, 1).constData()},
                                {"detalhamento2", c.mid(4, 2).constData()},
                                {"detalhamento3", c.mid(6, 1).constData()},
                                {"tipo", c.mid(7, 1).constData()},
                                {"codigogrupofontedestinacaorecursos", f[0].constData()},
                                {"codigoespecificacaofontedestinacaorecursos", f[1].constData()},
                                {"codigodetalhamentofontedestinacaorecursos", f[2].constData()},
                                {"codigocomplementofontesdestinacoesrecursos", f[3].constData()},
                                {"origemrecurso", f[4].constData()},
                                {"previsaoinicial", prev},
                                {"previsaoatualizada", atual},
                                {"valorarrecadado", arrec}});
}

// `natureza` = função subfunção categoria grupo modalidade elemento subelemento; `fonte` as above;
// `valores` = inicial adição subtração atualizada empenhado liquidado pago.
QByteArray despesa(int seq, const char* natureza, const char* fonte, const char* valores) {
    // The three lists are read by index without a length check: `fonte` needs five words and
    // `valores` seven, while `natureza` may have six or seven. A doubled blank would add an empty
    // word and shift the ones after it.
    const QList<QByteArray> n = QByteArray(natureza).split(' '), f = QByteArray(fonte).split(' '),
                            v = QByteArray(valores).split(' ');
    // With six words the sub-element is absent and written empty. A literal that ends in a blank,
    // as "04 122 3 3 90 39 " does when an empty text is appended to it, splits into seven words
    // with an empty last one and gives the same record.
    const QByteArray sub = n.size() > 6 ? n[6] : QByteArray();
    return registro("BALEXOD", {{"cnpj", "11111111000111"},
                                {"idnumregistro", seq5(seq).constData()},
                                {"codigofuncao", n[0].constData()},
                                {"codigosubfuncao", n[1].constData()},
                                {"categoriaeconomicadespesa", n[2].constData()},
                                {"gruponaturezadespesa", n[3].constData()},
                                {"modalidadeaplicacao", n[4].constData()},
                                {"elementodespesa", n[5].constData()},
                                {"subelementodespesa", sub.constData()},
                                {"codigogrupofontedestinacaorecursos", f[0].constData()},
                                {"codigoespecificacaofontedestinacaorecursos", f[1].constData()},
                                {"codigodetalhamentofontedestinacaorecursos", f[2].constData()},
                                {"codigocomplementofontesdestinacoesrecursos", f[3].constData()},
                                {"origemrecurso", f[4].constData()},
                                {"dotacaoinicial", v[0].constData()},
                                {"adicao", v[1].constData()},
                                {"subtracao", v[2].constData()},
                                {"dotacaoatualizada", v[3].constData()},
                                {"valorempenhado", v[4].constData()},
                                {"valorliquidado", v[5].constData()},
                                {"valorpago", v[6].constData()}});
}

// Last day of the month in ISO form, 2024 and 3 giving "2024-03-31"; the month's length comes from
// QDate, so leap years are covered. The month must be 1 to 12: with 13 the date is invalid and the
// text empty.
QByteArray fimDoMes(int ano, int mes) {
    return QDate(ano, mes, QDate(ano, mes, 1).daysInMonth()).toString(Qt::ISODate).toLatin1();
}

// Keeps one loaded database per exercise for the whole suite, because loading the fixture for each
// test would repeat the same inserts. Tests that use them rely on a run leaving the source rows
// unchanged and must not write to them themselves.
class ConsorcioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // release() passes ownership from the unique_ptr to the raw pointers in the map, and
        // TearDownTestSuite is the place that gives it back up.
        for (const Exercicio& e : kExercicios)
            bancos[e.ano] = banco(e.ano).release();
    }
    static void TearDownTestSuite() {
        // as_const lets the loop walk the map without detaching it. Only the pointers are in the
        // map, so each database has to be deleted before the map is cleared.
        for (TempDatabase* db : std::as_const(bancos))
            delete db;
        // Leaves no dangling pointers behind should the suite be set up again in the same process,
        // as with repeated test runs.
        bancos.clear();
    }
    // Year to owned database. Filled before the first test and emptied after the last, so it is
    // not to be read outside a test of this suite.
    static QMap<int, TempDatabase*> bancos;
};
QMap<int, TempDatabase*> ConsorcioTest::bancos;

// The same data through the three exercises: only the period and BALEXOD's sub-element differ.
TEST_F(ConsorcioTest, MarchFilesOfEveryExercise) {
    // Each expectation is the whole document, so an extra record, a changed order or a shifted
    // record number fails as surely as a wrong amount.
    for (const Exercicio& e : kExercicios) {
        SCOPED_TRACE(e.ano);
        // An empty request takes the defaults of Pedido: March, court code 10, entity 1. The long
        // member name below has 49 characters and not 50, since the cut falls just after a blank
        // that is not written. Members 101, 103 and 104 do not appear, as none of their contracts
        // was signed in a March.
        const Saida s = e.gera(*bancos[e.ano], e.ano, {});
        const QByteArray fim = fimDoMes(e.ano, 3);

        // Members signed in March (106 a year later); the long name cut at 50.
        EXPECT_EQ(
            s.arquivos["ENTESCON.xml"],
            documento(fim.constData(),
                      {membro(1, "07777777000177", "CONSORCIADO ZETA COM UM NOME BEM MAIS LONGO QUE O", "E"),
                       membro(2, "63762123000110", "MUNICIPIO DE BETA", "E")}));

        // Entity 2 (same court code) left out; the kind-31 entry is movement; 999999999 not in the
        // chart; the class-3 account without amounts is written.
        const char* c = "11111111000111";
        // 111110100 opens with 1000 - 300 - 50 = 650 D, the 50 being the opening entry dated 12
        // March. Its movement is 200 + 999 = 1199, which closes it at 1849 D; the December entry
        // is too late to count. 211110100 changes side: 500 C less a debit of 600 leaves 100 D.
        // For the nature "X" accounts at zero, 522110100 shows D and 622110100 shows C.
        EXPECT_EQ(s.arquivos["BALVERF.xml"],
                  documento(fim.constData(),
                            {conta(c, 1, "111110100", "F", "650.00", "D", "1199.00", "0.00", "1849.00", "D"),
                             conta(c, 2, "211110100", "P", "500.00", "C", "600.00", "0.00", "100.00", "D"),
                             conta(c, 3, "311110100", "", "0.00", "D", "0.00", "0.00", "0.00", "D"),
                             conta(c, 4, "522110100", "", "0.00", "D", "10.00", "10.00", "0.00", "D"),
                             conta(c, 5, "622110100", "", "40.00", "C", "40.00", "0.00", "0.00", "C")}));

        // 1000 + 250.50 (+ a null forecast); the update of item 1 left out (it has a forecast), the
        // April update and collection left out, the extra-budget collection left out; the deduction
        // under the deducted line's source; 1113.00.0.1: forecast 100 and an equal deduction 100.
        EXPECT_EQ(s.arquivos["BALEXOR.xml"],
                  documento(fim.constData(),
                            {receita(1, "11125001", "1 500 0000 0001 1", "1250.50", "0.00", "400.00"),
                             receita(2, "11125001", "2 600 1111 0002 9", "100.00", "0.00", "0.00"),
                             receita(3, "11130001", "2 600 1111 0002 9", "200.00", "0.00", "0.00"),
                             receita(4, "13210001", "1 500 0000 0001 1", "0.00", "300.00", "120.10")}));

        // Sub-element "00" empty; "01" and "02" the sub-element up to 2025, the element from 2026.
        const char* s01 = e.ano >= 2026 ? "39" : "01";
        const char* s02 = e.ano >= 2026 ? "39" : "02";
        // Allocation 1 sums its rows up to March: committed 3000 + 500.25 = 3500.25, settled 2000
        // + 500.25 = 2500.25, paid 1500; April's 777 is left out. The updated budget is DOTAC plus
        // ALTDO, so allocation 2 gives 2000 + 500 = 2500, while allocation 1 stays at 10000
        // although its addition of 1000 is shown. Subtractions stand in records of their own, as
        // positive amounts. The origin is 9 where the linked code has no TIPO_TCE, as with
        // allocation 2.
        const QByteArray n01 = QByteArray("04 122 3 3 90 39 ") + s01,
                         n02 = QByteArray("04 122 3 3 90 39 ") + s02;
        EXPECT_EQ(
            s.arquivos["BALEXOD.xml"],
            documento(
                fim.constData(),
                {despesa(1, "04 122 3 3 90 30", "1 500 0000 0001 1", "0.00 250.00 0.00 0.00 0.00 0.00 0.00"),
                 despesa(2, "04 122 3 3 90 39", "1 500 0000 0001 1",
                         "10000.00 1000.00 0.00 10000.00 0.00 0.00 0.00"),
                 despesa(3, "04 122 3 3 90 39", "1 500 0001 0001 1", "0.00 0.00 400.00 0.00 0.00 0.00 0.00"),
                 despesa(4, n01.constData(), "1 500 0000 0001 1",
                         "0.00 0.00 0.00 0.00 3500.25 2500.25 1500.00"),
                 despesa(5, n02.constData(), "1 500 0000 0001 1", "0.00 0.00 0.00 0.00 0.00 0.00 0.00"),
                 despesa(6, "10 301 3 3 71 00", "1 500 0000 0001 9",
                         "2000.00 0.00 0.00 2500.00 0.00 0.00 0.00"),
                 despesa(7, "10 301 3 3 71 00", "1 500 0002 0001 9",
                         "0.00 0.00 50.00 0.00 0.00 0.00 0.00")}));

        // The middle part is the number of records, so it has to follow the documents above: 2, 5,
        // 4 and 7.
        EXPECT_EQ(s.status["entescon"], "1|2|entescon.xml");
        EXPECT_EQ(s.status["balverf"], "1|5|balverf.xml");
        EXPECT_EQ(s.status["balexor"], "1|4|balexor.xml");
        // BALEXOD also writes empty sub-element tags, yet the error list below holds the BALVERF
        // row alone.
        EXPECT_EQ(s.status["balexod"], "1|7|balexod.xml");
        // BALVERF's accounts without an indicator: the empty-tag row, once.
        EXPECT_EQ(s.erros, QStringList{"balverf.xml|EXISTEM TAGS VAZIAS :balverf  "});
    }
}

// BALEXOD's sub-element as the procedure gives it: only "00" is written empty; a null one is no
// "00", so from 2026 it is the element, as any other sub-element.
TEST_F(ConsorcioTest, SubElementOfTheExecution) {
    // Both expected texts stand side by side for each stored value. The null is a typed one, a
    // QVariant of QString without a value, so that it is bound as a null text and not as an empty
    // string.
    const struct {
        const char* nome;
        QVariant desdobro;
        const char* ate2025;
        const char* desde2026;
    } casos[] = {
        {"nulo", QVariant(QMetaType(QMetaType::QString)), "", "39"},
        {"00", QStringLiteral("00"), "", ""},
        {"07", QStringLiteral("07"), "07", "39"},
    };
    for (const Exercicio& e : kExercicios) {
        SCOPED_TRACE(e.ano);
        // A database of its own, since the loop deletes and inserts expense rows that the shared
        // ones must keep.
        auto db = banco(e.ano);
        auto c = db->connect();
        c->Open();
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.nome);
            // One execution row of allocation 1, nothing else of the expense side.
            TFDQuery q(c.get());
            // Run for every case, because the row of the case before is still there. Without the
            // additions and subtractions in DESALD and the other movements, the inserted row has
            // to come out as record 1 and as the only one.
            q.ExecSQL(QStringLiteral("DELETE FROM DESALD"));
            q.ExecSQL(QStringLiteral("DELETE FROM DESPESA_NIVEL_MOV"));
            q.ExecSQL(
                QStringLiteral("INSERT INTO DESPESA_NIVEL_MOV (FICHA, DATA, CATEGORIA, GRUPO, MODALIDADE, "
                               "ELEMENTO, DESDOBRO, CATEC_STN, DOTAC, ALTDO, EMPATUAL, LIQATUAL, PAGOATUAL) "
                               "VALUES (1, :P1, '3', '3', '90', '39', :P2, '3.3.90.39', 0, 0, 10, 5, 1)"),
                {QDate(e.ano, 2, 1), caso.desdobro});
            // gera is given the database and not this connection, so the row has to be committed
            // before the run reads it.
            c->Commit();
            // For the null up to 2025 the appended text is empty and the literal ends in a blank,
            // which despesa reads as an empty sub-element.
            const QByteArray natureza =
                QByteArray("04 122 3 3 90 39 ") + (e.ano >= 2026 ? caso.desde2026 : caso.ate2025);
            EXPECT_EQ(e.gera(*db, e.ano, {}).arquivos["BALEXOD.xml"],
                      documento(fimDoMes(e.ano, 3).constData(),
                                {despesa(1, natureza.constData(), "1 500 0000 0001 1",
                                         "0.00 0.00 0.00 0.00 10.00 5.00 1.00")}));
        }
    }
}

// Covers the two choices that widen a run: January, which takes in later contracts too, and a
// blank court code, which takes in the other entities.
TEST_F(ConsorcioTest, JanuaryMembersAndScope) {
    for (const Exercicio& e : kExercicios) {
        SCOPED_TRACE(e.ano);
        // January: every member signed from 1 January on (101 once though twice linked; 104's
        // apportionment contract, 103's earlier one and 107 without contract left out).
        Saida s = e.gera(*bancos[e.ano], e.ano, {.mes = "01"});
        EXPECT_EQ(
            s.arquivos["ENTESCON.xml"],
            documento(fimDoMes(e.ano, 1).constData(),
                      {membro(1, "04092123000155", "MUNICIPIO DE ALFA", "C"),
                       membro(2, "07777777000177", "CONSORCIADO ZETA COM UM NOME BEM MAIS LONGO QUE O", "C"),
                       membro(3, "63762123000110", "MUNICIPIO DE BETA", "C")}));

        // No court code: every entity of the database, BALVERF per entity, the budgets added.
        s = e.gera(*bancos[e.ano], e.ano, {.codAudesp = " "});
        EXPECT_TRUE(
            s.arquivos["ENTESCON.xml"].contains(membro(2, "09999999000199", "MUNICIPIO DE EPSILON", "E")));
        // Record numbers run on across entities: entity 1 has five accounts, so the first of
        // entity 2 is 6, under its own tax number. endsWith also proves that nothing follows it,
        // since the closing tag is part of the compared text.
        EXPECT_TRUE(s.arquivos["BALVERF.xml"].endsWith(
            conta("22222222000122", 6, "111110100", "F", "0.00", "D", "0.00", "100.00", "100.00", "C") +
            "\r\n</Raiz>"));
        // The forecasts of both entities share one key and are added: 1000 + 250.50 + 5000 =
        // 6250.50.
        EXPECT_TRUE(s.arquivos["BALEXOR.xml"].contains(
            receita(1, "11125001", "1 500 0000 0001 1", "6250.50", "0.00", "400.00")));
        // Allocations 1 and 4 have the same classification and source, so their budgets merge into
        // one record of 10000 + 7000 = 17000.
        EXPECT_TRUE(s.arquivos["BALEXOD.xml"].contains(despesa(
            2, "04 122 3 3 90 39", "1 500 0000 0001 1", "17000.00 1000.00 0.00 17000.00 0.00 0.00 0.00")));
    }
}

// Pins down how a run ends when it has nothing to write or cannot work with its input: "3| VAZIO"
// for no data, "0| ERRO" for a refusal, and "1|" with a file for a layout that does without the
// missing value.
TEST_F(ConsorcioTest, BadInputNeverCrashesNorSucceeds) {
    struct Caso {
        const char* nome;
        Pedido pedido;
        // Compared in full, so the blanks inside texts like "0| ERRO | ERRO " count. The first
        // character also tells the loop below whether a file is expected.
        const char* status[4]; // entescon, balverf, balexor, balexod
        QStringList erros;
    } casos[] = {
        // An entity that is not a consortium: nothing to write.
        {"nao consorcio",
         {.codAudesp = "20", .doc = "33333333000133", .empresa = "3"},
         {"3| VAZIO | - ", "3| VAZIO | - ", "3| VAZIO | - ", "3| VAZIO | - "},
         {}},
        // No tax number: BALVERF refuses, the others write fourteen zeros.
        {"sem documento",
         {.doc = " "},
         {"1|2|entescon.xml", "0| ERRO | ERRO ", "1|4|balexor.xml", "1|7|balexod.xml"},
         {"LDO.xml|Entidade Contábil VAZIA para gerar PPA/LDO/LOA/CDDR/Fornecedor/Balancete/Responsável"}},
        // An entity code that is no number never reaches the database.
        {"entidade hostil",
         {.empresa = "1' OR '1' = '1"},
         {"0| ERRO | ERRO ", "0| ERRO | ERRO ", "0| ERRO | ERRO ", "0| ERRO | ERRO "},
         {"BALEXOD.xml|Entidade Contábil inválida para gerar BALEXOD.xml: 1' OR '1' = '1",
          "BALEXOR.xml|Entidade Contábil inválida para gerar BALEXOR.xml: 1' OR '1' = '1",
          "BALVERF.xml|Entidade Contábil inválida para gerar BALVERF.xml: 1' OR '1' = '1",
          "ENTESCON.xml|Entidade Contábil inválida para gerar ENTESCON.xml: 1' OR '1' = '1"}},
    };
    // Row 2 of the table, 2026; the refusals are checked for this exercise only.
    const Exercicio& e = kExercicios[2];
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Saida s = e.gera(*bancos[e.ano], e.ano, c.pedido);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(s.status[kChaves[k]], QString::fromUtf8(c.status[k])) << kChaves[k].toStdString();
            // A file must exist exactly when the status begins with 1. Refused and empty runs have
            // to leave none behind, not even one without records.
            EXPECT_EQ(s.arquivos.contains(QString::fromLatin1(kArquivos[k])), c.status[k][0] == '1');
        }
        // Sorted on both sides, as the order in which the four layouts report is not part of what
        // is tested. The copies are needed because s is const and the cases are walked by const
        // reference.
        QStringList erros = s.erros, esperados = c.erros;
        erros.sort();
        esperados.sort();
        EXPECT_EQ(erros, esperados);
    }
    // An empty tax number in place of the blank one above: it has to lead to the same fourteen
    // zeros.
    const Saida s = e.gera(*bancos[e.ano], e.ano, {.doc = ""});
    EXPECT_TRUE(s.arquivos["BALEXOR.xml"].contains("<cnpj>00000000000000</cnpj>"));
}

// The closing period writes only BALANCONT and BALANCORR: none of the four runs.
TEST_F(ConsorcioTest, ClosingPeriodWritesNone) {
    // Both maps must be empty: the layouts are not even reported, unlike a run without data, which
    // leaves a VAZIO row for each.
    for (const Exercicio& e : kExercicios) {
        SCOPED_TRACE(e.ano);
        const Saida s = e.gera(*bancos[e.ano], e.ano, {.mes = "13"});
        EXPECT_TRUE(s.arquivos.isEmpty());
        EXPECT_TRUE(s.status.isEmpty());
    }
}

// Hostile names, tax numbers and codes: well-formed files, nothing lost but what XML cannot hold.
TEST_F(ConsorcioTest, HostileText) {
    // Own database, as the updates below overwrite whole columns. It holds the exercise 2026,
    // which is why the loop at the end passes 2026 to all three generators.
    auto db = banco(2026);
    {
        // The inner block ends this connection and its query before the generators run on the same
        // database.
        auto c = db->connect();
        c->Open();
        TFDQuery q(c.get());
        const QString h = TextoHostil();
        // Each text as long as its column holds.
        const struct {
            // None of the statements has a WHERE, so every row of the table receives the text,
            // including the entities, accounts and items the default run selects.
            const char* sql;
            // Number of characters taken from the hostile text, matched to the column's width so
            // that the update itself is not rejected for length. A width of 2 or 1 tests codes
            // made of just the first characters.
            int largura;
        } alteracoes[] = {{"UPDATE DESFOR SET NOME = :H", 150},   {"UPDATE DESFOR SET INSMF = :H", 18},
                          {"UPDATE TABEMPRESA SET CGC = :H", 18}, {"UPDATE DESDIS SET FUNCAO = :H", 2},
                          {"UPDATE DESDIS SET ELEMENTO = :H", 2}, {"UPDATE RECDIS SET FONRO = :H", 4},
                          {"UPDATE RECORC SET CODRE = :H", 20},   {"UPDATE CONDIA_TCE SET ISF = :H", 1}};
        for (const auto& a : alteracoes) {
            // The same query object serves all updates; setting the SQL comes first, because the
            // parameter H is looked up in the current statement.
            q.setSQL(QString::fromLatin1(a.sql));
            // From the "&amp;" beside a bare "&" on: markup, quotes, characters outside the code
            // page and control characters, as far as the column goes.
            q.ParamByName("H").setAsString(h.mid(6, a.largura));
            q.ExecSQL();
        }
        // Makes the changed rows visible to the runs, which do not use this connection.
        c->Commit();
    }
    for (const Exercicio& e : kExercicios) {
        // The request is still the default one with entity 1 and court code 10, neither of which
        // the updates touch, so all four layouts still find rows to write. The year is added to
        // the message because this loop has no SCOPED_TRACE.
        const Saida s = e.gera(*db, 2026, {});
        EXPECT_EQ(s.arquivos.size(), 4) << e.ano; // each passed xmllint inside gera
    }
}

} // namespace
