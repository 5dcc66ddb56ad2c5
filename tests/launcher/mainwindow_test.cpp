// The main window as the start-up builds it: home page contents from the
// server and gjxgx.ini, navigation between the pages, the skin hint and the
// start look; and the launcher's own handling of an unreachable server.

#include "common/colour.h"
#include "common/deployment.h"
#include "common/files.h"
#include "common/gbk.h"
#include "launcher/catalogue/toolcatalogue.h"
#include "launcher/mainwindow/inclusionpanel.h"
#include "launcher/mainwindow/launcherapp.h"
#include "launcher/mainwindow/mainwindow.h"
#include "launcher/mainwindow/menuset.h"
#include "launcher/mainwindow/trayicon.h"
#include "launcher/startup/startupfetches.h"
#include "launcher/windows/aboutwindow.h"
#include "launcher/windows/sidewebpanel.h"
#include "skin/navigationtab.h"
#include "skin/skinbutton.h"
#include "skin/skingroupbox.h"
#include "skin/skinhyperlink.h"
#include "skin/skinlabel.h"
#include "skin/skinlist.h"
#include "skin/skintextbox.h"
#include "skin/skintitlebutton.h"
#include "support/fakedialogs.h"
#include "support/recordingshell.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

namespace tamberlo::launcher {
namespace {

using test::FakeDialogs;
using test::RecordingShell;
using test::TempRunDir;
using test::TestHttpServer;

// Takes its text by value because replace() edits it in place. The input must use bare "\n" line
// ends: each becomes "\r\n", so a text that already held "\r\n" would end up with "\r\r\n".
QByteArray gbkIni(QString text) {
    return toGbk(text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

// Used in two roles: SetUp serves it as the server's kestringx.txt, and keepUpdateInfo writes it
// as the local gjxgx.ini. Its version equals the one the tests expect of the program itself,
// v4.0.5, so no newer version is on offer. SuccessfulStartShowsTheMainWindow compares the kept
// file with it byte for byte.
const QString kUpdateInfo =
    QStringLiteral("[版本]\n服务器最新版本=v4.0.5\n更新时间=2014年01月01日\n"
                   "[其他]\n反馈地址=http://fb.example/\n");

// Gives each test its own local server, run directory and recorders for started programs and
// dialogs. SetUp points the deployment at the server and registers the home page's answers; a test
// that wants other answers registers the same path again before it builds a window.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        run.makeCurrent();
        // The update server is given as a base address to which the launcher adds its /kestrin/
        // paths, while the two pages are given in full. The catalogue's list files are not served
        // here, but requests for them are still recorded and can be checked for order.
        run.writeDeployment(server.baseUrl(),
                            QStringLiteral("AddressLookupPage=%1\nWebRadioPage=%2\n")
                                .arg(server.url("/ip/"), server.url("/radio/")));
        server.serve("/kestrin/kestringx.txt", gbkIni(kUpdateInfo));
        server.serve("/kestrin/kestringg.txt", toGbk(QStringLiteral("公告第一行\r\n第二行")));
        // The page wraps the text in a div; the address label is expected to show only what is
        // inside it.
        server.serve("/ip/", toGbk(QStringLiteral("<div>您的IP是：[10.1.2.3] 来自：深圳</div>")));
        server.serve("/radio/", "<html><body>radio</body></html>", 200, "text/html");
    }

    // What the start-up does before the window: keep the update information.
    void keepUpdateInfo(const QString& ini) {
        // Replaces the whole copy, so sections left out of the argument are gone for the window
        // built next. Call it before building that window.
        run.writeBytes(QStringLiteral("gjxgx.ini"), gbkIni(ini));
    }

    TestHttpServer server;
    TempRunDir run;
    RecordingShell shell;
    FakeDialogs dialogs;
};

TEST_F(MainWindowTest, HomePageShowsWhatTheServerAndTheCopySay) {
    keepUpdateInfo(kUpdateInfo);
    // The window is neither shown nor given time before the checks below, so the announcement and
    // the address must already be fetched and filled in when the constructor returns.
    MainWindow w;

    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tamberlo"));
    EXPECT_EQ(w.size(), QSize(651, 445));
    EXPECT_EQ(w.pos(), QPoint(50, 50));
    EXPECT_EQ(w.styleFlags(), 119);
    EXPECT_EQ(w.titleLabel()->text(), QStringLiteral("Tamberlo  v4.0.5"));
    EXPECT_EQ(w.titleLabel()->geometry(), QRect(28, 10, 300, 20));
    EXPECT_EQ(w.feedbackLink()->text(), QStringLiteral("反馈"));
    EXPECT_EQ(w.feedbackLink()->target(), QStringLiteral("http://fb.example/"));
    EXPECT_EQ(w.feedbackLink()->toolTip(), QStringLiteral("我要反馈"));

    // The server sends "\r\n" between the two lines; the box gives them back with a single "\n".
    EXPECT_EQ(w.announcementBox()->text(), QStringLiteral("公告第一行\n第二行"));
    EXPECT_TRUE(w.announcementBox()->isReadOnly());
    // mapTo gives positions in window coordinates, so these numbers hold whatever widget is the
    // direct parent. The pages start at y = 96, so y = 110 in the window is y = 14 on a page.
    EXPECT_EQ(w.announcementBox()->mapTo(&w, QPoint(0, 0)), QPoint(433, 110));
    EXPECT_EQ(w.addressLabel()->text(), QStringLiteral("您的IP是：[10.1.2.3] 来自：深圳"));
    EXPECT_EQ(w.addressLabel()->mapTo(&w, QPoint(0, 0)), QPoint(10, 415));
    EXPECT_EQ(w.versionLabel(0)->text(), QStringLiteral("当前使用版本：v4.0.5"));
    EXPECT_EQ(w.versionLabel(1)->text(), QStringLiteral("服务器最新版本：v4.0.5"));
    // The caption of the update time and its value are two labels, 2 and 3, whereas labels 0 and 1
    // hold caption and value together. Without a value, label 3 is therefore empty and label 1
    // keeps its caption.
    EXPECT_EQ(w.versionLabel(2)->text(), QStringLiteral("服务器最新版本更新时间："));
    EXPECT_EQ(w.versionLabel(3)->text(), QStringLiteral("2014年01月01日"));
    EXPECT_EQ(w.versionLabel(3)->mapTo(&w, QPoint(0, 0)), QPoint(432, 360));
    EXPECT_EQ(w.shareLabel()->text(), QStringLiteral("分享到："));
    EXPECT_EQ(w.shareLabel()->mapTo(&w, QPoint(0, 0)), QPoint(435, 393));
    EXPECT_EQ(w.sharePanel()->mapTo(&w, QPoint(0, 0)), QPoint(432, 295));

    // The side panel is a child of the window and not of page 1, so hiding page 1 does not hide
    // it. Navigation has to show and hide it separately, which the tab test checks.
    EXPECT_EQ(w.sidePanel()->parentWidget(), &w);
    EXPECT_EQ(w.sidePanel()->geometry(), QRect(13, 110, 417, 303));

    const QStringList captions = {"首页",     "扣扣辅助", "恶搞娱乐",
                                  "外部文件", "名站导航", "关于我们"};
    // Tabs count from 1 and the captions list from 0. Each tab is 80 wide after a margin of 10, so
    // tab 1 starts at x = 10 and tab 6 at 5 * 80 + 10 = 410.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(w.tab(i)->caption(), captions[i - 1]);
        EXPECT_EQ(w.tab(i)->geometry(), QRect((i - 1) * 80 + 10, 30, 80, 75));
    }
    // Only five pages for six tabs: the sixth tab opens the about window. All pages share one
    // rectangle that ends at the window's bottom edge, 96 + 349 = 445. The tabs reach down to 30 +
    // 75 = 105, so they overlap the pages by 9 pixels.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(w.page(i)->geometry(), QRect(0, 96, 651, 349));

