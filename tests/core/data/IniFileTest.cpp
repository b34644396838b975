/*
 * Checks reading and writing of an INI file that other programs share. Reading follows the Windows
 * profile rules, ignores letter case and falls back to a default; the content is kept in memory
 * between objects and read from disk again when the file changes. Writing alters one line, keeps
 * the encoding and line breaks, and leaves the old file whole when the input is refused or the
 * disk fails. Most tests therefore prepare exact bytes, go through TIniFile, and compare bytes or
 * the counter of disk readings.
 */
#include "core/data/IniFile.h"
#include "DiscoCheio.h"
#include "core/data/GravaArquivo.h"
#include "core/data/MotivoErro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// "<missing>" separates a file that cannot be opened from one that is empty.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Truncates and rewrites the file itself instead of renaming another over it, so the inode stays
// the same. The tests about kept content depend on this.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    QString path(const char* name = "VORM.INI") const { return tmp.path() + "/" + name; }
    QTemporaryDir tmp;
};

TEST_F(IniFileTest, ReadsLikeTheWindowsProfileApi) {
    // Each line tries one rule: blanks around key and value are dropped, quotes keep the blanks
    // inside them, the first "=" separates and later ones belong to the value, and the blanks in
    // "[ ramoxxml ]" do not count. One line ends in a line feed alone, and the last has no line
    // break at all.
    writeBytes(path(), "; comentario\r\n"
                       "[VORM]\r\n"
                       "ano=2026\r\n"
                       "  Diretorio_Servidor = /srv/VORM_8/ \r\n"
                       "Vazio=\r\n"
                       "Aspas=\"  a b \"\r\n"
                       "Igual=a=b\r\n"
                       "Acento=\xe7\xe3o\r\n"
                       ";Comentada=1\r\n"
                       "  [ ramoxxml ]  \r\n"
                       "EMPRESA=7\n"
                       "[VORM]\r\n"
                       "Tipo=REPETIDA\r\n"
                       "ano=1999");
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    };
    const Case cases[] = {
        {"VORM", "ano", "2026"},
        {"vorm", "ANO", "2026"},
        {"VORM", "Ano", "2026"},
        {"VORM", "diretorio_servidor", "/srv/VORM_8/"},
        {"VORM", "Vazio", ""},
        {"VORM", "Aspas", "  a b "},
        {"VORM", "Igual", "a=b"},
        {"VORM", "Acento", QString::fromUtf8("ção")},
        {"VORM", ";Comentada", "padrao"},
        {"RAMOXXML", "empresa", "7"},
        {"RAMOXXML", "ano", "padrao"},
        // Only the first section of a name counts.
        {"VORM", "Tipo", "padrao"},
        {"VORM", "Falta", "padrao"},
        {"FALTA", "ano", "padrao"},
    };
    const TIniFile ini(path());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // The default differs from every stored value, so an empty value ("Vazio" gives "") can be
        // told from a key that was not found.
        EXPECT_EQ(ini.ReadString(c.section, c.key, "padrao"), c.expected);
    }
    EXPECT_TRUE(ini.SectionExists("ramoxxml"));
    EXPECT_FALSE(ini.SectionExists("analytics"));
    // A key with an empty value exists; "Tipo" does not, because it stands in the repeated
    // section.
    EXPECT_TRUE(ini.ValueExists("vorm", "VAZIO"));
    EXPECT_FALSE(ini.ValueExists("vorm", "Tipo"));
}

TEST_F(IniFileTest, MissingOrUnreadableFileGivesDefaults) {
    EXPECT_EQ(TIniFile(path()).ReadString("VORM", "ano", "2007"), "2007");
    // A folder with the name of the file exists but cannot be read as one; it counts as a missing
    // file and raises nothing.
    ASSERT_TRUE(QDir(tmp.path()).mkdir("PASTA.INI"));
    EXPECT_EQ(TIniFile(path("PASTA.INI")).ReadString("VORM", "ano", "2007"), "2007");
    EXPECT_FALSE(TIniFile(path("PASTA.INI")).SectionExists("VORM"));
}

