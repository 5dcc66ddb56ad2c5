/*
 * Drives SkinWindow and its elements with simulated mouse, enter and close events and checks what
 * the window reports. Title buttons come from style flag bits; elements find their window through
 * host(), and their events come out as the window's signals, carrying the element and its kind.
 * Closing goes through a hook that may refuse, then an optional fade, before the window hides.
 * Effects and modal shows need a running event loop, so those tests wait with qWaitFor or schedule
 * timers before blocking.
 */
#include "skin/navigationtab.h"
#include "skin/skinbutton.h"
#include "skin/skincheckbox.h"
#include "skin/skingroupbox.h"
#include "skin/skinhyperlink.h"
#include "skin/skiniconbutton.h"
#include "skin/skinlabel.h"
#include "skin/skinlist.h"
#include "skin/skinpicturebox.h"
#include "skin/skinprogressbar.h"
#include "skin/skintextbox.h"
#include "skin/skintitlebutton.h"
#include "skin/skinwindow.h"
#include "skintestutil.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tamberlo;

namespace {

// Listed from the right edge inwards. The layout check below walks this order and compares
// neighbours, so a reordering here would make it fail.
constexpr int AllButtons[] = {titleflag::Close, titleflag::Maximise, titleflag::Minimise,
                              titleflag::Menu, titleflag::Appearance};

// Sends the event straight to the widget, so the result does not depend on where the real cursor
// is. sendEvent delivers at once, and signals are already recorded when this returns.
void enter(QWidget* w) {
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(w, &e);
}

void leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(SkinWindowTest, StyleFlagsGiveExactlyTheButtonsAskedFor) {
    // The values cover no buttons (0 and 2), only one (7 leaves just bit 4 within 0x7C), a mix
    // without bit 8 (119), the full set (127) and two sparse pairs.
    for (int flags : {0, 2, 7, 119, 127, 4 | 64, 16 | 32}) {
        SCOPED_TRACE(flags);
        SkinWindow w;
        w.resize(651, 445);
        w.setStyleFlags(flags);
        // Starts at the right edge of the window and then moves to the left edge of each button
        // found. A missing button is skipped without changing it, so the next one is still
        // compared with its nearest neighbour.
        int previousLeft = w.width();
        for (int number : AllButtons) {
            SkinTitleButton* b = w.titleButton(number);
            ASSERT_EQ(b != nullptr, bool(flags & number)) << number;
            if (!b)
                continue;
            EXPECT_EQ(b->number(), number);
            EXPECT_EQ(b->kind(), ElementKind::TitleButton);
            // Right to left: close, maximise, minimise, menu, appearance.
            EXPECT_LE(b->geometry().right(), previousLeft);
            previousLeft = b->geometry().left();
            EXPECT_TRUE(w.titleBarRect().contains(b->geometry()));
        }
        // 0x7C masks the five button bits, 4 to 64. For example 119 & 0x7C is 0x74, which has four
        // bits set, so four buttons are expected. The count catches leftover or doubled buttons
        // that looking up by number would not show.
        EXPECT_EQ(w.findChildren<SkinTitleButton*>().size(), std::popcount(unsigned(flags & 0x7C)));
    }
}

TEST(SkinWindowTest, TheMainWindowsBalloonPointLiesOnTheAppearanceButton) {
    SkinWindow w;
    w.resize(651, 445);
    w.setStyleFlags(119);
    ASSERT_NE(w.titleButton(titleflag::Appearance), nullptr);
    // The point is in window coordinates and holds for a width of 651 with flags 119, where bit 8
    // is absent and four buttons share the title bar. A change to button widths or order can move
    // the button away from it.
    EXPECT_TRUE(w.titleButton(titleflag::Appearance)->geometry().contains(536, 20));
}

TEST(SkinWindowTest, MenuAndAppearanceButtonsAreReportedAsKindOneClicks) {
    SkinWindow w;
    w.setStyleFlags(127);
    w.resize(400, 300);
    w.show();
    for (int number : {titleflag::Menu, titleflag::Appearance}) {
        SCOPED_TRACE(number);
        // Fresh spies for each button, so the counts of one below are not added to by the previous
        // round.
        QSignalSpy clicked(&w, &SkinWindow::elementClicked);
        QSignalSpy titled(&w, &SkinWindow::titleButtonClicked);
        QTest::mouseClick(w.titleButton(number), Qt::LeftButton);
        ASSERT_EQ(clicked.size(), 1);
        EXPECT_EQ(clicked[0][0].value<SkinElement*>(), w.titleButton(number));
        EXPECT_EQ(clicked[0][1].value<ElementKind>(), ElementKind::TitleButton);
        ASSERT_EQ(titled.size(), 1);
        EXPECT_EQ(titled[0][0].toInt(), number);
        EXPECT_TRUE(w.isVisible());
    }
}

TEST(SkinWindowTest, CloseButtonDeliversACloseRequestTheOwnerDecides) {
    SkinWindow w;
    w.setStyleFlags(7);
    w.resize(300, 200);
    w.show();
    int asked = 0;
    bool allow = false;
    // The hook captures by reference, so changing allow later alters the answer without setting a
    // new hook.
    w.setCloseHook([&] {
        ++asked;
        return allow;
    });
    QSignalSpy clicked(&w, &SkinWindow::elementClicked);
    QTest::mouseClick(w.titleButton(titleflag::Close), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(w.isVisible()) << "the hook dropped the request";
    EXPECT_EQ(clicked.size(), 0) << "close is not an element click";

    allow = true;
    QSignalSpy closing(&w, &SkinWindow::closing);
    QTest::mouseClick(w.titleButton(titleflag::Close), Qt::LeftButton);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(closing.size(), 1);
    EXPECT_FALSE(w.isVisible());
}

TEST(SkinWindowTest, MinimiseAndMaximiseButtonsActOnTheWindow) {
    SkinWindow w;
    w.setStyleFlags(4 | 8 | 16);
    w.resize(300, 200);
    w.show();
    QSignalSpy clicked(&w, &SkinWindow::elementClicked);
    QTest::mouseClick(w.titleButton(titleflag::Maximise), Qt::LeftButton);
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    // The same button toggles: the first click sets the maximised state and the second clears it.
    QTest::mouseClick(w.titleButton(titleflag::Maximise), Qt::LeftButton);
    EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);
    QTest::mouseClick(w.titleButton(titleflag::Minimise), Qt::LeftButton);
    EXPECT_TRUE(w.windowState() & Qt::WindowMinimized);
    EXPECT_EQ(clicked.size(), 0);
}

TEST(SkinWindowTest, TitleButtonTipsFollowTheButtons) {
    SkinWindow w;
    // One tip is set before the style flags and one after. Both must end up on the button, so the
    // window has to remember a tip given ahead of the flags.
    w.setTitleButtonTip(titleflag::Appearance, QStringLiteral("更换外观"));
    w.setStyleFlags(119);
    w.setTitleButtonTip(titleflag::Close, QStringLiteral("关闭"));
    EXPECT_EQ(w.titleButton(titleflag::Appearance)->toolTip(), QStringLiteral("更换外观"));
    EXPECT_EQ(w.titleButton(titleflag::Close)->toolTip(), QStringLiteral("关闭"));
    EXPECT_TRUE(w.titleButton(titleflag::Menu)->toolTip().isEmpty());
}

TEST(SkinWindowTest, ElementsReportEveryEventWithTheirKind) {
    SkinWindow w;
    w.resize(500, 400);
    auto* page = new SkinGroupBox(QStringLiteral(" "), &w);
    page->setGeometry(0, 96, 500, 304);
    std::vector<std::pair<SkinElement*, ElementKind>> elements = {
        {new SkinButton(QStringLiteral("按钮"), page), ElementKind::Button},
        {new SkinLabel(QStringLiteral("标签"), page), ElementKind::Label},
        {new SkinPictureBox(page), ElementKind::PictureBox},
        {new SkinHyperlink(QStringLiteral("反馈"), page), ElementKind::Hyperlink},
        {new SkinIconButton(QStringLiteral("QQ好友"), page), ElementKind::IconButton},
        {new SkinList(page), ElementKind::List},
        {new SkinCheckBox(QStringLiteral("选择"), page), ElementKind::CheckBox},
        {new SkinProgressBar(page), ElementKind::ProgressBar},
        {new NavigationTab(QStringLiteral("首页"), &w), ElementKind::NavigationTab},
        {page, ElementKind::GroupBox},
    };
    int y = 4;
    for (auto& [e, kind] : elements) {
        // The page's eight children are stacked 28 pixels apart, each 24 high, so they do not
        // overlap. The last starts at 4 + 7 * 28 = 200 and ends within the page's 304. The page
        // and the navigation tab sit directly on the window and are left alone.
        if (e != page && e->parentWidget() == page) {
            e->setGeometry(10, y, 80, 24);
            y += 28;
        }
    }
    w.show();

    for (auto& [e, kind] : elements) {
        SCOPED_TRACE(int(kind));
        EXPECT_EQ(e->kind(), kind);
        EXPECT_EQ(e->host(), &w);
        QSignalSpy clicked(&w, &SkinWindow::elementClicked);
        QSignalSpy pressed(&w, &SkinWindow::elementPressed);
        QSignalSpy released(&w, &SkinWindow::elementReleased);
        QSignalSpy doubled(&w, &SkinWindow::elementDoubleClicked);
        QSignalSpy entered(&w, &SkinWindow::elementEntered);
        QSignalSpy left(&w, &SkinWindow::elementLeft);
        enter(e);
        QTest::mousePress(e, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(pressed.size(), 1);
        EXPECT_EQ(clicked.size(), 0) << "a click completes on release";
        QTest::mouseRelease(e, Qt::LeftButton, {}, QPoint(5, 5));
        // A simulated double click brings presses and releases of its own, which is why clicked,
        // pressed and released are only required to have at least one entry below, while doubled,
        // entered and left must have exactly one.
        QTest::mouseDClick(e, Qt::LeftButton, {}, QPoint(5, 5));
        leave(e);
        for (QSignalSpy* spy : {&clicked, &pressed, &released, &doubled, &entered, &left}) {
            // Has to be an ASSERT, since first() on an empty spy is not valid.
            ASSERT_GE(spy->size(), 1);
            EXPECT_EQ(spy->first()[0].value<SkinElement*>(), e);
            EXPECT_EQ(spy->first()[1].value<ElementKind>(), kind);
        }
        EXPECT_EQ(doubled.size(), 1);
        EXPECT_EQ(entered.size(), 1);
        EXPECT_EQ(left.size(), 1);
    }
}

TEST(SkinWindowTest, AReleaseOutsideTheElementIsNoClick) {
    SkinWindow w;
    auto* b = new SkinButton(QStringLiteral("确认"), &w);
    b->setGeometry(10, 40, 80, 26);
    w.show();
    QSignalSpy clicked(&w, &SkinWindow::elementClicked);
    QSignalSpy released(&w, &SkinWindow::elementReleased);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    // The button is 80 wide, so x = 200 is outside it. The release is still sent to the button, as
    // with a real mouse grab, and is reported as a release but not as a click.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 5));
    EXPECT_EQ(released.size(), 1);
    EXPECT_EQ(clicked.size(), 0);
}

TEST(SkinWindowTest, ElementsOfAnotherWindowAreNotReported) {
    SkinWindow w;
    QWidget plainChildWindow(&w, Qt::Window);
    auto* b = new SkinButton(QStringLiteral("x"), &plainChildWindow);
    EXPECT_EQ(b->host(), nullptr);
    // The parent stays the same and only the window flag goes, so host() must follow the current
    // window structure, not an answer fixed at construction.
    plainChildWindow.setWindowFlags(Qt::Widget); // made a child of the skin window
    EXPECT_EQ(b->host(), &w);
}

TEST(SkinWindowTest, CloseEffectFadesOutThenCloses) {
    SkinWindow w;
    w.resize(200, 100);
    w.show();
    w.setCloseEffect(windoweffect::FadeOut);
    int asked = 0;
    // Grants each request and counts it, so asked shows how often the window consulted its owner.
    w.setCloseHook([&] { return ++asked > 0; });
    // Returns while the window is still visible: the fade runs from the event loop, and the real
    // close comes at its end.
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isAnimating());
    w.close(); // a second request while fading is not asked again
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 2000));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(w.isAnimating());
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0) << "opacity is back for the next show";
}

