/*
 * Pins down the helpers of TVormUtil: message and file name formatting, date parsing, hashing,
 * stream reading and CSV export. Most tests walk a table of inputs and expected results, where the
 * odd rows record the edge cases callers may depend on. The CSV tests feed the exporter from an
 * in-memory data set with its own cursor, and the file test adds a forced write failure to see
 * that the earlier export survives.
 */
#include "core/Utility.h"
#include "core/data/GravaArquivo.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <vector>

namespace {

TEST(VormUtil, FormatarUnitMetodoErro) {
    struct Case {
        QString unit, metodo, erro, want;
    };
    // The unit goes in brackets followed by a blank, which stays even when nothing comes after it.
    // The ": " is written only when both method and error are present: "Metodo" alone gets none,
    // and neither does "[U] erro".
    const Case cases[] = {
        {"U", "M", "e", "[U] M: e"},         {"", "", "Falhou", "Falhou"},  {"U", "", "", "[U] "},
        {"", "Metodo", "", "Metodo"},        {"U", "", "erro", "[U] erro"}, {" ", "  ", "x", "x"},
        {" U ", "M ", " e", "[ U ] M :  e"}, // parts are tested trimmed but written as given
    };
    for (const Case& c : cases)
        EXPECT_EQ(TVormUtil::FormatarUnitMetodoErro(c.unit, c.metodo, c.erro), c.want)
            << c.want.toStdString();
}

TEST(VormUtil, RemoverZerosEsquerda) {
    // A text of zeros alone ends up empty, not "0". Stripping stops at the first character that is
    // not a zero, so the blank in " 01" protects the zero behind it.
    const std::pair<QString, QString> cases[] = {{"000120", "120"}, {"0", ""},      {"", ""},
                                                 {"120", "120"},    {"00a0", "a0"}, {" 01", " 01"}};
    for (const auto& [in, want] : cases)
        EXPECT_EQ(TVormUtil::RemoverZerosEsquerda(in), want) << in.toStdString();
}

TEST(VormUtil, GerarGUID) {
    const QRegularExpression braced("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    const QRegularExpression bare("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    const QString a = TVormUtil::GerarGUID(false);
    EXPECT_TRUE(braced.match(a).hasMatch()) << a.toStdString();
    const QString b = TVormUtil::GerarGUID(true);
    EXPECT_TRUE(bare.match(b).hasMatch()) << b.toStdString();
    // Skips the opening brace and takes the 36 characters of the GUID, so the two calls are
    // compared in the same form.
    EXPECT_NE(a.mid(1, 36), b);
}

TEST(VormUtil, NormalizarNomeArquivo) {
    // A replaceable character is dropped, not turned into "_", when the one before it in the given
    // name is a blank or "*". So "a  b" gives one "_", while ": " in the first case gives two,
    // because the blank follows a colon. Dots are kept, as "../../etc" shows.
    const std::pair<QString, QString> cases[] = {
        {"Nota Fiscal: 12/2024.pdf", "Nota_Fiscal__12_2024.pdf"},
        {"a  b", "a_b"},
        {"a**b", "a_b"},
        {"a *:b", "a_b"}, // each follows a blank or "*" of the given name
        {"*a", "_a"},     // first character: always replaced
        {"a\\b|c?\"<>+", "a_b_c_____"},
        {"x\ty\r\nz", "x_y__z"},
        {"../../etc", ".._.._etc"},
        {"\x01relatorio.pdf\x02", "relatorio.pdf"}, // control characters trimmed at both ends
        {"", ""},
    };
    for (const auto& [in, want] : cases)
        EXPECT_EQ(TVormUtil::NormalizarNomeArquivo(in), want) << in.toStdString();
}

TEST(VormUtil, AnalisarCodigoRetornoShellExecute) {
    // Codes above 32 mean success and give an empty text; 32 itself is still an error, and so is
    // 0. A code without a text of its own, such as 4, still reports its number.
    const std::pair<quint32, QString> cases[] = {
        {42, ""},
        {33, ""},
        {2, "Código do erro (2): Arquivo especificado não foi encontrado"},
        {4, "Código do erro (4): não documentado"},
        {0, "Código do erro (0): Sistema operacional com falta de memória ou recursos"},
        {15, "Código do erro (15): Tentativa de carregar um programa \"real-mode\""},
        {32, "Código do erro (32): Windows 95: DLL especificada não encontrada"},
    };
    for (const auto& [code, want] : cases)
        EXPECT_EQ(TVormUtil::AnalisarCodigoRetornoShellExecute(code), want) << code;
}

TEST(VormUtil, StrToDateTimeFmt) {
    struct Case {
        QString text, pattern;
        QDate want; // null where the result is 0
    };
    // Two-digit years split between 50 and 51: "50" is read as 2050 and "51" as 1951. Pattern
    // letters count in either case, and separators are matched by position.
    const Case cases[] = {
        {"31122024", "DDMMYYYY", {2024, 12, 31}},
        {"311250", "DDMMYY", {2050, 12, 31}},
        {"311251", "DDMMYY", {1951, 12, 31}},
        {"2024-12-31", "YYYY-MM-DD", {2024, 12, 31}},
        {"29022024", "ddmmyyyy", {2024, 2, 29}},
        {"29022023", "DDMMYYYY", {}}, // no such day
        {"31042024", "DDMMYYYY", {}},
        {"3112202", "DDMMYYYY", {}},  // lengths differ
        {"ab122024", "DDMMYYYY", {}}, // not a number
        {"31122024", "XXXXXXXX", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TVormUtil::StrToDateTimeFmt(c.text, c.pattern), c.want) << c.text.toStdString();
}

TEST(VormUtil, MemoryStreamToStringTakesEveryByte) {
    // The zero byte would cut a C string short, and 0xE3 followed by "z" is not valid UTF-8, so
    // both would be damaged by a detour through text.
    QByteArray data("a\0\xE3z", 4);
    QBuffer b(&data);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // The position is moved near the end on purpose: the result must still hold all four bytes,
    // unlike the MD5 of a stream, which starts where the stream stands.
    b.seek(3);
    EXPECT_EQ(TVormUtil::MemoryStreamToString(b), data);
}

TEST(VormUtil, MD5) {
    QTemporaryDir dir;
    const QString empty = dir.filePath("vazio.bin"), abc = dir.filePath("abc.bin");
    QFile f1(empty), f2(abc);
    ASSERT_TRUE(f1.open(QIODevice::WriteOnly));
    f1.close();
    ASSERT_TRUE(f2.open(QIODevice::WriteOnly));
    f2.write("abc");
    // Closing flushes the buffered bytes; the hash opens the file by its path and would otherwise
    // miss them.
    f2.close();
    // RFC 1321 test suite values.
    EXPECT_EQ(TVormUtil::MD5(empty), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(TVormUtil::MD5(abc), "900150983CD24FB0D6963F7D28E17F72");

    QByteArray data("xxabc");
    QBuffer b(&data);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    b.seek(2); // from the current position on
    EXPECT_EQ(TVormUtil::MD5(b), "900150983CD24FB0D6963F7D28E17F72");

    // The error has to carry the path, so that whoever reads it knows which file could not be
    // read.
    const QString missing = dir.filePath("nao_existe.bin");
    try {
        TVormUtil::MD5(missing);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(missing)) << e.what();
    }
}

// A small in-memory dataset for the CSV export.
class FakeDataSet : public ICsvDataSet {
public:
    struct Field {
        QString name;
        bool visible;
    };
    FakeDataSet(std::vector<Field> fields, std::vector<QStringList> rows)
        : m_fields(std::move(fields)), m_rows(std::move(rows)) {}
    int FieldCount() const override { return int(m_fields.size()); }
    QString FieldName(int f) const override { return m_fields[f].name; }
    bool FieldVisible(int f) const override { return m_fields[f].visible; }
    // Reads the row under the cursor, so it is valid only while Eof() is false, and each row needs
    // a value for every field.
    QString FieldAsString(int f) const override { return m_rows[m_row][f]; }
    bool IsEmpty() const override { return m_rows.empty(); }
    void First() override { m_row = 0; }
    void Next() override { ++m_row; }
    bool Eof() const override { return m_row >= m_rows.size(); }
    // The cursor stands on the first row from the start and is moved only by First() and Next().
    size_t m_row = 0;

private:
    std::vector<Field> m_fields;
    std::vector<QStringList> m_rows;
};

TEST(VormUtil, DataSetToCSVWithoutCaptionsLeavesOutInvisibleFields) {
    // Every value, the last one included, is followed by ";", and every line ends in CRLF, the
    // header too.
    FakeDataSet ds({{"NOME", true}, {"ID", false}}, {{"Ana", "1"}, {"Bia", "2"}});
    EXPECT_EQ(TVormUtil::DataSetToCSV(&ds, nullptr), "NOME;\r\nAna;\r\nBia;\r\n");
}

TEST(VormUtil, DataSetToCSVWithCaptionsChoosesAndCleans) {
    // Field names are matched in upper case; ICONX never goes out; an image value leaves its
    // field out of that row only (and of the header, taken on the row the cursor stands on).
    FakeDataSet ds({{"nome", false}, {"ID", true}, {"Valor", true}, {"IconX", true}, {"FOTO", true}},
                   {{"Rua A;\r\nCasa", "1", "10,5", "i", "<img src=a>"},
                    {"x\ny", "2", "", "i", "sem foto"},
                    {"z", "3", "1", "i", "<IMG maiúsculo"}});
    // With captions the list decides, not visibility: "nome" is invisible but goes out, while "ID"
    // is visible but has no caption and stays out. Captions are written in upper case, so "valor"
    // becomes "VALOR".
    const QHash<QString, QString> captions = {
        {"NOME", "Nome completo"}, {"VALOR", "valor"}, {"ICONX", "icone"}, {"FOTO", "Foto"}};
    // The header lacks FOTO because the first row holds an image there, yet the next two rows
    // carry the column. "<IMG" is kept since only the lower-case tag counts as an image. In "Rua
    // A;\r\nCasa" the separator and line break shrink to one blank, but the lone line feed in
    // "x\ny" stays. An empty value keeps its place as ";;".
    EXPECT_EQ(TVormUtil::DataSetToCSV(&ds, &captions), "NOME COMPLETO;VALOR;\r\n"
                                                       "Rua A Casa;10,5;\r\n"
                                                       "x\ny;;sem foto;\r\n"
                                                       "z;1;<IMG maiúsculo;\r\n");
}

TEST(VormUtil, ExportarDataSetToCSV) {
    QTemporaryDir dir;
    // Neither "sub" nor "pasta" exists yet, so the export further down has to create them.
    const QString path = dir.filePath("sub/pasta/SAIDA.CSV");
    FakeDataSet empty({{"NOME", true}}, {});
    TVormUtil::ExportarDataSetToCSV(&empty, path, nullptr);
    TVormUtil::ExportarDataSetToCSV(nullptr, path, nullptr);
    // An empty data set and a null one both return quietly without creating a file.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(TVormUtil::DataSetToCSV(&empty, nullptr), "");

    FakeDataSet ds({{"NOME", true}}, {{QString::fromUtf8("João")}});
    TVormUtil::ExportarDataSetToCSV(&ds, path, nullptr);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file opens with the UTF-8 byte order mark, and "ã" is stored as the two bytes C3 A3.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBFNOME;\r\nJo\xC3\xA3o;\r\n"));
    f.close();

    // A failed write leaves the earlier export as it was and names the file.
    struct SemFalha {
        // Lifts the simulated failure on every way out, including an ASSERT that returns early;
        // left in place it would break later writes in the same process.
        ~SemFalha() { GravaArquivoTeste::DefineFalha({}); }
    } limpa;
    // The path is ignored, so whichever file the export writes to fails as if the disk were full.
    GravaArquivoTeste::DefineFalha([](const QString&) { return ENOSPC; });
    FakeDataSet outro({{"NOME", true}}, {{QString::fromUtf8("Maria")}});
    EXPECT_THROW(TVormUtil::ExportarDataSetToCSV(&outro, path, nullptr), EGravaArquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Still "João" and not "Maria": the old content was neither truncated nor partly overwritten.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBFNOME;\r\nJo\xC3\xA3o;\r\n"));
}

} // namespace