TEST_F(IniFileTest, ReadsEveryCallAgain) {
    writeBytes(path(), "[VORM]\r\nano=2025\r\n");
    // The same object is used across the change, so it must not hold on to what it read first.
    const TIniFile ini(path());
    EXPECT_EQ(ini.ReadString("VORM", "ano", ""), "2025");
    writeBytes(path(), "[VORM]\r\nano=2026\r\n");
    EXPECT_EQ(ini.ReadString("VORM", "ano", ""), "2026");
}

// A file is read from disk once and kept until it changes, whoever asks for it; a change made in
// place (same size, same inode) or by a rename is seen on the next call.
TEST_F(IniFileTest, ReadFromDiskOnceUntilItChanges) {
    writeBytes(path(), "[VORM]\r\nano=2025\r\n[RAMOXXML]\r\nEMPRESA=1\r\n");
    // A content younger than the time stamps' granularity is read on every call (the next test).
    QThread::msleep(2100);
    // The counter is shared by all objects and keeps growing through the test run, so the tests
    // compare differences.
    const int antes = TIniFile::LeiturasDoDisco();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(TIniFile(path()).ReadString("VORM", "ano", ""), "2025");
        EXPECT_EQ(TIniFile(path("vorm.ini")).ReadString("ramoxxml", "empresa", ""), "1");
        EXPECT_TRUE(TIniFile(path()).ValueExists("VORM", "ano"));
        EXPECT_FALSE(TIniFile(path()).SectionExists("analytics"));
    }
    // Twenty rounds of four look-ups, each through a new object and some with another spelling of
    // the name, cost a single reading: the content is kept per file, not per object.
    EXPECT_EQ(TIniFile::LeiturasDoDisco() - antes, 1);

    // "2025" and "2026" have the same length, so the size gives no hint of the change.
    writeBytes(path(), "[VORM]\r\nano=2026\r\n[RAMOXXML]\r\nEMPRESA=1\r\n");
    EXPECT_EQ(TIniFile(path()).ReadString("VORM", "ano", ""), "2026");
    TIniFile(path()).WriteString("RAMOXXML", "EMPRESA", "2");
    EXPECT_EQ(TIniFile(path()).ReadString("RAMOXXML", "EMPRESA", ""), "2");
    // Once the file is gone the kept content must not be served any more, and the default comes
    // back.
    QFile::remove(path());
    EXPECT_EQ(TIniFile(path()).ReadString("VORM", "ano", "padrao"), "padrao");
}

// Rewritten in place within the granularity of its time stamps, with the same size: the change
// cannot be told from the file's identity, so such a young content is read again.
TEST_F(IniFileTest, YoungContentIsReadEveryCall) {
    // The three writes follow each other without a pause and have equal sizes, so a stale answer
    // would show as the year before.
    for (const char* ano : {"2025", "2026", "2027"}) {
        writeBytes(path(), QByteArray("[VORM]\r\nano=") + ano + "\r\n");
        EXPECT_EQ(TIniFile(path()).ReadString("VORM", "ano", ""), ano);
    }
}

// A run that starts right after the file changed reads it once, not at every look-up; a rewrite in
// place of the same size within the time stamps' granularity is still seen, with one reading more.
TEST_F(IniFileTest, YoungContentIsReadOncePerChange) {
    writeBytes(path(), "[VORM]\r\nano=2025\r\n[RAMOXXML]\r\nEMPRESA=1\r\n");
    const int antes = TIniFile::LeiturasDoDisco();
    for (int i = 0; i < 130; ++i) {
        ASSERT_EQ(TIniFile(path()).ReadString("VORM", "ano", ""), "2025");
        ASSERT_EQ(TIniFile(path()).ReadString("RAMOXXML", "EMPRESA", ""), "1");
    }
    // 260 look-ups and one reading, even though the file was written just before the loop.
    EXPECT_EQ(TIniFile::LeiturasDoDisco() - antes, 1);
    writeBytes(path(), "[VORM]\r\nano=2026\r\n[RAMOXXML]\r\nEMPRESA=1\r\n");
    for (int i = 0; i < 130; ++i)
        ASSERT_EQ(TIniFile(path()).ReadString("VORM", "ano", ""), "2026");
    // Counted from the same start: one reading for the first content and one for the second, none
    // of them repeated by the 130 look-ups.
    EXPECT_EQ(TIniFile::LeiturasDoDisco() - antes, 2);
}

