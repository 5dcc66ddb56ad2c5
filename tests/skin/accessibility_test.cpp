// What a screen reader learns from the skinned elements: roles, names,
// states, values, actions, the shape of the tree and the events sent as
// things change, read through Qt's accessibility interfaces.
#include "skin/accessibility.h"
#include "skin/balloontip.h"
#include "skin/navigationtab.h"
#include "skin/skinbutton.h"
#include "skin/skincheckbox.h"
#include "skin/skingroupbox.h"
#include "skin/skinhyperlink.h"
#include "skin/skiniconbutton.h"
#include "skin/skinlabel.h"
#include "skin/skinlist.h"
#include "skin/skinmessagebox.h"
#include "skin/skinpicturebox.h"
#include "skin/skinprogressbar.h"
#include "skin/skintextbox.h"
#include "skin/skintitlebutton.h"
#include "skin/skinwindow.h"
#include "skintestutil.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace tamberlo;

namespace {

// Qt makes the interface when first asked and keeps it, so callers must not delete it. The result
// is null for an object that has none.
QAccessibleInterface* iface(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// Actions run on the next turn of the event loop, as a click does.
void act(QAccessibleInterface* i, const QString& action) {
    i->actionInterface()->doAction(action);
    QCoreApplication::processEvents();
}

// Hands the widget back so that it can be made and given its tip in one expression of the case
// table.
QWidget* withTip(QWidget* w, const char* tip) {
    w->setToolTip(QString::fromUtf8(tip));
    return w;
}

QString nameOf(QAccessibleInterface* i) {
    // A missing node gives a text no element has, so the comparison fails with a readable message
    // and the test does not crash.
    return i ? i->text(QAccessible::Name) : QStringLiteral("<none>");
}

// The first node below `root` (depth first) with that role and name.
QAccessibleInterface* findNode(QAccessibleInterface* root, QAccessible::Role role,
                               const QString& name) {
    // A null child is taken as an empty branch, so the search goes on with its siblings.
    if (!root)
        return nullptr;
    if (root->role() == role && root->text(QAccessible::Name) == name)
        return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* found = findNode(root->child(i), role, name))
            return found;
    return nullptr;
}

// Every event the kit sends while a test listens.
struct Recorded {
    QAccessible::Event type;
    QObject* object;
    // The index among the accessible children of `object`, titles of a list included; -1 when the
    // event is about the object itself.
    int child;
    QVariant value;
    // The flags that flipped, not their new values: `selected` is set here both when a tab is
    // chosen and when it is left.
    QAccessible::State changed;
};
// Outside the fixture because record() is a plain function with no object to store into.
std::vector<Recorded> recorded;

// Copies what the tests need, since the event belongs to the sender and may be gone after the
// call. The casts are right only for the type tested just before them; for other events the last
// two fields stay empty.
void record(QAccessibleEvent* event) {
    Recorded r{event->type(), event->object(), event->child(), {}, {}};
    if (event->type() == QAccessible::ValueChanged)
        r.value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    if (event->type() == QAccessible::StateChanged)
        r.changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    recorded.push_back(r);
}

struct ListeningTest : ::testing::Test {
    void SetUp() override {
        // Emptied before the listener is set, so nothing from an earlier test is counted.
        recorded.clear();
        skinaccess::setEventListener(record);
    }
    // Without this, record() would go on collecting events of tests that do not listen.
    void TearDown() override { skinaccess::setEventListener(nullptr); }
    // Keeps the order of arrival. The object pointer is only compared, not followed.
    std::vector<Recorded> eventsOf(QObject* object, QAccessible::Event type) const {
        std::vector<Recorded> out;
        for (const Recorded& r : recorded)
            if (r.object == object && r.type == type)
                out.push_back(r);
        return out;
    }
};

} // namespace

