// The tray icon on a real X display with a real notification area (trayer,
// started here): the icon and its tip, what the mouse does on it (driven
// through the X server with xdotool), and that ending the launcher from the
// menu leaves no icon behind and ends the message loop with exit code 0.

#include "common/gbk.h"
#include "launcher/mainwindow/launcherapp.h"
#include "launcher/mainwindow/mainwindow.h"
#include "launcher/mainwindow/menuset.h"
#include "launcher/mainwindow/trayicon.h"
#include "skin/popupmenu.h"
#include "support/fakedialogs.h"
#include "support/recordingshell.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

namespace tamberlo::launcher {
namespace {

using test::FakeDialogs;
using test::RecordingShell;
using test::TempRunDir;
using test::TestHttpServer;

bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000))
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void xdotool(const QStringList& args) {
    ASSERT_TRUE(run(QStringLiteral("xdotool"), args)) << args.join(u' ').toStdString();
}

// Whether the X server still knows a window.
bool xWindowExists(WId id) {
    return run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(id)});
}

// Where the X server has a window on the screen, and whether the
// notification area holds it, shown (the icon is a top-level window until
// then, and unmapped until the area maps it).
struct XPlace {
    QRect geometry;
    bool inPanel = false;
};
XPlace xPlace(WId id) {
    QByteArray out;
    if (!run(QStringLiteral("xwininfo"),
             {QStringLiteral("-children"), QStringLiteral("-id"), QString::number(id)}, &out))
        return {};
    QByteArray info;
    run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(id)}, &info);
    auto number = [&](const char* label) {
        const int at = info.indexOf(label);
        return at < 0 ? -1 : info.mid(at + int(strlen(label))).trimmed().split('\n')[0].toInt();
    };
    XPlace p;
    p.geometry = QRect(number("Absolute upper-left X:"), number("Absolute upper-left Y:"),
                       number("Width:"), number("Height:"));
    const int parent = out.indexOf("Parent window id:");
    p.inPanel = parent >= 0 && !out.mid(parent).split('\n')[0].contains("the root window") &&
                info.contains("Map State: IsViewable");
    return p;
}

// The widget Qt embeds into the notification area.
QWidget* trayWidget() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (QByteArray(w->metaObject()->className()) == "QSystemTrayIconSys")
            return w;
    return nullptr;
}

// Lets the events of a moment pass (a double click's interval) without
// asserting anything about time.
void settle() {
    QTest::qWait(QApplication::doubleClickInterval() + 300);
}

class TrayTest : public ::testing::Test {
protected:
    // One notification area for the whole run, as a desktop has.
    static void SetUpTestSuite() {
        trayer = new QProcess;
        trayer->start(QStringLiteral("trayer"),
                      {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                       QStringLiteral("right"), QStringLiteral("--widthtype"),
                       QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("32"),
                       QStringLiteral("--SetDockType"), QStringLiteral("false")});
        trayer->waitForStarted(10000);
    }
    static void TearDownTestSuite() {
        trayer->terminate();
        trayer->waitForFinished(10000);
        delete trayer;
    }

    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X display (xvfb-run)";
        ASSERT_NE(trayer->state(), QProcess::NotRunning) << "trayer is missing (scripts/setup.sh)";
        ASSERT_TRUE(
            QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 20000));

        runDir.makeCurrent();
        // The side panel's browser runs beside the window, as for a user.
        ASSERT_TRUE(runDir.installBrowser());
        // The side panel's page comes from nowhere: a browser connection
        // kept open would hold up the test server's end.
        runDir.writeDeployment(server.baseUrl(),
                               QStringLiteral("WebRadioPage=http://127.0.0.1:1/radio/\n"));
        server.serve("/kestrin/kestringx.txt",
                     toGbk(QStringLiteral("[版本]\r\n服务器最新版本=v4.0.5\r\n")));
    }

    // The icon's window once the notification area has taken it in (Qt's
    // own idea of the icon's geometry is not where X put it).
    QPoint embeddedIconCentre() {
        QWidget* embedded = trayWidget();
        EXPECT_NE(embedded, nullptr);
        if (!embedded)
            return {};
        const WId id = embedded->winId();
        EXPECT_TRUE(QTest::qWaitFor([&] { return xPlace(id).inPanel; }, 20000))
            << "the icon never reached the notification area";
        return xPlace(id).geometry.center();
    }
    void moveTo(QPoint p) {
        xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    }

    static inline QProcess* trayer = nullptr;
    TestHttpServer server;
    TempRunDir runDir;
    RecordingShell shell;
    FakeDialogs dialogs;
};