    ASSERT_NE(w.titleButton(4), nullptr);
    EXPECT_EQ(w.titleButton(4)->toolTip(), QStringLiteral("关闭"));
    EXPECT_EQ(w.titleButton(16)->toolTip(), QStringLiteral("最小化"));
    EXPECT_EQ(w.titleButton(64)->toolTip(), QStringLiteral("更换外观"));
    EXPECT_TRUE(w.titleButton(32)->toolTip().isEmpty());

    // The fetches come before the window shows anything; the two lists and
    // then the inclusion agreement follow in the background.
    QSignalSpy agreement(w.inclusionPanel(), &InclusionPanel::agreementLoaded);
    // The agreement is the last thing asked for, so once its signal has come all five requests are
    // on record and the list below can be compared as a whole.
    ASSERT_TRUE(agreement.wait(10000));
    // The comparison is exact, so it also shows that the window does not ask for kestringx.txt
    // itself: the update information comes from the kept copy.
    EXPECT_EQ(server.requestedPaths(),
              (std::vector<std::string>{"/kestrin/kestringg.txt", "/ip/", "/kestrin/toolwbrj.txt",
                                        "/kestrin/toolmzdh.txt", "/kestrin/toolslgz.txt"}));
}

TEST_F(MainWindowTest, EmptyServerAnswersAndNoCopyGiveEmptyTexts) {
    server.serve("/kestrin/kestringg.txt", QByteArray());
    // Replaces the page registered in SetUp. A failed lookup is expected to leave the label with
    // the single character below, not an empty text.
    server.serveStatus("/ip/", 404);
    MainWindow w;
    EXPECT_TRUE(w.announcementBox()->text().isEmpty());
    EXPECT_EQ(w.addressLabel()->text(), QStringLiteral("您"));
    EXPECT_EQ(w.versionLabel(1)->text(), QStringLiteral("服务器最新版本："));
    EXPECT_TRUE(w.versionLabel(3)->text().isEmpty());
    EXPECT_TRUE(w.feedbackLink()->target().isEmpty());
}

TEST_F(MainWindowTest, EachTabShowsItsPageAndTheWebPanelOnlyOnTheHomePage) {
    keepUpdateInfo(kUpdateInfo);
    MainWindow w;
    int cleared = 0, hidden = 0;
    std::vector<int> inclusionShown;
    int gridRedrawn = 0;
    // The hooks go in by position: selections cleared, hidden, inclusion panel shown for a tab,
    // grid redrawn. They are set before the first click, so the counters cover every click of the
    // loop.
    w.setNavigationHooks({[&] { ++cleared; }, [&] { ++hidden; },
                          [&](int tab) { inclusionShown.push_back(tab); }, [&] { ++gridRedrawn; }});
    w.show();

    // Start state: page 1 with the panel, tab 1 selected.
    EXPECT_TRUE(w.page(1)->isVisible());
    EXPECT_TRUE(w.sidePanel()->isVisible());
    EXPECT_TRUE(w.tab(1)->isSelected());
    // currentPage() counts from 0 while page() and tab() count from 1: tab 4 gives currentPage()
    // 3.
    EXPECT_EQ(w.currentPage(), 0);

    // Visits all five pages out of order, leaves the home page and comes back, then clicks tab 1
    // again while it is already selected. The repeated click must clear the selections like the
    // others.
    for (int i : {4, 2, 5, 3, 1, 1}) {
        SCOPED_TRACE(i);
        const int clearedBefore = cleared;
        const size_t shownBefore = inclusionShown.size();
        w.tab(i)->click();
        // isVisible() is true only if the window itself is shown as well, so these checks depend
        // on the show() above.
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(w.page(k)->isVisible(), k == i) << "page " << k;
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(w.tab(k)->isSelected(), k == i) << "tab " << k;
        EXPECT_EQ(w.currentPage(), i - 1);
        EXPECT_EQ(w.sidePanel()->isVisible(), i == 1);
        EXPECT_EQ(cleared, clearedBefore + 1);
        // Only pages 4 and 5 take the inclusion panel; for the other tabs the list must not grow.
        EXPECT_EQ(inclusionShown.size(), shownBefore + ((i == 4 || i == 5) ? 1 : 0));
    }
    EXPECT_EQ(inclusionShown, (std::vector<int>{4, 5}));
    // One call for each of the six clicks, the repeated one included. The grid below is redrawn
    // once, as tab 3 is clicked once.
    EXPECT_EQ(hidden, 6);
    EXPECT_EQ(gridRedrawn, 1);
}

// Pages 2 to 5 hold the catalogue, whose lists are asked for after the home
// page's files; clicks on the window reach it.
TEST_F(MainWindowTest, CatalogueFillsPagesTwoToFiveAfterTheHomePage) {
    keepUpdateInfo(kUpdateInfo);
    // Writes the deployment again with a launch token, before the window is built. The token is
    // expected further down as the only argument of both started tools.
    run.writeDeployment(server.baseUrl(),
                        QStringLiteral("AddressLookupPage=%1\nWebRadioPage=%2\nLaunchToken=tok\n")
                            .arg(server.url("/ip/"), server.url("/radio/")));
    // One tool per line, with name, size, date and address parted by "|". One line here makes
    // externalRowCount() 1.
    server.serve("/kestrin/toolwbrj.txt",
                 toGbk(QStringLiteral("取色器|1MB|t1|http://s/c01.exe\r\n")));
    server.serve("/kestrin/toolmzdh.txt", toGbk(QStringLiteral("官网|2014年|http://s/\r\n")));
    // The content need not be runnable, as the recording shell notes the start and runs nothing.
    // a01.exe belongs to the assistant list's first row and b12.exe to grid button 12.
    run.writeBytes(QStringLiteral("tool/a01.exe"), "tool");
    run.writeBytes(QStringLiteral("tool/b12.exe"), "tool");

    MainWindow w;
    ToolCatalogue* c = w.catalogue();
    ASSERT_NE(c, nullptr);
    QSignalSpy sites(c, &ToolCatalogue::sitesLoaded);
    QSignalSpy agreement(w.inclusionPanel(), &InclusionPanel::agreementLoaded);
    ASSERT_TRUE(sites.wait(20000));
    EXPECT_EQ(c->externalRowCount(), 1);
    EXPECT_EQ(c->siteRowCount(), 1);
    // The agreement may arrive while the sites are still being waited for. wait() looks only for a
    // further signal and would then time out, so the count is checked first.
    ASSERT_TRUE(agreement.count() == 1 || agreement.wait(10000));
    EXPECT_EQ(server.requestedPaths(),
              (std::vector<std::string>{"/kestrin/kestringg.txt", "/ip/", "/kestrin/toolwbrj.txt",
                                        "/kestrin/toolmzdh.txt", "/kestrin/toolslgz.txt"}));
    EXPECT_EQ(c->assistantList()->parentWidget(), w.page(2));
    EXPECT_EQ(c->gridButton(1)->parentWidget(), w.page(3));
    EXPECT_EQ(c->externalFilesList()->parentWidget(), w.page(4));
    EXPECT_EQ(c->siteList()->parentWidget(), w.page(5));
    ASSERT_NE(c->externalFilesMenu(), nullptr);
    ASSERT_NE(c->siteMenu(), nullptr);
    w.show();

    // A double-click on an assistant row and a click on grid button 12, both
    // through the window's element events.
    w.tab(2)->click();
    // Rows count from 1, and rowRect is in the list's own coordinates, which is what mouseDClick
    // expects for a position inside that widget.
    QTest::mouseDClick(c->assistantList(), Qt::LeftButton, {},
                       c->assistantList()->rowRect(1).center());
    w.tab(3)->click();
    QTest::mouseClick(c->gridButton(12), Qt::LeftButton);
    const auto starts = shell.starts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].path, QDir::toNativeSeparators(run.file(QStringLiteral("tool/a01.exe"))));
    EXPECT_EQ(starts[1].path, QDir::toNativeSeparators(run.file(QStringLiteral("tool/b12.exe"))));
    for (const auto& s : starts)
        EXPECT_EQ(s.arguments, QStringList{QStringLiteral("tok")});

    // Every tab click clears the three selections.
    for (int tab : {2, 4, 5, 1}) {
        SCOPED_TRACE(tab);
        // Selected anew in every round, because the click of the round before has cleared all
        // three lists. Row 0 stands for no selection.
        c->assistantList()->setSelectedRow(1);
        c->externalFilesList()->setSelectedRow(1);
        c->siteList()->setSelectedRow(1);
        w.tab(tab)->click();
        EXPECT_EQ(c->assistantList()->selectedRow(), 0);
        EXPECT_EQ(c->externalFilesList()->selectedRow(), 0);
        EXPECT_EQ(c->siteList()->selectedRow(), 0);
    }
}

