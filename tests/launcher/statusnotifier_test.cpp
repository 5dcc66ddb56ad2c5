// The tray icon in a status-notifier host (gtk-sni-tray-standalone with its
// own watcher, on a private session bus: run under dbus-run-session), as on
// KDE Plasma, GNOME with the AppIndicator extension and Wayland desktops. The
// host talks to the icon over D-Bus: the test calls the item as the host
// does, from a connection of its own. A click comes only as an activation,
// which shows and hides the window there; the context request brings up the
// main menu; after the end nothing of the launcher is left on the bus.

#include "common/gbk.h"
#include "launcher/mainwindow/launcherapp.h"
#include "launcher/mainwindow/mainwindow.h"
#include "launcher/mainwindow/menuset.h"
#include "launcher/mainwindow/trayicon.h"
#include "skin/popupmenu.h"
#include "support/fakedialogs.h"
#include "support/recordingshell.h"
#include "support/statusnotifieritems.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tamberlo::launcher {
namespace {

using test::FakeDialogs;
using test::RecordingShell;
using test::TempRunDir;
using test::TestHttpServer;

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

// The host's own connection to the session bus.
QDBusConnection hostBus() {
    static QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("host"));
    return bus;
}

// Asks without blocking this thread, which serves the item being asked.
QDBusMessage ask(const QDBusMessage& message) {
    QDBusPendingCallWatcher watcher(hostBus().asyncCall(message));
    if (!QTest::qWaitFor([&] { return watcher.isFinished(); }, 20000))
        return {};
    const QDBusMessage reply = watcher.reply();
    if (reply.type() != QDBusMessage::ReplyMessage) {
        ADD_FAILURE() << reply.errorMessage().toStdString();
        return {};
    }
    return reply;
}

QStringList registeredItems() {
    return test::registeredItemsIn(ask(test::registeredItemsQuery()));
}

void callItem(const QString& item, const QString& method, int x, int y) {
    ask(test::itemCall(item, method, x, y));
}

class StatusNotifierTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        host = new QProcess;
        host->start(QStringLiteral("gtk-sni-tray-standalone"),
                    {"--watcher", "--top", "--end", "--size", "32"});
        host->waitForStarted(10000);
    }
    static void TearDownTestSuite() {
        host->terminate();
        host->waitForFinished(10000);
        delete host;
    }

    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            << "needs a session bus of its own (dbus-run-session)";
        ASSERT_NE(host->state(), QProcess::NotRunning)
            << "gtk-sni-tray-standalone is missing (scripts/setup.sh)";
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                return hostBus().interface()->isServiceRegistered(kWatcher).value() &&
                       test::statusNotifierHostRegistered(hostBus());
            },
            20000))
            << "the host never registered with its watcher";
        runDir.makeCurrent();
        runDir.writeDeployment(server.baseUrl(),
                               QStringLiteral("WebRadioPage=http://127.0.0.1:1/radio/\n"));
        server.serve("/kestrin/kestringx.txt",
                     toGbk(QStringLiteral("[版本]\r\n服务器最新版本=v4.0.5\r\n")));
        runDir.writeBytes(QStringLiteral("configure.ini"),
                          toGbk(QStringLiteral("[工具箱设置]\r\n退出工具箱的同时=2\r\n")));
    }

    static inline QProcess* host = nullptr;
    TestHttpServer server;
    TempRunDir runDir;
    RecordingShell shell;
    FakeDialogs dialogs;
};

TEST_F(StatusNotifierTest, ActivationTogglesContextMenuOpensNothingLeftAfterTheEnd) {
    LauncherApp app;
    ASSERT_EQ(app.start(), StartupResult::MainWindowShown);
    MainWindow& w = *app.mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    TrayIcon* tray = w.trayIcon();
    PopupMenu* mainMenu = w.menus()->mainMenu;
    EXPECT_TRUE(TrayIcon::available());
    EXPECT_TRUE(tray->activationsOnly());

    // The icon is registered with the watcher.
    QString item;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList items = registeredItems();
            item = items.value(0);
            return items.size() == 1;
        },
        20000));
    const QString service = item.section(u'/', 0, 0);
    EXPECT_TRUE(hostBus().interface()->isServiceRegistered(service).value());

    const QString screenshot = qEnvironmentVariable("TAMBERLO_SNI_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QTest::qWait(1500); // the host draws the icon
        QProcess::execute(QStringLiteral("import"), {"-window", "root", screenshot});
    }

    // A click in the host comes as an activation: it hides, then shows.
    for (bool visibleAfter : {false, true}) {
        SCOPED_TRACE(visibleAfter);
        callItem(item, QStringLiteral("Activate"), 10, 10);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.isVisible() == visibleAfter; }, 10000));
        EXPECT_EQ(mainMenu->itemText(MenuSet::ToggleItem),
                  visibleAfter ? QStringLiteral("隐藏工具箱") : QStringLiteral("显示工具箱"));
    }
    // The middle button's request does nothing.
    callItem(item, QStringLiteral("SecondaryActivate"), 10, 10);
    QTest::qWait(300);
    EXPECT_TRUE(w.isVisible());

    // The context request brings up the main menu.
    callItem(item, QStringLiteral("ContextMenu"), 600, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mainMenu->isVisible(); }, 10000));
    QTest::keyClick(mainMenu->menu(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mainMenu->isVisible(); }, 10000));
    EXPECT_TRUE(w.isVisible());

    // "退出工具箱" chosen from that menu ends the launcher; its item and its
    // name leave the bus.
    QTimer::singleShot(0, mainMenu, [mainMenu] { mainMenu->trigger(MenuSet::ExitItem); });
    QTimer::singleShot(60000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(app.mainWindow(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !hostBus().interface()->isServiceRegistered(service).value(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return registeredItems().isEmpty(); }, 10000));
}

} // namespace
} // namespace tamberlo::launcher