// Saved by an editor as UTF-8 with a byte-order mark: the mark does not hide the first section, the
// text is UTF-8, and a write keeps the mark and the encoding.
TEST_F(IniFileTest, Utf8WithByteOrderMark) {
    writeBytes(path(), "\xEF\xBB\xBF[VORM]\r\nCaminho_Base_Dados=/srv/Munic\xC3\xADpio/\r\nano=2026\r\n");
    TIniFile ini(path());
    EXPECT_TRUE(ini.SectionExists("VORM"));
    EXPECT_EQ(ini.ReadString("VORM", "Caminho_Base_Dados", ""), QString::fromUtf8("/srv/Município/"));
    // The replaced value and the new section below are both written as UTF-8, because the mark at
    // the start of the file decides the encoding.
    ini.WriteString("VORM", "ano", QString::fromUtf8("2027 ção"));
    ini.WriteString("RAMOXXML", "LOCAL", QString::fromUtf8("/saída"));
    // The literal is split before "da" because both letters are hexadecimal digits and would
    // otherwise be read as part of the escape \xAD.
    EXPECT_EQ(readBytes(path()), "\xEF\xBB\xBF[VORM]\r\nCaminho_Base_Dados=/srv/Munic\xC3\xADpio/\r\n"
                                 "ano=2027 \xC3\xA7\xC3\xA3o\r\n[RAMOXXML]\r\nLOCAL=/sa\xC3\xAD"
                                 "da\r\n");
    EXPECT_EQ(ini.ReadString("VORM", "ano", ""), QString::fromUtf8("2027 ção"));
    // Without the mark the same bytes are Windows-1252.
    writeBytes(path(), "[VORM]\r\nCaminho_Base_Dados=/srv/Munic\xC3\xADpio/\r\n");
    // Read as single characters, C3 is "Ã" and AD is the soft hyphen U+00AD, where UTF-8 has one
    // "í". The same object gives this answer, so the encoding is decided again for the new
    // content.
    EXPECT_EQ(ini.ReadString("VORM", "Caminho_Base_Dados", ""), QString::fromUtf8("/srv/MunicÃ\u00ADpio/"));
}

TEST_F(IniFileTest, FileNameIgnoresLetterCase) {
    writeBytes(path("vorm.ini"), "[VORM]\r\nano=2026\r\n");
    TIniFile ini(path("VORM.INI"));
    EXPECT_EQ(ini.ReadString("VORM", "ano", ""), "2026");
    // The write goes to the spelling already on disk. Creating "VORM.INI" beside it would leave
    // two files for one name.
    ini.WriteString("VORM", "ano", "2027");
    EXPECT_EQ(readBytes(path("vorm.ini")), "[VORM]\r\nano=2027\r\n");
    EXPECT_FALSE(QFile::exists(path("VORM.INI")));
}

