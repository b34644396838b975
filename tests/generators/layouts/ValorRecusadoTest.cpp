#include "GeraExercicio.h"

#include "support/TempDatabase.h"
#include "tools/ScriptsDemo.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A value the court's format refuses, in one record of a layout of each family, on the demo
// municipality's January 2026 (court code 1234): the suite's database keeps as text a column this
// module reads as a date or an amount. One error row names the file, the record and the value;
// that record alone is left out; the layout ends with status "0"; the next layout of the run is
// written.
struct Caso {
    const char* familia;
    const char* sql; // makes the column text: valid values for the other rows, "abc" for one
    const char* chave;
    const char* arquivo;
    const char* registro;
    int restantes; // records written without the refused one
    const char* erro;
    const char* outra; // a later layout of the run
    const char* arquivoOutra;
};

const Caso kCasos[] = {
    {"registers (covenants)",
     "ALTER TABLE CADCONV ALTER COLUMN DTVENC TYPE VARCHAR(20);\n"
     "UPDATE CADCONV SET DTVENC = '31/12/2026';\n"
     "UPDATE CADCONV SET DTVENC = 'abc' WHERE CONVENIO = 4402;\n",
     "convenio", "CONVENIO.xml", "<CONVENIO>", 1,
     "CONVENIO.xml|4402|VALOR INVÁLIDO NO REGISTRO 4402, ELEMENTO dataterminoconvenio: 'abc' is not a valid "
     "date",
     "SituacaoContrato", "SituacaoContrato.xml"},
    {"contracts",
     "ALTER TABLE CONTRATOS ALTER COLUMN VIGENI TYPE VARCHAR(20);\n"
     "UPDATE CONTRATOS SET VIGENI = '01/06/2025';\n"
     "UPDATE CONTRATOS SET VIGENI = 'abc' WHERE PK_CONTRATOS = 501;\n",
     "RolContratos", "RolContratos.xml", "<RolContratos>", 0,
     "RolContratos.xml|1/2026|VALOR INVÁLIDO NO REGISTRO 1/2026, ELEMENTO dataviginicio: 'abc' is not a "
     "valid date",
     "SituacaoContrato", "SituacaoContrato.xml"},
    {"works",
     "ALTER TABLE CADOBRA ALTER COLUMN LAT_INICIAL TYPE VARCHAR(30);\n"
     "UPDATE CADOBRA SET LAT_INICIAL = '-11,5';\n"
     "UPDATE CADOBRA SET LAT_INICIAL = 'abc' WHERE PK_CADOBRA = 2;\n",
     "RolObras", "RolObras.xml", "<RolObras>", 1,
     "RolObras.xml|2|VALOR INVÁLIDO NO REGISTRO 2, ELEMENTO lat: 'abc' is not a valid floating point value",
     "RespTecnico", "RespTecnico.xml"},
    // The value lies in the second indicator of the third programme: the programme goes whole.
    {"planning",
     "ALTER TABLE PLA_PPAINDICADOR ALTER COLUMN INDICER_INI TYPE VARCHAR(30);\n"
     "UPDATE PLA_PPAINDICADOR SET INDICER_INI = '1,5';\n"
     "UPDATE PLA_PPAINDICADOR SET INDICER_INI = 'abc' WHERE PK_PLA_PPAINDICADOR = 2;\n",
     "ppaprog", "PPAPROG.xml", "<PPAPROG>", 2,
     "PPAPROG.xml|0010|VALOR INVÁLIDO NO REGISTRO 0010, ELEMENTO referenciaatualindicadorprograma: 'abc' is "
     "not "
     "a valid floating point value",
     "orgao", "ORGAO.xml"},
};

TEST(ValorRecusado, OneErrorRowTheRecordLeftOutStatusZeroAndTheRunGoesOn) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.familia);
        TempDatabase db;
        for (const auto& [arquivo, texto] : ScriptsDemo(QStringLiteral("2026")))
            db.exec(texto);
        db.exec(QString::fromUtf8(c.sql));
        EscolhasGeracao e;
        e.codAudesp = QStringLiteral("1234");
        const ResultadoGeracao r =
            GeraExercicio(db, e, {QString::fromLatin1(c.chave), QString::fromLatin1(c.outra)});
        const QStringList recusas = r.erros.filter(QStringLiteral("VALOR INVÁLIDO"));
        EXPECT_EQ(recusas, QStringList{QString::fromUtf8(c.erro)});
        const QByteArray xml = r.arquivos.value(QString::fromLatin1(c.arquivo));
        EXPECT_TRUE(xml.endsWith("</Raiz>")) << xml.toStdString();
        EXPECT_EQ(xml.count(c.registro), c.restantes);
        EXPECT_FALSE(xml.contains("abc"));
        EXPECT_TRUE(r.status.contains(QString::fromLatin1(c.chave) + QStringLiteral("|0|ERRO")))
            << r.status.join(u'\n').toStdString();
        EXPECT_EQ(r.status
                      .filter(QRegularExpression(
                          QStringLiteral("^%1\\|1\\|\\d+$").arg(QString::fromLatin1(c.outra))))
                      .size(),
                  1)
            << r.status.join(u'\n').toStdString();
        EXPECT_TRUE(r.arquivos.contains(QString::fromLatin1(c.arquivoOutra)));
    }
}

} // namespace
