// The inclusion panel beside pages 4 and 5, the support contacts' "联系"
// buttons with their polled status, and the share buttons of the home page,
// all driven through the main window.

#include "common/colour.h"
#include "common/gbk.h"
#include "launcher/catalogue/toolcatalogue.h"
#include "launcher/mainwindow/inclusionpanel.h"
#include "launcher/mainwindow/mainwindow.h"
#include "launcher/mainwindow/sharearea.h"
#include "launcher/startup/contactstatus.h"
#include "platform/http.h"
#include "skin/dialogs.h"
#include "skin/navigationtab.h"
#include "skin/skinbutton.h"
#include "skin/skingroupbox.h"
#include "skin/skiniconbutton.h"
#include "skin/skinlabel.h"
#include "skin/skintextbox.h"
#include "support/fakedialogs.h"
#include "support/recordingshell.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"

#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>

namespace tamberlo::launcher {
namespace {

using test::FakeDialogs;
using test::RecordingShell;
using test::TempRunDir;
using test::TestHttpServer;

// Takes its text by value because replace() changes it in place. Pass bare "\n" line ends: a
// "\r\n" in the input would come out as "\r\r\n".
QByteArray gbkText(QString text) {
    return toGbk(text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

// QBuffer writes into the byte array it is given, so the array holds the whole PNG once save()
// returns.
QByteArray pngBytes() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Gives the same bytes on each call, so the reference file written in SetUp and the bodies sent by
// the status handlers match. The pattern starts 5, 18, 31 and wraps at 256: index 20 gives 265,
// stored as 9. It need not be a real picture, since the tests need equal or unequal bytes and
// nothing more.
QByteArray onlinePicture() {
    QByteArray b(kStatusPictureBytes, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = char((i * 13 + 5) & 0xFF);
    return b;
}

// The window must be an ancestor of the widget, as mapTo() requires. This lets elements with
// different parents be compared in one coordinate system.
QRect inWindow(const QWidget* w, const QWidget* window) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// The numbers 111 and 222 are the support contacts that SetUp writes into the deployment; change
// them together.
const QString kChat1 = QStringLiteral("tencent://message/?uin=111&Site=QQ&Menu=yes");
const QString kChat2 = QStringLiteral("tencent://message/?uin=222&Site=QQ&Menu=yes");

// Prepares the run directory and server before a test builds its MainWindow, which then works from
// that deployment. A test sets its special answers on the server first, builds the window, and
// reads the results from the panel's labels, the recorded boxes and the recorded addresses.
class InclusionTest : public ::testing::Test {
protected:
    void SetUp() override {
        run.makeCurrent();
        // The status service is the test server itself, so a test can answer "/pa" with its own
        // handler. The share services and download pages are example hosts that are merely
        // compared as text in the opened addresses.
        run.writeDeployment(
            server.baseUrl(),
            QStringLiteral("StatusService=%1\nSupportContact1=111\nSupportContact2=222\n"
                           "DownloadPage=http://dl.example/page/\n"
                           "DownloadPageShort=dl.example/p\n"
                           "QQShareService=http://qq.example\n"
                           "TencentWeiboShareService=http://t.example\n"
                           "SinaWeiboShareService=http://sina.example\n"
                           "SinaWeiboAppKey=KEY9\n")
                .arg(server.baseUrl()));
        server.serve("/kestrin/kestringg.txt", gbkText(QStringLiteral("公告")));
        // Readable pictures have to be in place before the window is built, for the hasImage()
        // checks on the contact and share buttons.
        for (const char* name : {"a2.png", "fxa.png", "fxb.png", "fxc.png"})
            run.writeBytes(QStringLiteral("UI/picture/") + QLatin1String(name), pngBytes());
        // This is the reference that the status answers are held against: an equal body means
        // online, a differing one offline.
        run.writeBytes(QStringLiteral("UI/picture/online.gif"), onlinePicture());
    }

    void keepUpdateInfo(const QString& ini) {
        run.writeBytes(QStringLiteral("gjxgx.ini"), gbkText(ini));
    }
    // Call this right after building the window: the spy sees only signals emitted after it was
    // made, so a late call would wait the full 10 seconds and fail. A failed ASSERT here leaves
    // this helper, not the calling test.
    static void waitForAgreement(MainWindow& w) {
        QSignalSpy loaded(w.inclusionPanel(), &InclusionPanel::agreementLoaded);
        ASSERT_TRUE(loaded.wait(10000));
    }

    // The server is declared first and so destroyed last. The windows are locals of the tests and
    // are gone before any of these members.
    TestHttpServer server;
    TempRunDir run;
    RecordingShell shell;
    FakeDialogs dialogs;
};

TEST_F(InclusionTest, PanelIsBuiltHiddenBesideThePages) {
    MainWindow w;
    InclusionPanel* p = w.inclusionPanel();

    // The rectangles are in window coordinates. The three blocks stack without a gap: the
    // agreement box ends at 108 + 153 = 261, where the contact group starts, and that ends at 261
    // + 113 = 374, where the count group starts.
    struct Placed {
        const char* what;
        QWidget* element;
        QRect geometry;
    } placed[] = {
        {"agreement box", p->agreementBox(), QRect(465, 108, 173, 153)},
        {"contact group", p->contactGroup(), QRect(464, 261, 175, 113)},
        {"hint label", p->hintLabel(), QRect(466, 263, 175, 45)},
        {"status label 1", p->statusLabel(1), QRect(466, 316, 110, 20)},
        {"status label 2", p->statusLabel(2), QRect(466, 343, 110, 20)},
        {"contact button 1", p->contactButton(1), QRect(579, 315, 55, 22)},
        {"contact button 2", p->contactButton(2), QRect(579, 341, 55, 22)},
        {"count group", p->countGroup(), QRect(464, 374, 175, 57)},
        {"newest-inclusion label", p->newestTimeLabel(), QRect(464, 384, 175, 20)},
        {"count label", p->countLabel(), QRect(464, 405, 170, 20)},
    };
    for (const Placed& e : placed)
        EXPECT_EQ(inWindow(e.element, &w), e.geometry) << e.what;

    // Not inside any page, and hidden until page 4 or 5 is chosen.
    for (QWidget* top :
         {static_cast<QWidget*>(p->agreementBox()), static_cast<QWidget*>(p->contactGroup()),
          static_cast<QWidget*>(p->countGroup())}) {
        EXPECT_EQ(top->parentWidget(), &w);
        EXPECT_TRUE(top->isHidden());
    }
    EXPECT_TRUE(p->agreementBox()->isMultiLine());
    EXPECT_EQ(
        p->hintLabel()->text(),
        QStringLiteral("若需单击联系收录客服的时候请认真的阅读上面编辑框的收录协议在点联系客服。"));
    EXPECT_EQ(p->hintLabel()->colour(), argbFromColour(rgbColour(255, 0, 0)));
    // The wrapped hint is not cut at the bottom of its box.
    const QFontMetrics hintMetrics(p->hintLabel()->font());
    // The text is wrapped at the label's width less one pixel on each side, 175 - 2 = 173, and may
    // then be at most 45 pixels high. A longer text or a larger font breaks this first.
    EXPECT_LE(hintMetrics
                  .boundingRect(p->hintLabel()->rect().adjusted(1, 0, -1, 0), Qt::TextWordWrap,
                                p->hintLabel()->text())
                  .height(),
              p->hintLabel()->height());
    // This is the text before any check has finished; the polling tests below wait for it to
    // change.
    EXPECT_EQ(p->statusLabel(1)->text(), QStringLiteral("收录客服① [未知]"));
    EXPECT_EQ(p->statusLabel(2)->text(), QStringLiteral("收录客服② [未知]"));
    const QString contactNames[] = {QStringLiteral("联系收录客服①"),
                                    QStringLiteral("联系收录客服②")};
    // Contacts are numbered from 1, the array of names from 0.
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(p->contactButton(k)->caption(), QStringLiteral("联系"));
        // Read by the contact it calls, since both captions are the same.
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(p->contactButton(k))->text(QAccessible::Name),
            contactNames[k - 1]);
        EXPECT_TRUE(p->contactButton(k)->hasImage());
        EXPECT_EQ(p->contactButton(k)->kind(), ElementKind::Button);
    }
    // "时钟1" runs from the window's creation; its first tick comes within
    // the first period.
    EXPECT_TRUE(w.statusTimer()->isActive());
    EXPECT_GE(w.statusTimer()->interval(), 0);
    EXPECT_LT(w.statusTimer()->interval(), 5000);
}

TEST_F(InclusionTest, FirstStatusTickWithinTheFirstPeriodThenEveryPeriod) {
    // The counter is atomic because the handler runs on a server thread while the test thread
    // reads it.
    std::atomic<int> statusRequests{0};
    server.handle("/pa", [&](const httplib::Request&, httplib::Response& res) {
        ++statusRequests;
        const QByteArray body = onlinePicture();
        res.set_content(body.constData(), size_t(body.size()), "image/gif");
    });
    // The clock starts before the window, whose timer starts while it is built.
    QElapsedTimer sinceStart;
    sinceStart.start();
    MainWindow w;
    QTimer* timer = w.statusTimer(); // started here, with what is built after the first paint
    // Read the interval before any events are processed: after the first tick it is the regular
    // 5000 and the first delay is lost.
    const int firstDelayMs = timer->interval();
    ASSERT_LT(firstDelayMs, 5000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusRequests.load() > 0; }, 10000));
    // Not before the drawn moment (a coarse timer may fire up to 5 % early), and soon after it.
    EXPECT_GE(sinceStart.elapsed(), firstDelayMs - firstDelayMs / 20);
    // With a first delay of 2000 ms, the request must come between 1900 and 5000 ms after the
    // start. The 3 seconds on top leave room for building the window and for the request itself.
    EXPECT_LT(sinceStart.elapsed(), firstDelayMs + 3000);
    // The first tick has happened by now, so the timer must have gone over from the first delay to
    // the regular period without stopping.
    EXPECT_EQ(timer->interval(), 5000);
    EXPECT_TRUE(timer->isActive());
}

TEST_F(InclusionTest, AgreementArrivesOnceWithoutHoldingTheWindow) {
    const QString agreement = QStringLiteral("收录协议：\n1. 绿色软件");
    server.serve("/kestrin/toolslgz.txt", gbkText(agreement));
    // The delay keeps the answer away long enough to see the empty box and to attach the spy in
    // waitForAgreement().
    server.delay("/kestrin/toolslgz.txt", 1000);
    MainWindow w;
    // The window is built while the agreement is still on its way.
    EXPECT_TRUE(w.inclusionPanel()->agreementBox()->text().isEmpty());
    waitForAgreement(w);
    // The server sent "\r\n" line ends; the box gives the text back with "\n".
    EXPECT_EQ(w.inclusionPanel()->agreementBox()->text(),
              QStringLiteral("收录协议：\n1. 绿色软件"));

    // Asking a second time must not send a second request. The 200 ms give a stray one time to
    // reach the server before the paths are counted.
    w.inclusionPanel()->startAgreementFetch(w.catalogue()->fetchQueue());
    QTest::qWait(200);
    const auto paths = server.requestedPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/kestrin/toolslgz.txt"), 1);
}

TEST_F(InclusionTest, FailedAgreementFetchLeavesTheBoxEmpty) {
    server.serveStatus("/kestrin/toolslgz.txt", 404);
    MainWindow w;
    // The signal is expected after a failed fetch too. Without it the test could not tell an empty
    // box after the failure from one still waiting for its text.
    QSignalSpy loaded(w.inclusionPanel(), &InclusionPanel::agreementLoaded);
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_TRUE(w.inclusionPanel()->agreementBox()->text().isEmpty());
}

// Replaces the source of the counts with fixed values and walks through the pages, checking that
// the panel is shown on pages 4 and 5, hidden on the others, and filled from the list of the page
// chosen.
TEST_F(InclusionTest, PagesFourAndFiveShowTheirListsCounts) {
    struct Lists {
        const char* what;
        InclusionCounts external;
        InclusionCounts sites;
    };
    // Both lists have six rows, yet page 5 is expected to show 5: the site count is one less than
    // its row count, and a row count of 0 stays 0.
    const Lists lists[] = {
        {"six rows each",
         {QStringLiteral("2014年03月05日"), 6},
         {QStringLiteral("2014年02月01日"), 6}},
        {"both list fetches failed", {QString(), 0}, {QString(), 0}},
    };
    struct Step {
        int tab;
        bool shown;
        const char* time; // "external" or "sites"
    };
    // The walk goes from 4 straight to 5 as well as in and out through pages without the panel, so
    // both a change of list and a hidden panel coming back are covered.
    const Step steps[] = {{4, true, "external"}, {5, true, "sites"},  {1, false, nullptr},
                          {5, true, "sites"},    {2, false, nullptr}, {4, true, "external"},
                          {3, false, nullptr}};
    for (const Lists& l : lists) {
        SCOPED_TRACE(l.what);
        MainWindow w;
        std::vector<int> asked;
        // Set before the first click, so that no count comes from the real lists. The record of
        // the tabs asked for is checked after the walk.
        w.inclusionPanel()->setCountsProvider([&](int tab) {
            asked.push_back(tab);
            return tab == 4 ? l.external : l.sites;
        });
        InclusionPanel* p = w.inclusionPanel();
        for (const Step& s : steps) {
            SCOPED_TRACE(s.tab);
            w.tab(s.tab)->click();
            EXPECT_EQ(!p->agreementBox()->isHidden(), s.shown);
            EXPECT_EQ(!p->contactGroup()->isHidden(), s.shown);
            EXPECT_EQ(!p->countGroup()->isHidden(), s.shown);
            if (!s.shown)
                continue;
            // The date label is compared on the pages that show the panel; on the others its text
            // does not matter.
            const InclusionCounts& c = s.tab == 4 ? l.external : l.sites;
            EXPECT_EQ(p->newestTimeLabel()->text(),
                      QStringLiteral("最后收录时间：") + c.newestTime);
        }
        // Of the seven steps, four show the panel. The provider is asked once for each of these,
        // in order, and not at all for pages 1, 2 and 3.
        EXPECT_EQ(asked, (std::vector<int>{4, 5, 5, 4}));
        // The last count shown is page 4's; then page 5's.
        w.tab(4)->click();
        // Both pages share one count label, so its text has to be kept before the next click
        // overwrites it.
        const QString external = p->countLabel()->text();
        w.tab(5)->click();
        const QString sites = p->countLabel()->text();
        if (l.external.rowCount == 6) {
            EXPECT_EQ(external, QStringLiteral("共收录个数：6个"));
            EXPECT_EQ(sites, QStringLiteral("共收录个数：5个"));
        } else {
            // Page 5 is still chosen here. A list without a date leaves the caption with nothing
            // after it.
            EXPECT_EQ(p->newestTimeLabel()->text(), QStringLiteral("最后收录时间："));
            EXPECT_EQ(external, QStringLiteral("共收录个数：0个"));
            EXPECT_EQ(sites, QStringLiteral("共收录个数：0个")); // never -1
        }
    }
}

// The same through the catalogue's real lists: six lines each.
TEST_F(InclusionTest, CountsComeFromTheCataloguesLists) {
    QString external, sites;
    for (int i = 1; i <= 6; ++i) {
        external += QStringLiteral("工具%1|1MB|2014年03月0%1日|http://s/c.exe\r\n").arg(i);
        sites += QStringLiteral("站%1|2014年02月0%1日|http://s/\r\n").arg(i);
    }
    server.serve("/kestrin/toolwbrj.txt", toGbk(external));
    server.serve("/kestrin/toolmzdh.txt", toGbk(sites));
    MainWindow w;
    // Both lists are read after this one signal, so the test relies on the external list being in
    // place by the time the sites are loaded.
    QSignalSpy loaded(w.catalogue(), &ToolCatalogue::sitesLoaded);
    ASSERT_TRUE(loaded.wait(10000));
    InclusionPanel* p = w.inclusionPanel();
    w.tab(4)->click();
    // The external list's date is that of its last row, row 6.
    EXPECT_EQ(p->newestTimeLabel()->text(), QStringLiteral("最后收录时间：2014年03月06日"));
    EXPECT_EQ(p->countLabel()->text(), QStringLiteral("共收录个数：6个"));
    w.tab(5)->click();
    // The site list's date is that of its first row, 02月01日, although row 6 carries 02月06日.
    EXPECT_EQ(p->newestTimeLabel()->text(), QStringLiteral("最后收录时间：2014年02月01日"));
    EXPECT_EQ(p->countLabel()->text(), QStringLiteral("共收录个数：5个"));
}

// Runs one window through the contact states and the possible answers. Of the answers to the
// offline question, "no" alone keeps the chat from opening: closing the box counts like "yes".
TEST_F(InclusionTest, ContactButtonAsksFirstOnlyWhenTheContactIsOffline) {
    struct Case {
        const char* what;
        int contact;
        ContactState state;
        std::deque<int> answers; // empty: the box was closed
        bool asked;
        bool chat;
    } cases[] = {
        {"unknown opens at once", 1, ContactState::Unknown, {}, false, true},
        {"online opens at once", 2, ContactState::Online, {}, false, true},
        {"offline, yes", 1, ContactState::Offline, {messageanswer::Yes}, true, true},
        {"offline, no", 1, ContactState::Offline, {messageanswer::No}, true, false},
        {"offline, box closed", 2, ContactState::Offline, {}, true, true},
        {"offline contact 2, no", 2, ContactState::Offline, {messageanswer::No}, true, false},
    };
    MainWindow w;
    InclusionPanel* p = w.inclusionPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes and opened addresses pile up over the cases, so each case compares with the counts
        // from before its click.
        const size_t askedBefore = dialogs.skin.size();
        const qsizetype openedBefore = shell.openedAddresses().size();
        // The state is given through the label's text alone, so the button has to take its
        // decision from what the label shows. Changing the wording of contactStatusText()
        // therefore touches the button as well.
        p->statusLabel(c.contact)->setText(contactStatusText(c.contact, c.state));
        dialogs.skinAnswers = c.answers;

        p->contactButton(c.contact)->click();

        // Must hold before back() is used below, which needs at least one box in the record.
        ASSERT_EQ(dialogs.skin.size(), askedBefore + (c.asked ? 1 : 0));
        if (c.asked) {
            const SkinMessageOptions& box = dialogs.skin.back();
            EXPECT_EQ(box.owner, &w);
            EXPECT_EQ(box.text, QStringLiteral("亲，这客服不在线，建议您联系在线的客服吧！\r\n"
                                               "是否确定打开离线客服的QQ？"));
            EXPECT_EQ(box.title, QStringLiteral("Tamberlo"));
            EXPECT_EQ(box.icon, messageicon::Question);
            EXPECT_EQ(box.buttonSet, buttonset::YesNo);
            EXPECT_EQ(box.defaultButton, 1);
        }
        const QStringList opened = shell.openedAddresses().mid(openedBefore);
        if (c.chat)
            EXPECT_EQ(opened, QStringList{c.contact == 1 ? kChat1 : kChat2});
        else
            EXPECT_TRUE(opened.isEmpty());
    }
}