TEST_F(MainWindowTest, AboutTabKeepsThePageAndItsTabAndOpensTheAboutWindow) {
    keepUpdateInfo(kUpdateInfo);
    MainWindow w;
    int aboutOpened = 0;
    bool page3VisibleDuringAbout = false;
    // Stands in for opening the real about window. The callback runs inside the click, so it can
    // record whether page 3 was still visible at that moment.
    w.setAboutOpener([&] {
        ++aboutOpened;
        page3VisibleDuringAbout = w.page(3)->isVisible();
    });
    w.show();
    w.tab(3)->click();

    w.tab(6)->click();

    EXPECT_EQ(aboutOpened, 1);
    EXPECT_TRUE(page3VisibleDuringAbout);
    EXPECT_TRUE(w.page(3)->isVisible());
    // Index 2 is page 3: the click on tab 6 has not moved the current page.
    EXPECT_EQ(w.currentPage(), 2);
    EXPECT_TRUE(w.tab(3)->isSelected());
    EXPECT_FALSE(w.tab(6)->isSelected());
    EXPECT_FALSE(w.sidePanel()->isVisible());
}

TEST_F(MainWindowTest, SkinHintBalloonOnlyWithMarkerAndSameVersion) {
    struct Case {
        bool marker;
        const char* version;
        bool balloon;
    };
    const Case cases[] = {{true, "v4.0.5", true},
                          {true, "v4.0.6", false},
                          {false, "v4.0.5", false},
                          {false, "v4.0.6", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.marker ? "marker, " : "no marker, ") + c.version);
        // All four cases share one run directory, so the marker of an earlier case has to go
        // first. Only the file's existence counts; it is written empty.
        QFile::remove(run.file(QStringLiteral("temporarypf")));
        if (c.marker)
            run.writeBytes(QStringLiteral("temporarypf"), QByteArray());
        // The version in the copy is compared with the program's own, v4.0.5: v4.0.6 means an
        // update is waiting, and then no hint is shown even with the marker.
        keepUpdateInfo(QStringLiteral("[版本]\n服务器最新版本=%1\n").arg(QLatin1String(c.version)));
        dialogs.balloons.clear();
        MainWindow w;
        w.present();
        ASSERT_EQ(dialogs.balloons.size(), c.balloon ? 1u : 0u);
        if (c.balloon) {
            // The balloon's position is in screen coordinates and follows the window. With the
            // window at (50, 50) it is (586, 70).
            EXPECT_EQ(dialogs.balloons[0].pos, QPoint(w.x() + 536, w.y() + 20));
            EXPECT_EQ(dialogs.balloons[0].text,
                      QStringLiteral("亲，试试点这里吧，选择您喜欢的皮肤吧！"));
            EXPECT_EQ(dialogs.balloons[0].icon, 0);
        }
    }
}

