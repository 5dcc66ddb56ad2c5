// The balloon on a real display: it must stay over the window it points
// into when that window is raised or gets a new native window, follow the
// window when it moves, and go when the window is hidden.

#include "skin/balloontip.h"
#include "skin/skinwindow.h"
#include "skintestutil.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace tamberlo;

namespace {

// What the screen shows in the middle of the balloon's body.
QColor onScreenAtBalloon(BalloonTip* tip) {
    const QPoint p = tip->geometry().center() + QPoint(0, 6);
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), 1, 1).toImage();
    return shot.pixelColor(0, 0);
}

bool balloonOnTop(BalloonTip* tip) {
    const QColor c = onScreenAtBalloon(tip);
    return c.red() > 200 && c.green() > 200 && c.blue() > 200; // pale, not the red window
}

class BalloonTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setSkin({}, 0xFEFF0000);
        window.resize(651, 445);
        window.move(50, 50);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        tip = BalloonTip::showAt(window.pos() + QPoint(536, 20), QStringLiteral("试试点这里吧"), 0,
                                 60000);
        tip->stayAbove(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tip));
        ASSERT_TRUE(QTest::qWaitFor([&] { return balloonOnTop(tip); }, 5000));
    }
    void TearDown() override {
        if (BalloonTip::current())
            BalloonTip::current()->close();
    }

    SkinWindow window;
    BalloonTip* tip = nullptr;
};

TEST_F(BalloonTipTest, StaysAboveTheWindowItPointsInto) {
    struct Step {
        const char* what;
        std::function<void(SkinWindow&)> act;
    };
    const Step steps[] = {
        {"window raised", [](SkinWindow& w) { w.raise(); }},
        {"window activated",
         [](SkinWindow& w) {
             w.raise();
             w.activateWindow();
         }},
        {"window given a new native window",
         [](SkinWindow& w) {
             w.setWindowFlags(w.windowFlags()); // replaces the native window
             w.show();
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(300); // let the display server restack
        EXPECT_TRUE(QTest::qWaitFor([&] { return balloonOnTop(tip); }, 5000));
        EXPECT_EQ(BalloonTip::current(), tip);
    }
}

TEST_F(BalloonTipTest, FollowsTheWindowAndGoesWithIt) {
    const QPoint anchor = tip->anchor();
    window.move(window.pos() + QPoint(30, 40));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip->anchor() == anchor + QPoint(30, 40); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return balloonOnTop(tip); }, 5000));

    QPointer<BalloonTip> watched(tip);
    window.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watched || !watched->isVisible(); }, 5000));
}

} // namespace
