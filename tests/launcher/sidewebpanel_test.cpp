// The side web panel with a page from the local server: the placeholder goes
// only when a load ends at exactly the radio page's address, and right
// clicks in the page open no menu while left clicks still reach it.

#include "launcher/windows/sidewebpanel.h"
#include "radiopagecases.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace tamberlo::launcher {
namespace {

using test::TempRunDir;
using test::TestHttpServer;

// The boxes sit side by side with no body margin: A covers x 0 to 199 and B x 200 to 399, both 100
// px high. Only B has a click handler, so a left click at (300, 50) sets last to 'b', while one at
// (50, 50) would leave it ''.
const QByteArray kRadioPage =
    "<html><body style='margin:0'>"
    "<div id='a' style='position:absolute;left:0;top:0;width:200px;height:100px'>A</div>"
    "<div id='b' style='position:absolute;left:200px;top:0;width:200px;height:100px'>B</div>"
    "<script>var last='';"
    "document.getElementById('b').addEventListener('click',function(){last='b';});"
    "</script></body></html>";

class SideWebPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.installBrowser());
        run.writeDeployment(server.baseUrl());
        server.serve("/radio/", kRadioPage, 200, "text/html");
        server.serve("/other/", "<html><body>other</body></html>", 200, "text/html");
        server.redirect("/moved/", server.url("/other/").toStdString());
    }

    // Starts the browser and waits for its first finished load.
    bool loadAndWait(SideWebPanel& panel) {
        panel.show();
        panel.startBrowser();
        auto* view = qobject_cast<QWebEngineView*>(panel.view());
        // A view exists only if the browser could be loaded. Returning false here lets the
        // caller's ASSERT stop the test before anything touches a null view.
        if (!view)
            return false; // the browser module was not found
        // The spy can be attached after startBrowser() because the load finishes through the event
        // loop, which runs again only in wait(). loadFinished also comes for a failed load, so
        // true means "ended", not "succeeded".
        QSignalSpy finished(view, &QWebEngineView::loadFinished);
        return finished.wait(30000);
    }

    // runJavaScript() answers through a callback, so the wait keeps the event loop turning until
    // it has run. A timeout fails the test and gives an invalid QVariant, whose toString() is
    // empty.
    QVariant runScript(QWebEngineView* view, const QString& script) {
        QVariant result;
        bool done = false;
        view->page()->runJavaScript(script, [&](const QVariant& v) {
            result = v;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
        return result;
    }

    TestHttpServer server;
    TempRunDir run;
};

TEST_F(SideWebPanelTest, PlaceholderGoesAtTheExactAddress) {
    SideWebPanel panel(server.url("/radio/"));
    QSignalSpy shown(&panel, &SideWebPanel::radioPageShown);
    // isVisibleTo() tells whether the placeholder would show if the panel did, so it can be asked
    // before the panel is on screen.
    EXPECT_TRUE(panel.placeholder()->isVisibleTo(&panel));
    ASSERT_TRUE(loadAndWait(panel));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_FALSE(panel.placeholder()->isVisibleTo(&panel));
}

TEST_F(SideWebPanelTest, HiddenPanelLetsItsPageGoAndLoadsItAgainWhenShown) {
    SideWebPanel panel(server.url("/radio/"));
    panel.setPageDiscarded(true); // no browser yet: nothing to let go
    EXPECT_FALSE(panel.pageDiscarded());
    QSignalSpy shown(&panel, &SideWebPanel::radioPageShown);
    ASSERT_TRUE(loadAndWait(panel));
    auto* view = qobject_cast<QWebEngineView*>(panel.view());
    ASSERT_NE(view, nullptr);
    // Wait for a live renderer first; otherwise the later check for process id 0 could pass
    // without any process having ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->page()->renderProcessPid() > 0; }, 10000));

    // Hiding comes before discarding because Qt WebEngine keeps a visible page in the Active
    // state.
    panel.hide();
    panel.setPageDiscarded(true);
    EXPECT_TRUE(panel.pageDiscarded());
    EXPECT_EQ(view->page()->lifecycleState(), QWebEnginePage::LifecycleState::Discarded);
    // The page's renderer process ends with it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->page()->renderProcessPid() == 0; }, 10000));

    // A new spy, made before the page is revived, sees only the reload and can't miss it.
    QSignalSpy finished(view, &QWebEngineView::loadFinished);
    panel.setPageDiscarded(false);
    panel.show();
    EXPECT_EQ(view->page()->lifecycleState(), QWebEnginePage::LifecycleState::Active);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(view->url(), QUrl(server.url("/radio/")));
    // One signal came from the first load and one from the reload.
    EXPECT_EQ(shown.count(), 2);
}

TEST_F(SideWebPanelTest, PlaceholderStaysWhenTheAddressDiffers) {
    for (const NotTheRadioPage& c : addressesThatAreNotTheRadioPage(server)) {
        SCOPED_TRACE(c.name);
        SideWebPanel panel(c.configured);
        QSignalSpy shown(&panel, &SideWebPanel::radioPageShown);
        // A finished load is required, so the zero count below can't come from a page that never
        // arrived.
        ASSERT_TRUE(loadAndWait(panel));
        EXPECT_EQ(shown.count(), 0);
        EXPECT_TRUE(panel.placeholder()->isVisibleTo(&panel));
    }
}

TEST_F(SideWebPanelTest, RightClicksOpenNoMenuLeftClicksReachThePage) {
    SideWebPanel panel(server.url("/radio/"));
    ASSERT_TRUE(loadAndWait(panel));
    auto* view = qobject_cast<QWebEngineView*>(panel.view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->contextMenuPolicy(), Qt::NoContextMenu);
    // QWebEngineView hands input to an inner widget, its focus proxy; events sent to the view
    // itself would not reach the page.
    QWidget* surface = view->focusProxy();
    ASSERT_NE(surface, nullptr);

    // The points lie in A, in B and on the empty body below both. The menu request is sent by
    // hand, so the check does not depend on the simulated click producing one.
    for (QPoint at : {QPoint(50, 50), QPoint(300, 50), QPoint(200, 150)}) {
        QTest::mouseClick(surface, Qt::RightButton, {}, at);
        QContextMenuEvent menuRequest(QContextMenuEvent::Mouse, at, surface->mapToGlobal(at));
        QApplication::sendEvent(surface, &menuRequest);
    }
    // There is no signal for "no menu came", so allow time for one that would open late.
    QTest::qWait(500);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMenu*>(w) && w->isVisible());

    // The click reaches the renderer process asynchronously, hence the repeated script call. The
    // earlier right click on B does not spoil this, as browsers fire 'click' only for the primary
    // button.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(300, 50));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return runScript(view, QStringLiteral("last")).toString() == QStringLiteral("b"); },
        10000));
}

} // namespace
} // namespace tamberlo::launcher
