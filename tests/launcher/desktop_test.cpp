// The launcher on the desktops it meets, on a real X display, with and
// without a window manager (TAMBERLO_TEST_WINDOW_MANAGER names one to start):
// a desktop without a notification area, one whose notification area goes
// while the window is hidden, an end requested while each modal window runs
// its loop (from the menu, by SIGTERM and SIGINT), and the side panel's
// browser program through twenty quick hide-and-show toggles.

#include "common/files.h"
#include "common/gbk.h"
#include "launcher/catalogue/tooldownloads.h"
#include "launcher/catalogue/tooldownloadwindow.h"
#include "launcher/mainwindow/launcherapp.h"
#include "launcher/mainwindow/mainwindow.h"
#include "launcher/mainwindow/menuset.h"
#include "launcher/mainwindow/trayicon.h"
#include "launcher/windows/radiobrowserprocess.h"
#include "launcher/windows/sidewebpanel.h"
#include "skin/modalloops.h"
#include "skin/popupmenu.h"
#include "skin/skinmessagebox.h"
#include "support/fakedialogs.h"
#include "support/recordingshell.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace tamberlo::launcher {
namespace {

using test::FakeDialogs;
using test::RecordingShell;
using test::TempRunDir;
using test::TestHttpServer;

QString output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What the window manager made of a window: "Normal", "Iconic" or nothing
// (no window manager).
QString wmState(QWidget* w) {
    const QString out =
        output(QStringLiteral("xprop"), {"-id", QString::number(w->winId()), "WM_STATE"});
    for (const char* s : {"Iconic", "Normal"})
        if (out.contains(QLatin1String(s)))
            return QString::fromLatin1(s);
    return {};
}

bool windowManagerRunning() {
    return !qEnvironmentVariableIsEmpty("TAMBERLO_TEST_WINDOW_MANAGER");
}

// The fields of /proc/PID/stat after the program's name: state, parent, ...
QList<QByteArray> statFields(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 ? QList<QByteArray>() : stat.mid(close + 2).split(' ');
}

// Running, not merely waiting to be reaped.
bool alive(qint64 pid) {
    const QList<QByteArray> fields = statFields(pid);
    return !fields.isEmpty() && fields[0] != "Z";
}

// The live processes running `program` that this process started (a process
// the program forks runs it too until it has started its own).
QList<qint64> processesOf(const QString& program) {
    QList<qint64> pids;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number ||
            QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() != program)
            continue;
        const QList<QByteArray> fields = statFields(pid);
        if (fields.size() > 1 && fields[0] != "Z" &&
            fields[1].toLongLong() == QCoreApplication::applicationPid())
            pids.append(pid);
    }
    return pids;
}

// The processes started by `pid`.
QList<qint64> childrenOf(qint64 pid) {
    QList<qint64> children;
    const QString taskDir = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(taskDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(taskDir + u'/' + task + QStringLiteral("/children"));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& c : f.readAll().split(' '))
                if (!c.trimmed().isEmpty())
                    children.append(c.trimmed().toLongLong());
    }
    return children;
}

class DesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const QString wm = qEnvironmentVariable("TAMBERLO_TEST_WINDOW_MANAGER");
        if (wm.isEmpty())
            return;
        windowManager = new QProcess;
        windowManager->start(wm, {});
        windowManager->waitForStarted(10000);
        // Up once it names itself on the root window.
        (void)QTest::qWaitFor(
            [] {
                return output(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
                    .contains(QLatin1String("window id"));
            },
            20000);
    }
    static void TearDownTestSuite() {
        if (!windowManager)
            return;
        windowManager->terminate();
        windowManager->waitForFinished(10000);
        delete windowManager;
        windowManager = nullptr;
    }

    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        if (windowManagerRunning()) {
            ASSERT_NE(windowManager->state(), QProcess::NotRunning)
                << "the window manager did not start (scripts/setup.sh)";
        }
        runDir.makeCurrent();
        runDir.writeDeployment(server.baseUrl(),
                               QStringLiteral("WebRadioPage=http://127.0.0.1:1/radio/\n"));
        server.serve("/kestrin/kestringx.txt",
                     toGbk(QStringLiteral("[版本]\r\n服务器最新版本=v4.0.5\r\n")));
    }

    void writeExitChoice(const char* choice) {
        runDir.writeBytes(QStringLiteral("configure.ini"),
                          toGbk(QStringLiteral("[工具箱设置]\r\n退出工具箱的同时=%1\r\n")
                                    .arg(QLatin1String(choice))));
    }

    // The launcher as Norvask runs it, its main window on the screen with
    // the menus and the tray icon made.
    std::unique_ptr<LauncherApp> startLauncher() {
        auto app = std::make_unique<LauncherApp>();
        app->setOnMainWindowGone([] { ToolDownloads::destroyInstance(); });
        app->endOnTerminationSignals();
        EXPECT_EQ(app->start(), StartupResult::MainWindowShown);
        MainWindow* w = app->mainWindow();
        EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w));
        if (w)
            w->menus();
        return app;
    }

    // Runs the message loop as main() does; 99 when it did not end by itself.
    static int runUntilEnded() {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(60000);
        return QApplication::exec();
    }

    static inline QProcess* windowManager = nullptr;
    TestHttpServer server;
    TempRunDir runDir;
    RecordingShell shell;
    FakeDialogs dialogs;
};

