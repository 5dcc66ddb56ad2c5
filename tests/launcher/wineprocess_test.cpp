// The Windows run directory, as the ZIP delivers it, under Wine on the X
// display: copied into a folder whose path holds a blank and Chinese
// characters, pointed at a local server, and used with the keyboard alone.
// The launcher starts and writes its version file; an absent external tool
// is downloaded, checked and started; the settings put the autostart value
// into Wine's registry; the updater downloads, checks and starts a new build.
// Run by scripts/windows-test.sh, which builds the run directory.

#include "common/files.h"
#include "common/gbk.h"
#include "platform/signatureblock.h"
#include "support/launcherprocess.h"
#include "support/signedcopy.h"
#include "support/testhttpserver.h"
#include "support/wineprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tamberlo {
namespace {

using test::TestHttpServer;
using test::windowSize;
using test::windowsNamed;
using test::xdotool;

const QString kApp = QStringLiteral("Tamberlo");
const QString kToken = QStringLiteral("wine-test-token-51c2");
const std::string kBuildPath = "/kestrin/Norvask-v4.1.0.exe";

class WineRun : public ::testing::Test {
protected:
    void SetUp() override {
        const QString source = test::windowsRunDirectory();
        if (source.isEmpty())
            GTEST_SKIP() << "no Windows run directory (run by scripts/windows-test.sh)";
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X display";
        ASSERT_TRUE(top.isValid());
        run = QDir(top.path()).filePath(QStringLiteral("工具 目录/Tamberlo"));
        ASSERT_TRUE(test::copyTree(source, run));
        ASSERT_TRUE(QFileInfo::exists(file("Norvask.exe")));

        publisher = signature::generateKeyPair();
        marker = readWholeFile(qEnvironmentVariable("TAMBERLO_WINDOWS_MARKER"));
        ASSERT_FALSE(marker.isEmpty()) << "no Windows marker program (TAMBERLO_WINDOWS_MARKER)";

        versionInfo = toGbk(QStringLiteral("[版本]\r\n服务器最新版本=v4.0.5\r\n"
                                           "服务器最新版本更新时间=2026-12-16\r\n"
                                           "手动下载地址=http://127.0.0.1:9/download/\r\n"));
        server.serve("/kestrin/kestringx.txt", versionInfo);
        server.serve("/kestrin/kestringg.txt", toGbk(QStringLiteral("欢迎使用工具箱")));
        server.serve("/kestrin/toolwbrj.txt",
                     toGbk(QStringLiteral("取色器|0.35MB|2013年11月02日|%1\r\n"
                                          "桌面便签|0.62MB|2013年11月20日|%2\r\n")
                               .arg(server.url("/tools/c01.exe"), server.url("/tools/c02.exe"))));
        server.serve("/kestrin/toolmzdh.txt",
                     toGbk(QStringLiteral("官方网站|2014年01月01日|http://127.0.0.1:9/\r\n")));
        server.serve("/kestrin/toolslgz.txt", toGbk(QStringLiteral("收录协议正文")));
        server.serve("/kestrin/kestringxnr.txt", toGbk(QStringLiteral("新版本")));
        server.serve("/ip/", toGbk(QStringLiteral("您的IP是：[127.0.0.1] 来自：本机地址")));
        const QByteArray ini =
            QStringLiteral("[deployment]\nUpdateServer=%1\nPublisher=%2\n"
                           "LaunchToken=%3\nWebRadioPage=%4\nAddressLookupPage=%5\n")
                .arg(server.baseUrl(), signature::encodePublicKey(publisher.publicKey), kToken,
                     server.url("/radio/"), server.url("/ip/"))
                .toUtf8();
        ASSERT_TRUE(writeWholeFile(file("deployment.ini"), ini));
        QFile::remove(file("temporarypf")); // no skin hint over the window
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
        if (!test::windowsRunDirectory().isEmpty())
            test::endWinePrograms();
    }

    QString file(const QString& name) const { return QDir(run).filePath(name); }
    QString wineLog() const { return QDir(top.path()).filePath(QStringLiteral("wine.log")); }

    QByteArray signedMarker() const { return test::signedBytes(marker, publisher.secretKey); }

