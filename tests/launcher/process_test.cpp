// Norvask as a real process on the X display: the unreachable-server path of
// a copied executable, and one run of the installed run directory against a
// local server. Windows are found and answered with xdotool; a stand-in
// xdg-open on PATH records the addresses the launcher hands to the desktop.

#include "common/files.h"
#include "common/gbk.h"
#include "platform/signatureblock.h"
#include "support/accessibilitybus.h"
#include "support/launcherprocess.h"
#include "support/signedcopy.h"
#include "support/testhttpserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace tamberlo {
namespace {

using test::AccessibilityBus;
using test::buildDir;
using test::FakeOpener;
using test::startLauncher;
using test::TestHttpServer;
using test::windowPos;
using test::windowSize;
using test::windowsNamed;
using test::xdotool;

// `cmake --install` of the build into `dir`.
bool installRunDir(const QString& dir) {
    const QString complaint = test::installRunDirectory(dir);
    if (!complaint.isEmpty())
        ADD_FAILURE() << complaint.toStdString();
    return complaint.isEmpty();
}

// The launcher's 651x445 main window, once it is on the screen; empty after
// 30 s without it.
QString waitForMainWindow() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000) {
        QTest::qWait(200);
        for (const QString& id : windowsNamed(QStringLiteral("Tamberlo")))
            if (windowSize(id) == QSize(651, 445))
                return id;
    }
    return {};
}

QImage grabScreen(const QString& file) {
    QProcess import;
    import.start(QStringLiteral("import"), {"-window", "root", file});
    import.waitForFinished(20000);
    return QImage(file);
}

// A program put where it does not belong for the length of a test, the file
// that was there put back afterwards.
class PlantedProgram {
public:
    PlantedProgram(const QString& path, const QString& program) : path_(path) {
        kept_ = path + QStringLiteral(".kept");
        if (QFileInfo::exists(path))
            moved_ = QFile::rename(path, kept_);
        planted_ = QFile::copy(program, path);
    }
    ~PlantedProgram() {
        QFile::remove(path_);
        if (moved_)
            QFile::rename(kept_, path_);
    }
    bool planted() const { return planted_; }

private:
    QString path_;
    QString kept_;
    bool moved_ = false;
    bool planted_ = false;
};

TEST(LauncherProcess, UnreachableServerShowsTheBoxOpensTheChatAndEndsWithZero) {
    for (bool emptyBody : {false, true}) {
        SCOPED_TRACE(emptyBody ? "empty body" : "nothing listening");
        TestHttpServer server;
        server.serve("/kestrin/kestringx.txt", QByteArray());
        QTemporaryDir run;
        ASSERT_TRUE(QFile::copy(buildDir() + QStringLiteral("/rundir/Norvask.exe"),
                                run.filePath(QStringLiteral("Norvask.exe"))));
        const QString base = emptyBody ? server.baseUrl() : QStringLiteral("http://127.0.0.1:1");
        const QByteArray ini =
            QStringLiteral("[deployment]\nUpdateServer=%1\nSupportContact1=123454321\n")
                .arg(base)
                .toUtf8();
        ASSERT_TRUE(writeWholeFile(run.filePath(QStringLiteral("deployment.ini")), ini));
        const QByteArray old = toGbk(QStringLiteral("[版本]\r\n服务器最新版本=v4.0.1\r\n"));
        ASSERT_TRUE(writeWholeFile(run.filePath(QStringLiteral("gjxgx.ini")), old));

        FakeOpener opener;
        QProcess launcher;
        startLauncher(launcher, run.path(), opener);
        ASSERT_TRUE(launcher.waitForStarted());

        QStringList boxes;
        QElapsedTimer t;
        t.start();
        while (boxes.isEmpty() && t.elapsed() < 30000) {
            QTest::qWait(200);
            boxes = windowsNamed(QStringLiteral("Tamberlo"));
        }
        ASSERT_EQ(boxes.size(), 1) << "the error box should be the one window";
        const QSize boxSize = windowSize(boxes[0]);
        EXPECT_NE(boxSize, QSize(651, 445)); // not the main window
        EXPECT_LT(boxSize.height(), 400);
        EXPECT_TRUE(opener.opened().isEmpty()) << "the chat opens after the box";

        QTest::qWait(400); // past the show effect
        xdotool({"key", "--window", boxes[0], "Return"});
        ASSERT_TRUE(launcher.waitForFinished(20000));
        EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(launcher.exitCode(), 0);
        // The desktop's opener runs detached and may still be writing its log.
        (void)QTest::qWaitFor([&] { return !opener.opened().isEmpty(); }, 5000);
        EXPECT_EQ(opener.opened(),
                  QStringList{QStringLiteral("tencent://message/?uin=123454321&Site=QQ&Menu=yes")});
        EXPECT_EQ(readWholeFile(run.filePath(QStringLiteral("gjxgx.ini"))), old);
        // Nothing else is asked of a server that gave no update information.
        if (emptyBody) {
            EXPECT_EQ(server.requestedPaths(), std::vector<std::string>{"/kestrin/kestringx.txt"});
        }
    }
}

