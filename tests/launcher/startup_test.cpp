// Start-up sequence against a local server: the kept copy of the update
// information, the order of the server requests, the version check and the
// unreachable-server path.

#include "common/deployment.h"
#include "common/files.h"
#include "common/gbk.h"
#include "launcher/startup/homepagedata.h"
#include "launcher/startup/startupfetches.h"
#include "launcher/startup/startupsequence.h"
#include "launcher/startup/versioncheck.h"
#include "support/recordingshell.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tamberlo::launcher {
namespace {

using test::RecordingShell;
using test::TempRunDir;
using test::TestHttpServer;

// Records what the sequence asks of the windows; the main window fetches its
// home page data like the real one does.
class FakeWindows : public StartupWindows {
public:
    // Each override appends one word, so comparing calls with a list checks both which windows
    // were asked for and in what order.
    void showServerUnreachable() override { calls.push_back("box"); }
    void createMainWindow() override {
        calls.push_back("main");
        // The home page data is loaded inside this call. That is why its requests reach the server
        // after the one for the update information, and not at all when no main window is created.
        // An empty loadHome falls back to fetching on demand.
        home = loadHome ? loadHome() : loadHomePageData();
    }
    void openNewVersionWindow() override { calls.push_back("newversion"); }

    std::vector<std::string> calls;
    HomePageData home;
    std::function<HomePageData()> loadHome; // default: fetch on demand
};

// Expects bare "\n" line ends: text that already had "\r\n" would come out with "\r\r\n".
QByteArray gbkIni(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return toGbk(t);
}

class StartupTest : public ::testing::Test {
protected:
    // The update information is deliberately not served here; each test that needs it arranges its
    // own. The address page must be in the deployment for "/ip/" to be asked for.
    void SetUp() override {
        run.writeDeployment(server.baseUrl(),
                            QStringLiteral("AddressLookupPage=%1\n").arg(server.url("/ip/")));
        server.serve("/kestrin/kestringg.txt", toGbk(QStringLiteral("今日公告")));
        server.serve("/ip/", toGbk(QStringLiteral("<div>您的IP是：[10.0.0.8] 来自：杭州</div>")));
    }
    QByteArray keptCopy() const { return readWholeFile(run.file(QStringLiteral("gjxgx.ini"))); }

    TestHttpServer server;
    TempRunDir run;
    RecordingShell shell;
    FakeWindows windows;
};

TEST_F(StartupTest, KeepsServedBytesUnchangedAndFetchesInOrder) {
    // NUL bytes, no final line break and odd spacing must all survive.
    const QByteArray served =
        gbkIni(QStringLiteral("[版本]\n服务器最新版本 = v4.0.5 \n更新时间=2014年\n")) +
        QByteArray("\0tail", 5);
    // The tail's length of 5 is passed explicitly because a QByteArray built from the bare literal
    // would stop at the leading NUL and be empty.
    server.serve("/kestrin/kestringx.txt", served);
    // An older, different copy is put in place, so the test proves replacement and not just
    // creation.
    run.writeBytes(QStringLiteral("gjxgx.ini"), "[old]\r\nstale=1\r\n");

    EXPECT_EQ(runStartupSequence(windows), StartupResult::MainWindowShown);

    EXPECT_EQ(keptCopy(), served);
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"main"}));
    // The first request belongs to the sequence itself, the other two to the main window's home
    // page data.
    EXPECT_EQ(
        server.requestedPaths(),
        (std::vector<std::string>{"/kestrin/kestringx.txt", "/kestrin/kestringg.txt", "/ip/"}));
    EXPECT_EQ(windows.home.announcement, QStringLiteral("今日公告"));
    EXPECT_EQ(windows.home.addressLine, QStringLiteral("您的IP是：[10.0.0.8] 来自：杭州"));
    // The blanks around the value are gone here although the kept copy still has them: trimming
    // belongs to reading, not to storing.
    EXPECT_EQ(windows.home.serverVersion, QStringLiteral("v4.0.5"));
    EXPECT_TRUE(shell.openedAddresses().isEmpty());
}

TEST_F(StartupTest, RewritesTheCopyEvenWhenIdentical) {
    const QByteArray served = gbkIni(QStringLiteral("[版本]\n服务器最新版本=v4.0.5\n"));
    server.serve("/kestrin/kestringx.txt", served);
    const QString path = run.file(QStringLiteral("gjxgx.ini"));
    run.writeBytes(QStringLiteral("gjxgx.ini"), served);
    {
        // The content will be the same before and after, so only the modification time can reveal
        // a write. It is set back three days, and the inner scope closes the file before the
        // sequence writes to it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                  QFileDevice::FileModificationTime));
    }
    const QDateTime before = QFileInfo(path).lastModified();

    runStartupSequence(windows);

    EXPECT_EQ(keptCopy(), served);
    // A rewritten file is about three days newer than before, an untouched one exactly as old. The
    // one-day margin between them keeps coarse file system times from deciding the result.
    EXPECT_GT(QFileInfo(path).lastModified(), before.addDays(1));
}

