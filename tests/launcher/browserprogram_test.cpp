// The side panel's browser as a program of its own on the X display: its
// window lives inside the panel, the placeholder goes only at the radio
// page's exact address, the program and the engine's processes end while
// the panel is hidden and when it goes, and clicks reach the page while a
// right click opens no menu.

#include "launcher/windows/radiobrowserprocess.h"
#include "launcher/windows/sidewebpanel.h"
#include "radiopagecases.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace tamberlo::launcher {
namespace {

using test::TempRunDir;
using test::TestHttpServer;

// A page in one colour; a click on its right half, and only there, asks the
// server for "/clicked".
const QByteArray kRadioPage =
    "<html><body style='margin:0;background:#ff00ff'>"
    "<div id='b' style='position:absolute;left:200px;top:0;width:213px;height:180px'></div>"
    "<script>document.getElementById('b').addEventListener('click',"
    "function(){fetch('/clicked');});</script></body></html>";

QString output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The processes started by `pid`, as /proc lists them.
QList<qint64> childrenOf(qint64 pid) {
    QList<qint64> children;
    const QString taskDir = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(taskDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(taskDir + u'/' + task + QStringLiteral("/children"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& c : f.readAll().split(' '))
            if (!c.trimmed().isEmpty())
                children.append(c.trimmed().toLongLong());
    }
    return children;
}

// Running, not merely waiting to be reaped.
bool alive(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = f.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && stat.size() > close + 2 && stat[close + 2] != 'Z';
}

bool allGone(const QList<qint64>& pids) {
    return std::none_of(pids.begin(), pids.end(), alive);
}

// The viewable top-level windows of the display, as decimal ids.
std::string visibleTopLevels() {
    QStringList ids = output(QStringLiteral("xdotool"),
                             {"search", "--maxdepth", "1", "--onlyvisible", "--name", ""})
                          .split(u'\n', Qt::SkipEmptyParts);
    ids.sort();
    return ids.join(u' ').toStdString();
}

// The child windows of an X window, as decimal ids.
QStringList childWindowsOf(WId window) {
    const QString tree =
        output(QStringLiteral("xwininfo"), {"-children", "-id", QString::number(window)});
    QStringList ids;
    bool listing = false;
    for (const QString& line : tree.split(u'\n')) {
        if (line.contains(QStringLiteral(" child")) && line.trimmed().endsWith(u':')) {
            listing = true;
            continue;
        }
        const QString word = line.trimmed().section(u' ', 0, 0);
        bool ok = false;
        const qulonglong id = word.toULongLong(&ok, 16);
        if (listing && ok)
            ids.append(QString::number(id));
    }
    return ids;
}

class BrowserProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(run.installBrowser());
        ASSERT_FALSE(RadioBrowserProcess::program().isEmpty());
        run.writeDeployment(server.baseUrl());
        server.serve("/radio/", kRadioPage, 200, "text/html");
        server.serve("/other/", "<html><body>other</body></html>", 200, "text/html");
        server.serve("/clicked", "");
        server.redirect("/moved/", server.url("/other/").toStdString());
    }

    // Shows the panel, starts the browser program and waits for its first
    // finished load.
    bool loadAndWait(SideWebPanel& panel) {
        panel.show();
        if (!QTest::qWaitForWindowExposed(&panel))
            return false;
        panel.startBrowser();
        if (!panel.browserProcess())
            return false;
        QSignalSpy loaded(panel.browserProcess(), &RadioBrowserProcess::loaded);
        return loaded.wait(30000);
    }

    // The page's load reported (with the placeholder gone or not).
    static bool loadedOrShown(QSignalSpy& shown) { return shown.count() > 0 || shown.wait(30000); }

    // What the screen shows at `at` inside the panel.
    QRgb screenPixel(SideWebPanel& panel, QPoint at) {
        const QImage shot = panel.screen()->grabWindow(0).toImage();
        return shot.pixel(panel.mapToGlobal(at));
    }

    TestHttpServer server;
    TempRunDir run;
};