TEST_F(MainWindowTest, StartsWithTheSkinPictureOrTheChosenColour) {
    keepUpdateInfo(kUpdateInfo);
    run.writeBytes(QStringLiteral("UI/skin/Color.txt"), "65280"); // green
    // An empty file is no picture, so the window falls back to the colour in Color.txt, where
    // 65280 is the decimal form of 0x00FF00.
    run.writeBytes(QStringLiteral("UI/skin/skin.png"), QByteArray());
    {
        MainWindow w;
        EXPECT_FALSE(w.hasSkinPicture());
        EXPECT_EQ(w.backgroundColour(), argbFromColour(0x00FF00));
    }
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(run.file(QStringLiteral("UI/skin/skin.png")), "PNG");
    {
        // Color.txt is still there, but a picture that loads takes precedence: the background is
        // the default one and not the green.
        MainWindow w;
        EXPECT_TRUE(w.hasSkinPicture());
        EXPECT_EQ(w.backgroundColour(), SkinWindow::DefaultBackground);
    }
}

TEST_F(MainWindowTest, AboutWindowShowsTheVersionAndTheForumEachTime) {
    // The copy holds only the forum address, yet the version label below still reads v4.0.5, so
    // that number comes from the program and not from the copy.
    keepUpdateInfo(QStringLiteral("[其他]\n官方论坛=http://bbs.example/t\n"));
    for (int round = 0; round < 2; ++round) {
        AboutWindow a;
        EXPECT_EQ(a.windowTitle(), QStringLiteral("关于我们"));
        EXPECT_EQ(a.versionLabel()->text(), QStringLiteral("(v4.0.5)"));
        EXPECT_EQ(a.forumLink()->text().contains(QStringLiteral("官方论坛：http://bbs.example/t")),
                  true);
        EXPECT_EQ(a.forumTarget(), QStringLiteral("http://bbs.example/t"));
        // Emits the label's signal in place of a mouse click. The "#" passed along is not what
        // gets opened: the shell is expected to receive the forum address, once per round.
        emit a.forumLink()->linkActivated(QStringLiteral("#"));
    }
    EXPECT_EQ(shell.openedAddresses(), QStringList({QStringLiteral("http://bbs.example/t"),
                                                    QStringLiteral("http://bbs.example/t")}));

    // A key that is present but empty leaves the caption with nothing after it. Only with the copy
    // gone altogether, as tested next, is the deployment's forum address expected.
    keepUpdateInfo(QStringLiteral("[其他]\n官方论坛=\n"));
    AboutWindow empty;
    EXPECT_EQ(QTextDocumentFragment::fromHtml(empty.forumLink()->text()).toPlainText(),
              QStringLiteral("官方论坛："));

    QFile::remove(run.file(QStringLiteral("gjxgx.ini")));
    AboutWindow fallback;
    EXPECT_EQ(fallback.forumTarget(), deployment().forumAddress);
}

