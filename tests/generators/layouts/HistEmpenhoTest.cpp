/*
 * Runs the "histempenho" layout with the 2024, 2025 and 2026 generators on a small database of
 * nine commitments and checks the XML it writes. banco() loads the fixture for an exercise, gera()
 * runs one generator on it and gathers the outcome, and esperados() builds the records that should
 * come out. confere() brings the two sides together and compares the whole file as text. The
 * expected values are literals copied from the fixture rows, so a change to a row has to be
 * repeated in esperados(), and in the record counts of the other tests when it changes which
 * commitments are listed.
 */
#include "generators/2024/dmGerador2024.h"
#include "generators/2025/dmGerador2025.h"
#include "generators/2026/dmGerador2026.h"
#include "generators/common/Execucao.h"

#include "support/ContabilSql.h"
#include "support/Geracao.h"
#include "support/Hostil.h"
#include "support/RegistrosEsperados.h"
#include "tools/banco/TempDatabase.h"

#include "core/data/ClientDataSet.h"
#include "core/data/FDQuery.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Commitments of January of the exercise ("@A@"), each showing one act:
// 1 none ("16"); 2 a covenant ("2"); 3 a covenant with amendments ("11"); 4 a contract amendment
// ("10") whose contract has two portal publications; 5 a contract without signature date, value
// or bidding process, and a process without "/" ("1", value left out); 6 a bidding with current
// price-registration minutes whose term runs past the closing, on a commitment that annuls
// another ("15" in 2025, "9" from 2026 on and up to 2024); 7 an annulment kind and 8 another
// court code are never listed.
const char* kFixture = R"SQL(
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', 'MANUTENCAO', 2);
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('1001', 'OBRAS', 1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, CREDITO, PROJATIV, EMPRESA, DB) VALUES (1, 1, 'EX', '2001', 1, -1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, CREDITO, PROJATIV, EMPRESA, DB) VALUES (2, 2, 'OR', '1001', 1, -1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, CREDITO, PROJATIV, EMPRESA, DB) VALUES (3, 3, 'OR', '1001', 3, -1);
INSERT INTO CADCONV (PK_CADCONV, CONVENIO, NUMCONV, DATA, DTASSI, VALOR, PROCESSO, TOTAL_ADITAMENTOS, DB) VALUES (1, 7, '007/2025', '2025-03-01', '2025-03-02', 5000, '123/2026', 0, -1);
INSERT INTO CADCONV (PK_CADCONV, CONVENIO, NUMCONV, DATA, DTASSI, VALOR, PROCESSO, TOTAL_ADITAMENTOS, DB) VALUES (2, 8, NULL, '2024-05-01', '2024-05-02', NULL, '@A@', 2, -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIGO, SACOP, DTASSI, VALCON, ID_PNCP, NPROLI, ANO, DB) VALUES (1, '15/2025', '0015/2025', '2025-02-10', 10000, NULL, '77/2024', 2025, -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIGO, SACOP, DTASSI, VALCON, ID_PNCP, NPROLI, ANO, DB) VALUES (2, '16/2025', NULL, NULL, 0, 'PNCP-XYZ', '', 2025, -1);
INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CODIGO, TERMO, DTLAN, VALOR, DB) VALUES (10, 1, '1ADT', '2025-12-20', 2500, -1);
INSERT INTO CONTRATOS_PNCP (FK_CONTRATOS, FK_CONTRATOSADITAMENTO, SEQUENCIAL, SITUACAO, CNPJ_ORGAO, CNPJ_CONTRATO) VALUES (1, NULL, 2, '1', '11.111.111/0001-11', NULL);
INSERT INTO CONTRATOS_PNCP (FK_CONTRATOS, FK_CONTRATOSADITAMENTO, SEQUENCIAL, SITUACAO, CNPJ_ORGAO, CNPJ_CONTRATO) VALUES (1, 10, 3, '1', NULL, '44.444.444/0001-44');
INSERT INTO CONTRATOS_PNCP (FK_CONTRATOS, FK_CONTRATOSADITAMENTO, SEQUENCIAL, SITUACAO, CNPJ_ORGAO, CNPJ_CONTRATO) VALUES (1, 11, 9, '1', NULL, NULL);
INSERT INTO CADLIC (PK_CADLIC, CONTROLE_ATA_RP, PROCLIC, ANO, DTENC, DATAE, VALOR1, DB) VALUES (1, 'RP1', '33/2025', 2025, '2025-06-30', '2025-06-01', 9999.99, -1);
INSERT INTO CADLICITACAO (PK_CADLICITACAO, FK_CADLIC) VALUES (1, 1);
INSERT INTO REGPRECODOC (PK_REGPRECODOC, FK_CADLIC, CODATUALIZACAO, ULTIMA, DTPRAZO, DTDOCUM, DTAINSERE) VALUES (1, 1, 1, 'S', '2026-06-30', '2025-07-01 10:00:00', NULL);
INSERT INTO REGPRECODOC (PK_REGPRECODOC, FK_CADLIC, CODATUALIZACAO, ULTIMA, DTPRAZO, DTDOCUM, DTAINSERE) VALUES (2, 1, 1, 'N', '2027-06-30', NULL, NULL);
INSERT INTO DESPES (PK_DESPES, FK_DESDIS, NEMPG, VADEM, DATAE, TPEM, PROC, PRODU, DB) VALUES (1, 1, '1', 100.5, '@A@-01-05', 'OR', '45/2025', 'MATERIAL DE EXPEDIENTE', -1);
INSERT INTO DESPES (PK_DESPES, FK_DESDIS, NEMPG, VADEM, DATAE, TPEM, CONVENIO, FK_CADCONV, PRODU, DB) VALUES (2, 2, '2', 200, '@A@-01-06', 'OR', '7', 1, 'CONVENIO SAUDE', -1);
INSERT INTO DESPES (PK_DESPES, FK_DESDIS, NEMPG, VADEM, DATAE, TPEM, CONVENIO, FK_CADCONV, PRODU, DB) VALUES (3, 2, '3', 300, '@A@-01-07', 'OR', '8', 2, 'CONVENIO ADITADO', -1);
INSERT INTO DESPES (PK_DESPES, FK_DESDIS, NEMPG, VADEM, DATAE, TPEM, CONTRATO, CONTRATO_ADIT_ID, FK_CONTRATOS, PROC, PRODU, DB) VALUES (4, 2, '4', 400, '@A@-01-08', 'OR', '15/2025', 1, 1, '9/2025', 'ADITIVO', -1);
INSERT INTO DESPES (PK_DESPES, FK_DESDIS, NEMPG, VADEM, DATAE, TPEM, CONTRATO, FK_CONTRATOS, PROC, PRODU, DB) VALUES (5, 2, '5', 50, '@A@-01-09', 'OR', '16/2025', 2, 'SEMBARRA', 'CONTRATO', -1);
INSERT INTO DESPES (PK_DESPES, FK_DESDIS, NEMPG, VADEM, DATAE, TPEM, FK_CADLICITACAO, PKEMPA, PRODU, DB) VALUES (6, 2, '6', 60, '@A@-01-10', 'OR', 1, 99, 'ATA', -1);
INSERT INTO DESPES (PK_DESPES, FK_DESDIS, NEMPG, VADEM, DATAE, TPEM, PRODU, DB) VALUES (7, 1, '7', 70, '@A@-01-11', 'AN', 'ANULACAO', -1);
INSERT INTO DESPES (PK_DESPES, FK_DESDIS, NEMPG, VADEM, DATAE, TPEM, PRODU, DB) VALUES (8, 3, '8', 80, '@A@-01-12', 'OR', 'OUTRA ENTIDADE', -1);
INSERT INTO DESPES (PK_DESPES, FK_DESDIS, NEMPG, VADEM, DATAE, TPEM, PRODU, DB) VALUES (9, 1, '9', 90, '@A@-02-01', 'OR', 'FEVEREIRO', -1);
)SQL";