TEST(SkinWindowTest, ShowEffectRevealsFromTheTopAndFadesIn) {
    SkinWindow w;
    w.resize(200, 100);
    w.setOpacity(230);
    w.showWithEffect(windoweffect::RevealFromTop, 200);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isAnimating());
    // Read before the event loop has run, so this is the opening state of the effect: under 20 of
    // the 100 pixels shown and nearly transparent.
    EXPECT_LT(w.mask().boundingRect().height(), 20);
    EXPECT_LT(w.windowOpacity(), 0.2);
    QList<int> heights;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // An empty mask means no mask, the finished state. Recording its height of 0 would
            // break the ascending order checked at the end.
            if (!w.mask().isEmpty())
                heights << w.mask().boundingRect().height();
            return !w.isAnimating();
        },
        2000));
    EXPECT_TRUE(w.mask().isEmpty());
    // The fade ends at the opacity set beforehand, 230 of 255 or about 0.90, not at full opacity.
    EXPECT_NEAR(w.windowOpacity(), 230 / 255.0, 0.01);
    EXPECT_TRUE(std::is_sorted(heights.begin(), heights.end()));
}

TEST(SkinWindowTest, DestroyedNotificationComesWhileElementsStillExist) {
    auto* w = new SkinWindow;
    auto* label = new SkinLabel(QStringLiteral("x"), w);
    bool labelAlive = false;
    QObject::connect(w, &SkinWindow::windowDestroyed,
                     [&] { labelAlive = label->text() == QStringLiteral("x"); });
    // The slot reads the label's text, so the signal must be sent before the base destructor
    // deletes the child widgets.
    delete w;
    EXPECT_TRUE(labelAlive);
}