TEST_F(InclusionTest, StatusPollSetsTheLabelsAndTheOfflineContactAsks) {
    // Contact 2's picture has the reference's length and one byte changed.
    server.handle("/pa", [](const httplib::Request& req, httplib::Response& res) {
        QByteArray body = onlinePicture();
        // With 13 * 100 + 5 = 1305, byte 100 is 25, and flipping one bit makes it 89. The
        // exclusive or always changes the byte, so a check by length alone would wrongly report
        // contact 2 as online.
        if (req.get_param_value("p") == "1:222:13")
            body[100] = char(body[100] ^ 0x40);
        res.set_content(body.constData(), size_t(body.size()), "image/gif");
    });
    MainWindow w;
    w.statusTimer()->stop(); // only the tick below
    InclusionPanel* p = w.inclusionPanel();
    p->pollStatus(); // a tick of "时钟1"
    // Waiting for contact 2 is enough because it is asked second; the test counts on label 1 being
    // set by then.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return p->statusLabel(2)->text() != QStringLiteral("收录客服② [未知]"); }, 10000));
    EXPECT_EQ(p->statusLabel(1)->text(), QStringLiteral("收录客服① [在线]"));
    EXPECT_EQ(p->statusLabel(2)->text(), QStringLiteral("收录客服② [离线]"));

    // One answer is enough: contact 2 is offline and asks, and "no" keeps its chat closed, while
    // contact 1 is online and opens without a box.
    dialogs.skinAnswers = {messageanswer::No};
    p->contactButton(2)->click();
    p->contactButton(1)->click();
    EXPECT_EQ(dialogs.skin.size(), 1u);
    EXPECT_EQ(shell.openedAddresses(), QStringList{kChat1});
}