TEST(AccessibilityTest, EveryElementAnswersWithItsRoleAndName) {
    SkinWindow window;
    window.setWindowTitle(QStringLiteral("Tamberlo"));
    // Set before the cases run, because they ask the window for these title buttons.
    window.setStyleFlags(titleflag::Icon | titleflag::Title | titleflag::Close |
                         titleflag::Minimise | titleflag::Menu | titleflag::Appearance |
                         titleflag::Maximise);
    window.resize(600, 400);
    struct Case {
        const char* what;
        // A function, so that each element is made when its turn comes. The new ones are children
        // of `window`, which deletes them.
        std::function<QWidget*()> make;
        QAccessible::Role role;
        QString name;
    };
    // The names show where a name comes from. A mnemonic loses its "&" but keeps the letter, a
    // line break becomes a plain "\n", and blanks around a group box caption are dropped. A button
    // without text takes its tip, and an element with nothing to offer has an empty name.
    const Case cases[] = {
        {"window", [&] { return &window; }, QAccessible::Window, "Tamberlo"},
        {"owned window",
         [&] {
             // The owner makes the difference: the same class without one is a Window, with one a
             // Dialog.
             auto* w = new SkinWindow(&window);
             w->setWindowTitle(QStringLiteral("设置"));
             return w;
         },
         QAccessible::Dialog, "设置"},
        {"close", [&] { return window.titleButton(titleflag::Close); }, QAccessible::Button,
         "关闭"},
        {"minimise", [&] { return window.titleButton(titleflag::Minimise); }, QAccessible::Button,
         "最小化"},
        {"maximise", [&] { return window.titleButton(titleflag::Maximise); }, QAccessible::Button,
         "最大化"},
        {"menu", [&] { return window.titleButton(titleflag::Menu); }, QAccessible::Button,
         "主菜单"},
        {"appearance", [&] { return window.titleButton(titleflag::Appearance); },
         QAccessible::Button, "更换外观"},
        {"tab", [&] { return new NavigationTab(QStringLiteral("外部文件"), &window); },
         QAccessible::PageTab, "外部文件"},
        {"button with a mnemonic",
         [&] { return new SkinButton(QStringLiteral("是(&Y)"), &window); }, QAccessible::Button,
         "是(Y)"},
        {"button named by its tip",
         [&] { return withTip(new SkinButton(QString(), &window), "联系"); }, QAccessible::Button,
         "联系"},
        {"icon button", [&] { return new SkinIconButton(QStringLiteral("QQ好友"), &window); },
         QAccessible::Button, "QQ好友"},
        {"link", [&] { return new SkinHyperlink(QStringLiteral("反馈"), &window); },
         QAccessible::Link, "反馈"},
        {"label", [&] { return new SkinLabel(QStringLiteral("当前使用版本：v4.0.5"), &window); },
         QAccessible::StaticText, "当前使用版本：v4.0.5"},
        {"two-line label", [&] { return new SkinLabel(QStringLiteral("一\r\n二"), &window); },
         QAccessible::StaticText, "一\n二"},
        {"label named by the window",
         [&] {
             // A name set on purpose wins over the caption, which alone would be read as "[在线]".
             auto* l = new SkinLabel(QStringLiteral("[在线]"), &window);
             l->setAccessibleName(QStringLiteral("客服一 在线"));
             return l;
         },
         QAccessible::StaticText, "客服一 在线"},
        {"group box", [&] { return new SkinGroupBox(QStringLiteral(" 联系客服 "), &window); },
         QAccessible::Grouping, "联系客服"},
        {"check box", [&] { return new SkinCheckBox(QStringLiteral("下次不再询问"), &window); },
         QAccessible::CheckBox, "下次不再询问"},
        {"progress bar", [&] { return new SkinProgressBar(&window); }, QAccessible::ProgressBar,
         ""},
        {"picture box", [&] { return withTip(new SkinPictureBox(&window), "客服一的头像"); },
         QAccessible::Graphic, "客服一的头像"},
        {"text box", [&] { return withTip(new SkinTextBox(&window), "公告"); },
         QAccessible::EditableText, "公告"},
        {"list", [&] { return new SkinList(&window); }, QAccessible::List, ""},
        {"list with a column header",
         [&] {
             // One column with a title is enough to turn the role from List into Table.
             auto* l = new SkinList(&window);
             l->addColumn(QStringLiteral("网站名称"), 200);
             return l;
         },
         QAccessible::Table, ""},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* i = iface(c.make());
        // Stops the test here, since the lines below would go through a null pointer.
        ASSERT_NE(i, nullptr) << c.what;
        EXPECT_EQ(i->role(), c.role) << c.what;
        EXPECT_EQ(nameOf(i), c.name) << c.what;
    }
}

