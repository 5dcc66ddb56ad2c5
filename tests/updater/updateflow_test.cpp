// The whole update flow with the real programs on the X display: the
// launcher finds a newer version, the button in the new-version window is
// pressed, the launcher ends, and the updater downloads, checks and starts
// the new build.
#include "common/files.h"
#include "platform/signatureblock.h"
#include "printqt.h"
#include "support/signedcopy.h"
#include "support/testhttpserver.h"
#include "waitfor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tamberlo {
namespace {

using test::TestHttpServer;
using test::waitFor;

// A line of xdotool's output, or empty.
QString xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QByteArray demoContent(const char* name, const QString& base) {
    QByteArray bytes =
        readWholeFile(QStringLiteral(DEMO_CONTENT_DIR "/kestrin/") + QString::fromUtf8(name));
    return bytes.replace("http://127.0.0.1:8640", base.toLatin1());
}

TEST(UpdateFlow, NewerVersionIsDownloadedCheckedAndStartedAfterTheLauncherEnds) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    QTemporaryDir run;
    const auto file = [&](const char* name) {
        return QDir(run.path()).filePath(QString::fromUtf8(name));
    };
    ASSERT_TRUE(QFile::copy(QStringLiteral(LAUNCHER_EXE), file("Norvask.exe")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(UPDATER_EXE), file("Update.exe")));

    TestHttpServer server;
    const signature::KeyPair publisher = signature::generateKeyPair();
    ASSERT_TRUE(
        writeWholeFile(file("deployment.ini"),
                       QStringLiteral("[deployment]\nUpdateServer=%1\nPublisher=%2\n")
                           .arg(server.baseUrl(), signature::encodePublicKey(publisher.publicKey))
                           .toUtf8()));
    // The newer version of the demo, with a stand-in build that leaves a
    // marker when it runs.
    server.serve("/kestrin/kestringx.txt", demoContent("kestringx.txt", server.baseUrl()));
    server.serve("/kestrin/kestringxnr.txt", demoContent("kestringxnr.txt", server.baseUrl()));
    const QByteArray build = test::signedCopyOf(QStringLiteral(MARKER_EXE), publisher.secretKey);
    ASSERT_FALSE(build.isEmpty());
    server.serve("/download/Norvask-v4.1.0.exe", build);

    QProcess launcher;
    launcher.setWorkingDirectory(run.path());
    launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
               QStringLiteral("--no-sandbox --disable-gpu"));
    launcher.setProcessEnvironment(env);
    launcher.start(file("Norvask.exe"), {});
    ASSERT_TRUE(launcher.waitForStarted(5000));

    // The new-version window with its content loaded.
    QString window;
    ASSERT_TRUE(waitFor(
        [&] {
            window =
                xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--name"), QStringLiteral("发现最新版本 - \\[v4.1.0\\]")})
                    .section(QLatin1Char('\n'), 0, 0);
            return !window.isEmpty() && QFileInfo::exists(file("toolgxnr.txt"));
        },
        30000));
    EXPECT_EQ(readWholeFile(file("toolgxnr.txt")),
              demoContent("kestringxnr.txt", server.baseUrl()));
    test::spinEvents(800); // the content reaches the window; the button is enabled

    // Press "在线更新下载" (at 166,182, 125 × 44 in the window).
    int x = 0, y = 0;
    for (const QString& line :
         xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
             .split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("X=")))
            x = line.mid(2).toInt();
        if (line.startsWith(QLatin1String("Y=")))
            y = line.mid(2).toInt();
    }
    xdotool({QStringLiteral("mousemove"), QString::number(x + 166 + 62),
             QString::number(y + 182 + 22), QStringLiteral("click"), QStringLiteral("1")});

    // The launcher ends so that its files may be replaced ...
    EXPECT_TRUE(launcher.waitForFinished(20000));
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0);
    // ... and the updater puts the checked build in place and starts it.
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(file("started.marker")); }, 30000));
    EXPECT_EQ(readWholeFile(file("Norvaskzxb.exe")), build);
    EXPECT_FALSE(QFileInfo::exists(file("Norvaskzxb.exe.tmp")));
    // The updater has gone as well.
    EXPECT_TRUE(waitFor(
        [&] {
            return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--name"), QStringLiteral("工具箱在线更新中")})
                .isEmpty();
        },
        10000));
    if (launcher.state() != QProcess::NotRunning) {
        launcher.kill();
        launcher.waitForFinished(3000);
    }
}

} // namespace
} // namespace tamberlo
