/*
 * Checks that the work and settings folders come from their environment variables while these are
 * set, and from the executable's own folder otherwise.
 */
#include "core/data/WorkFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(WorkFolderTest, OverrideOrTheExecutablesFolder) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // qgetenv returns an empty value both for an unset and for an empty variable, so the
    // difference is kept apart for the restore at the end.
    const bool hadWork = qEnvironmentVariableIsSet("VORM_WORK_DIR");
    const bool hadConfig = qEnvironmentVariableIsSet("VORM_CONFIG_DIR");
    const QByteArray oldWork = qgetenv("VORM_WORK_DIR"), oldConfig = qgetenv("VORM_CONFIG_DIR");

    qputenv("VORM_WORK_DIR", (tmp.path() + "/trabalho").toUtf8());
    qputenv("VORM_CONFIG_DIR", (tmp.path() + "/config/").toUtf8());
    EXPECT_EQ(PastaTrabalho(), tmp.path() + "/trabalho/");
    // Only the PastaTrabalho call above can have created this folder.
    EXPECT_TRUE(QFileInfo(tmp.path() + "/trabalho").isDir());
    EXPECT_EQ(PastaConfiguracao(), tmp.path() + "/config/");

    // The test binary's folder is writable, so it is the work folder.
    qunsetenv("VORM_WORK_DIR");
    qunsetenv("VORM_CONFIG_DIR");
    const QString exe = PastaExecutavel();
    EXPECT_TRUE(exe.endsWith('/'));
    EXPECT_TRUE(QFileInfo(exe + "test_core_data").isFile());
    EXPECT_EQ(PastaTrabalho(), exe);
    EXPECT_EQ(PastaConfiguracao(), exe);
    EXPECT_EQ(NomeExecutavel(), "test_core_data");

    // A variable that wasn't set before simply stays unset.
    if (hadWork)
        qputenv("VORM_WORK_DIR", oldWork);
    if (hadConfig)
        qputenv("VORM_CONFIG_DIR", oldConfig);
}

} // namespace