// The main window's own timer asks the service's "/pa" path about both
// contacts, contact 1 first, and the labels follow; five seconds later it
// asks again. Nothing here calls the poll by hand.
TEST_F(InclusionTest, TheStatusTimerAsksTheStatusPath) {
    QElapsedTimer clock;
    std::vector<qint64> askedAt;
    // Guards askedAt, which the handler fills on a server thread and the test reads on its own.
    std::mutex askedMutex;
    server.handle("/pa", [&](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(askedMutex);
            askedAt.push_back(clock.elapsed());
        }
        QByteArray body = onlinePicture();
        // Contact 2's body is one byte short, the other way for a picture to differ from the
        // reference: here the length gives it away, not the content.
        if (req.get_param_value("p") != "1:111:13")
            body.chop(1);
        res.set_content(body.constData(), size_t(body.size()), "image/gif");
    });
    // Started before the window is built, because the handler reads this clock as soon as a
    // request comes in.
    clock.start();
    MainWindow w;
    w.show();
    InclusionPanel* p = w.inclusionPanel();
    // The recorded paths include the query, so the status requests are picked out by their
    // beginning; rfind() with position 0 tests for a prefix.
    const auto statusRequests = [&] {
        std::vector<std::string> out;
        for (const std::string& path : server.requestedPaths())
            if (path.rfind("/pa", 0) == 0)
                out.push_back(path);
        return out;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusRequests().size() >= 2; }, 10000));
    // A copy is taken, since further requests may be recorded while the test looks at the first
    // two.
    const std::vector<std::string> first = statusRequests();
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 2),
              (std::vector<std::string>{"/pa?p=1:111:13", "/pa?p=1:222:13"}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return p->statusLabel(2)->text() == QStringLiteral("收录客服② [离线]"); }, 5000));
    EXPECT_EQ(p->statusLabel(1)->text(), QStringLiteral("收录客服① [在线]"));
    // And again one period later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusRequests().size() >= 4; }, 10000));
    // Each tick sends two requests, so index 2 is contact 1 again. Comparing it with index 0
    // measures from one tick to the next for the same contact, with 500 ms allowed below the 5000
    // ms period.
    EXPECT_EQ(statusRequests()[2], "/pa?p=1:111:13");
    std::lock_guard lock(askedMutex);
    EXPECT_GE(askedAt[2] - askedAt[0], 4500);
}

