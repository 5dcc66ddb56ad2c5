// The skinned elements without a mouse: Tab order, the focus mark, the
// arrow, page, Enter, Space and menu keys, Escape on secondary windows.
#include "skin/navigationtab.h"
#include "skin/skinbutton.h"
#include "skin/skincheckbox.h"
#include "skin/skinhyperlink.h"
#include "skin/skiniconbutton.h"
#include "skin/skinlabel.h"
#include "skin/skinlist.h"
#include "skin/skintextbox.h"
#include "skin/skintitlebutton.h"
#include "skin/skinwindow.h"
#include "skintestutil.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using namespace tamberlo;

namespace {

// Pixels of the focus mark's blue in a picture of a widget.
int markPixels(QWidget* widget) {
    const QImage shot = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // All three channels must fit. The dark skin 0x3C6E9E is red 60, green 110, blue 158:
            // red and green would pass, but 158 is not above 170, so the skin is not counted as
            // mark.
            if (c.blue() > 170 && c.red() < 70 && c.green() > 60 && c.green() < 140)
                ++count;
        }
    return count;
}

// The window is set up but not shown, so that a test can put its elements in first and then call
// showAndActivate.
struct KeyboardWindow : ::testing::Test {
    SkinWindow window;
    void SetUp() override {
        window.setStyleFlags(titleflag::Title | titleflag::Close | titleflag::Menu);
        window.setSkin({}, 0xFE3C6E9E); // a dark skin: the marks must show on it
        window.resize(520, 400);
    }
    void showAndActivate() {
        window.show();
        window.activateWindow();
        // Activation comes from the display server after the call returns, and keyboard focus
        // needs an active window, so the test waits for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

TEST_F(KeyboardWindow, TabWalksTheElementsInReadingOrderAndShiftTabGoesBack) {
    auto* link = new SkinHyperlink(QStringLiteral("反馈"), &window);
    link->setGeometry(300, 8, 40, 20);
    auto* tab1 = new NavigationTab(QStringLiteral("首页"), &window);
    tab1->setGeometry(10, 30, 80, 75);
    auto* tab2 = new NavigationTab(QStringLiteral("外部文件"), &window);
    tab2->setGeometry(90, 30, 80, 75);
    new SkinLabel(QStringLiteral("说明"), &window); // read, never focused
    auto* list = new SkinList(&window);
    list->setGeometry(10, 110, 300, 150);
    list->addRow(QStringLiteral("工具1"));
    auto* box = new SkinCheckBox(QStringLiteral("下次不再询问"), &window);
    box->setGeometry(10, 270, 200, 20);
    auto* text = new SkinTextBox(&window);
    text->setGeometry(10, 300, 300, 60);
    auto* button = new SkinButton(QStringLiteral("确定"), &window);
    button->setGeometry(400, 360, 80, 26);
    auto* icon = new SkinIconButton(QStringLiteral("QQ好友"), &window);
    icon->setGeometry(320, 300, 80, 40);
    showAndActivate();

    // After the title buttons the expected order is that in which the elements were made. It is
    // not purely by place: the icon button at y = 300 comes after the button at y = 360, which was
    // made before it. For the text box the focus is on its inner editor.
    const QList<QWidget*> order = {window.titleButton(titleflag::Menu),
                                   window.titleButton(titleflag::Close),
                                   link,
                                   tab1,
                                   tab2,
                                   list,
                                   box,
                                   text->editor(),
                                   button,
                                   icon};
    order[0]->setFocus(Qt::TabFocusReason);
    for (int i = 1; i < order.size(); ++i) {
        // The key goes to whatever has the focus now, as a real key would. From the text editor it
        // has to move the focus on and not type a tab character.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i])
            << "step " << i << ": " << QApplication::focusWidget()->metaObject()->className();
    }
    // The forward walk ended on index 9 of the ten, so the first step back should reach index 8.
    for (int i = int(order.size()) - 2; i >= 0; --i) {
        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), order[i])
            << "back to " << i << ": " << QApplication::focusWidget()->metaObject()->className();
    }
}