TEST(AccessibilityTest, StatesValuesAndActionsFollowTheElements) {
    SkinWindow window;
    auto* tab = new NavigationTab(QStringLiteral("首页"), &window);
    EXPECT_TRUE(iface(tab)->state().selectable);
    EXPECT_FALSE(iface(tab)->state().selected);
    tab->setSelected(true);
    EXPECT_TRUE(iface(tab)->state().selected);

    auto* box = new SkinCheckBox(QStringLiteral("下次不再询问"), &window);
    EXPECT_TRUE(iface(box)->state().checkable);
    EXPECT_FALSE(iface(box)->state().checked);
    // act() also runs the event loop; without that the box would not have changed yet.
    act(iface(box), QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(iface(box)->state().checked);

    auto* bar = new SkinProgressBar(&window);
    bar->setRange(0, 2048);
    bar->setPosition(512);
    // The interface gives the position in the bar's own units, while the text gives its share of
    // the range: 512 of 2048 is 25%.
    QAccessibleValueInterface* value = iface(bar)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 512);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 2048);
    EXPECT_EQ(iface(bar)->text(QAccessible::Value), QStringLiteral("25%"));

    auto* link = new SkinHyperlink(QStringLiteral("反馈"), &window);
    link->setTarget(QStringLiteral("https://example.org/feedback"));
    EXPECT_EQ(iface(link)->text(QAccessible::Value),
              QStringLiteral("https://example.org/feedback"));
    EXPECT_TRUE(iface(link)->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));

    // Pressing through the interface is a click, reported to the window.
    auto* button = new SkinButton(QStringLiteral("确定"), &window);
    // Watches the window and not the button, because clicks are reported there with the element as
    // argument.
    QSignalSpy clicked(&window, &SkinWindow::elementClicked);
    iface(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The call returns before the click runs, so a click that opens a modal
    // window does not hold the screen reader's call open.
    EXPECT_EQ(clicked.size(), 0);
    QCoreApplication::processEvents();
    // An ASSERT, as the next line reads the first entry.
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].value<SkinElement*>(), button);
    button->setEnabled(false);
    EXPECT_TRUE(iface(button)->state().disabled);
    // A disabled button does not offer the press at all, so a reader has nothing to call in vain.
    EXPECT_FALSE(iface(button)->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
}

TEST(AccessibilityTest, TextBoxReadsItsWholeContentAsOneNode) {
    SkinWindow window;
    auto* box = new SkinTextBox(&window);
    box->setGeometry(10, 40, 200, 120);
    box->setReadOnly(true);
    box->setText(QStringLiteral("第一行公告\r\n第二行：轻音乐频道"));
    QAccessibleInterface* i = iface(box);
    // Whatever the box is built from inside, the reader meets no nodes below it and gets the text
    // from the box itself.
    EXPECT_EQ(i->childCount(), 0);
    EXPECT_TRUE(i->state().readOnly);
    EXPECT_TRUE(i->state().multiLine);
    QAccessibleTextInterface* text = i->textInterface();
    ASSERT_NE(text, nullptr);
    // The stored "\r\n" is told as one "\n": 5 characters, the break and 9 more make 15. The count
    // must go with this text, or a reader would ask for a range beyond its end.
    const QString whole = QStringLiteral("第一行公告\n第二行：轻音乐频道");
    EXPECT_EQ(text->characterCount(), whole.size());
    EXPECT_EQ(text->text(0, text->characterCount()), whole);
    box->setReadOnly(false);
    EXPECT_TRUE(iface(box)->state().editable);
}