// No notification area: a close with the exit choice "3" minimises instead of
// hiding, so the taskbar (or, without a window manager, the screen) still has
// the window; the first menu item follows and brings it back.
TEST_F(DesktopTest, WithoutANotificationAreaHidingBecomesMinimising) {
    ASSERT_FALSE(TrayIcon::available());
    writeExitChoice("3");
    auto app = startLauncher();
    MainWindow& w = *app->mainWindow();
    PopupMenu* menu = w.menus()->mainMenu;

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The close button's request, and the menu's first item.
        if (round == 0)
            w.close();
        else
            menu->trigger(MenuSet::ToggleItem);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.isMinimized(); }, 10000));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(menu->itemText(MenuSet::ToggleItem), QStringLiteral("显示工具箱"));
        if (windowManagerRunning()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return wmState(&w) == "Iconic"; }, 10000));
        } else {
            EXPECT_TRUE(w.isVisible()); // still mapped: nobody iconifies it
        }

        menu->trigger(MenuSet::ToggleItem);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isMinimized(); }, 10000));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(menu->itemText(MenuSet::ToggleItem), QStringLiteral("隐藏工具箱"));
        if (windowManagerRunning()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return wmState(&w) == "Normal"; }, 10000));
        }
    }

    writeExitChoice("2");
    QTimer::singleShot(0, &w, [&w] { w.close(); });
    EXPECT_EQ(runUntilEnded(), 0);
    EXPECT_EQ(app->mainWindow(), nullptr);
}

// The notification area goes while the window is hidden in it: the window
// comes back minimised, to be restored from the menu or the taskbar.
TEST_F(DesktopTest, NotificationAreaGoingWhileHiddenBringsTheWindowBack) {
    QProcess trayer;
    trayer.start(QStringLiteral("trayer"), {"--edge", "top", "--align", "right", "--widthtype",
                                            "request", "--height", "32", "--SetDockType", "false"});
    ASSERT_TRUE(trayer.waitForStarted(10000)) << "trayer is missing (scripts/setup.sh)";
    ASSERT_TRUE(QTest::qWaitFor([] { return TrayIcon::available(); }, 20000));
    writeExitChoice("2");
    auto app = startLauncher();
    MainWindow& w = *app->mainWindow();
    PopupMenu* menu = w.menus()->mainMenu;

    w.toggleVisibility();
    EXPECT_FALSE(w.isVisible()); // in the tray, as long as there is one
    QTest::qWait(1500);
    EXPECT_FALSE(w.isVisible());

    trayer.terminate();
    ASSERT_TRUE(trayer.waitForFinished(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isVisible(); }, 10000));
    EXPECT_TRUE(w.isMinimized());
    EXPECT_EQ(menu->itemText(MenuSet::ToggleItem), QStringLiteral("显示工具箱"));
    if (windowManagerRunning()) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return wmState(&w) == "Iconic"; }, 10000));
    }

    menu->trigger(MenuSet::ToggleItem);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isMinimized(); }, 10000));
    EXPECT_EQ(menu->itemText(MenuSet::ToggleItem), QStringLiteral("隐藏工具箱"));

    QTimer::singleShot(0, &w, [&w] { w.close(); });
    EXPECT_EQ(runUntilEnded(), 0);
}

