/*
 * Covers paths built from backslash names, either below the run directory or relative to the
 * current one, and the conversion between GBK bytes and text.
 */
#include "common/gbk.h"
#include "common/rundir.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

using namespace tamberlo;

namespace {

TEST(RunDirectory, IsTheExecutablesDirectory) {
    EXPECT_EQ(runDirectory(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(runDirectory().endsWith('/'));
}

TEST(RunDirectory, JoinsBackslashNamesAsNativePaths) {
    // The trailing slash must not show up doubled in the joined paths below.
    setRunDirectoryOverride(QStringLiteral("/opt/tb/"));
    // The system's own separators: "/" here, "\\" on Windows.
    const auto native = [](const char* path) {
        return QDir::toNativeSeparators(QString::fromLatin1(path));
    };
    EXPECT_EQ(runPath(u"\\gjxgx.ini"), native("/opt/tb/gjxgx.ini"));
    EXPECT_EQ(runPath(u"\\tool\\c05.exe"), native("/opt/tb/tool/c05.exe"));
    EXPECT_EQ(runPath(u"\\UI\\skin\\skin.png"), native("/opt/tb/UI/skin/skin.png"));
    // The override outlives the call that sets it, so it is cleared here to keep other tests in
    // this process on the executable's directory.
    setRunDirectoryOverride(QString());
    EXPECT_EQ(runDirectory(), QCoreApplication::applicationDirPath());
}

TEST(RunDirectory, CurrentDirectoryNamesStayRelative) {
    EXPECT_EQ(currentDirPath(u"UI\\skin\\skin.png"),
              QDir::toNativeSeparators(QStringLiteral("UI/skin/skin.png")));
    EXPECT_TRUE(QDir::isRelativePath(currentDirPath(u"UI\\Navigation\\a.png")));
}

TEST(Gbk, RoundTripsAndCutsAtNul) {
    const QString text = QStringLiteral("无法连接服务器！①");
    EXPECT_EQ(fromGbk(toGbk(text)), text);
    EXPECT_EQ(toGbk(QStringLiteral("中")), QByteArray("\xD6\xD0"));
    // The explicit length of 5 keeps the NUL and what follows in the array; without it the
    // constructor would stop at the NUL itself.
    EXPECT_EQ(bytesBeforeNul(QByteArray("ab\0cd", 5)), QByteArray("ab"));
    EXPECT_EQ(serverText(toGbk(QStringLiteral("公告")) + QByteArray("\0junk", 5)),
              QStringLiteral("公告"));
    EXPECT_EQ(serverText(QByteArray()), QString());
}

} // namespace