TEST_F(BrowserProgramTest, PageShowsInsideThePanelAtTheExactAddress) {
    SideWebPanel panel(server.url("/radio/"));
    panel.move(40, 40);
    QSignalSpy shown(&panel, &SideWebPanel::radioPageShown);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const std::string topLevels = visibleTopLevels();
    ASSERT_TRUE(loadAndWait(panel));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(panel.view(), nullptr); // not in this process
    EXPECT_FALSE(panel.placeholder()->isVisibleTo(&panel));
    ASSERT_TRUE(panel.browserFrame()->isVisible());
    EXPECT_EQ(panel.browserFrame()->geometry(), QRect(2, 2, 413, 180));

    // The program's window is a child of the frame's, not a window of its own.
    EXPECT_EQ(childWindowsOf(panel.browserFrame()->winId()).size(), 1);
    EXPECT_EQ(visibleTopLevels(), topLevels);
    // The page is on the screen inside the frame lines.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return screenPixel(panel, QPoint(100, 100)) == qRgb(255, 0, 255); }, 10000));
}

TEST_F(BrowserProgramTest, PlaceholderStaysWhenTheAddressDiffers) {
    for (const NotTheRadioPage& c : addressesThatAreNotTheRadioPage(server)) {
        SCOPED_TRACE(c.name);
        SideWebPanel panel(c.configured);
        QSignalSpy shown(&panel, &SideWebPanel::radioPageShown);
        ASSERT_TRUE(loadAndWait(panel));
        EXPECT_EQ(shown.count(), 0);
        EXPECT_TRUE(panel.placeholder()->isVisibleTo(&panel));
        EXPECT_FALSE(panel.browserFrame()->isVisibleTo(&panel));
    }
}

TEST_F(BrowserProgramTest, HiddenPanelEndsTheProgramAndShownAgainLoadsAnew) {
    SideWebPanel panel(server.url("/radio/"));
    panel.setPageDiscarded(true); // no browser yet: nothing to end
    EXPECT_FALSE(panel.pageDiscarded());
    QSignalSpy shown(&panel, &SideWebPanel::radioPageShown);
    ASSERT_TRUE(loadAndWait(panel));
    RadioBrowserProcess* process = panel.browserProcess();
    const qint64 pid = process->processId();
    ASSERT_GT(pid, 0);
    QList<qint64> engine;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(engine = childrenOf(pid)).isEmpty(); }, 10000));

    panel.hide();
    panel.setPageDiscarded(true);
    EXPECT_TRUE(panel.pageDiscarded());
    EXPECT_FALSE(process->running());
    // The program and every process of the engine end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alive(pid) && allGone(engine); }, 10000));
    EXPECT_TRUE(panel.placeholder()->isVisibleTo(&panel));

    panel.setPageDiscarded(false);
    panel.show();
    // Not before the panel has stayed shown for a moment.
    EXPECT_FALSE(process->running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return process->running(); }, 10000));
    EXPECT_NE(process->processId(), pid);
    // The placeholder is in front until the page has loaded again.
    EXPECT_TRUE(panel.placeholder()->isVisibleTo(&panel));
    ASSERT_TRUE(shown.wait(30000));
    EXPECT_EQ(shown.count(), 2);
    EXPECT_FALSE(panel.placeholder()->isVisibleTo(&panel));
}

// Shown and hidden again quicker than the restart delay: no program starts.
// Shown while the last one is still on its way out (stopped, so it cannot
// end by itself): the next one starts only once that one has been killed at
// the end of its grace.
TEST_F(BrowserProgramTest, OneProgramAtATimeAcrossQuickHidingAndShowing) {
    SideWebPanel panel(server.url("/radio/"));
    QSignalSpy shown(&panel, &SideWebPanel::radioPageShown);
    ASSERT_TRUE(loadAndWait(panel));
    RadioBrowserProcess* process = panel.browserProcess();
    const qint64 first = process->processId();

    panel.hide();
    panel.setPageDiscarded(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alive(first); }, 10000));
    for (int i = 0; i < 5; ++i) {
        panel.setPageDiscarded(false);
        QTest::qWait(SideWebPanel::RestartDelayMs / 4);
        panel.setPageDiscarded(true);
    }
    QTest::qWait(SideWebPanel::RestartDelayMs + 300);
    EXPECT_FALSE(process->running());

    panel.setPageDiscarded(false);
    panel.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return process->processId() != 0; }, 10000));
    const qint64 second = process->processId();
    ASSERT_TRUE(loadedOrShown(shown));
    ::kill(pid_t(second), SIGSTOP);
    panel.hide();
    panel.setPageDiscarded(true);
    EXPECT_TRUE(RadioBrowserProcess::anyEnding());
    panel.setPageDiscarded(false);
    panel.show();
    // Waiting for the stopped one: asked for, not started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return process->running(); }, 10000));
    EXPECT_EQ(process->processId(), 0);
    EXPECT_TRUE(alive(second));
    // Killed after its grace; then the next one starts and loads the page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return process->processId() != 0; }, 10000));
    EXPECT_FALSE(alive(second));
    EXPECT_FALSE(RadioBrowserProcess::anyEnding());
    ASSERT_TRUE(shown.wait(30000));
}

