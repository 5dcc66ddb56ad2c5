// The "关于我们" tab on a real X display, with or without a window manager:
// every click opens the about window where the user can see it, and closing
// it returns to the main window, twenty times in a row.

#include "common/gbk.h"
#include "launcher/mainwindow/mainwindow.h"
#include "launcher/windows/aboutwindow.h"
#include "skin/navigationtab.h"
#include "support/fakedialogs.h"
#include "support/recordingshell.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace tamberlo::launcher {
namespace {

using test::FakeDialogs;
using test::RecordingShell;
using test::TempRunDir;
using test::TestHttpServer;

// Runs the event loop until `done` holds or the time is up.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

struct Seen {
    bool modal = false;
    bool exposed = false;
    bool onTop = false; // the screen shows the about window at its place
    QRect geometry;
};

// What is on the screen at the window's centre matches what it draws.
bool showsOnScreen(QWidget* w) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect r = w->geometry();
    const QPoint c = r.center();
    const QImage onScreen = screen->grabWindow(0, c.x() - 20, c.y() - 10, 40, 20).toImage();
    const QImage own =
        w->grab(QRect(w->mapFromGlobal(QPoint(c.x() - 20, c.y() - 10)), QSize(40, 20)))
            .toImage()
            .convertToFormat(onScreen.format());
    if (onScreen.size() != own.size())
        return false;
    int same = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
            same += onScreen.pixel(x, y) == own.pixel(x, y) ? 1 : 0;
    return same > own.width() * own.height() * 9 / 10;
}

// Real input through the X server (xdotool's XTEST), as a user clicks and
// presses Escape: the window must be mapped, on top and closed again each
// time. Closing it by destroying its X window (what "xdotool windowclose"
// does where no window manager forwards the close request) is not a close
// the program can see; the modal loop then waits with nothing on screen.
TEST(AboutTab, OpensTheAboutWindowOnScreenTwentyTimesInARow) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool";
    TestHttpServer server;
    TempRunDir run;
    RecordingShell shell;
    FakeDialogs dialogs;
    run.makeCurrent();
    // The radio page comes up in the browser beside the window, as it does
    // for a user.
    ASSERT_TRUE(run.installBrowser());
    run.writeDeployment(server.baseUrl(), QStringLiteral("AddressLookupPage=%1\nWebRadioPage=%2\n")
                                              .arg(server.url("/ip/"), server.url("/radio/")));
    server.serve("/kestrin/kestringg.txt", toGbk(QStringLiteral("公告")));
    server.serve("/radio/", "<html><body>radio</body></html>", 200, "text/html");
    run.writeBytes(QStringLiteral("gjxgx.ini"),
                   toGbk(QStringLiteral("[版本]\r\n服务器最新版本=v4.0.5\r\n")));

    {
        MainWindow w;
        w.show();
        w.raise();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(500);
        const QPoint tab =
            w.tab(MainWindow::AboutTab)->mapToGlobal(w.tab(MainWindow::AboutTab)->rect().center());
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(round);
            Seen seen;
            bool escapeSent = false;
            QElapsedTimer since;
            QTimer watcher;
            watcher.setInterval(50);
            QObject::connect(&watcher, &QTimer::timeout, [&] {
                auto* about = qobject_cast<AboutWindow*>(QApplication::activeModalWidget());
                if (!about || escapeSent)
                    return;
                if (!seen.modal)
                    since.start();
                seen.modal = true;
                seen.geometry = about->geometry();
                seen.exposed = about->windowHandle() && about->windowHandle()->isExposed();
                seen.onTop = seen.exposed && showsOnScreen(about);
                // Looked at for up to three seconds, then closed with Escape.
                if (seen.onTop || since.elapsed() > 3000) {
                    QProcess::startDetached(QStringLiteral("xdotool"),
                                            {QStringLiteral("key"), QStringLiteral("Escape")});
                    escapeSent = true;
                }
            });
            watcher.start();
            QProcess::startDetached(QStringLiteral("xdotool"),
                                    {QStringLiteral("mousemove"), QString::number(tab.x()),
                                     QString::number(tab.y()), QStringLiteral("click"),
                                     QStringLiteral("1")});
            const bool ended = waitFor(
                [&] { return escapeSent && QApplication::activeModalWidget() == nullptr; }, 10000);
            watcher.stop();
            EXPECT_TRUE(seen.modal) << "the click did not open the about window";
            EXPECT_TRUE(seen.exposed) << "the about window was never shown";
            EXPECT_TRUE(seen.onTop) << "the screen does not show the about window at "
                                    << seen.geometry.x() << "," << seen.geometry.y();
            ASSERT_TRUE(ended) << "the about window's modal loop did not end";
            QTest::qWait(150);
        }
    }
}

} // namespace
} // namespace tamberlo::launcher