TEST(AccessibilityTest, TabsAreReadInsideOnePageTabListInTheirPlace) {
    SkinWindow window;
    // Leaves one title button, so the window's children below can be counted exactly.
    window.setStyleFlags(titleflag::Close);
    // Made before the tabs, and the page after them, so that the list's place between the two can
    // be checked.
    auto* link = new SkinHyperlink(QStringLiteral("反馈"), &window);
    QList<NavigationTab*> tabs;
    for (const char* caption : {"首页", "扣扣辅助", "恶搞娱乐"}) {
        auto* t = new NavigationTab(QString::fromUtf8(caption), &window);
        // Side by side at x = 0, 80 and 160.
        t->setGeometry(int(tabs.size()) * 80, 30, 80, 75);
        tabs << t;
    }
    auto* page = new SkinGroupBox(QStringLiteral(" "), &window);
    new SkinLabel(QStringLiteral("当前使用版本"), page);

    QAccessibleInterface* root = iface(&window);
    // The close button, the link, the tab list, the page: in widget order.
    ASSERT_EQ(root->childCount(), 4);
    EXPECT_EQ(root->child(0)->object(), window.titleButton(titleflag::Close));
    EXPECT_EQ(root->child(1)->object(), link);
    // The three tabs are children of the window as widgets but hang under one list node in the
    // accessible tree, at the place where the first tab would stand.
    QAccessibleInterface* list = root->child(2);
    ASSERT_EQ(list->role(), QAccessible::PageTabList);
    EXPECT_EQ(root->child(3)->object(), page);
    EXPECT_EQ(root->indexOfChild(list), 2);
    // Up and down must agree: the window names the list as its child, the list names the window as
    // parent, and each tab names the list. A reader that walks both ways would otherwise lose its
    // place.
    EXPECT_EQ(list->parent(), root);
    ASSERT_EQ(list->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->child(i)->object(), tabs[i]);
        EXPECT_EQ(list->indexOfChild(list->child(i)), i);
        EXPECT_EQ(iface(tabs[i])->parent(), list) << i;
    }
    // The label sits inside the page, so it is no fifth child of the window but is still reached
    // by searching from it.
    EXPECT_NE(findNode(root, QAccessible::StaticText, QStringLiteral("当前使用版本")), nullptr);
}

