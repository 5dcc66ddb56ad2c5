// The launcher's menus: contents, order, pictures and enablement, what each
// item does (the help items through the shell), the first item's text as the
// main window is toggled, and where the menu button and the exit item lead.

#include "common/deployment.h"
#include "common/gbk.h"
#include "launcher/mainwindow/mainwindow.h"
#include "launcher/mainwindow/menuset.h"
#include "launcher/mainwindow/trayicon.h"
#include "skin/navigationtab.h"
#include "skin/popupmenu.h"
#include "skin/skintitlebutton.h"
#include "support/fakedialogs.h"
#include "support/recordingshell.h"
#include "support/temprundir.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace tamberlo::launcher {
namespace {

using test::FakeDialogs;
using test::RecordingShell;
using test::TempRunDir;

// Makes a picture that can be read, in contrast to the broken files in the picture cases.
QByteArray png() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Positions count from 1 as in PopupMenu, the list of actions from 0. The position must exist, as
// at() does not check it for the caller.
QAction* action(PopupMenu* menu, int position) {
    return menu->menu()->actions().at(position - 1);
}

// One expected menu entry; separators are entries too and take up a position.
struct Item {
    const char* text; // nullptr: a separator
    bool picture;
};

// Compares a whole menu position by position. The count is asserted first, so the loop cannot run
// past the end of either list; a failed ASSERT leaves this helper, and the test goes on.
// Separators must have no picture and count as enabled.
void expectItems(PopupMenu* menu, const std::vector<Item>& items) {
    ASSERT_EQ(menu->itemCount(), int(items.size()));
    for (int i = 1; i <= int(items.size()); ++i) {
        SCOPED_TRACE(i);
        const Item& item = items[i - 1];
        EXPECT_EQ(menu->isSeparator(i), item.text == nullptr);
        if (item.text) {
            EXPECT_EQ(menu->itemText(i), QString::fromUtf8(item.text));
        }
        EXPECT_EQ(!action(menu, i)->icon().isNull(), item.picture);
        EXPECT_TRUE(menu->isItemEnabled(i));
    }
}

// Gives the menus actions that merely count their calls, so an item can be tested without the
// window it normally opens. The actions refer to the fixture, so a MenuSet made with them must not
// outlive the test.
class MainMenuTest : public ::testing::Test {
protected:
    struct Calls {
        int toggle = 0, settings = 0, exit = 0, about = 0;
        std::vector<bool> appearance;
    };
    MenuSet::Actions recording() {
        return {
            .toggleMainWindow = [this] { ++calls.toggle; },
            .openAppearance = [this] { calls.appearance.push_back(true); },
            .openSettings = [this] { ++calls.settings; },
            .exit = [this] { ++calls.exit; },
            .openAbout = [this] { ++calls.about; },
        };
    }