TEST_F(KeyboardWindow, TheFocusMarkIsDrawnOnTheFocusedElementOnly) {
    auto* tab = new NavigationTab(QStringLiteral("首页"), &window);
    tab->setGeometry(10, 30, 80, 75);
    auto* button = new SkinButton(QStringLiteral("确定"), &window);
    button->setGeometry(100, 40, 80, 26);
    auto* list = new SkinList(&window);
    list->setGeometry(10, 120, 300, 200);
    list->setBackgroundColour(0xFEFFFFFF);
    for (int i = 1; i <= 5; ++i)
        list->addRow(QStringLiteral("工具%1").arg(i));
    auto* link = new SkinHyperlink(QStringLiteral("反馈"), &window);
    link->setGeometry(200, 40, 60, 20);
    link->setColour(0xFEFFFFFF); // the default link blue would pass for the mark
    showAndActivate();

    struct Case {
        const char* what;
        QWidget* widget;
    } cases[] = {{"tab", tab},
                 {"button", button},
                 {"list", list},
                 {"link", link},
                 {"title button", window.titleButton(titleflag::Close)}};
    for (const Case& c : cases) {
        // Taking the focus away first gives a count of zero to compare with, which shows that the
        // element's own colours do not pass for the mark.
        window.setFocus();
        EXPECT_EQ(markPixels(c.widget), 0) << c.what;
        c.widget->setFocus(Qt::TabFocusReason);
        EXPECT_GT(markPixels(c.widget), 40) << c.what;
    }
    // On a list the mark follows the row in hand.
    list->setFocus(Qt::TabFocusReason);
    // No row is selected at first, so the first Down takes row 1 and the second row 2.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    const QImage shot = list->grab().toImage();
    const QRect row2 = list->rowRect(2);
    int inRow = 0;
    int elsewhere = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The test for the blue is the one in markPixels; the row's area is widened by 2
            // pixels to allow for a mark that reaches over its edge.
            if (c.blue() > 170 && c.red() < 70 && c.green() > 60 && c.green() < 140)
                ++(row2.adjusted(-2, -2, 2, 2).contains(x, y) ? inRow : elsewhere);
        }
    EXPECT_GT(inRow, 40);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(KeyboardWindow, LeftAndRightGoToTheTabBesideAndOpenIt) {
    QList<NavigationTab*> tabs;
    for (int i = 0; i < 3; ++i) {
        // Made right to left: the keys follow the places, not the order made.
        auto* tab = new NavigationTab(QStringLiteral("页%1").arg(3 - i), &window);
        // The first tab made goes to x = 170 and the last to x = 10; prepending makes tabs[0] the
        // leftmost one.
        tab->setGeometry((2 - i) * 80 + 10, 30, 80, 75);
        tabs.prepend(tab);
    }
    tabs[0]->setSelected(true);
    showAndActivate();
    QSignalSpy clicked(&window, &SkinWindow::elementClicked);
    tabs[0]->setFocus(Qt::TabFocusReason);

    QTest::keyClick(tabs[0], Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), tabs[1]);
    EXPECT_TRUE(tabs[1]->isSelected());
    EXPECT_FALSE(tabs[0]->isSelected());
    // Moving with an arrow key is reported to the host like a click on the tab it reaches.
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].value<SkinElement*>(), tabs[1]);

    QTest::keyClick(tabs[1], Qt::Key_Right);
    QTest::keyClick(tabs[2], Qt::Key_Right); // the last stays
    EXPECT_EQ(QApplication::focusWidget(), tabs[2]);
    // Only the moves 0 to 1 and 1 to 2 count; the Right on the last tab adds no signal.
    EXPECT_EQ(clicked.size(), 2);
    QTest::keyClick(tabs[2], Qt::Key_Left);
    QTest::keyClick(tabs[1], Qt::Key_Left);
    QTest::keyClick(tabs[0], Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), tabs[0]);
    EXPECT_TRUE(tabs[0]->isSelected());
    // Two more moves, 2 to 1 and 1 to 0, make four; the third Left has nowhere to go.
    EXPECT_EQ(clicked.size(), 4);
}

