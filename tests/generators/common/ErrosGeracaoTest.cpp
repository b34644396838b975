#include "generators/common/ErrosGeracao.h"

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

} // namespace