// Processes other than `except` whose environment holds `entry`.
QStringList processesWithEnvironment(const QByteArray& entry, qint64 except) {
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.toLongLong() == except || pid.toLongLong() == 0)
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly))
            continue;
        if (environ.readAll().split('\0').contains(entry)) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
            comm.open(QIODevice::ReadOnly);
            found << pid + u' ' + QString::fromUtf8(comm.readAll().trimmed());
        }
    }
    return found;
}

// On a desktop without a session bus (no address, no user bus socket), the
// D-Bus library would start a bus for the launcher (dbus-launch, which
// records it under ~/.dbus and leaves its daemon running with the display).
TEST(LauncherProcess, WithoutASessionBusStartsNoneOfItsOwn) {
    QTemporaryDir run, home;
    ASSERT_TRUE(QFile::copy(buildDir() + QStringLiteral("/rundir/Norvask.exe"),
                            run.filePath(QStringLiteral("Norvask.exe"))));
    ASSERT_TRUE(writeWholeFile(run.filePath(QStringLiteral("deployment.ini")),
                               "[deployment]\nUpdateServer=http://127.0.0.1:1\n"));
    FakeOpener opener;
    QProcess launcher;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    opener.apply(env);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), opener.runtimeDir()); // no "bus" socket
    env.insert(QStringLiteral("HOME"), home.path());
    launcher.setProcessEnvironment(env);
    launcher.setWorkingDirectory(run.path());
    launcher.start(run.filePath(QStringLiteral("Norvask.exe")), {});
    ASSERT_TRUE(launcher.waitForStarted());

    // The error box: every widget has been shown and asked for the bus.
    QStringList boxes;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !(boxes = windowsNamed(QStringLiteral("Tamberlo"))).isEmpty(); }, 30000));
    QTest::qWait(1000);
    const QByteArray homeEntry = "HOME=" + QFile::encodeName(home.path());
    EXPECT_EQ(processesWithEnvironment(homeEntry, launcher.processId()).join(u',').toStdString(),
              "");
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral(".dbus"))));

    xdotool({"key", "--window", boxes[0], "Return"});
    ASSERT_TRUE(launcher.waitForFinished(20000));
    EXPECT_EQ(launcher.exitCode(), 0);
    // The desktop's opener (the chat link) may still be ending.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return processesWithEnvironment(homeEntry, 0).isEmpty(); }, 5000))
        << processesWithEnvironment(homeEntry, 0).join(u',').toStdString();
}

