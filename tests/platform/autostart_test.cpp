// The launcher's start with the session, read back the way the system keeps
// it (the XDG entry here, the registry's Run value on Windows).
#include "platform/autostart.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tamberlo;

namespace {

TEST(Autostart, EnableKeepsTheQuotedProgramAndDisableRemovesIt) {
    QTemporaryDir config;
    // Kept away from the user's own entry where the entry is a file.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString program = config.filePath(QStringLiteral("工具 箱/Norvask.exe"));
    ASSERT_TRUE(disableAutostart());
    EXPECT_EQ(autostartCommand(), QString());

    ASSERT_TRUE(enableAutostart(program, QFileInfo(program).absolutePath()));
    EXPECT_EQ(autostartCommand(), u'"' + QDir::toNativeSeparators(program) + u'"');

    const QString moved = config.filePath(QStringLiteral("新/Norvask.exe"));
    ASSERT_TRUE(enableAutostart(moved, QFileInfo(moved).absolutePath()));
    EXPECT_EQ(autostartCommand(), u'"' + QDir::toNativeSeparators(moved) + u'"')
        << "a second enable replaces the first";

    EXPECT_TRUE(disableAutostart());
    EXPECT_EQ(autostartCommand(), QString());
    EXPECT_TRUE(disableAutostart()) << "nothing to remove is no error";
}

} // namespace