TEST_F(KeyboardWindow, ListKeysMoveTheSelection) {
    auto* list = new SkinList(&window);
    // One row has to exist before rowRect(1) can tell the row height that sizes the list.
    list->addRow(QStringLiteral("工具1"));
    list->setGeometry(10, 40, 300, list->rowRect(1).height() * 10); // ten rows in view
    for (int i = 2; i <= 30; ++i)
        list->addRow(QStringLiteral("工具%1").arg(i));
    showAndActivate();
    list->setFocus(Qt::TabFocusReason);
    // Row 0 means no selection, and rows count from 1. With ten rows in view a page is ten rows,
    // so PageDown goes from 3 to 13, and from 25 it stops at the last row, 30, as PageUp from 4
    // stops at 1. From no selection both Up and Down take row 1.
    struct Case {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {
        {0, Qt::Key_Down, 1},       {0, Qt::Key_Up, 1},      {5, Qt::Key_Down, 6},
        {5, Qt::Key_Up, 4},         {1, Qt::Key_Up, 1},      {30, Qt::Key_Down, 30},
        {7, Qt::Key_Home, 1},       {7, Qt::Key_End, 30},    {3, Qt::Key_PageDown, 13},
        {25, Qt::Key_PageDown, 30}, {15, Qt::Key_PageUp, 5}, {4, Qt::Key_PageUp, 1},
        {0, Qt::Key_End, 30},
    };
    for (const Case& c : cases) {
        list->setSelectedRow(c.from);
        QTest::keyClick(list, c.key);
        EXPECT_EQ(list->selectedRow(), c.to) << "from " << c.from << " key " << c.key;
        // The row in hand is in view.
        EXPECT_TRUE(QRect(0, 0, list->width(), list->height()).contains(list->rowRect(c.to)))
            << c.to;
    }
    // Tiles: left and right step one, up and down one line of tiles.
    list->setViewType(1);
    list->setSelectedRow(1);
    QTest::keyClick(list, Qt::Key_Right);
    EXPECT_EQ(list->selectedRow(), 2);
    QTest::keyClick(list, Qt::Key_Left);
    EXPECT_EQ(list->selectedRow(), 1);
    // Tiles on one line share the same top. The count runs until a tile has another top, and is 1
    // if row 2 already does.
    const int perLine = list->rowRect(2).top() == list->rowRect(1).top() ? [&] {
        int n = 1;
        while (list->rowRect(n + 1).top() == list->rowRect(1).top())
            ++n;
        return n;
    }()
                                                                        : 1;
    QTest::keyClick(list, Qt::Key_Down);
    // With three tiles to a line, for example, Down from row 1 lands on row 4, the tile below.
    EXPECT_EQ(list->selectedRow(), 1 + perLine);
}

TEST_F(KeyboardWindow, EnterDoesWhatADoubleClickDoesAndTheMenuKeysOpenTheMenu) {
    auto* list = new SkinList(&window);
    list->setGeometry(10, 40, 300, 200);
    for (int i = 1; i <= 5; ++i)
        list->addRow(QStringLiteral("工具%1").arg(i));
    showAndActivate();
    list->setFocus(Qt::TabFocusReason);
    QSignalSpy doubled(list, &SkinList::rowDoubleClicked);
    QSignalSpy hostDoubled(&window, &SkinWindow::elementDoubleClicked);
    QSignalSpy menu(list, &SkinList::rightButtonReleased);

    QTest::keyClick(list, Qt::Key_Return); // no row in hand: nothing
    EXPECT_EQ(doubled.size(), 0);
    list->setSelectedRow(3);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(doubled.size(), 1);
    EXPECT_EQ(doubled[0][0].toInt(), 3);
    EXPECT_EQ(hostDoubled.size(), 1);

    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_Menu);
    ASSERT_EQ(menu.size(), 2);
    for (const auto& args : menu) {
        EXPECT_EQ(args[0].toInt(), 3);
        // The second argument is a global position, so it is mapped into the list first. One pixel
        // up has to lie in row 3, which also admits a point on the row's lower edge.
        EXPECT_EQ(list->rowAt(list->mapFromGlobal(args[1].toPoint()) - QPoint(0, 1)), 3);
    }
    QTest::keyClick(list, Qt::Key_F10); // F10 alone is the window's
    EXPECT_EQ(menu.size(), 2);
}

TEST_F(KeyboardWindow, EnterAndSpaceClickWhatTabReaches) {
    auto* link = new SkinHyperlink(QStringLiteral("反馈"), &window);
    auto* icon = new SkinIconButton(QStringLiteral("QQ好友"), &window);
    auto* tab = new NavigationTab(QStringLiteral("首页"), &window);
    auto* button = new SkinButton(QStringLiteral("确定"), &window);
    auto* box = new SkinCheckBox(QStringLiteral("下次不再询问"), &window);
    // The elements have no set places and may overlap; that does not matter, as the keys are sent
    // straight to the widgets.
    showAndActivate();
    QSignalSpy clicked(&window, &SkinWindow::elementClicked);
    QSignalSpy titleClicked(&window, &SkinWindow::titleButtonClicked);
    struct Case {
        const char* what;
        QWidget* widget;
        Qt::Key key;
    } cases[] = {{"link", link, Qt::Key_Return},    {"icon button", icon, Qt::Key_Space},
                 {"tab", tab, Qt::Key_Enter},       {"button", button, Qt::Key_Space},
                 {"check box", box, Qt::Key_Space}, {"menu button", nullptr, Qt::Key_Return}};
    for (const Case& c : cases) {
        // A null widget in the table stands for the title bar's menu button.
        QWidget* w = c.widget ? c.widget : window.titleButton(titleflag::Menu);
        w->setFocus(Qt::TabFocusReason);
        clicked.clear();
        QTest::keyClick(w, c.key);
        ASSERT_EQ(clicked.size(), 1) << c.what;
        EXPECT_EQ(clicked[0][0].value<SkinElement*>(), w) << c.what;
    }
    // Across all six cases only the menu button gives this signal, and it gives it besides
    // elementClicked.
    EXPECT_EQ(titleClicked.size(), 1);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(tab->isSelected());
}

TEST_F(KeyboardWindow, EscapeClosesSecondaryWindowsButNotOneThatSaysNo) {
    showAndActivate();
    // This window lives on the stack and is destroyed before its parent, the fixture's window, so
    // the parent does not delete it a second time.
    SkinWindow second(&window);
    second.resize(200, 100);
    second.show();
    second.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
    QTest::keyClick(&second, Qt::Key_Escape);
    EXPECT_FALSE(second.isVisible());

    window.setClosesOnEscape(false);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    // A text box does not keep the key from its window.
    auto* text = new SkinTextBox(&second);
    text->setGeometry(10, 40, 150, 40);
    // Escape only hid the window, so the same object can be shown again.
    second.show();
    second.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
    text->setFocus(Qt::TabFocusReason);
    QTest::keyClick(text->editor(), Qt::Key_Escape);
    EXPECT_FALSE(second.isVisible());
}