TEST(LauncherProcess, InstalledRunDirectoryShowsTheMainWindowWithTheAnnouncement) {
    QTemporaryDir run;
    ASSERT_TRUE(installRunDir(run.path()));
    for (const char* f :
         {"Norvask.exe", "radiobrowser", "libradiobrowsermodule.so", "UI/skin/skin.png",
          "UI/Navigation/a.png", "UI/picture/online.gif", "UI/Icon/a13.bmp", "temporarypf", "tool"})
        EXPECT_TRUE(QFileInfo::exists(run.filePath(QString::fromLatin1(f)))) << f;

    TestHttpServer server;
    server.serve("/kestrin/kestringx.txt",
                 toGbk(QStringLiteral("[版本]\r\n服务器最新版本=v4.0.5\r\n更新时间=2014年\r\n")));
    // A long announcement fills the text box with dark text.
    QString announcement;
    for (int i = 0; i < 12; ++i)
        announcement += QStringLiteral("公告公告公告公告公告公告公告\r\n");
    server.serve("/kestrin/kestringg.txt", toGbk(announcement));
    server.serve("/ip/", toGbk(QStringLiteral("<div>您在测试机房</div>")));
    server.serve(
        "/kestrin/toolwbrj.txt",
        toGbk(QStringLiteral("取色器|0.35MB|2013年11月02日|http://127.0.0.1:1/c01.exe\r\n")));
    server.serve("/kestrin/toolmzdh.txt",
                 toGbk(QStringLiteral("官网|2014年|http://127.0.0.1:1/\r\n")));
    // The radio page in one colour, to be found on the screen.
    server.serve("/radio/", "<html><body style='background:#ff00ff'>radio</body></html>", 200,
                 "text/html");
    const QByteArray ini = QStringLiteral("[deployment]\nUpdateServer=%1\nAddressLookupPage=%2\n"
                                          "WebRadioPage=%3\n")
                               .arg(server.baseUrl(), server.url("/ip/"), server.url("/radio/"))
                               .toUtf8();
    ASSERT_TRUE(writeWholeFile(run.filePath(QStringLiteral("deployment.ini")), ini));

    FakeOpener opener;
    QProcess launcher;
    startLauncher(launcher, run.path(), opener);
    ASSERT_TRUE(launcher.waitForStarted());

    QString window;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000) {
        QTest::qWait(200);
        for (const QString& id : windowsNamed(QStringLiteral("Tamberlo")))
            if (windowSize(id) == QSize(651, 445))
                window = id;
        if (!window.isEmpty())
            break;
    }
    ASSERT_FALSE(window.isEmpty()) << "no 651x445 window titled Tamberlo";
    // The home page is up once the radio page was asked for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.timesRequested("/radio/") > 0; }, 30000));
    QTest::qWait(1000);
    const auto paths = server.requestedPaths();
    ASSERT_GE(paths.size(), 3u);
    EXPECT_EQ(
        std::vector<std::string>(paths.begin(), paths.begin() + 3),
        (std::vector<std::string>{"/kestrin/kestringx.txt", "/kestrin/kestringg.txt", "/ip/"}));
    EXPECT_EQ(readWholeFile(run.filePath(QStringLiteral("gjxgx.ini"))),
              toGbk(QStringLiteral("[版本]\r\n服务器最新版本=v4.0.5\r\n更新时间=2014年\r\n")));
    // The two lists of the catalogue and the inclusion agreement follow the
    // home page's files, in this order.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return server.timesRequested("/kestrin/toolslgz.txt") > 0; }, 30000));
    std::vector<std::string> serverFiles;
    for (const std::string& p : server.requestedPaths())
        if (p.rfind("/kestrin/", 0) == 0 || p == "/ip/")
            serverFiles.push_back(p);
    EXPECT_EQ(serverFiles,
              (std::vector<std::string>{"/kestrin/kestringx.txt", "/kestrin/kestringg.txt", "/ip/",
                                        "/kestrin/toolwbrj.txt", "/kestrin/toolmzdh.txt",
                                        "/kestrin/toolslgz.txt"}));

    // The announcement box (433, 110, 207 x 184) holds dark text on the screen.
    const QString shot = run.filePath(QStringLiteral("screen.png"));
    QProcess import;
    import.start(QStringLiteral("import"), {"-window", "root", shot});
    ASSERT_TRUE(import.waitForFinished(20000));
    const QImage screen(shot);
    ASSERT_FALSE(screen.isNull());
    const QPoint origin = windowPos(window);
    int dark = 0;
    for (int y = 118; y < 286; ++y)
        for (int x = 440; x < 630; ++x)
            if (qGray(screen.pixel(origin + QPoint(x, y))) < 80)
                ++dark;
    EXPECT_GT(dark, 500) << "announcement text not visible";
    // The browser program's page is inside the side panel (13, 110), within
    // its frame lines.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QProcess grab;
            grab.start(QStringLiteral("import"), {"-window", "root", shot});
            grab.waitForFinished(20000);
            const QImage now(shot);
            return !now.isNull() &&
                   now.pixel(origin + QPoint(13 + 200, 110 + 90)) == qRgb(255, 0, 255);
        },
        20000))
        << "radio page not shown in the side panel";
    const QString keep = qEnvironmentVariable("TAMBERLO_E2E_SCREENSHOT");
    if (!keep.isEmpty())
        QFile::copy(shot, keep);

    // A normal start says nothing on the console; the browser engine's
    // messages stay off it.
    EXPECT_EQ(launcher.readAllStandardError().toStdString(), "");

    // Ended from outside, the launcher leaves no browser program behind.
    const QString browser =
        QFileInfo(run.filePath(QStringLiteral("radiobrowser"))).canonicalFilePath();
    auto browserRunning = [&] {
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs))
            if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == browser)
                return true;
        return false;
    };
    EXPECT_TRUE(browserRunning());
    // SIGTERM, as the session's end sends it: a clean end with exit code 0,
    // the settings file as it was.
    const QByteArray settings = toGbk(QStringLiteral("[工具箱设置]\r\n退出工具箱的同时=3\r\n"));
    ASSERT_TRUE(writeWholeFile(run.filePath(QStringLiteral("configure.ini")), settings));
    launcher.terminate();
    ASSERT_TRUE(launcher.waitForFinished(10000));
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_EQ(readWholeFile(run.filePath(QStringLiteral("configure.ini"))), settings);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !browserRunning(); }, 10000));
}