// The file is shared with the suite's other modules: a write changes one line and nothing else.
TEST_F(IniFileTest, WritingKeepsEveryOtherByte) {
    // Holds what a careless rewrite would lose: a comment line, trailing blanks, an indented key
    // with a blank before "=", empty lines and a section in lower case.
    const QByteArray suite = "; arquivo da suite\r\n"
                             "[VORM]\r\n"
                             "ano=2026\r\n"
                             "Servidor =  \r\n"
                             "\r\n"
                             "[RAMOXXML]\r\n"
                             "  EMPRESA =7\r\n"
                             "CGC=123 ; fica\r\n"
                             "\r\n"
                             "[analytics]\r\n"
                             "id=x\r\n";
    struct Case {
        const char* name;
        QByteArray before;
        const char* section;
        const char* key;
        QString value;
        QByteArray after;
    };
    // Replacing keeps everything up to the "=" as it was, so "  EMPRESA =7" becomes "  EMPRESA
    // =12". A semicolon after a value belongs to the value: emptying CGC removes "123 ; fica"
    // altogether. A new key goes before the empty line that closes its section. Added lines use
    // the file's own line break, and a missing final one is supplied when something is added after
    // it, but not when the last value is just replaced.
    const Case cases[] = {
        {"replace, key and section in another case", suite, "ramoxxml", "empresa", "12",
         "; arquivo da suite\r\n[VORM]\r\nano=2026\r\nServidor =  \r\n\r\n[RAMOXXML]\r\n  EMPRESA =12\r\n"
         "CGC=123 ; fica\r\n\r\n[analytics]\r\nid=x\r\n"},
        {"replace with an empty value", suite, "RAMOXXML", "CGC", "",
         "; arquivo da suite\r\n[VORM]\r\nano=2026\r\nServidor =  \r\n\r\n[RAMOXXML]\r\n  EMPRESA =7\r\n"
         "CGC=\r\n\r\n[analytics]\r\nid=x\r\n"},
        {"new key after the last key of its section", suite, "RAMOXXML", "LOCAL",
         QString::fromUtf8("/home/u/saída"),
         "; arquivo da suite\r\n[VORM]\r\nano=2026\r\nServidor =  \r\n\r\n[RAMOXXML]\r\n  EMPRESA =7\r\n"
         "CGC=123 ; fica\r\nLOCAL=/home/u/sa\xed"
         "da\r\n\r\n[analytics]\r\nid=x\r\n"},
        {"new section at the end", suite, "NOVA", "A", "1",
         "; arquivo da suite\r\n[VORM]\r\nano=2026\r\nServidor =  \r\n\r\n[RAMOXXML]\r\n  EMPRESA =7\r\n"
         "CGC=123 ; fica\r\n\r\n[analytics]\r\nid=x\r\n[NOVA]\r\nA=1\r\n"},
        {"section with no keys", "[RAMOXXML]\r\n[VORM]\r\nano=1\r\n", "RAMOXXML", "CodAudesp", "9",
         "[RAMOXXML]\r\nCodAudesp=9\r\n[VORM]\r\nano=1\r\n"},
        {"line feeds only", "[VORM]\nano=1\n", "RAMOXXML", "EMPRESA", "2",
         "[VORM]\nano=1\n[RAMOXXML]\nEMPRESA=2\n"},
        {"no final line break, new key", "[RAMOXXML]\r\nA=1", "RAMOXXML", "B", "2",
         "[RAMOXXML]\r\nA=1\r\nB=2\r\n"},
        {"no final line break, new section", "[VORM]\r\nano=1", "RAMOXXML", "B", "2",
         "[VORM]\r\nano=1\r\n[RAMOXXML]\r\nB=2\r\n"},
        {"no final line break, replaced key", "[VORM]\r\nano=1", "VORM", "ANO", "2", "[VORM]\r\nano=2"},
        {"missing file", "<none>", "RAMOXXML", "PASTAAUTOMATICA", "S", "[RAMOXXML]\r\nPASTAAUTOMATICA=S\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        if (c.before != "<none>")
            writeBytes(path(), c.before);
        TIniFile ini(path());
        ini.WriteString(c.section, c.key, c.value);
        EXPECT_EQ(readBytes(path()), c.after);
        // The value must also come back through the reader; with the empty value, "<default>"
        // would mean that the key was lost.
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.value);
    }
}