// The launcher proper starts its fetches before the application is set up
// and builds the main window while they are under way; the tests below run
// both that start and the plain one.
struct StartedLauncher {
    // Null for the plain start. The application is given a bare pointer to this object, so it must
    // stay declared before app: members are destroyed in reverse order, and the application then
    // goes first.
    std::unique_ptr<StartupFetches> fetches;
    std::unique_ptr<LauncherApp> app;
};

StartedLauncher launcherApp(bool fetchesAhead) {
    StartedLauncher s;
    if (fetchesAhead)
        s.fetches = std::make_unique<StartupFetches>();
    // Returning the struct moves only the owning pointers. The fetches stay where they are in
    // memory, so the pointer handed to the application remains valid.
    s.app = fetchesAhead ? std::make_unique<LauncherApp>(s.fetches.get())
                         : std::make_unique<LauncherApp>();
    return s;
}

TEST_F(MainWindowTest, UnreachableServerShowsTheBoxThenTheChatAndNoWindow) {
    const QByteArray old = gbkIni(QStringLiteral("[版本]\n服务器最新版本=v4.0.1\n"));
    run.writeBytes(QStringLiteral("gjxgx.ini"), old);
    // Runs all four combinations of how the launcher starts and how the server fails. Both
    // failures, no connection and an empty answer, must look the same to the user.
    for (bool ahead : {false, true})
        for (bool emptyBody : {false, true}) {
            SCOPED_TRACE(ahead ? "window built ahead" : "window built on demand");
            SCOPED_TRACE(emptyBody ? "empty body" : "unreachable");
            if (emptyBody) {
                // Needed in each such round, because the round before has pointed the deployment
                // at an address where nothing listens.
                run.writeDeployment(server.baseUrl());
                server.serve("/kestrin/kestringx.txt", QByteArray());
            } else {
                run.writeDeployment(QStringLiteral("http://127.0.0.1:1"));
            }
            // Must come before the launcher is made, since fetches started ahead may reach the
            // server before start() is called.
            server.clearRequests();
            // Recorders for this round only, so the chat address and the box are counted from zero
            // each time.
            RecordingShell chats;
            FakeDialogs boxes;
            QStringList openedWhileBoxUp;
            bool mainWindowWhileBoxUp = false;
            // Called while the box is up. It notes what was opened by then and looks through all
            // top-level widgets for a main window, including one that app.mainWindow() would not
            // report.
            boxes.whileShown = [&](const SkinMessageOptions&) {
                openedWhileBoxUp = chats.openedAddresses();
                for (QWidget* top : QApplication::topLevelWidgets())
                    mainWindowWhileBoxUp |= qobject_cast<MainWindow*>(top) != nullptr;
            };

            StartedLauncher launcher = launcherApp(ahead);
            LauncherApp& app = *launcher.app;
            EXPECT_EQ(app.start(), StartupResult::ServerUnreachable);
            EXPECT_TRUE(app.ended());
            EXPECT_EQ(app.mainWindow(), nullptr);

            // A fatal check, because the next line takes the first element.
            ASSERT_EQ(boxes.skin.size(), 1u);
            const SkinMessageOptions& o = boxes.skin[0];
            EXPECT_EQ(o.text,
                      QStringLiteral(
                          "无法连接服务器！可能有以下原因：\r\n①您未联网，请检查网络在重试；"
                          "\r\n②服务器繁忙，请稍候重试；\r\n③服务器故障，请联系作者反馈情况；"));
            EXPECT_EQ(o.title, QStringLiteral("Tamberlo"));
            EXPECT_EQ(o.icon, 16);
            EXPECT_TRUE(o.beep);
            EXPECT_EQ(o.buttonSet, 0);
            EXPECT_EQ(o.owner, nullptr);
            EXPECT_FALSE(o.centreOnOwner);
            EXPECT_TRUE(o.ownLook);
            EXPECT_EQ(o.background, 0xFEECECECu);
            EXPECT_EQ(o.opacity, 200);
            EXPECT_EQ(o.styleFlags, 7);
            EXPECT_EQ(o.showEffect, 5);
            EXPECT_EQ(o.closeEffect, 6);

            EXPECT_TRUE(openedWhileBoxUp.isEmpty()); // the chat comes after the box
            EXPECT_FALSE(mainWindowWhileBoxUp);
            EXPECT_EQ(chats.openedAddresses(),
                      QStringList{chatAddress(deployment().supportContact1)});
            // The older copy must survive a failed start unchanged; an empty answer must not
            // overwrite it.
            EXPECT_EQ(readWholeFile(run.file(QStringLiteral("gjxgx.ini"))), old);
            // Nothing else is asked of a server without update information, not
            // even by a window built ahead.
            if (emptyBody) {
                QTest::qWait(300); // time for a stray request to arrive
                EXPECT_EQ(server.requestedPaths(),
                          std::vector<std::string>{"/kestrin/kestringx.txt"});
            }
        }
}

