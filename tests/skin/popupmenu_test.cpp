/*
 * Exercises PopupMenu over a real QMenu: entries are added, then read, renamed, disabled and
 * triggered by position. Positions count from 1 and a separator takes one too, so the fixture's
 * four entries sit at 1 to 4 with the separator at 2. Each fixture action appends a word to a
 * shared list, and the tests read that list to see which actions ran and in what order.
 */
#include "skin/popupmenu.h"
#include "skintestutil.h"

#include <QMenu>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tamberlo;

namespace {

// The external-files list menu: refresh, separator, open, delete.
struct MenuFixture : ::testing::Test {
    PopupMenu menu;
    QStringList ran;
    void SetUp() override {
        EXPECT_EQ(menu.addItem(QStringLiteral("刷新该列表"), {}, [this] { ran << "refresh"; }), 1);
        EXPECT_EQ(menu.addSeparator(), 2);
        EXPECT_EQ(menu.addItem(QStringLiteral("打开或下载该文件"), {}, [this] { ran << "open"; }),
                  3);
        EXPECT_EQ(menu.addItem(QStringLiteral("删除该文件"), {}, [this] { ran << "delete"; }), 4);
    }
};

} // namespace

TEST_F(MenuFixture, ItemsAreAddressedByPositionSeparatorsIncluded) {
    EXPECT_EQ(menu.itemCount(), 4);
    EXPECT_TRUE(menu.isSeparator(2));
    EXPECT_FALSE(menu.isSeparator(4));
    EXPECT_EQ(menu.itemText(4), QStringLiteral("删除该文件"));
    // Positions 0 and 5 lie just outside the valid range 1 to 4 and read as an empty text.
    EXPECT_EQ(menu.itemText(0), QString());
    EXPECT_EQ(menu.itemText(5), QString());

    QSignalSpy spy(&menu, &PopupMenu::triggered);
    menu.trigger(3);
    menu.trigger(1);
    EXPECT_EQ(ran, (QStringList{"open", "refresh"}));
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[0][0].toInt(), 3);
}

TEST_F(MenuFixture, DisabledItemsDoNothing) {
    menu.setItemEnabled(4, false);
    EXPECT_FALSE(menu.isItemEnabled(4));
    EXPECT_TRUE(menu.isItemEnabled(3));
    menu.trigger(4);
    EXPECT_TRUE(ran.isEmpty());
    menu.setItemEnabled(4, true);
    // One entry in the list afterwards, not two: the trigger made while the item was disabled was
    // dropped, not kept for later.
    menu.trigger(4);
    EXPECT_EQ(ran, QStringList{"delete"});
    // Out of range positions are ignored.
    menu.setItemEnabled(9, false);
    EXPECT_FALSE(menu.isItemEnabled(9));
}

TEST_F(MenuFixture, RenamingChangesOnlyThatItem) {
    menu.setItemText(1, QStringLiteral("显示工具箱"));
    EXPECT_EQ(menu.itemText(1), QStringLiteral("显示工具箱"));
    EXPECT_EQ(menu.itemText(3), QStringLiteral("打开或下载该文件"));
    menu.trigger(1);
    EXPECT_EQ(ran, QStringList{"refresh"}) << "the action stays with the item";
}

TEST_F(MenuFixture, PopsUpAtAPointAndRunsTheChosenItemFromTheMenu) {
    menu.popup(QPoint(200, 200));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }, 1000));
    QMenu* m = menu.menu();
    const QList<QAction*> actions = m->actions();
    // QMenu's own list counts from 0, so actions[0] is position 1. Clicking its rectangle tries
    // the path from mouse to action, which trigger() would skip.
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(actions[0]).center());
    EXPECT_EQ(ran, QStringList{"refresh"});
    EXPECT_FALSE(menu.isVisible());
}

TEST(PopupMenuTest, SubmenusAndPictures) {
    // Declared before main and so destroyed after it, as main's entry points to this menu's QMenu.
    PopupMenu help;
    help.addItem(QStringLiteral("当前版本更新内容"));
    PopupMenu main;
    main.addItem(QStringLiteral("隐藏工具箱"));
    const int position = main.addSubmenu(QStringLiteral("帮助与反馈"), &help,
                                         test::solidPng(QSize(16, 16), Qt::blue));
    EXPECT_EQ(position, 2);
    EXPECT_EQ(main.itemText(2), QStringLiteral("帮助与反馈"));
    EXPECT_EQ(main.menu()->actions()[1]->menu(), help.menu());
    EXPECT_FALSE(main.menu()->actions()[1]->icon().isNull());
    // Unreadable pictures give items without a picture.
    main.addItem(QStringLiteral("退出工具箱"), QByteArray("junk"));
    EXPECT_TRUE(main.menu()->actions()[2]->icon().isNull());
}