    TempRunDir run;
    RecordingShell shell;
    FakeDialogs dialogs;
    Calls calls;
};

// A picture file that is missing or cannot be read costs the item its picture and nothing else:
// text, order and enablement stay the same.
TEST_F(MainMenuTest, ItemsInOrderWithThePicturesThatCanBeRead) {
    struct Case {
        const char* name;
        QByteArray a2, a4; // empty: the file is missing
        bool helpPicture, exitPicture;
    };
    const Case cases[] = {
        {"both pictures", png(), png(), true, true},
        {"no pictures", {}, {}, false, false},
        {"unreadable help picture", "not a picture", png(), false, true},
        {"unreadable exit picture", png(), QByteArray(100, '\0'), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The run directory keeps the files of the case before, so both are removed first;
        // removing a missing file does no harm.
        QFile::remove(run.file(QStringLiteral("UI/picture/a2.png")));
        QFile::remove(run.file(QStringLiteral("UI/picture/a4.png")));
        if (!c.a2.isEmpty())
            run.writeBytes(QStringLiteral("UI/picture/a2.png"), c.a2);
        if (!c.a4.isEmpty())
            run.writeBytes(QStringLiteral("UI/picture/a4.png"), c.a4);

        // Made anew after the files are in place, so that the menus see the pictures of this case.
        MenuSet menus(recording());
        expectItems(menus.mainMenu, {{"隐藏工具箱", false},
                                     {nullptr, false},
                                     {"皮肤设置", false},
                                     {"设置工具箱", false},
                                     {nullptr, false},
                                     {"帮助与反馈", c.helpPicture},
                                     {nullptr, false},
                                     {"退出工具箱", c.exitPicture}});
        expectItems(menus.helpMenu, {{"当前版本更新内容", false},
                                     {"反馈工具箱问题", false},
                                     {"工具箱官方论坛", false},
                                     {nullptr, false},
                                     {"关于我们...", false}});
        // The help item must open this very menu, not a second one with the same entries.
        EXPECT_EQ(action(menus.mainMenu, MenuSet::HelpItem)->menu(), menus.helpMenu->menu());
        // The catalogue's list menus come later, from the catalogue.
        EXPECT_EQ(menus.externalListMenu, nullptr);
        EXPECT_EQ(menus.siteListMenu, nullptr);
    }
}

// Triggers the items by position and checks that each reaches its own action once. None of them
// may go to the shell, which is the way of the help items.
TEST_F(MainMenuTest, MainMenuItemsCallTheirActions) {
    MenuSet menus(recording());
    menus.mainMenu->trigger(MenuSet::ToggleItem);
    menus.mainMenu->trigger(MenuSet::AppearanceItem);
    menus.mainMenu->trigger(MenuSet::SettingsItem);
    menus.mainMenu->trigger(MenuSet::ExitItem);
    menus.helpMenu->trigger(MenuSet::AboutItem);
    EXPECT_EQ(calls.toggle, 1);
    EXPECT_EQ(calls.appearance.size(), 1u);
    EXPECT_EQ(calls.settings, 1);
    EXPECT_EQ(calls.exit, 1);
    EXPECT_EQ(calls.about, 1);
    EXPECT_TRUE(shell.openedAddresses().isEmpty());
    EXPECT_TRUE(shell.openedDocuments().isEmpty());
}

TEST_F(MainMenuTest, HelpItemsOpenTheirFileOrAddress) {
    // Starts from the built-in values and changes the official site alone, which is the address
    // the forum item must open.
    Deployment d = builtInDeployment();
    d.officialSite = QStringLiteral("https://site.example/");
    setDeploymentForTesting(d);

    struct Case {
        const char* name;
        // A missing file and a file without the key are separate cases; both must end with nothing
        // opened.
        std::optional<QString> gjxgx; // nullopt: no gjxgx.ini
        int item;
        QStringList addresses;
        QStringList documents;
    };
    // Handed to the system in its own spelling ("\\" on Windows).
    const QString notes = QDir::toNativeSeparators(run.file(QStringLiteral("更新内容.txt")));
    // The feedback address comes from a fetched file, so what it names is checked: a "file:"
    // address is not handed to the system. The release notes go out as a document, the web pages
    // as addresses.
    const Case cases[] = {
        {"release notes", std::nullopt, MenuSet::ReleaseNotesItem, {}, {notes}},
        {"feedback",
         QStringLiteral("[其他]\r\n反馈地址=http://fb.example/x?a=1\r\n"),
         MenuSet::FeedbackItem,
         {QStringLiteral("http://fb.example/x?a=1")},
         {}},
        {"feedback, key missing", QStringLiteral("[其他]\r\n"), MenuSet::FeedbackItem, {}, {}},
        {"feedback, no copy", std::nullopt, MenuSet::FeedbackItem, {}, {}},
        {"feedback, not a web address",
         QStringLiteral("[其他]\r\n反馈地址=file:///etc/passwd\r\n"),
         MenuSet::FeedbackItem,
         {},
         {}},
        {"forum", std::nullopt, MenuSet::ForumItem, {QStringLiteral("https://site.example/")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(run.file(QStringLiteral("gjxgx.ini")));
        if (c.gjxgx)
            run.writeBytes(QStringLiteral("gjxgx.ini"), toGbk(*c.gjxgx));
        // A new recorder for each case starts empty, so the whole lists can be compared without
        // counting what was there before.
        RecordingShell fresh;
        MenuSet menus(recording());
        menus.helpMenu->trigger(c.item);
        EXPECT_EQ(fresh.openedAddresses(), c.addresses);
        EXPECT_EQ(fresh.openedDocuments(), c.documents);
    }
}

// Hiding to the tray needs a notification area, which the offscreen
// platform has not: the tests take one as given.
class MainWindowMenuTest : public MainMenuTest {
protected:
    // Members are built before this body runs, so the window already exists when the setting
    // changes; it matters when the window is asked to hide.
    MainWindowMenuTest() { TrayIcon::setAvailableForTesting(true); }
    // The setting is static and would carry over into later tests, so it is put back here.
    ~MainWindowMenuTest() override { TrayIcon::setAvailableForTesting(std::nullopt); }
    MainWindow window{HomePageData{}};
};

// The first item names what a click will do next, so it reads "显示工具箱" while the window is hidden
// and "隐藏工具箱" while it is visible.
TEST_F(MainWindowMenuTest, FirstItemFollowsTheToggles) {
    PopupMenu* menu = window.menus()->mainMenu;
    window.show();
    EXPECT_EQ(menu->itemText(1), QStringLiteral("隐藏工具箱"));
    const struct {
        bool visibleAfter;
        const char* text;
    } steps[] = {{false, "显示工具箱"}, {true, "隐藏工具箱"}, {false, "显示工具箱"}};
    for (const auto& step : steps) {
        menu->trigger(MenuSet::ToggleItem);
        EXPECT_EQ(window.isVisible(), step.visibleAfter);
        EXPECT_EQ(menu->itemText(1), QString::fromUtf8(step.text));
    }
    // The same toggle serves the tray and the close handling.
    window.toggleVisibility();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(menu->itemText(1), QStringLiteral("隐藏工具箱"));
}

TEST_F(MainWindowMenuTest, MenuButtonPopsTheMainMenuAndTheItemsReachTheirWindows) {
    // The openers stand in for the real windows and note the calls. They refer to locals of this
    // test, while the window belongs to the fixture and lives longer, so no item may be triggered
    // after the test's end.
    std::vector<bool> appearance;
    int settings = 0;
    window.setAppearanceOpener([&](bool modal) { appearance.push_back(modal); });
    window.setSettingsOpener([&] { ++settings; });
    window.show();

    ASSERT_NE(window.titleButton(32), nullptr);
    QTest::mouseClick(window.titleButton(32), Qt::LeftButton);
    EXPECT_TRUE(window.menus()->mainMenu->isVisible());
    // Closed again before the items are triggered directly, so that no open popup stays behind.
    window.menus()->mainMenu->close();

    window.menus()->mainMenu->trigger(MenuSet::AppearanceItem);
    // The appearance window is asked for once, and as a modal one.
    EXPECT_EQ(appearance, std::vector<bool>{true});
    window.menus()->mainMenu->trigger(MenuSet::SettingsItem);
    EXPECT_EQ(settings, 1);

    // "退出工具箱" is a close request: with the confirmation closed, the
    // window stays.
    window.menus()->mainMenu->trigger(MenuSet::ExitItem);
    // Asserted so that the first entry can be read below.
    ASSERT_EQ(dialogs.skin.size(), 1u);
    EXPECT_EQ(dialogs.skin[0].text, QStringLiteral("您确定要退出工具箱吗？"));
    EXPECT_TRUE(window.isVisible());
}

// Tests what the exit item does for each stored choice: "2" and "5" close the window, while "3"
// switches between hidden and shown. After a real close the first item keeps its text, because the
// window was not toggled.
TEST_F(MainWindowMenuTest, CloseRequestsOfTheWindowFollowTheExitChoice) {
    struct Case {
        const char* choice;
        bool startVisible;
        bool visibleAfter;
        bool closed;
        const char* firstItem;
    };
    const Case cases[] = {
        {"2", true, false, true, "隐藏工具箱"},
        {"5", true, false, true, "隐藏工具箱"},
        {"3", true, false, false, "显示工具箱"},
        // Hidden in the tray, "退出工具箱" with "3" brings the window back.
        {"3", false, true, false, "隐藏工具箱"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.choice) + (c.startVisible ? " visible" : " hidden"));
        // The choice is written before this case's own window is built; the fixture's window is
        // not used here.
        run.writeBytes(QStringLiteral("configure.ini"),
                       toGbk(QStringLiteral("[工具箱设置]\r\n退出工具箱的同时=%1\r\n")
                                 .arg(QString::fromUtf8(c.choice))));
        MainWindow w{HomePageData{}};
        // Without a closing effect the outcome can be read straight after the trigger, with no
        // events processed in between.
        w.setCloseEffect(0);
        w.show();
        if (!c.startVisible)
            w.toggleVisibility();
        // A hidden and a closed window are both invisible, so the signal is needed to tell them
        // apart.
        bool closed = false;
        QObject::connect(&w, &SkinWindow::closed, [&] { closed = true; });
        w.menus()->mainMenu->trigger(MenuSet::ExitItem);
        EXPECT_EQ(w.isVisible(), c.visibleAfter);
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(w.menus()->mainMenu->itemText(1), QString::fromUtf8(c.firstItem));
        // These choices are carried out without the exit question.
        EXPECT_TRUE(dialogs.skin.empty());
    }
}

TEST_F(MainWindowMenuTest, KeyboardOpensTheMainMenuMovesThroughTabsAndKeepsTheWindow) {
    window.present();
    window.activateWindow();
    // Focus and keys depend on an active window, so the test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The keyboard starts on the tab of the page shown.
    EXPECT_EQ(QApplication::focusWidget(), window.tab(1));
    // The arrow moves the focus to the next tab but does not turn the page; page 1 stays current.
    QTest::keyClick(window.tab(1), Qt::Key_Right);
    EXPECT_EQ(window.currentPage(), 1);
    EXPECT_EQ(QApplication::focusWidget(), window.tab(2));

    // F10, and Alt pressed and let go alone, open the main menu under its
    // button with the first item in hand.
    QMenu* menu = window.menus()->mainMenu->menu();
    // The lower left corner of the menu button on the screen, where the top left corner of the
    // popup is expected.
    const QPoint under =
        window.titleButton(titleflag::Menu)
            ->mapToGlobal(QPoint(0, window.titleButton(titleflag::Menu)->height()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    EXPECT_EQ(menu->pos(), under);
    EXPECT_EQ(menu->activeAction(), menu->actions().value(0));
    // Closed so that the next check sees the popup opened by Alt and not this one.
    menu->close();
    QTest::keyPress(&window, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(&window, Qt::Key_Alt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    menu->close();
    // Alt used with another key is no menu key.
    QTest::keyPress(&window, Qt::Key_Alt, Qt::AltModifier);
    // A key between the press and the release of Alt makes it a shortcut, so the release must not
    // open the menu.
    QTest::keyClick(&window, Qt::Key_Y, Qt::AltModifier);
    QTest::keyRelease(&window, Qt::Key_Alt);
    // The menu may open a moment after the key, as the waits above allow for; checking at once
    // could miss a popup still on its way.
    QTest::qWait(50);
    EXPECT_FALSE(menu->isVisible());

    // Escape closes other windows, never the main window.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(dialogs.skin.empty()); // not even the exit question
}

} // namespace
} // namespace tamberlo::launcher