TEST_F(StartupTest, NewVersionWindowOnlyWhenTheAnnouncedVersionDiffers) {
    struct Case {
        const char* name;
        QString ini;
        bool newVersion;
    };
    // The own version is v4.0.5, and the comparison is for difference, not order: v4.0.4 and
    // V4.0.5 open the window just as v4.1.0 does. A missing key means no news, but a key with an
    // empty value counts as different. One matching pair of quotes is dropped, while a lone quote
    // stays part of the value and makes it differ.
    const Case cases[] = {
        {"same version", QStringLiteral("[版本]\n服务器最新版本=v4.0.5\n"), false},
        {"key missing", QStringLiteral("[版本]\n更新时间=2014年01月01日\n"), false},
        {"section without keys", QStringLiteral("[版本]\n"), false},
        {"no ini format at all", QStringLiteral("not an ini file"), false},
        {"lower version", QStringLiteral("[版本]\n服务器最新版本=v4.0.4\n"), true},
        {"higher version", QStringLiteral("[版本]\n服务器最新版本=v4.1.0\n"), true},
        {"capital V", QStringLiteral("[版本]\n服务器最新版本=V4.0.5\n"), true},
        {"empty value", QStringLiteral("[版本]\n服务器最新版本=\n"), true},
        {"quoted same version", QStringLiteral("[版本]\n服务器最新版本=\"v4.0.5\"\n"), false},
        {"single-quoted, blanks outside", QStringLiteral("[版本]\n服务器最新版本= 'v4.0.5' \n"),
         false},
        {"unmatched quote stays", QStringLiteral("[版本]\n服务器最新版本=\"v4.0.5\n"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.serve("/kestrin/kestringx.txt", gbkIni(c.ini));
        // The recorder is new for each case, so calls starts empty.
        FakeWindows w;
        EXPECT_EQ(runStartupSequence(w), StartupResult::MainWindowShown);
        const std::vector<std::string> expected =
            c.newVersion ? std::vector<std::string>{"main", "newversion"}
                         : std::vector<std::string>{"main"};
        EXPECT_EQ(w.calls, expected);
    }
}

TEST_F(StartupTest, SkinHintNeedsTheMarkerAndAnUnchangedVersion) {
    struct Case {
        bool marker;
        QString version;
        bool hintAtStart;
    };
    // All four combinations are listed, so neither condition can be dropped unnoticed: only the
    // marker together with the own version gives the hint.
    const Case cases[] = {
        {true, QStringLiteral("v4.0.5"), true},
        {true, QStringLiteral("v4.0.6"), false},
        {false, QStringLiteral("v4.0.5"), false},
        {false, QStringLiteral("v4.0.6"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker ? "marker present" : "no marker");
        SCOPED_TRACE(c.version.toStdString());
        // The cases share one run directory, so a marker left by the previous case must go first.
        // The marker is written empty: its presence counts, not its content.
        QFile::remove(run.file(QStringLiteral("temporarypf")));
        if (c.marker)
            run.writeBytes(QStringLiteral("temporarypf"), QByteArray());
        server.serve("/kestrin/kestringx.txt",
                     gbkIni(QStringLiteral("[版本]\n服务器最新版本=%1\n").arg(c.version)));
        FakeWindows w;
        // The hint function takes no version, so the sequence has to run first to bring in the one
        // served for this case.
        runStartupSequence(w);
        EXPECT_EQ(showSkinHintAtStart(), c.hintAtStart);
        // The marker must also come through the sequence as it was, even when the version differs
        // and no hint is shown.
        EXPECT_EQ(skinHintMarkerPresent(), c.marker);
    }
}

TEST_F(StartupTest, UnreachableOrEmptyServerShowsTheBoxThenTheChatAndKeepsTheOldCopy) {
    const QByteArray old = gbkIni(QStringLiteral("[版本]\n服务器最新版本=v4.0.1\n"));
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // The last case points the deployment at a port with no server and nothing points it back, so
    // cases that need the local server must stand before it.
    const Case cases[] = {
        {"empty body", [&] { server.serve("/kestrin/kestringx.txt", QByteArray()); }},
        {"not found", [&] { server.serveStatus("/kestrin/kestringx.txt", 404); }},
        {"nothing listening", [&] { run.writeDeployment(QStringLiteral("http://127.0.0.1:1")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        run.writeBytes(QStringLiteral("gjxgx.ini"), old);
        // A recorder per case keeps the expected list at one address; a shared one would collect a
        // chat from every case.
        RecordingShell chats;
        FakeWindows w;

        EXPECT_EQ(runStartupSequence(w), StartupResult::ServerUnreachable);

        // "box" alone also proves that no main window was created after the failure.
        EXPECT_EQ(w.calls, (std::vector<std::string>{"box"}));
        EXPECT_EQ(chats.openedAddresses(),
                  QStringList{QStringLiteral("tencent://message/?uin=") +
                              deployment().supportContact1 + QStringLiteral("&Site=QQ&Menu=yes")});
        // A failed or empty answer must not overwrite the last good copy.
        EXPECT_EQ(keptCopy(), old);
    }
}

// The launcher starts its fetches before it needs them; the server must see
// exactly what it sees when each file is fetched on demand.
TEST_F(StartupTest, FetchesMadeAheadAskTheSameOfTheServer) {
    // The version differs from the own one, so the successful case also covers the new version
    // window.
    const QByteArray info = gbkIni(QStringLiteral("[版本]\n服务器最新版本=v4.1.0\n"));
    struct Case {
        const char* name;
        std::function<void()> arrange;
        StartupResult result;
        std::vector<std::string> calls;
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {"server answers",
         [&] { server.serve("/kestrin/kestringx.txt", info); },
         StartupResult::MainWindowShown,
         {"main", "newversion"},
         {"/kestrin/kestringx.txt", "/kestrin/kestringg.txt", "/ip/"}},
        {"update information missing",
         [&] { server.serveStatus("/kestrin/kestringx.txt", 404); },
         StartupResult::ServerUnreachable,
         {"box"},
         {"/kestrin/kestringx.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Both ways of fetching are held to the same expected values, so any difference between
        // them fails one of the two runs.
        for (bool ahead : {false, true}) {
            SCOPED_TRACE(ahead ? "fetched ahead" : "fetched on demand");
            // Requests and the kept copy would carry over from the previous run; clearing both
            // makes the checks below speak for this run only.
            server.clearRequests();
            QFile::remove(run.file(QStringLiteral("gjxgx.ini")));
            FakeWindows w;
            StartupResult r;
            if (ahead) {
                // The lambda holds fetches by reference, so the object has to live until the
                // sequence returns. It does, as loadHome is called only from createMainWindow()
                // during that call.
                StartupFetches fetches;
                w.loadHome = [&] {
                    return homePageData(fetches.announcement(), fetches.addressLookupPage());
                };
                r = runStartupSequence(w, fetches.updateInfo(), UpdateInfoCopy::Written);
            } else {
                r = runStartupSequence(w);
            }
            EXPECT_EQ(r, c.result);
            EXPECT_EQ(w.calls, c.calls);
            // In the failing case this allows the update information alone: fetching ahead must
            // not ask for the announcement or the address page before that first answer is good.
            EXPECT_EQ(server.requestedPaths(), c.requests);
            if (r == StartupResult::MainWindowShown) {
                EXPECT_EQ(keptCopy(), info);
                EXPECT_EQ(w.home.announcement, QStringLiteral("今日公告"));
                EXPECT_EQ(w.home.addressLine, QStringLiteral("您的IP是：[10.0.0.8] 来自：杭州"));
                EXPECT_EQ(w.home.serverVersion, QStringLiteral("v4.1.0"));
            } else {
                // The copy was removed before the run, so a file here would mean that a failed
                // fetch had created one.
                EXPECT_FALSE(QFile::exists(run.file(QStringLiteral("gjxgx.ini"))));
            }
        }
    }
}

TEST_F(StartupTest, HomePageDataWhenTheServerGivesNothing) {
    // An error status and an empty body are two ways of giving nothing. The announcement becomes
    // empty, while the address line falls back to "您".
    server.serveStatus("/kestrin/kestringg.txt", 500);
    server.serve("/ip/", QByteArray());
    const HomePageData d = loadHomePageData();
    EXPECT_TRUE(d.announcement.isEmpty());
    EXPECT_EQ(d.addressLine, QStringLiteral("您"));
    EXPECT_TRUE(d.serverVersion.isEmpty()); // no gjxgx.ini: empty, not the own version
    EXPECT_TRUE(d.releaseTime.isEmpty());
}

TEST_F(StartupTest, ForumAddressFromTheCopyOrTheDeployment) {
    // The default must not be empty, or the checks against it could not be told apart from the
    // present-but-empty case below.
    ASSERT_FALSE(deployment().forumAddress.isEmpty());
    EXPECT_EQ(forumAddress(), deployment().forumAddress); // no file
    run.writeBytes(QStringLiteral("gjxgx.ini"), gbkIni(QStringLiteral("[其他]\n反馈地址=x\n")));
    EXPECT_EQ(forumAddress(), deployment().forumAddress); // no key
    run.writeBytes(QStringLiteral("gjxgx.ini"), gbkIni(QStringLiteral("[其他]\n官方论坛=\n")));
    EXPECT_EQ(forumAddress(), QString()); // present but empty stays empty
    run.writeBytes(QStringLiteral("gjxgx.ini"),
                   gbkIni(QStringLiteral("[其他]\n官方论坛=http://bbs.example/\n")));
    EXPECT_EQ(forumAddress(), QStringLiteral("http://bbs.example/"));
}

} // namespace
} // namespace tamberlo::launcher
