// The system's own program start behind the desktop shell.
#include "platform/desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace tamberlo;

namespace {

// A program started detached gets its arguments one by one as they were
// given, blanks, quotes and backslashes included, from a folder whose name
// holds a blank and Chinese characters.
TEST(DesktopStart, DetachedProgramGetsEachArgumentWhole) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("运行 目录"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + u'/' + QFileInfo(QStringLiteral(MARKER_EXE)).fileName();
    ASSERT_TRUE(QFile::copy(QStringLiteral(MARKER_EXE), program));
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);

    const QStringList arguments = {QStringLiteral("tamberlo-launch-5c1e"),
                                   QStringLiteral("with blank"), QStringLiteral("say \"hi\""),
                                   QStringLiteral("C:\\my dir\\"), QString()};
    ASSERT_TRUE(desktop::startDetached(program, arguments));

    const QString marker = folder + QStringLiteral("/started.marker");
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(marker) && timer.elapsed() < 20000)
        QThread::msleep(50);
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the program did not start";
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    ASSERT_EQ(lines.takeLast(), QString());
    EXPECT_EQ(lines, QStringList{QStringLiteral("started")} + arguments);
}

TEST(DesktopStart, AMissingProgramDoesNotStart) {
    QTemporaryDir dir;
    EXPECT_FALSE(desktop::startDetached(dir.filePath(QStringLiteral("none.exe")), {}));
}

} // namespace