// The whole way of an external tool: pressing its absent row (its double-click) opens the
// download window, the signed file is fetched, checked, put in place and
// started, and the list is asked for again.
TEST(LauncherProcess, AbsentExternalToolIsDownloadedCheckedAndStarted) {
    QTemporaryDir run;
    ASSERT_TRUE(installRunDir(run.path()));

    const signature::KeyPair publisher = signature::generateKeyPair();
    const QByteArray tool = test::signedCopyOf(QStringLiteral(MARKER_EXE), publisher.secretKey);
    ASSERT_FALSE(tool.isEmpty());

    TestHttpServer server;
    server.serve("/kestrin/kestringx.txt",
                 toGbk(QStringLiteral("[版本]\r\n服务器最新版本=v4.0.5\r\n")));
    server.serve("/kestrin/toolwbrj.txt",
                 toGbk(QStringLiteral("取色器|0.35MB|2013年11月02日|%1\r\n")
                           .arg(server.url("/tools/c01.exe"))));
    server.serve("/tools/c01.exe", tool);
    const QByteArray ini =
        QStringLiteral("[deployment]\nUpdateServer=%1\nPublisher=%2\nWebRadioPage=%3\n")
            .arg(server.baseUrl(), signature::encodePublicKey(publisher.publicKey),
                 server.url("/radio/"))
            .toUtf8();
    ASSERT_TRUE(writeWholeFile(run.filePath(QStringLiteral("deployment.ini")), ini));
    // No skin hint over the list.
    QFile::remove(run.filePath(QStringLiteral("temporarypf")));

    FakeOpener opener;
    AccessibilityBus bus;
    ASSERT_TRUE(bus.isReady());
    QProcess launcher;
    startLauncher(launcher, run.path(), opener, &bus);
    ASSERT_TRUE(launcher.waitForStarted());
    auto asked = [&](const std::string& path) { return server.timesRequested(path); };
    ASSERT_FALSE(waitForMainWindow().isEmpty()) << "no 651x445 window titled Tamberlo";
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked("/kestrin/toolwbrj.txt") == 1; }, 30000));
    // The tab and the row by their names, as a screen reader presses them; the
    // row's press is its double-click.
    const QString app = QStringLiteral("Tamberlo");
    ASSERT_TRUE(bus.press(app, QStringLiteral("page tab"), QStringLiteral("外部文件")));
    ASSERT_TRUE(bus.press(app, QStringLiteral("list item"),
                          QStringLiteral("取色器 未下载 大小：0.35MB 收录时间：2013年11月02日")));

    const QString marker = run.filePath(QStringLiteral("tool/started.marker"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marker); }, 30000))
        << "the downloaded tool was not started";
    EXPECT_EQ(readWholeFile(marker), QByteArray("started\n")) << "downloaded tools get no argument";
    EXPECT_EQ(readWholeFile(run.filePath(QStringLiteral("tool/c01.exe"))), tool);
    EXPECT_FALSE(QFileInfo::exists(run.filePath(QStringLiteral("tool/c01.exe.tmp"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked("/kestrin/toolwbrj.txt") == 2; }, 10000))
        << "the list is loaded again after the download";
    EXPECT_EQ(asked("/tools/c01.exe"), 1);

    launcher.terminate();
    launcher.waitForFinished(10000);
}