    // The main window's X id once it is up and its lists have been asked for.
    QString startLauncher() {
        test::startUnderWine(program, file(QStringLiteral("Norvask.exe")), {}, wineLog());
        EXPECT_TRUE(program.waitForStarted(10000));
        QString window;
        (void)QTest::qWaitFor(
            [&] {
                for (const QString& id : windowsNamed(kApp))
                    if (windowSize(id) == QSize(651, 445))
                        window = id;
                return !window.isEmpty() && server.timesRequested("/kestrin/toolmzdh.txt") >= 1;
            },
            90000);
        if (window.isEmpty()) {
            // What there was instead, for the failure's message.
            std::string asked;
            for (const std::string& path : server.requestedPaths())
                asked += ' ' + path;
            ADD_FAILURE() << "no main window; the launcher "
                          << (program.state() == QProcess::Running ? "runs" : "has ended")
                          << "; windows on the display:\n"
                          << xdotool({"search", "--onlyvisible", "--name", "."}).toStdString()
                          << "\nrequests:" << asked << "\nWine:\n"
                          << test::wineErrors(wineLog()).toStdString();
            test::screenshot(
                QStringLiteral("failure-") +
                QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        }
        return window;
    }

    // Keys as a keyboard sends them, to the window that has the focus.
    static void keys(const QStringList& k) {
        xdotool(QStringList{"key", "--clearmodifiers", "--delay", "200"} + k);
    }
    static void focus(const QString& window) {
        xdotool({"windowactivate", "--sync", window});
        xdotool({"windowfocus", "--sync", window});
        QTest::qWait(300);
    }
    static bool appears(const QString& title, int ms) {
        return QTest::qWaitFor([&] { return !windowsNamed(title).isEmpty(); }, ms);
    }

    QTemporaryDir top;
    QString run;
    TestHttpServer server;
    signature::KeyPair publisher;
    QByteArray marker;
    QByteArray versionInfo;
    QProcess program;
};

TEST_F(WineRun, LauncherStartsWritesItsVersionFileAndShowsItsWindow) {
    const QString window = startLauncher();
    ASSERT_FALSE(window.isEmpty()) << "no main window";
    EXPECT_EQ(readWholeFile(file(QStringLiteral("gjxgx.ini"))), versionInfo)
        << "the version file is not a byte copy of the server's";
    for (const char* path : {"/kestrin/kestringx.txt", "/kestrin/kestringg.txt",
                             "/kestrin/toolwbrj.txt", "/kestrin/toolmzdh.txt"})
        EXPECT_EQ(server.timesRequested(path), 1) << path;
    QTest::qWait(1500); // past the reveal
    test::screenshot(QStringLiteral("windows-norvask-wine"));
    EXPECT_EQ(program.state(), QProcess::Running);
}

TEST_F(WineRun, KeyboardOpensAnAbsentToolWhichIsDownloadedCheckedAndStarted) {
    server.trickle("/tools/c01.exe", signedMarker(), 16384, 120);
    const QString window = startLauncher();
    ASSERT_FALSE(window.isEmpty()) << "no main window";
    QTest::qWait(1000); // past the reveal
    focus(window);
    // Right, tab by tab, to page 4; Tab past the last two tabs to the list;
    // the first row; Enter.
    keys({"Right", "Right", "Right"});
    keys({"Tab", "Tab", "Tab", "Down", "Return"});
    ASSERT_TRUE(appears(QStringLiteral("工具箱下载工具"), 30000)) << "no download window";
    QTest::qWait(1500);
    test::screenshot(QStringLiteral("windows-download-wine"));
    const QString started = file(QStringLiteral("tool/started.marker"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(started); }, 90000))
        << "the downloaded tool was not started";
    EXPECT_EQ(server.timesRequested("/tools/c01.exe"), 1);
    EXPECT_EQ(program.state(), QProcess::Running);
}

TEST_F(WineRun, SettingsPutTheAutostartValueIntoTheRegistry) {
    const QString key = QStringLiteral("HKCU\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
    test::runUnderWine({"reg", "delete", key, "/v", "Tamberlo.exe", "/f"});
    const QString window = startLauncher();
    ASSERT_FALSE(window.isEmpty()) << "no main window";
    QTest::qWait(1000);
    focus(window);
    // The main menu (F10), down past the separator to the settings, Enter;
    // Space ticks the first box, Enter presses "确定".
    keys({"F10"});
    QTest::qWait(500);
    keys({"Down", "Down", "Return"});
    ASSERT_TRUE(appears(QStringLiteral("工具箱设置"), 30000)) << "no settings window";
    focus(windowsNamed(QStringLiteral("工具箱设置")).constFirst());
    keys({"space", "Return"});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return windowsNamed(QStringLiteral("工具箱设置")).isEmpty(); }, 30000));

    const test::WineCommand query = test::runUnderWine({"reg", "query", key, "/v", "Tamberlo.exe"});
    EXPECT_EQ(query.exitCode, 0) << query.out.toStdString();
    // reg.exe writes to a file in the console's code page, in which the
    // folder's Chinese characters become question marks.
    QString expected = u'"' + test::windowsPath(file(QStringLiteral("Norvask.exe"))) + u'"';
    for (QChar& c : expected)
        if (c.unicode() > 0x7f)
            c = u'?';
    EXPECT_TRUE(query.out.contains(expected, Qt::CaseInsensitive))
        << query.out.toStdString() << "\nexpected " << expected.toStdString();
    test::runUnderWine({"reg", "delete", key, "/v", "Tamberlo.exe", "/f"});
}

TEST_F(WineRun, UpdaterDownloadsChecksAndStartsTheNewBuild) {
    const QByteArray build = signedMarker();
    server.trickle(kBuildPath, build, 8192, 150);
    const QString info = QStringLiteral("[版本]\r\n服务器最新版本=v4.1.0\r\n自动下载地址=%1\r\n"
                                        "手动下载地址=http://127.0.0.1:9/download/\r\n")
                             .arg(server.url(kBuildPath));
    ASSERT_TRUE(writeWholeFile(file(QStringLiteral("gjxgx.ini")), toGbk(info)));

    test::startUnderWine(program, file(QStringLiteral("Update.exe")), {kToken});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(appears(QStringLiteral("工具箱在线更新中，请稍候。"), 60000))
        << "no updater window";
    QTest::qWait(800); // drawn, the transfer under way
    test::screenshot(QStringLiteral("windows-update-wine"));
    const QString started = file(QStringLiteral("started.marker"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(started); }, 90000))
        << "the new build was not started";
    EXPECT_EQ(readWholeFile(file(QStringLiteral("Norvaskzxb.exe"))), build);
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Norvaskzxb.exe.tmp"))));
    EXPECT_EQ(server.timesRequested(kBuildPath), 1);
}

} // namespace
} // namespace tamberlo