TEST(SkinWindowTest, DraggingTheTitleBarMovesTheWindow) {
    SkinWindow w;
    w.resize(300, 200);
    w.move(100, 100);
    w.show();
    const QPoint start = w.pos();
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(150, 15));
    // The local position stays at the press point and only the global one differs, so the window
    // must follow global coordinates. The move is 190 - 150 = 40 across and 45 - 15 = 30 down.
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 15), w.mapToGlobal(QPointF(190, 45)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&w, &move);
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(190, 45));
    EXPECT_EQ(w.pos(), start + QPoint(40, 30));

    // Outside the title bar nothing moves.
    const QPoint after = w.pos();
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(150, 100));
    QMouseEvent move2(QEvent::MouseMove, QPointF(150, 100), w.mapToGlobal(QPointF(190, 140)),
                      Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&w, &move2);
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(190, 140));
    EXPECT_EQ(w.pos(), after);
}

TEST(SkinWindowTest, ModalShowReturnsWhenTheWindowClosesOrIsDestroyed) {
    SkinWindow owner;
    owner.show();
    {
        SkinWindow w(&owner);
        w.setCloseEffect(windoweffect::FadeOut);
        bool refusedOnce = false;
        // std::exchange returns the old value, so the first request gets false and is refused, and
        // the second gets true and is granted.
        w.setCloseHook([&] { return std::exchange(refusedOnce, true); });
        // Both timers are set before execModal() blocks and fire inside its loop. With the window
        // as their context they are dropped if it is destroyed first.
        QTimer::singleShot(300, &w, [&] { w.close(); }); // refused: stays modal
        QTimer::singleShot(400, &w, [&] {
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.windowModality(), Qt::WindowModal);
            w.close();
        });
        w.execModal();
        EXPECT_TRUE(refusedOnce);
        EXPECT_FALSE(w.isVisible());
    }
    auto* doomed = new SkinWindow;
    QTimer::singleShot(300, doomed, [doomed] { doomed->deleteLater(); });
    QPointer<SkinWindow> guard(doomed);
    // The window is deleted from inside this call's own event loop, so execModal() must return
    // without touching its object again. The QPointer turns null on destruction and proves that
    // the deletion took place.
    doomed->execModal(windoweffect::None);
    EXPECT_FALSE(guard);
}