// Counts the threads of the process before and after a window whose status checks never get an
// answer. The count must return to its old value, which shows that closing the window ends the
// waiting checks.
TEST_F(InclusionTest, ClosingTheWindowDuringAStalledCheckLeavesNoThread) {
    server.stall("/pa");
    // Linux lists one directory per thread of the process here, so the number of entries is the
    // number of threads.
    const auto threads = [] {
        return QDir(QStringLiteral("/proc/self/task"))
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
            .size();
    };
    // The server's worker threads come up with the first request it answers,
    // and a first window starts what Qt keeps for the process.
    ASSERT_TRUE(httpGet(server.url("/kestrin/kestringg.txt")).size() > 0);
    { MainWindow first; }
    // Its list worker ends on its own soon after: count once that settled.
    qsizetype before = threads();
    (void)QTest::qWaitFor(
        [&] {
            // Two equal counts 200 ms apart pass as settled. If that does not happen within 5
            // seconds, the last count is used, as the result of the wait is ignored.
            QTest::qWait(200);
            const qsizetype now = threads();
            const bool settled = now == before;
            before = now;
            return settled;
        },
        5000);
    {
        // The inner scope destroys the window while its checks are still waiting for an answer,
        // which is the case being tested.
        MainWindow w;
        w.statusTimer()->stop(); // only the ticks below
        InclusionPanel* p = w.inclusionPanel();
        const auto statusRequests = [&] {
            const auto paths = server.requestedPaths();
            return std::count(paths.begin(), paths.end(), "/pa?p=1:111:13");
        };
        p->pollStatus();
        // The first check must have reached the server before the second poll, or it would not be
        // overtaken while waiting.
        ASSERT_TRUE(QTest::qWaitFor([&] { return statusRequests() == 1; }, 10000));
        p->pollStatus(); // the first check is overtaken while it waits
        // An overtaken check is not ended at once but goes on beside the new one, so both are
        // counted and both have to be joined later.
        EXPECT_EQ(p->poller()->runningChecks(), 2);
        QTest::qWait(100);
        EXPECT_EQ(p->statusLabel(1)->text(), QStringLiteral("收录客服① [未知]"));
    }
    // The status checks are joined with the window; the list worker, which
    // was answered at once, ends on its own right after.
    EXPECT_TRUE(QTest::qWaitFor([&] { return threads() == before; }, 5000))
        << threads() << " threads, " << before << " before";
}