TEST_F(IniFileTest, RefusesWritesThatWouldBreakTheFile) {
    const QByteArray before = "[RAMOXXML]\r\nEMPRESA=1\r\n";
    writeBytes(path(), before);
    TIniFile ini(path());
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each of these would be read back as something else. A line break in the value would start a
    // new line or section, "A=B" as a key would be split at the first "=", a key beginning with
    // "[" would look like a section, and "]" would end the section name early. Empty names are
    // refused as well.
    const Case cases[] = {
        {"RAMOXXML", "EMPRESA", "1\r\n[VORM]\r\nano=1999"},
        {"RAMOXXML", "EMPRESA", "1\nx=2"},
        {"RAMOXXML", "A=B", "1"},
        {"RAMOXXML", "[VORM]", "1"},
        {"RAMOXXML", "", "1"},
        {"RAMOXXML]", "A", "1"},
        {"", "A", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), std::invalid_argument);
        // Compared after every row: the arguments are refused before the file is touched, so
        // nothing has to be undone.
        EXPECT_EQ(readBytes(path()), before);
    }
}

TEST_F(IniFileTest, WriteFailureRaises) {
    // An ordinary file stands where the path needs a folder, so the target can never be created.
    // The second case below is the reverse, a folder standing where the file should be.
    writeBytes(path("arquivo"), "x");
    TIniFile underAFile(path("arquivo") + "/VORM.INI");
    EXPECT_THROW(underAFile.WriteString("VORM", "ano", "1"), std::runtime_error);
    ASSERT_TRUE(QDir(tmp.path()).mkdir("PASTA.INI"));
    TIniFile folder(path("PASTA.INI"));
    EXPECT_THROW(folder.WriteString("VORM", "ano", "1"), std::runtime_error);
}

// A write that fails (full disk, through the test seam or for real) raises with the system's
// reason and leaves the shared file byte for byte, with no temporary file beside it.
TEST_F(IniFileTest, FailedWriteKeepsTheOldFileAndSaysWhy) {
    // Removes the failure hook at the end of the test, so later writes in the same process work
    // again.
    struct SemFalha {
        ~SemFalha() { GravaArquivoTeste::DefineFalha({}); }
    } limpa;
    const QByteArray antes = "[VORM]\r\nano=2026\r\n[RAMOXXML]\r\nEntidade=1\r\n";
    writeBytes(path(), antes);
    // Set after the old content has been written; from here on a save reports a full disk.
    GravaArquivoTeste::DefineFalha([](const QString&) { return ENOSPC; });
    TIniFile ini(path());
    try {
        ini.WriteString("RAMOXXML", "Entidade", "2");
        ADD_FAILURE() << "no error";
    } catch (const EGravaArquivo& e) {
        EXPECT_TRUE(e.message().contains(path())) << e.message().toStdString();
        // The reason closes the message, after the path, so the user can read which file failed
        // and why.
        EXPECT_TRUE(e.message().endsWith(MotivoSistema(ENOSPC))) << e.message().toStdString();
    }
    EXPECT_EQ(readBytes(path()), antes);
    // Hidden names are included, so a temporary file starting with a dot would be found too.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"VORM.INI"});
}

TEST(IniFileDiscoCheio, FullDiskKeepsTheOldFile) {
    DiscoCheio disco;
    if (!disco.ok())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString arquivo = disco.pasta() + "/VORM.INI";
    const QByteArray antes = "[VORM]\r\nano=2026\r\n";
    writeBytes(arquivo, antes);
    // The disk is filled after the old file is in place, so the failure falls on the replacement.
    disco.enche();
    TIniFile ini(arquivo);
    try {
        // The 8000 letters make the new content far longer than the 18 bytes there before, so it
        // needs room that the full disk does not have.
        ini.WriteString("RAMOXXML", "Layouts", QString(8000, 'S'));
        ADD_FAILURE() << "the disk is full";
    } catch (const EGravaArquivo& e) {
        EXPECT_EQ(e.motivo(), MotivoSistema(ENOSPC));
    }
    EXPECT_EQ(readBytes(arquivo), antes);
    // Reading still works on the full disk, and gives the old year rather than anything from the
    // write that failed.
    EXPECT_EQ(ini.ReadString("VORM", "ano", "?"), "2026");
}

} // namespace