// An installed launcher whose run directory lacks the side panel's browser
// shows the placeholder and runs no browser from anywhere else, not even a
// program waiting where the build tree's run directory was.
TEST(LauncherProcess, InstalledRunDirectoryWithoutTheBrowserShowsThePlaceholder) {
    QTemporaryDir run;
    ASSERT_TRUE(installRunDir(run.path()));
    for (const char* f : {"radiobrowser", "libradiobrowsermodule.so"})
        ASSERT_TRUE(QFile::remove(run.filePath(QString::fromLatin1(f)))) << f;
    const QString elsewhere = buildDir() + QStringLiteral("/rundir");
    const QString marker = elsewhere + QStringLiteral("/started.marker");
    QFile::remove(marker);
    PlantedProgram planted(elsewhere + QStringLiteral("/radiobrowser"), QStringLiteral(MARKER_EXE));
    ASSERT_TRUE(planted.planted());

    TestHttpServer server;
    server.serve("/kestrin/kestringx.txt",
                 toGbk(QStringLiteral("[版本]\r\n服务器最新版本=v4.0.5\r\n")));
    server.serve("/radio/", "<html><body style='background:#ff00ff'>radio</body></html>", 200,
                 "text/html");
    const QByteArray ini = QStringLiteral("[deployment]\nUpdateServer=%1\nWebRadioPage=%2\n")
                               .arg(server.baseUrl(), server.url("/radio/"))
                               .toUtf8();
    ASSERT_TRUE(writeWholeFile(run.filePath(QStringLiteral("deployment.ini")), ini));

    FakeOpener opener;
    QProcess launcher;
    startLauncher(launcher, run.path(), opener);
    ASSERT_TRUE(launcher.waitForStarted());
    const QString window = waitForMainWindow();
    ASSERT_FALSE(window.isEmpty()) << "no 651x445 window titled Tamberlo";
    // The catalogue's lists come after the moment the browser would start.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.timesRequested("/kestrin/toolslgz.txt") > 0; }, 30000));
    QTest::qWait(3000);

    EXPECT_FALSE(QFileInfo::exists(marker)) << "the program outside the run directory ran";
    QFile::remove(marker);
    EXPECT_EQ(server.timesRequested("/radio/"), 0) << "a browser loaded the radio page";
    // The placeholder picture fills the panel inside its frame lines.
    const QImage screen = grabScreen(run.filePath(QStringLiteral("screen.png")));
    ASSERT_FALSE(screen.isNull());
    const QImage placeholder =
        QImage(buildDir() + QStringLiteral("/assets/embedded/placeholder.png"))
            .scaled(413, 180, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(placeholder.isNull());
    const QPoint corner = windowPos(window) + QPoint(13 + 2, 110 + 2);
    int far = 0;
    int samples = 0;
    for (int y = 10; y < 170; y += 8)
        for (int x = 10; x < 400; x += 8) {
            const QRgb want = placeholder.pixel(x, y);
            const QRgb got = screen.pixel(corner + QPoint(x, y));
            ++samples;
            if (qAbs(qRed(want) - qRed(got)) + qAbs(qGreen(want) - qGreen(got)) +
                    qAbs(qBlue(want) - qBlue(got)) >
                48)
                ++far;
        }
    EXPECT_LT(far, samples / 10) << far << " of " << samples << " pixels differ";

    // Ctrl+C in the terminal it was started from ends it cleanly too.
    ::kill(pid_t(launcher.processId()), SIGINT);
    ASSERT_TRUE(launcher.waitForFinished(20000));
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0);
}

} // namespace
} // namespace tamberlo
