#include "generators/common/ErrosGeracao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A large log with repeated problems: each distinct row is kept once, the file loads back with every
// row, and the report reads them grouped by file (TIPO) and record (ID).
TEST(ErrosGeracao, LargeLogKeepsEachDistinctRowOnceInReportOrder) {
    QTemporaryDir dir;
    TErrosGeracao log;
    log.Pasta = dir.path();
    log.CriaCDSErros();
    const int distintos = 20000;
    int adicionados = 0;
    for (int k = 0; k < distintos; ++k) {
        // Files and records arrive out of order, as the writers add them.
        const QString tipo = QStringLiteral("LAY%1.xml").arg((k * 7) % 13);
        const QString id = QString::number((k * 7919) % distintos);
        adicionados += log.AdicionaErro(1 + k % 3, tipo, id, QStringLiteral("ERRO %1").arg(k), QStringLiteral("S")) ? 1 : 0;
        if (k % 10 == 0) { // one in ten repeated, as the empty-tag check repeats its row
            EXPECT_FALSE(log.AdicionaErro(1 + k % 3, tipo, id, QStringLiteral("ERRO %1").arg(k), QStringLiteral("S")));
        }
    }
    EXPECT_EQ(adicionados, distintos);
    // A row that differs only in its solution is another problem.
    EXPECT_TRUE(log.AdicionaErro(1, QStringLiteral("LAY0.xml"), QStringLiteral("0"), QStringLiteral("ERRO 0"),
                                 QStringLiteral("outra")));
    EXPECT_EQ(log.RecordCount(), distintos + 1);
    log.Salva();

    TErrosGeracao lido;
    lido.Pasta = dir.path();
    lido.Carrega();
    TClientDataSet& d = lido.Dados();
    ASSERT_EQ(d.RecordCount(), distintos + 1);
    QString tipoAnterior, idAnterior;
    for (d.First(); !d.Eof(); d.Next()) {
        const QString tipo = d.FieldByName("TIPO").AsString(), id = d.FieldByName("ID").AsString();
        ASSERT_TRUE(tipoAnterior < tipo || (tipoAnterior == tipo && idAnterior <= id)) << tipo.toStdString() << " " << id.toStdString();
        tipoAnterior = tipo;
        idAnterior = id;
    }
    // Rows loaded back still count for the duplicate check.
    EXPECT_FALSE(lido.AdicionaErro(1, QStringLiteral("LAY0.xml"), QStringLiteral("0"), QStringLiteral("ERRO 0"),
                                   QStringLiteral("S")));
}

// The duplicate check compares every field as the log keeps it (after the width cuts): a row is
// left out only when all five agree with a row already there, also one read back from a file.
TEST(ErrosGeracao, DuplicateCheckComparesEveryFieldAfterTheCuts) {
    QTemporaryDir dir;
    TErrosGeracao log;
    log.Pasta = dir.path();
    log.CriaCDSErros();
    const QString longo60 = QString(60, u'T'), longo256 = QString(256, u'E');
    ASSERT_TRUE(log.AdicionaErro(1, longo60, longo60, longo256, QStringLiteral("S")));
    struct Caso {
        const char* nome;
        int seq;
        QString tipo, id, erro, solucao;
        bool adicionada;
    } casos[] = {
        {"the same row", 1, longo60, longo60, longo256, QStringLiteral("S"), false},
        {"the same after the cuts", 1, longo60 + u'x', longo60 + u'y', longo256 + u'z', QStringLiteral("S"), false},
        {"another SEQ", 2, longo60, longo60, longo256, QStringLiteral("S"), true},
        {"another TIPO", 1, longo60.left(59), longo60, longo256, QStringLiteral("S"), true},
        {"another ID", 1, longo60, QString(), longo256, QStringLiteral("S"), true},
        {"another ERRO", 1, longo60, longo60, longo256.left(255) + u'F', QStringLiteral("S"), true},
        {"a SOLUCAO with a trailing blank", 1, longo60, longo60, longo256, QStringLiteral("S "), true},
        {"a SOLUCAO never cut", 1, longo60, longo60, longo256, QStringLiteral("S") + QString(300, u'x'), true},
    };
    int linhas = 1;
    for (const Caso& c : casos) {
        EXPECT_EQ(log.AdicionaErro(c.seq, c.tipo, c.id, c.erro, c.solucao), c.adicionada) << c.nome;
        linhas += c.adicionada ? 1 : 0;
        // Asked again, it is there now.
        EXPECT_FALSE(log.AdicionaErro(c.seq, c.tipo, c.id, c.erro, c.solucao)) << c.nome;
    }
    EXPECT_EQ(log.RecordCount(), linhas);

    // A log another program wrote: SEQ as text, TIPO as fixed-width text (read trimmed).
    QFile f(QDir(dir.path()).filePath(QStringLiteral("LOG_ERROS.XML")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
            "<FIELD attrname=\"SEQ\" fieldtype=\"string\" WIDTH=\"5\"/>"
            "<FIELD attrname=\"STATUS\" fieldtype=\"string\" WIDTH=\"1\"/>"
            "<FIELD attrname=\"TIPO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"60\"/>"
            "<FIELD attrname=\"ID\" fieldtype=\"string\" WIDTH=\"60\"/>"
            "<FIELD attrname=\"ERRO\" fieldtype=\"string\" WIDTH=\"256\"/>"
            "<FIELD attrname=\"SOLUCAO\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\" WIDTH=\"1\"/>"
            "</FIELDS><PARAMS/></METADATA><ROWDATA>"
            "<ROW SEQ=\"3\" STATUS=\"E\" TIPO=\"A.xml   \" ID=\"7\" ERRO=\"X\" SOLUCAO=\"S\"/>"
            "<ROW SEQ=\"03\" STATUS=\"E\" TIPO=\"B.xml\" ID=\"7\" ERRO=\"X\" SOLUCAO=\"S\"/>"
            "<ROW STATUS=\"E\" TIPO=\"C.xml\" ID=\"7\" ERRO=\"X\" SOLUCAO=\"S\"/>"
            "</ROWDATA></DATAPACKET>");
    f.close();
    TErrosGeracao lido;
    lido.Pasta = dir.path();
    lido.Carrega();
    EXPECT_FALSE(lido.AdicionaErro(3, QStringLiteral("A.xml"), QStringLiteral("7"), QStringLiteral("X"),
                                   QStringLiteral("S")));
    // "03" is not the text of 3, and a row without SEQ is not SEQ 0.
    EXPECT_TRUE(lido.AdicionaErro(3, QStringLiteral("B.xml"), QStringLiteral("7"), QStringLiteral("X"),
                                  QStringLiteral("S")));
    EXPECT_TRUE(lido.AdicionaErro(0, QStringLiteral("C.xml"), QStringLiteral("7"), QStringLiteral("X"),
                                  QStringLiteral("S")));
    EXPECT_EQ(lido.RecordCount(), 5);
}

} // namespace