TEST(AccessibilityTest, ListRowsAreItemsNamedByTheirVisibleText) {
    SkinWindow window;
    window.resize(480, 300);
    auto* list = new SkinList(&window);
    list->setGeometry(10, 40, 450, 240);
    list->addColumn(QStringLiteral("网站名称"), 335);
    list->addColumn(QStringLiteral("收录时间"), 110);
    QList<SkinList::Row> rows;
    for (int i = 1; i <= 3; ++i)
        rows.append({{QStringLiteral("站点%1").arg(i), QStringLiteral("2014-01-0%1").arg(i)}});
    // A line break inside a cell, to see it read as a blank: the row must still be one line.
    rows[0].cells[0] = QStringLiteral("轻音乐\r\n频道");
    list->setRows(rows);
    window.show();
    window.activateWindow();
    // The focused state checked below needs an active window; setFocus() in an inactive one gives
    // no real focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QAccessibleInterface* table = iface(list);
    ASSERT_EQ(table->role(), QAccessible::Table);
    // The column titles come first and the rows after them, so row r is child 2 + r - 1 here: row
    // 1 is child 2, row 3 is child 4.
    ASSERT_EQ(table->childCount(), 2 + 3);
    EXPECT_EQ(table->child(0)->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(nameOf(table->child(0)), QStringLiteral("网站名称"));
    EXPECT_EQ(nameOf(table->child(1)), QStringLiteral("收录时间"));
    QAccessibleInterface* first = table->child(2);
    EXPECT_EQ(first->role(), QAccessible::ListItem);
    // Within the first cell the break became one blank; between the two cells stand two blanks.
    EXPECT_EQ(nameOf(first), QStringLiteral("轻音乐 频道  2014-01-01"));
    EXPECT_EQ(first->parent(), table);
    EXPECT_EQ(table->indexOfChild(first), 2);
    EXPECT_EQ(table->child(2), first); // the same item when asked again
    // Items report their place in screen coordinates, so the list's own rectangle is mapped to the
    // screen before comparing.
    EXPECT_TRUE(QRect(list->mapToGlobal(QPoint(0, 0)), list->size()).contains(first->rect()));
    // The way back from a point: the middle of the row must lead to the very same item.
    EXPECT_EQ(table->childAt(first->rect().center().x(), first->rect().center().y()), first);

    EXPECT_FALSE(first->state().selected);
    list->setSelectedRow(1);
    EXPECT_TRUE(first->state().selected);
    // Selected and focused are told apart: the selected row has the focus only while the list
    // itself has it.
    EXPECT_FALSE(first->state().focused);
    list->setFocus();
    EXPECT_TRUE(first->state().focused);
    EXPECT_EQ(table->focusChild(), first);

    // A reload with fewer rows: the third row's item goes invalid.
    QAccessibleInterface* third = table->child(4);
    list->setRows({{{QStringLiteral("新站")}}});
    // Two titles and the one row that is left.
    EXPECT_EQ(table->childCount(), 3);
    EXPECT_EQ(nameOf(table->child(2)), QStringLiteral("新站"));
    EXPECT_FALSE(third->isValid());
    // An item whose row is gone has no index, even though its old object still exists.
    EXPECT_EQ(table->indexOfChild(third), -1);
}

TEST(AccessibilityTest, RowActionsDoWhatTheMouseDoes) {
    SkinWindow window;
    window.resize(300, 300);
    auto* list = new SkinList(&window);
    list->setGeometry(10, 40, 280, 240);
    // No column is added, so there are no title nodes and row r is child r - 1, unlike in a list
    // with columns.
    for (int i = 1; i <= 4; ++i)
        list->addRow(QStringLiteral("工具%1").arg(i));
    window.show();
    QSignalSpy doubled(list, &SkinList::rowDoubleClicked);
    QSignalSpy hostDoubled(&window, &SkinWindow::elementDoubleClicked);
    QSignalSpy menu(list, &SkinList::rightButtonReleased);

    QAccessibleActionInterface* row2 = iface(list)->child(1)->actionInterface();
    ASSERT_NE(row2, nullptr);
    // The press stands first, and a reader may take the first action as the default one.
    EXPECT_EQ(row2->actionNames().value(0), QAccessibleActionInterface::pressAction());
    row2->doAction(QAccessibleActionInterface::pressAction());
    // Still nothing: the action is only queued, so a handler that opens a modal window does not
    // block the caller.
    EXPECT_EQ(doubled.size(), 0);
    QCoreApplication::processEvents();
    // Child 1 is row 2. The press both selects the row and reports a double click, once by the
    // list with the row number and once by the window with the list.
    EXPECT_EQ(list->selectedRow(), 2);
    ASSERT_EQ(doubled.size(), 1);
    EXPECT_EQ(doubled[0][0].toInt(), 2);
    ASSERT_EQ(hostDoubled.size(), 1);
    EXPECT_EQ(hostDoubled[0][0].value<SkinElement*>(), list);

    act(iface(list)->child(3), QAccessibleActionInterface::showMenuAction());
    ASSERT_EQ(menu.size(), 1);
    EXPECT_EQ(menu[0][0].toInt(), 4);
    // The menu opens under the row, not wherever the mouse is.
    const QPoint at = list->mapFromGlobal(menu[0][1].toPoint());
    EXPECT_EQ(list->rowAt(at - QPoint(0, 1)), 4);
}

TEST(AccessibilityTest, TitleButtonActionsDoWhatTheButtonsDo) {
    SkinWindow window;
    window.setStyleFlags(titleflag::Close | titleflag::Menu);
    window.show();
    QSignalSpy menu(&window, &SkinWindow::titleButtonClicked);
    act(iface(window.titleButton(titleflag::Menu)), QAccessibleActionInterface::pressAction());
    ASSERT_EQ(menu.size(), 1);
    // The argument is the flag of the button, the same value that setStyleFlags takes.
    EXPECT_EQ(menu[0][0].toInt(), titleflag::Menu);
    // Pressed last, because it hides the window. The window is a local variable and still exists
    // for the check.
    act(iface(window.titleButton(titleflag::Close)), QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ListeningTest, ChangesAreToldAsTheyHappen) {
    SkinWindow window;
    window.resize(480, 300);
    auto* list = new SkinList(&window);
    list->setGeometry(10, 40, 450, 240);
    list->addColumn(QStringLiteral("网站名称"), 335);
    list->addColumn(QStringLiteral("收录时间"), 110);
    // Rows with one cell for two columns: the missing second cell adds nothing to the row's name,
    // which is "乙" alone below.
    list->setRows({{{QStringLiteral("甲")}}, {{QStringLiteral("乙")}}});
    auto* tab = new NavigationTab(QStringLiteral("首页"), &window);
    auto* bar = new SkinProgressBar(&window);
    auto* label = new SkinLabel(QStringLiteral("速度"), &window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The list must hold the focus first, or choosing a row would be told as a selection without a
    // focus event.
    list->setFocus();
    // Filling the list must already have been told as a change of its children.
    ASSERT_FALSE(eventsOf(list, QAccessible::ObjectReorder).empty());
    // Drops the events of the set-up, so the counts below start at zero.
    recorded.clear();

    // The row in hand: selected and focused, as the child after the two titles.
    list->setSelectedRow(2);
    auto selection = eventsOf(list, QAccessible::Selection);
    auto focus = eventsOf(list, QAccessible::Focus);
    ASSERT_EQ(selection.size(), 1u);
    // Counted from 0 with the titles: two titles, row 1 at index 2, row 2 at index 3. The event's
    // index must lead to the same node as child() does, which is checked by name below.
    EXPECT_EQ(selection[0].child, 3);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].child, 3);
    EXPECT_EQ(nameOf(iface(list)->child(focus[0].child)), QStringLiteral("乙"));

    bar->setPosition(40);
    bar->setPosition(40); // unchanged: nothing told
    auto values = eventsOf(bar, QAccessible::ValueChanged);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].value.toInt(), 40);

    tab->setSelected(true);
    auto states = eventsOf(tab, QAccessible::StateChanged);
    ASSERT_EQ(states.size(), 1u);
    // Only the flag that changed is set here, so this tells a selection from another change of
    // state.
    EXPECT_TRUE(states[0].changed.selected);

    label->setText(QStringLiteral("速度：100 KB/s"));
    // The text is the label's name, so a new text is told as a new name.
    EXPECT_EQ(eventsOf(label, QAccessible::NameChanged).size(), 1u);

    // Row 2 is still selected when the list is emptied, so two things are told: the children
    // changed and the selection is gone.
    list->setRows({});
    EXPECT_EQ(eventsOf(list, QAccessible::ObjectReorder).size(), 1u);
    EXPECT_EQ(eventsOf(list, QAccessible::SelectionRemove).size(), 1u);
}