TEST_F(MainWindowTest, SuccessfulStartShowsTheMainWindow) {
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "window built ahead" : "window built on demand");
        // The first round leaves a copy behind. Without it, the comparison below shows that this
        // round's start wrote the file.
        QFile::remove(run.file(QStringLiteral("gjxgx.ini")));
        server.clearRequests();
        StartedLauncher launcher = launcherApp(ahead);
        LauncherApp& app = *launcher.app;
        EXPECT_EQ(app.start(), StartupResult::MainWindowShown);
        EXPECT_FALSE(app.ended());
        MainWindow* w = app.mainWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(readWholeFile(run.file(QStringLiteral("gjxgx.ini"))), gbkIni(kUpdateInfo));
        EXPECT_TRUE(dialogs.skin.empty());

        // What the server said, and the feedback link of the copy just kept.
        EXPECT_EQ(w->announcementBox()->text(), QStringLiteral("公告第一行\n第二行"));
        EXPECT_EQ(w->addressLabel()->text(), QStringLiteral("您的IP是：[10.1.2.3] 来自：深圳"));
        EXPECT_EQ(w->versionLabel(1)->text(), QStringLiteral("服务器最新版本：v4.0.5"));
        EXPECT_EQ(w->versionLabel(3)->text(), QStringLiteral("2014年01月01日"));
        EXPECT_EQ(w->feedbackLink()->target(), QStringLiteral("http://fb.example/"));

        // The lists are asked for after the update information and the home
        // page's files, however early the window was built.
        QSignalSpy sites(w->catalogue(), &ToolCatalogue::sitesLoaded);
        ASSERT_TRUE(sites.wait(20000));
        const std::vector<std::string> requests = server.requestedPaths();
        // Only the first five requests are compared. The agreement is asked for after the lists
        // and may or may not be recorded yet, so the total is not fixed.
        ASSERT_GE(requests.size(), 5u);
        EXPECT_EQ(
            std::vector<std::string>(requests.begin(), requests.begin() + 5),
            (std::vector<std::string>{"/kestrin/kestringx.txt", "/kestrin/kestringg.txt", "/ip/",
                                      "/kestrin/toolwbrj.txt", "/kestrin/toolmzdh.txt"}));
    }
}

// What the first picture does not show is made right after it, unasked:
// the tray icon appears and the menus are there.
TEST_F(MainWindowTest, TrayIconAndMenusFollowTheFirstPaint) {
    LauncherApp app;
    ASSERT_EQ(app.start(), StartupResult::MainWindowShown);
    MainWindow* w = app.mainWindow();
    ASSERT_NE(w, nullptr);
    // The icon is made after start() has returned, so the event loop has to run; qWaitFor does
    // that until the icon is found. The menus are then checked without a wait, so they must exist
    // no later than the icon.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->findChild<TrayIcon*>() != nullptr; }, 10000));
    EXPECT_NE(w->findChild<MenuSet*>(), nullptr);
}

} // namespace
} // namespace tamberlo::launcher