// An end requested while a modal window runs its own loop (the tray's menu
// reaches the launcher over D-Bus then; a signal reaches it any time) ends
// the program with exit code 0, the modal window ended before the main
// window goes, configure.ini as it was.
TEST_F(DesktopTest, EndWhileAModalWindowIsOpen) {
    // ExitItemTwice: a second "退出工具箱" while the question is up asks
    // nothing more; SIGTERM ends it.
    enum class End { ExitItem, Sigterm, Sigint, ExitItemTwice };
    struct Case {
        const char* name;
        const char* exitChoice;
        std::function<void(MainWindow&, TestHttpServer&)> open;
        End end;
    };
    auto settings = [](MainWindow& w, TestHttpServer&) {
        w.menus()->mainMenu->trigger(MenuSet::SettingsItem);
    };
    auto appearance = [](MainWindow& w, TestHttpServer&) {
        w.menus()->mainMenu->trigger(MenuSet::AppearanceItem);
    };
    auto about = [](MainWindow& w, TestHttpServer&) {
        w.menus()->helpMenu->trigger(MenuSet::AboutItem);
    };
    auto download = [this](MainWindow& w, TestHttpServer& s) {
        s.trickle("/tools/c01.exe", QByteArray(1 << 20, 'x'), 1024, 200);
        execToolDownloadWindow(&w, {s.url("/tools/c01.exe"), runDir.file("tool/c01.exe")}, {});
    };
    // "退出工具箱" opens the exit question, which stays up.
    auto question = [](MainWindow& w, TestHttpServer&) {
        w.menus()->mainMenu->trigger(MenuSet::ExitItem);
    };
    const Case cases[] = {
        {"settings, exit item", "2", settings, End::ExitItem},
        {"appearance, exit item", "2", appearance, End::ExitItem},
        {"about, exit item", "2", about, End::ExitItem},
        {"download window, exit item", "2", download, End::ExitItem},
        {"settings, SIGTERM", "3", settings, End::Sigterm},
        {"appearance, SIGTERM", "3", appearance, End::Sigterm},
        {"about, SIGINT", "3", about, End::Sigint},
        {"download window, SIGTERM", "3", download, End::Sigterm},
        {"exit question, SIGTERM", "1", question, End::Sigterm},
        {"exit question, SIGINT", "1", question, End::Sigint},
        {"exit question, exit item again", "1", question, End::ExitItemTwice},
    };
    // The exit question is the real box, left open.
    dialogs.insideBox = [](SkinMessageBox*) {};
    QDir().mkpath(runDir.file(QStringLiteral("tool")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeExitChoice(c.exitChoice);
        const QByteArray settingsBefore = readWholeFile(runDir.file("configure.ini"));
        auto app = startLauncher();
        MainWindow* w = app->mainWindow();
        ASSERT_NE(w, nullptr);
        bool modalSeen = false;
        QTimer::singleShot(0, w, [&, w] { c.open(*w, server); });
        // Once the modal window is up (its loop runs), the end comes.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!ModalLoop::anyRunning())
                return;
            modalSeen = true;
            poll.stop();
            QTimer::singleShot(300, [&] {
                switch (c.end) {
                case End::ExitItem:
                    app->mainWindow()->menus()->mainMenu->trigger(MenuSet::ExitItem);
                    break;
                case End::Sigterm:
                    ::raise(SIGTERM);
                    break;
                case End::Sigint:
                    ::raise(SIGINT);
                    break;
                case End::ExitItemTwice: {
                    const size_t asked = dialogs.skin.size();
                    app->mainWindow()->menus()->mainMenu->trigger(MenuSet::ExitItem);
                    EXPECT_EQ(dialogs.skin.size(), asked);
                    ::raise(SIGTERM);
                    break;
                }
                }
            });
        });
        poll.start(20);
        EXPECT_EQ(runUntilEnded(), 0);
        EXPECT_TRUE(modalSeen);
        EXPECT_EQ(app->mainWindow(), nullptr);
        EXPECT_TRUE(app->ended());
        EXPECT_FALSE(ModalLoop::anyRunning());
        EXPECT_EQ(readWholeFile(runDir.file("configure.ini")), settingsBefore);
    }
}

// Twenty hide-and-show toggles in a second, then shown: never more than one
// browser program alive, the radio page shown at the end, and nothing left
// once the launcher has ended.
TEST_F(DesktopTest, QuickTogglesRunOneBrowserAtATime) {
    ASSERT_TRUE(runDir.installBrowser());
    server.serve("/radio/", "<html><body style='background:#ff00ff'>radio</body></html>", 200,
                 "text/html");
    runDir.writeDeployment(server.baseUrl(),
                           QStringLiteral("WebRadioPage=%1\n").arg(server.url("/radio/")));
    writeExitChoice("2");
    const QString program = QFileInfo(runDir.file("radiobrowser")).canonicalFilePath();
    auto app = startLauncher();
    MainWindow& w = *app->mainWindow();
    SideWebPanel* panel = w.sidePanel();
    QSignalSpy shown(panel, &SideWebPanel::radioPageShown);
    ASSERT_TRUE(shown.wait(60000)) << "the radio page never came up";

    int most = 0;
    QSet<qint64> programs;
    QSet<qint64> engine;
    auto sample = [&] {
        const QList<qint64> now = processesOf(program);
        most = std::max(most, int(now.size()));
        for (qint64 pid : now) {
            programs.insert(pid);
            for (qint64 child : childrenOf(pid))
                engine.insert(child);
        }
    };
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, sample);
    sampler.start(10);
    shown.clear();
    for (int i = 0; i < 20; ++i) {
        w.toggleVisibility();
        QTest::qWait(50);
    }
    ASSERT_TRUE(w.isVisible());
    ASSERT_TRUE(shown.wait(60000)) << "the radio page did not come back";
    EXPECT_FALSE(panel->placeholder()->isVisibleTo(panel));
    QTest::qWait(500);
    EXPECT_EQ(most, 1);
    EXPECT_EQ(processesOf(program).size(), 1);

    QTimer::singleShot(0, &w, [&w] { w.close(); });
    EXPECT_EQ(runUntilEnded(), 0);
    sampler.stop();
    // The loop ran on until the program had gone.
    EXPECT_TRUE(processesOf(program).isEmpty());
    EXPECT_FALSE(RadioBrowserProcess::anyEnding());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return std::none_of(engine.begin(), engine.end(), alive); }, 10000));
}

} // namespace
} // namespace tamberlo::launcher