using Filhos = std::vector<std::pair<const char*, QByteArray>>;

// Builds one record with the line breaks and tabs of the real file, since the comparison is of the
// full text. It starts with a line break and ends without one, so records can follow each other
// directly. Texts go in unescaped, so an expected value with a markup character would have to be
// given already escaped.
QByteArray registroDe(const Filhos& filhos) {
    QByteArray r = "\r\n\t<HISTEMPENHO>";
    // An empty text still gives an opening and a closing tag; an element that should be missing
    // must be left out of the list.
    for (const auto& [nome, texto] : filhos)
        r += QByteArray("\r\n\t\t<") + nome + '>' + texto + "</" + nome + '>';
    return r + "\r\n\t</HISTEMPENHO>";
}

// Takes the left list by value, so the caller's list stays as it was. It serves to put "historico"
// after the children that depend on the exercise.
Filhos operator+(Filhos a, const Filhos& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Pads with zeros on the left to n characters: zeros(2, "2") is "02", zeros(2, "16") stays "16"
// and zeros(26, "") is 26 zeros. The text must not be longer than n, or the count of zeros goes
// negative.
QByteArray zeros(int n, const char* fim) {
    return QByteArray(n - int(qstrlen(fim)), '0') + fim;
}

// The records of the fixture as each exercise writes them, worked out by hand from the rules of
// each act; the differences between the exercises are the `f` tests.
QList<QByteArray> esperados(TFaixa f) {
    // The year of the commitments, the same text that confere() puts in place of "@A@" in the
    // fixture for this range.
    const QByteArray ano = f == Ate2024 ? "2024" : f == Em2025 ? "2025" : "2026";
    // True for 2025 and also for 2026 on; what holds for 2025 alone is tested with f == Em2025
    // instead.
    const bool d25 = f != Ate2024;
    const QByteArray cnpj = "11111111000111";
    // The children that open every record, in file order. Record 1 expects "2" in both flags and
    // the others "1": its commitment is the only one of the six on budget row 1 (credit "EX",
    // project of type 2), the others being on row 2 ("OR", type 1).
    const auto cabeca = [&](const char* seq, const char* nempg, const char* urgente, const char* obrigatoria,
                            const char* ato, const char* pncp) {
        Filhos c{{"cnpj", cnpj},
                 {"idnumregistro", seq},
                 {"anoempenho", ano},
                 {"numeroempenho", nempg},
                 {"despesaurgenteimprevisivel", urgente},
                 {"despesaobrigatoriacaratercontinuado", obrigatoria},
                 // Up to 2024 the act code is a number of two digits.
                 {"atoadministrativogeradordespesa", d25 ? QByteArray(ato) : zeros(2, ato)}};
        // From 2025 on the element is written even when the commitment has no portal number, so an
        // empty text is passed and not skipped.
        if (d25)
            c.push_back({"idcontratopncp", pncp});
        return c;
    };
    const auto junta = [](Filhos a, const Filhos& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Process of the initial act, written from 2025 on.
    const auto inicial = [&](Filhos a, const QByteArray& anoProc, const QByteArray& numProc) {
        // This pair stands between "anoatoadministrativoinicial" and "historico", which is why
        // callers add the history only to the result. The number goes in as given because its
        // padding varies by act: 26 characters in record 1, plain "77" in record 4 and nothing in
        // record 3.
        if (d25) {
            a.push_back({"anoprocessoatoinicial", anoProc});
            a.push_back({"numprocessoatoinicial", numProc});
        }
        return a;
    };

    // The records follow the commitment numbers, as "idnumregistro" counts them. In record 1,
    // process "45/2025" splits into year 2025 and 45 padded to 26 characters, and 100.5 is written
    // "100.50". Record 2 takes the signature date, 2 March, and not the covenant's other date of 1
    // March. Record 3 shows the fallbacks: covenant code 8 for the missing number, the
    // commitment's 300 for the missing value, and zeros for a process that holds just a year.
    QList<QByteArray> r;
    // 1: no act: the commitment stands for the act and the initial act.
    r << registroDe(junta(cabeca("00001", "1", "2", "2", "16", ""),
                          inicial({{"natoadministrativo", "1"},
                                   {"anoatoadministrativo", ano},
                                   {"anoprocesso", "2025"},
                                   {"numprocesso", zeros(26, "45")},
                                   {"dataassinaturaatoadministrativo", ano + "-01-05"},
                                   {"valortotalatoadministrativo", "100.50"},
                                   {"natoadministrativoinicial", "1"},
                                   {"anoatoadministrativoinicial", ano}},
                                  "2025", zeros(26, "45")) +
                              Filhos{{"historico", "MATERIAL DE EXPEDIENTE"}}));
    // 2: a covenant without amendments.
    r << registroDe(junta(cabeca("00002", "2", "1", "1", "2", ""),
                          inicial({{"natoadministrativo", "007/2025"},
                                   {"anoatoadministrativo", "2025"},
                                   {"anoprocesso", "2026"},
                                   {"numprocesso", zeros(26, "123")},
                                   {"dataassinaturaatoadministrativo", "2025-03-02"},
                                   {"valortotalatoadministrativo", "5000.00"},
                                   {"natoadministrativoinicial", "007/2025"},
                                   {"anoatoadministrativoinicial", "2025"}},
                                  "2026", zeros(26, "123")) +
                              Filhos{{"historico", "CONVENIO SAUDE"}}));
    // 3: a covenant with amendments, no number of its own, a process equal to the year and no value.
    r << registroDe(junta(cabeca("00003", "3", "1", "1", "11", ""),
                          inicial({{"natoadministrativo", "8"},
                                   {"anoatoadministrativo", "2024"},
                                   {"anoprocesso", ano},
                                   {"numprocesso", zeros(26, "")},
                                   {"dataassinaturaatoadministrativo", "2024-05-02"},
                                   {"valortotalatoadministrativo", "300.00"},
                                   {"natoadministrativoinicial", "8"},
                                   {"anoatoadministrativoinicial", "2024"}},
                                  ano, "") +
                              Filhos{{"historico", "CONVENIO ADITADO"}}));
    // 4: a contract amendment; the initial act is the contract, its process the bidding's.
    const QByteArray pncp4 = QByteArray("44444444000144-2-000003") + (f == Em2025 ? "-" : "/") + "2025";
    // The portal number comes from the publication row tied to amendment 10: its CNPJ without
    // punctuation and its sequence 3 padded to "000003". The rows of the contract itself (sequence
    // 2) and of amendment 11 (sequence 9) must not be picked. Process "9/2025" is the commitment's
    // own, while the initial process comes from the contract's "77/2024".
    r << registroDe(junta(cabeca("00004", "4", "1", "1", "10", pncp4),
                          inicial({{"natoadministrativo", "1ADT"},
                                   {"anoatoadministrativo", "2025"},
                                   {"anoprocesso", "2025"},
                                   {"numprocesso", zeros(26, "9")},
                                   {"dataassinaturaatoadministrativo", "2025-12-20"},
                                   {"valortotalatoadministrativo", "2500.00"},
                                   {"natoadministrativoinicial", "0015/2025"},
                                   {"anoatoadministrativoinicial", "2025"}},
                                  "2024", "77") +
                              Filhos{{"historico", "ADITIVO"}}));
    // 5: a contract of value 0 (no value element) without signature date or bidding process; a
    // process without "/" stands whole from 2025 on, up to 2024 the commitment number replaces it.
    const QByteArray num5 = d25 ? zeros(26, "SEMBARRA") : zeros(26, "5");
    // This contract has no SACOP, so its code "16/2025" is the number, where record 4 uses
    // "0015/2025". The missing signature date gives the act year "0000", although the code and the
    // ANO column say 2025, and the act date falls back to the commitment's 9 January. The portal
    // number is the one stored on the contract.
    r << registroDe(junta(cabeca("00005", "5", "1", "1", "1", "PNCP-XYZ"),
                          inicial({{"natoadministrativo", "16/2025"},
                                   {"anoatoadministrativo", "0000"},
                                   {"anoprocesso", ano},
                                   {"numprocesso", num5},
                                   {"dataassinaturaatoadministrativo", ano + "-01-09"},
                                   {"natoadministrativoinicial", "16/2025"},
                                   {"anoatoadministrativoinicial", "0000"}},
                                  ano, num5) +
                              Filhos{{"historico", "CONTRATO"}}));
    // 6: price-registration minutes. 2025: live minutes ("15"), dated by the minutes' document;
    // 2026: the commitment annuls another, so plain minutes ("9") dated by the bidding's closing;
    // up to 2024 plain minutes have neither a year nor a date of the bidding.
    if (f == Em2025)
        r << registroDe(junta(cabeca("00006", "6", "1", "1", "15", ""),
                              inicial({{"natoadministrativo", "33/2025"},
                                       {"anoatoadministrativo", "2025"},
                                       {"anoprocesso", ano},
                                       {"numprocesso", zeros(26, "6")},
                                       {"dataassinaturaatoadministrativo", "2025-07-01"},
                                       {"valortotalatoadministrativo", "9999.99"},
                                       {"natoadministrativoinicial", "33/2025"},
                                       {"anoatoadministrativoinicial", "2025"}},
                                      ano, "6") +
                                  Filhos{{"historico", "ATA"}}));
    else
        r << registroDe(junta(
            cabeca("00006", "6", "1", "1", "9", ""),
            inicial({{"natoadministrativo", "33/2025"},
                     {"anoatoadministrativo", d25 ? QByteArray("2025") : ano},
                     {"anoprocesso", ano},
                     {"numprocesso", zeros(26, "6")},
                     {"dataassinaturaatoadministrativo", d25 ? QByteArray("2025-06-30") : ano + "-01-10"},
                     {"valortotalatoadministrativo", "9999.99"},
                     {"natoadministrativoinicial", "33/2025"},
                     {"anoatoadministrativoinicial", d25 ? QByteArray("2025") : ano}},
                    ano, zeros(26, "6")) +
                Filhos{{"historico", "ATA"}}));
    // Commitment 9 has no record because it is dated 1 February and the run is of January. In
    // record 6 the initial process number is plain "6" in 2025 but padded to 26 characters in
    // 2026, and the 2025 act date is the day of the minutes' document, without its time of 10:00.
    return r;
}

// What one run leaves behind, copied out of TesteGeracao so that the tests can look at it after
// the run's objects are gone.
struct Execucao {
    QByteArray arquivo;
    QStringList erros;
    // Stays -1 when the run gives no status row, which no test here accepts as a result.
    int status = -1;
};

// Runs this one layout for January. TDm decides whose rules apply and exercicio which year is
// read; the two are independent, and the hostile-text test relies on that to run the 2024 rules on
// data of 2026.
template <class TDm> Execucao gera(TempDatabase& db, const QString& exercicio, const char* codAudesp) {
    TesteGeracao g(
        db, [](TFDConnection* c) { return std::make_unique<TDm>(c); }, exercicio.toInt(), 1);
    g.pedido.codAudesp = QString::fromLatin1(codAudesp);
    g.geraOuFalha({QStringLiteral("histempenho")});
    Execucao r;
    r.arquivo = g.arquivo(QStringLiteral("HISTEMPENHO.xml"));
    // A run may rightly give no file, as with a database without commitments, so the XML check is
    // made only when there is one. Being an EXPECT, it reports a malformed file in any test that
    // calls gera() and still lets the outcome be returned.
    if (!r.arquivo.isEmpty()) {
        const QString erro = XmlMalFormado(QDir(g.pasta()).filePath(QStringLiteral("HISTEMPENHO.xml")));
        EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    }
    // The last row wins; only one layout is asked for, so one row is expected.
    for (const auto& l : g.resultado().status)
        r.status = int(l.STATUS);
    for (const TLinhaErroGeracao& e : g.resultado().erros)
        r.erros << e.tipo.trimmed() + u'|' + e.erro.trimmed();
    return r;
}

// Gives a new database to each caller, so the updates of one test cannot reach another.
std::unique_ptr<TempDatabase> banco(const QString& exercicio) {
    auto db = std::make_unique<TempDatabase>();
    // The quotes are part of the searched text, so only values that are exactly '2026' change; a
    // longer text that contains the year, such as a date, is left alone.
    QString s = clienteRoComTresEntidadesSql().replace(QStringLiteral("'2026'"),
                                                       QStringLiteral("'%1'").arg(exercicio));
    // Only the marker follows the exercise. Fixed years in the fixture, such as process "123/2026"
    // or the minutes' term of 2026-06-30, are the same for all three, and the expected records
    // count on that.
    s += QString::fromLatin1(kFixture).replace(QStringLiteral("@A@"), exercicio);
    db->exec(s);
    return db;
}

// TDm, f and exercicio must speak of the same exercise, since nothing here checks that they agree.
// Court code "1001" is what keeps commitment 8, of entity 3, out of the file.
template <class TDm> void confere(TFaixa f, const char* exercicio) {
    SCOPED_TRACE(exercicio);
    auto db = banco(QString::fromLatin1(exercicio));
    const Execucao r = gera<TDm>(*db, QString::fromLatin1(exercicio), "1001");
    const QByteArray mesAno = QByteArray(exercicio) + "-01-31";
    // Compares every byte, so a change in element order, padding or line breaks fails as well as a
    // wrong value.
    EXPECT_EQ(r.arquivo.toStdString(), documento(mesAno.constData(), esperados(f)).toStdString());
    EXPECT_EQ(r.status, 1);
}

TEST(HistEmpenho, EachActOfEachExerciseByHand) {
    confere<TdmGerador2024>(Ate2024, "2024");
    confere<TdmGerador2025>(Em2025, "2025");
    confere<TdmGerador2026>(Desde2026, "2026");
}

// A blank code lifts the entity filter alone: the six usual records plus commitment 8 make 7,
// while the annulment (7) and the February commitment (9) stay out.
TEST(HistEmpenho, BlankCourtCodeListsEveryEntityAndNoCommitmentsGiveNoFile) {
    auto db = banco(QStringLiteral("2026"));
    const Execucao todas = gera<TdmGerador2026>(*db, QStringLiteral("2026"), "");
    EXPECT_EQ(todas.arquivo.count("<HISTEMPENHO>"), 7); // the other court code's commitment too

    // Only the base client data is loaded, without the fixture. The run then ends with status 3
    // and no file, against status 1 when the file is written.
    auto vazio = std::make_unique<TempDatabase>();
    vazio->exec(clienteRoComTresEntidadesSql());
    const Execucao nada = gera<TdmGerador2026>(*vazio, QStringLiteral("2026"), "1001");
    EXPECT_TRUE(nada.arquivo.isEmpty());
    EXPECT_EQ(nada.status, 3);
}

// Puts difficult text in the columns that feed the acts, processes and histories. The check that
// the XML is well formed is the one inside gera(); the count here shows that no record was lost on
// the way.
TEST(HistEmpenho, HostileTextsGiveWellFormedFiles) {
    auto db = banco(QStringLiteral("2026"));
    auto c = db->connect();
    c->Open();
    // Declared after the connection it uses, so it is destroyed before it.
    TFDQuery q(c.get());
    const QString h = TextoHostil();
    // The texts fill :T0, :T1 and so on in list order, as parameters, so quotes in them cannot
    // break the SQL.
    const auto executa = [&q](const QString& sql, const QStringList& textos) {
        ExecutaComTextos(q, sql, textos);
    };
    // Without a WHERE every commitment is changed, and all get the same number. Kind, date and
    // links to the acts are not touched, so the same six commitments are still listed.
    executa(QStringLiteral("UPDATE DESPES SET PRODU = :T0, PROC = :T1, NEMPG = :T2"),
            {h, h.left(30), h.left(8)});
    executa(QStringLiteral("UPDATE CONTRATOSADITAMENTO SET TERMO = :T0"), {h.left(10)});
    // The slices bound the length of each text, and those taken with mid() start further on, so
    // other parts of the hostile text are used too.
    executa(QStringLiteral("UPDATE CONTRATOS SET SACOP = :T0, NPROLI = :T1"), {h.left(20), h.mid(20, 20)});
    executa(QStringLiteral("UPDATE CADCONV SET NUMCONV = :T0, PROCESSO = :T1"), {h.left(20), h.mid(10, 30)});
    // The updates must be committed before the runs, as other connections do not see uncommitted
    // changes.
    c->Commit();
    c->Close();
    for (const char* ano : {"2024", "2025", "2026"}) {
        SCOPED_TRACE(ano);
        // The same database serves every exercise: the dates are of 2026, so 2024 and 2025 read
        // January 2026 by their own rules.
        Execucao r;
        // The generator is a template argument, fixed at compile time, hence one branch for each
        // year. QByteArray makes the comparison one of text; == on two char pointers would compare
        // addresses.
        if (QByteArray(ano) == "2024")
            r = gera<TdmGerador2024>(*db, QStringLiteral("2026"), "1001");
        else if (QByteArray(ano) == "2025")
            r = gera<TdmGerador2025>(*db, QStringLiteral("2026"), "1001");
        else
            r = gera<TdmGerador2026>(*db, QStringLiteral("2026"), "1001");
        EXPECT_EQ(r.arquivo.count("<HISTEMPENHO>"), 6);
    }
}

} // namespace
