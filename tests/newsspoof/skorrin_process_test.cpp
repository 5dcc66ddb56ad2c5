// The built program started as the launcher starts it, on the X display.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <ostream>

void PrintTo(const QSize& size, std::ostream* os) {
    *os << size.width() << "x" << size.height();
}

namespace {

QString runTool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(10000))
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// Visible windows titled exactly "Vellatrix", waiting up to `ms` for one.
QStringList waitForWindows(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        const QString ids = runTool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--name"), QStringLiteral("^Vellatrix$")});
        if (!ids.isEmpty())
            return ids.split(QLatin1Char('\n'));
        QThread::msleep(200);
    }
    return {};
}

// The window's outer size: its client area as xdotool reports it plus the
// frame a window manager put around it (none without one).
QSize outerSize(const QString& window) {
    const QRegularExpressionMatch client =
        QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)"))
            .match(runTool({QStringLiteral("getwindowgeometry"), window}));
    if (!client.hasMatch())
        return QSize();
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")});
    xprop.waitForFinished(10000);
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QRegularExpressionMatch frame =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
            .match(QString::fromLatin1(xprop.readAllStandardOutput()));
    const auto extent = [&](int i) { return frame.hasMatch() ? frame.captured(i).toInt() : 0; };
    return QSize(client.captured(1).toInt() + extent(1) + extent(2),
                 client.captured(2).toInt() + extent(3) + extent(4));
}

// The outer size once the window has fitted itself into its frame.
QSize settledOuterSize(const QString& window, const QSize& expected) {
    QElapsedTimer timer;
    timer.start();
    QSize size = outerSize(window);
    while (size != expected && timer.elapsed() < 10000) {
        QThread::msleep(100);
        size = outerSize(window);
    }
    return size;
}

class SkorrinProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X display";
        const QString built =
            qEnvironmentVariable("TAMBERLO_BUILD_DIR") + QStringLiteral("/rundir/tool/b12.exe");
        ASSERT_TRUE(QFile::exists(built)) << built.toStdString();
        ASSERT_TRUE(QDir(run.path()).mkdir(QStringLiteral("tool")));
        exe = run.filePath(QStringLiteral("tool/b12.exe"));
        ASSERT_TRUE(QFile::copy(built, exe));
        // The token comes from the run directory's deployment.ini, one level up.
        QFile ini(run.filePath(QStringLiteral("deployment.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[deployment]\r\nLaunchToken=proc-Tok-7\r\n");
    }
    void TearDown() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    void start(const QStringList& args) {
        process.setProgram(exe);
        process.setArguments(args);
        process.start();
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    void expectCleanExit(int ms) {
        ASSERT_TRUE(process.waitForFinished(ms)) << "still running";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }

    QTemporaryDir run;
    QString exe;
    QProcess process;
};

TEST_F(SkorrinProcess, WrongTokenEndsAtOnceWithoutWindow) {
    // The built-in token is not this deployment's; case and extra bytes count.
    for (const char* arg : {"tamberlo-launch-5c1e", "PROC-TOK-7", "proc-Tok-7 ", ""}) {
        SCOPED_TRACE(arg);
        start({QString::fromUtf8(arg)});
        // A window or a message would keep it running.
        expectCleanExit(15000);
    }
    // Nor does it need a display for that.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    start({QStringLiteral("tamberlo-launch-5c1e")});
    expectCleanExit(15000);
}

TEST_F(SkorrinProcess, NoArgumentShowsTheMessageThenEndsWithZero) {
    start({});
    const QStringList boxes = waitForWindows(15000);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(process.state(), QProcess::Running);
    // The box, not the composer window.
    EXPECT_NE(outerSize(boxes[0]), QSize(652, 557));
    runTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), boxes[0]});
    runTool({QStringLiteral("key"), QStringLiteral("Return")});
    expectCleanExit(15000);
}

TEST_F(SkorrinProcess, TokenShowsTheComposerAndExitEndsWithZero) {
    start({QStringLiteral("proc-Tok-7")});
    const QStringList windows = waitForWindows(15000);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(settledOuterSize(windows[0], QSize(652, 557)), QSize(652, 557));
    EXPECT_EQ(process.state(), QProcess::Running);
    // "退出": window 8,8 + button 344,464 + half its size.
    runTool({QStringLiteral("mousemove"), QStringLiteral("--window"), windows[0],
             QStringLiteral("404"), QStringLiteral("484"), QStringLiteral("click"),
             QStringLiteral("1")});
    expectCleanExit(15000);
}

} // namespace
