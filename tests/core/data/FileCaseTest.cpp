/*
 * Checks that a file name given in any letter case is turned into the spelling found on disk,
 * folder by folder, and that a part with no match keeps the spelling given. The fixture builds a
 * small tree whose names differ in case from those asked for.
 */
#include "core/data/FileCase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

class FileCaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        ASSERT_TRUE(QDir(root).mkpath("ARQ2026"));
        touch(root + "/VORM.INI");
        touch(root + "/Log_Erros.xml");
        touch(root + "/ARQ2026/vorm2026.fdb");
        // These two stay separate files only on a case-sensitive file system. For "a.TXT" neither
        // is exact, and "A" (0x41) sorts before "a" (0x61), so "A.TXT" is chosen.
        touch(root + "/a.txt");
        touch(root + "/A.TXT");
    }
    QTemporaryDir tmp;
    QString root;
};

TEST_F(FileCaseTest, FindsTheSpellingOnDiskOrKeepsTheGivenOne) {
    struct Case {
        const char* name;
        const char* expected; // relative to the folder
    };
    const Case cases[] = {
        {"vorm.ini", "VORM.INI"},
        {"VORM.INI", "VORM.INI"},
        {"LOG_ERROS.XML", "Log_Erros.xml"},
        {"arq2026/VORM2026.FDB", "ARQ2026/vorm2026.fdb"},
        {"NOVO.TXT", "NOVO.TXT"},
        {"arq2026/Novo.txt", "ARQ2026/Novo.txt"},
        {"falta/VORM.INI", "falta/VORM.INI"},
        // Both spellings exist: the exact one wins; otherwise the first in byte order.
        {"a.txt", "a.txt"},
        {"A.TXT", "A.TXT"},
        {"a.TXT", "A.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileCase::find(root, c.name), root + "/" + c.expected);
        // A folder that already ends in a slash must not produce a double one.
        EXPECT_EQ(FileCase::find(root + "/", c.name), root + "/" + c.expected);
    }
}

TEST_F(FileCaseTest, AbsoluteNameWithoutFolder) {
    EXPECT_EQ(FileCase::find({}, root + "/arq2026/VORM2026.fdb"), root + "/ARQ2026/vorm2026.fdb");
}

} // namespace
