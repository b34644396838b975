#include "DiscoCheio.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DatabaseError.h"
#include "core/data/GravaArquivo.h"
#include "core/data/MotivoErro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// One row of the error-log shape with a memo that must survive the file.
void fill(TClientDataSet& cds) {
    cds.AddFieldDef(QStringLiteral("SEQ"), TFieldType::ftInteger);
    cds.AddFieldDef(QStringLiteral("ERRO"), TFieldType::ftString, 256);
    cds.AddFieldDef(QStringLiteral("SOLUCAO"), TFieldType::ftMemo);
    cds.CreateDataSet();
    cds.Append();
    cds.FieldByName(QStringLiteral("SEQ")).setAsInteger(1);
    cds.FieldByName(QStringLiteral("ERRO")).setAsString(QString::fromUtf8("Código & <vazio>"));
    cds.FieldByName(QStringLiteral("SOLUCAO")).setAsString(QString::fromUtf8("Linha 1\rLinha 2 ação"));
    cds.Post();
}

TEST(ClientDataSetFile, SavesAndLoadsThroughAFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LOG_ERROS.XML"));
    TClientDataSet cds;
    fill(cds);
    cds.SaveToFile(path);
    EXPECT_EQ(readAll(path), cds.SaveToXml());

    TClientDataSet back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.RecordCount(), 1);
    EXPECT_EQ(back.FieldByName(QStringLiteral("ERRO")).AsString(), QString::fromUtf8("Código & <vazio>"));
    EXPECT_EQ(back.FieldByName(QStringLiteral("SOLUCAO")).AsString(),
              QString::fromUtf8("Linha 1\rLinha 2 ação"));
}

// A bad file raises with its path and leaves the dataset as it was; a failed save leaves the old file whole.
TEST(ClientDataSetFile, BadFilesNameThePathAndChangeNothing) {
    QTemporaryDir dir;
    TClientDataSet cds;
    fill(cds);
    const QByteArray before = cds.SaveToXml();

    const QString truncated = dir.filePath(QStringLiteral("CORTADO.XML"));
    writeAll(truncated, before.left(before.size() / 2));
    const QString missing = dir.filePath(QStringLiteral("NAO_EXISTE.XML"));
    for (const QString& path : {truncated, missing}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(cds.LoadFromFile(path), EDatabaseError);
        EXPECT_EQ(cds.SaveToXml(), before);
    }
    try {
        cds.LoadFromFile(missing);
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
    }

    const QString unwritable = dir.filePath(QStringLiteral("nao/existe/LOG_ERROS.XML"));
    try {
        cds.SaveToFile(unwritable);
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(unwritable)) << e.message().toStdString();
    }
    // Saving over a folder fails without touching what is in it.
    const QString folder = dir.filePath(QStringLiteral("PASTA.XML"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_THROW(cds.SaveToFile(folder), EDatabaseError);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// A packet that cannot be written whole leaves the old file byte for byte and says why.
TEST(ClientDataSetFile, FailedSaveKeepsTheOldPacket) {
    struct SemFalha {
        ~SemFalha() { GravaArquivoTeste::DefineFalha({}); }
    } limpa;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ASSINATURA_RELATORIO.XML"));
    TClientDataSet cds;
    fill(cds);
    cds.SaveToFile(path);
    const QByteArray antes = readAll(path);
    cds.Append();
    cds.FieldByName(QStringLiteral("SEQ")).setAsInteger(2);
    cds.Post();

    GravaArquivoTeste::DefineFalha([](const QString&) { return EIO; });
    try {
        cds.SaveToFile(path);
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QString::fromLocal8Bit(std::strerror(EIO))))
            << e.message().toStdString();
    }
    EXPECT_EQ(readAll(path), antes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"ASSINATURA_RELATORIO.XML"});

    GravaArquivoTeste::DefineFalha({});
    DiscoCheio disco;
    if (!disco.ok())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString cheio = disco.pasta() + QStringLiteral("/LOG_ERROS.XML");
    writeAll(cheio, antes);
    disco.enche();
    for (int i = 0; i < 2000; ++i) { // far more than the disk has left
        cds.Append();
        cds.FieldByName(QStringLiteral("SEQ")).setAsInteger(100 + i);
        cds.Post();
    }
    try {
        cds.SaveToFile(cheio);
        ADD_FAILURE() << "the disk is full";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().endsWith(MotivoSistema(ENOSPC))) << e.message().toStdString();
    }
    EXPECT_EQ(readAll(cheio), antes);
}

// The packet's bytes, worked out by hand: integers in decimal, texts as ASCII with markup, line
// breaks and everything outside ASCII as references (a pair of surrogates as one character),
// other control characters dropped, null cells left out; a memo far longer than the buffer the
// packet starts with comes out whole.
TEST(ClientDataSetFile, PacketBytesOfIntegersTextsAndALongMemo) {
    TClientDataSet cds;
    cds.AddFieldDef(QStringLiteral("SEQ"), TFieldType::ftInteger);
    cds.AddFieldDef(QStringLiteral("TIPO"), TFieldType::ftString, 60);
    cds.AddFieldDef(QStringLiteral("SOLUCAO"), TFieldType::ftMemo);
    cds.CreateDataSet();
    const QString trecho = QStringLiteral("a&<>\"\u00e9\U0001F600\x01\t\r\n");
    const QByteArray trechoNoPacote = "a&amp;&lt;&gt;&quot;&#233;&#128512;&#9;&#13;&#10;";
    const int vezes = 5000;
    cds.Append();
    cds.FieldByName("SEQ").setAsInteger(-42);
    cds.FieldByName("TIPO").setAsString(QStringLiteral("LAYOUT.xml"));
    cds.FieldByName("SOLUCAO").setAsString(trecho.repeated(vezes));
    cds.Post();
    cds.Append();
    cds.FieldByName("SEQ").setAsInteger(7);
    cds.Post();
    const QByteArray esperado =
        "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"SEQ\" fieldtype=\"i4\"/><FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"60\"/>"
        "<FIELD attrname=\"SOLUCAO\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\" WIDTH=\"1\"/></FIELDS><PARAMS/>"
        "</METADATA><ROWDATA><ROW SEQ=\"-42\" TIPO=\"LAYOUT.xml\" SOLUCAO=\"" +
        trechoNoPacote.repeated(vezes) + "\"/><ROW SEQ=\"7\"/></ROWDATA></DATAPACKET>";
    EXPECT_EQ(cds.SaveToXml(), esperado);
}

} // namespace
