// The launcher's start against a hostile or broken update server: answers up
// to the fetch cap and a server that never answers. The bounds are the
// user's limits (2 s from the bytes, 10 s for a silent server) with a wide
// margin; a parse that is quadratic in a line misses them by minutes.

#include "common/gbk.h"
#include "launcher/mainwindow/launcherapp.h"
#include "launcher/mainwindow/mainwindow.h"
#include "skin/skinlabel.h"
#include "skin/skintextbox.h"
#include "support/fakedialogs.h"
#include "support/recordingshell.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace tamberlo::launcher {
namespace {

using test::FakeDialogs;
using test::RecordingShell;
using test::TempRunDir;
using test::TestHttpServer;

// This is 16777216 bytes, the size that the long bodies below are filled up to.
constexpr qsizetype kCap = 16 * 1024 * 1024;

QByteArray gbk(const QString& text) {
    return toGbk(text);
}

// Each test gets a fresh server and run directory. It sets the server's answers first and then
// starts a LauncherApp, which finds the server through the deployment written here.
class HostileServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        run.makeCurrent();
        run.writeDeployment(server.baseUrl(),
                            QStringLiteral("AddressLookupPage=%1\nWebRadioPage=%2\n")
                                .arg(server.url("/ip/"), server.url("/radio/")));
        server.serve("/radio/", "<html><body>radio</body></html>", 200, "text/html");
    }

    TestHttpServer server;
    TempRunDir run;
    RecordingShell shell;
    FakeDialogs dialogs;
};

TEST_F(HostileServerTest, AnswersUpToTheFetchCapGiveTheMainWindowInTime) {
    QByteArray sections;
    // This makes about 1.9 MB, far below the cap: the load here is the number of sections, not the
    // length of a line. The version section is appended last, behind the other 100,000.
    for (int i = 0; i < 100000; ++i)
        sections += "[s" + QByteArray::number(i) + "]\r\nk=" + QByteArray::number(i) + "\r\n";
    sections += gbk(QStringLiteral("[版本]\r\n服务器最新版本=v4.0.5\r\n"));
    // The first case has no version section at all and must still reach the main window; the other
    // updateInfo bodies carry this one.
    const QByteArray sameVersion = gbk(QStringLiteral("[版本]\r\n服务器最新版本=v4.0.5\r\n"));
    const QByteArray ordinaryAnnouncement = gbk(QStringLiteral("公告"));
    const QByteArray ordinaryLookup = gbk(QStringLiteral("<div>您的IP是：10.1.2.3</div>"));
    const QByteArray feedbackKey = gbk(QStringLiteral("[其他]\r\n反馈地址="));
    // The filler is sized so that the whole is exactly kCap: 17 bytes of section and key, 16777166
    // of 'b', 2 of line end and 31 of version section make 16777216.
    const QByteArray bigValue =
        feedbackKey + QByteArray(kCap - feedbackKey.size() - 2 - sameVersion.size(), 'b') + "\r\n" +
        sameVersion;
    QByteArray gbkLine;
    // A round adds four GBK bytes, and kCap is a multiple of 4, so the line ends at exactly kCap
    // with no character cut in half.
    while (gbkLine.size() < kCap)
        gbkLine += gbk(QStringLiteral("公告"));
    const struct {
        const char* name;
        QByteArray updateInfo;
        QByteArray announcement;
        QByteArray lookup;
    } cases[] = {
        {"update information: one line of 16 MiB", QByteArray(kCap, 'a'), ordinaryAnnouncement,
         ordinaryLookup},
        {"update information: one value of 16 MiB", bigValue, ordinaryAnnouncement, ordinaryLookup},
        {"update information: 100,000 sections", sections, ordinaryAnnouncement, ordinaryLookup},
        {"announcement: one line of 16 MiB", sameVersion, gbkLine, ordinaryLookup},
        {"address page: 16 MiB between the markers", sameVersion, ordinaryAnnouncement,
         gbk(QStringLiteral("您")) + QByteArray(kCap - 16, 'c') + "</div>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.serve("/kestrin/kestringx.txt", c.updateInfo);
        server.serve("/kestrin/kestringg.txt", c.announcement);
        server.serve("/ip/", c.lookup);
        // The time runs from before the app is built, so it includes the transfers as well as the
        // parsing.
        QElapsedTimer t;
        t.start();
        LauncherApp app;
        EXPECT_EQ(app.start(), StartupResult::MainWindowShown);
        ASSERT_NE(app.mainWindow(), nullptr);
        EXPECT_TRUE(app.mainWindow()->isVisible());
        EXPECT_LT(t.elapsed(), 20000);
        // The record is not cleared between cases, so this also fails if an earlier case showed a
        // box.
        EXPECT_TRUE(dialogs.skin.empty());
    }
}

TEST_F(HostileServerTest, SilentServerGivesTheFailureBoxWithinTenSeconds) {
    server.stall("/kestrin/kestringx.txt");
    // The value -1 means that no box was shown, which the check for at least 0 below tells apart
    // from a box shown at once.
    qint64 boxAfterMs = -1;
    QElapsedTimer t;
    // The time is taken while the box is up, because that is when the user learns of the failure;
    // the return of start() would also count the closing.
    dialogs.whileShown = [&](const SkinMessageOptions&) { boxAfterMs = t.elapsed(); };
    t.start();
    LauncherApp app;
    EXPECT_EQ(app.start(), StartupResult::ServerUnreachable);
    ASSERT_EQ(dialogs.skin.size(), 1u);
    EXPECT_EQ(dialogs.skin[0].text, serverUnreachableText());
    EXPECT_GE(boxAfterMs, 0);
    EXPECT_LT(boxAfterMs, 10000);
}

} // namespace
} // namespace tamberlo::launcher