TEST_F(ListeningTest, MessageBoxesAndBalloonsAreReadWhenTheyAppear) {
    SkinMessageOptions options;
    options.text = QStringLiteral("确定要删除该文件吗？");
    options.title = QStringLiteral("Tamberlo");
    options.icon = messageicon::Question;
    options.buttonSet = buttonset::YesNo;
    // No effects, so that showing and closing have no animation to wait for.
    options.showEffect = windoweffect::None;
    options.closeEffect = windoweffect::None;
    SkinMessageBox box(options);
    box.show();
    // One alert as the box is shown. With none the question would go unread, and with two it would
    // be read twice.
    EXPECT_EQ(eventsOf(&box, QAccessible::Alert).size(), 1u);
    QAccessibleInterface* i = iface(&box);
    EXPECT_EQ(i->role(), QAccessible::AlertMessage);
    EXPECT_EQ(i->text(QAccessible::Name), QStringLiteral("Tamberlo"));
    // The title is the name and the question the description, so both can be read from the box
    // itself without going into its children.
    EXPECT_EQ(i->text(QAccessible::Description), options.text);
    EXPECT_NE(findNode(i, QAccessible::Button, QStringLiteral("是(Y)")), nullptr);
    EXPECT_NE(findNode(i, QAccessible::Button, QStringLiteral("否(N)")), nullptr);
    // The question is also a node of its own, for a reader that walks through the box.
    EXPECT_NE(findNode(i, QAccessible::StaticText, options.text), nullptr);
    box.close();

    BalloonTip* tip = BalloonTip::showAt(QPoint(100, 100), QStringLiteral("亲，试试点这里吧"), 0);
    EXPECT_EQ(eventsOf(tip, QAccessible::Alert).size(), 1u);
    // A balloon raises the same alert as a message box but keeps the role of a tip, and its text
    // is its name.
    EXPECT_EQ(iface(tip)->role(), QAccessible::ToolTip);
    EXPECT_EQ(iface(tip)->text(QAccessible::Name), QStringLiteral("亲，试试点这里吧"));
    tip->close();
}