// One launcher for the whole day, one notification area: trayer keeps the
// sockets of icons that have gone, so a second icon in the same run would
// sit under an empty one.
TEST_F(TrayTest, ADayInTheTray) {
    runDir.writeBytes(QStringLiteral("configure.ini"),
                      toGbk(QStringLiteral("[工具箱设置]\r\n退出工具箱的同时=2\r\n")));
    LauncherApp app;
    ASSERT_EQ(app.start(), StartupResult::MainWindowShown);
    bool goneHookRan = false;
    app.setOnMainWindowGone([&] { goneHookRan = true; });
    MainWindow& w = *app.mainWindow();
    PopupMenu* mainMenu = w.menus()->mainMenu;
    TrayIcon* tray = w.trayIcon();
    ASSERT_NE(tray, nullptr);
    EXPECT_TRUE(tray->icon()->isVisible());
    EXPECT_FALSE(tray->icon()->icon().isNull());
    EXPECT_EQ(tray->icon()->toolTip(), QStringLiteral("Tamberlo"));

    // Embedded in the notification area.
    const QPoint centre = embeddedIconCentre();
    ASSERT_FALSE(centre.isNull());
    const WId iconWindow = trayWidget()->winId();

    // Resting the pointer on it shows the tip. Qt sometimes misses the first
    // arrival of a warped pointer, so the pointer comes again, as a hand would.
    bool tipShown = false;
    for (int attempt = 0; attempt < 5 && !tipShown; ++attempt) {
        moveTo(QPoint(centre.x() - 200, 300));
        moveTo(centre - QPoint(3, 3));
        moveTo(centre);
        tipShown = QTest::qWaitFor([] { return QToolTip::isVisible(); }, 4000);
    }
    ASSERT_TRUE(tipShown);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Tamberlo"));
    QToolTip::hideText();

    // A single left click does nothing.
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    settle();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(mainMenu->isVisible());

    // A double click hides the window, the next one shows it again.
    for (bool visibleAfter : {false, true}) {
        SCOPED_TRACE(visibleAfter);
        xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                 QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.isVisible() == visibleAfter; }, 20000));
        EXPECT_EQ(mainMenu->itemText(1),
                  visibleAfter ? QStringLiteral("隐藏工具箱") : QStringLiteral("显示工具箱"));
        settle();
    }

    // The right button brings up the main menu with a corner at the pointer.
    xdotool({QStringLiteral("click"), QStringLiteral("3")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return mainMenu->isVisible(); }, 20000));
    const QRect menuRect = mainMenu->menu()->geometry();
    EXPECT_TRUE(menuRect.adjusted(-2, -2, 2, 2).contains(centre))
        << menuRect.x() << "," << menuRect.y() << " " << menuRect.width() << "x"
        << menuRect.height();
    QTest::keyClick(mainMenu->menu(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mainMenu->isVisible(); }, 20000));

    // Hidden to the tray, the launcher keeps running there; the right button
    // and "退出工具箱" chosen with the mouse end it.
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
             QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 20000));
    settle();
    xdotool({QStringLiteral("click"), QStringLiteral("3")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return mainMenu->isVisible(); }, 20000));
    QMenu* menu = mainMenu->menu();
    QAction* exitItem = menu->actions().at(MenuSet::ExitItem - 1);
    settle(); // the menu takes the pointer once it is up
    moveTo(menu->mapToGlobal(menu->actionGeometry(exitItem).center()));
    xdotool({QStringLiteral("click"), QStringLiteral("1")});

    // The message loop ends by itself; the guard only keeps a failure from
    // hanging the run.
    QTimer::singleShot(60000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(app.mainWindow(), nullptr);
    EXPECT_TRUE(app.ended());
    EXPECT_TRUE(goneHookRan);
    EXPECT_EQ(trayWidget(), nullptr);
    EXPECT_FALSE(xWindowExists(iconWindow));
}

} // namespace
} // namespace tamberlo::launcher