TEST_F(BrowserProgramTest, ProgramThatDiesLeavesThePlaceholderAndStartsWithTheNextShow) {
    SideWebPanel panel(server.url("/radio/"));
    QSignalSpy shown(&panel, &SideWebPanel::radioPageShown);
    ASSERT_TRUE(loadAndWait(panel));
    RadioBrowserProcess* process = panel.browserProcess();
    QSignalSpy ended(process, &RadioBrowserProcess::ended);
    ::kill(pid_t(process->processId()), SIGKILL);
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_FALSE(process->running());
    EXPECT_TRUE(panel.placeholder()->isVisibleTo(&panel));
    EXPECT_FALSE(panel.browserFrame()->isVisibleTo(&panel));

    panel.hide();
    panel.setPageDiscarded(true);
    panel.setPageDiscarded(false);
    panel.show();
    ASSERT_TRUE(shown.wait(30000));
    EXPECT_FALSE(panel.placeholder()->isVisibleTo(&panel));
}

// The panel's end does not wait for the program: it ends on its own time
// (here it cannot, being stopped, and is killed after its grace) while the
// event loop runs on, and the engine's processes go with it.
TEST_F(BrowserProgramTest, PanelThatGoesTakesTheProgramAndTheEngineWithIt) {
    for (bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "program stopped" : "program running");
        auto panel = std::make_unique<SideWebPanel>(server.url("/radio/"));
        ASSERT_TRUE(loadAndWait(*panel));
        const qint64 pid = panel->browserProcess()->processId();
        QList<qint64> engine;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(engine = childrenOf(pid)).isEmpty(); }, 10000));
        if (stopped)
            ::kill(pid_t(pid), SIGSTOP);
        panel.reset();
        if (stopped) {
            EXPECT_TRUE(alive(pid)); // not waited for
        }
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(100);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !RadioBrowserProcess::anyEnding(); }, 10000));
        EXPECT_FALSE(alive(pid));
        if (stopped) {
            EXPECT_GE(ticks, 5); // the loop ran through the grace
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return allGone(engine); }, 10000));
    }
}

TEST_F(BrowserProgramTest, LeftClicksReachThePageRightClicksOpenNoMenu) {
    SideWebPanel panel(server.url("/radio/"));
    ASSERT_TRUE(loadAndWait(panel));
    ASSERT_TRUE(panel.browserFrame()->isVisible());
    const QString frame = QString::number(panel.browserFrame()->winId());
    auto clickAt = [&](QPoint at, int button) {
        output(QStringLiteral("xdotool"),
               {"mousemove", "--window", frame, QString::number(at.x()), QString::number(at.y()),
                "click", QString::number(button)});
    };
    auto clicks = [&] {
        const auto paths = server.requestedPaths();
        return std::count(paths.begin(), paths.end(), "/clicked");
    };

    const std::string before = visibleTopLevels();
    for (QPoint at : {QPoint(50, 50), QPoint(300, 50), QPoint(200, 150)}) {
        clickAt(at, 3);
        QTest::qWait(300); // clicks in quick succession are taken as one
    }
    QTest::qWait(500);
    EXPECT_EQ(visibleTopLevels(), before) << "a menu opened";
    output(QStringLiteral("xdotool"), {"key", "Escape"});

    clickAt(QPoint(50, 50), 1); // left half: nothing happens
    clickAt(QPoint(300, 50), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks() == 1; }, 10000));
    QTest::qWait(300);
    EXPECT_EQ(clicks(), 1);
}

} // namespace
} // namespace tamberlo::launcher