TEST_F(InclusionTest, ShareButtonsSitInTheSharePanel) {
    MainWindow w;
    // The buttons join without a gap: 435 + 63 = 498, 498 + 70 = 568, and the last ends at 638.
    // The positions are those in the window, although the parent is the share panel.
    const struct {
        const char* text;
        QRect geometry;
    } buttons[] = {{"QQ好友", QRect(435, 411, 63, 22)},
                   {"腾讯微博", QRect(498, 411, 70, 22)},
                   {"新浪微博", QRect(568, 411, 70, 22)}};
    for (int i = 1; i <= 3; ++i) {
        SkinIconButton* b = w.shareArea()->button(i);
        EXPECT_EQ(b->text(), QString::fromUtf8(buttons[i - 1].text));
        EXPECT_EQ(inWindow(b, &w), buttons[i - 1].geometry);
        EXPECT_EQ(b->parentWidget(), w.sharePanel());
        EXPECT_TRUE(b->hasImage());
        EXPECT_EQ(b->kind(), ElementKind::IconButton);
    }
}

// Puts addresses containing "&", "#", "?" and spaces into the share links and takes the links
// apart again. Each value must come back as it went in: if it were not encoded, the "&site=evil"
// in the feedback address would become a second parameter.
TEST_F(InclusionTest, ShareAddressesKeepEveryValueWhole) {
    const QString text =
        QStringLiteral("Tamberlo 我一直在用他，特不错，推荐你们使用本软件！下载地址：");
    struct Settings {
        const char* what;
        QString manual;
        QString feedback;
    } settings[] = {
        {"addresses with & # ? and spaces", QStringLiteral("http://dl.example/get?a=1&b=2#top"),
         QStringLiteral("http://fb.example/问 题?x=1&site=evil#y")},
        {"no gjxgx.ini", QString(), QString()},
    };
    using Items = QList<QPair<QString, QString>>;
    for (const Settings& s : settings) {
        SCOPED_TRACE(s.what);
        // The run directory is shared by the cases, so the file left by the first has to be
        // removed. It is settled before the window is built.
        if (s.manual.isEmpty())
            QFile::remove(run.file(QStringLiteral("gjxgx.ini")));
        else
            keepUpdateInfo(QStringLiteral("[版本]\n手动下载地址=%1\n[其他]\n反馈地址=%2\n")
                               .arg(s.manual, s.feedback));
        // The items are compared in order and with their empty values, so "desc" and "summary"
        // must be present though they hold nothing. Without gjxgx.ini, the title ends at the colon
        // and the site is empty.
        const struct {
            QString base;
            Items items;
        } expected[] = {
            {QStringLiteral("http://qq.example/widget/shareqq/index.html"),
             {{"url", "http://dl.example/page/"},
              {"title", text + s.manual},
              {"desc", ""},
              {"summary", ""},
              {"site", s.feedback}}},
            {QStringLiteral("http://t.example/share/share.php"),
             {{"title", text + s.manual}, {"site", s.feedback}}},
            {QStringLiteral("http://sina.example/share/share.php"),
             {{"appkey", "KEY9"}, {"url", "dl.example/p"}, {"title", text + s.manual}}},
        };
        MainWindow w;
        // The record holds the addresses of earlier cases too, so the new ones are taken from this
        // position on.
        const qsizetype before = shell.openedAddresses().size();
        for (int i = 1; i <= 3; ++i)
            w.shareArea()->button(i)->click();
        const QStringList opened = shell.openedAddresses().mid(before);
        ASSERT_EQ(opened.size(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i + 1);
            // Strict mode refuses a badly encoded address, where the default mode would quietly
            // repair it and hide the mistake.
            const QUrl url(opened[i], QUrl::StrictMode);
            ASSERT_TRUE(url.isValid()) << opened[i].toStdString();
            // A raw "#" from the manual address would start a fragment here and cut off the rest
            // of the title.
            EXPECT_FALSE(url.hasFragment());
            EXPECT_EQ(url.adjusted(QUrl::RemoveQuery).toString(), expected[i].base);
            EXPECT_EQ(QUrlQuery(url).queryItems(QUrl::FullyDecoded), expected[i].items);
        }
    }
}

} // namespace
} // namespace tamberlo::launcher
