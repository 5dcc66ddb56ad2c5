/*
 * Fills two popup menus with fixed entries when the set is constructed. Some entries run callbacks
 * handed in by the owner, while others open a document or a web address themselves. The order of
 * the add calls decides each item's position, so the header's position constants must be kept in
 * step with it.
 */
#include "menuset.h"

#include "common/deployment.h"
#include "common/files.h"
#include "common/inifile.h"
#include "common/rundir.h"
#include "platform/shell.h"
#include "skin/popupmenu.h"

namespace tamberlo::launcher {

namespace {

// Runs an action that may not have been given.
std::function<void()> call(const std::function<void()>& f) {
    // The closure holds its own copy of the function and tests it at the click, because calling an
    // empty std::function throws.
    return [f] {
        if (f)
            f();
    };
}

} // namespace

MenuSet::MenuSet(Actions actions, QObject* parent) : QObject(parent), actions_(std::move(actions)) {
    mainMenu = new PopupMenu(this);
    helpMenu = new PopupMenu(this);

    // The help submenu first, so that the main menu can open it.
    helpMenu->addItem(QStringLiteral("当前版本更新内容"), {},
                      [] { shell().openDocument(runPath(u"\\更新内容.txt")); });
    helpMenu->addItem(QStringLiteral("反馈工具箱问题"), {}, [] {
        openWebAddress(readIniValue(runPath(u"\\gjxgx.ini"), QStringLiteral("其他"),
                                    QStringLiteral("反馈地址")));
    });
    helpMenu->addItem(QStringLiteral("工具箱官方论坛"), {},
                      [] { openWebAddress(deployment().officialSite); });
    // Takes position 4, which makes the next entry 5, the value of AboutItem.
    helpMenu->addSeparator();
    helpMenu->addItem(QStringLiteral("关于我们..."), {}, call(actions_.openAbout));

    // The starting text suits a visible window. setWindowShownLabel() later replaces it by
    // position, so this entry must stay first.
    mainMenu->addItem(QStringLiteral("隐藏工具箱"), {}, call(actions_.toggleMainWindow));
    mainMenu->addSeparator();
    mainMenu->addItem(QStringLiteral("皮肤设置"), {}, call(actions_.openAppearance));
    mainMenu->addItem(QStringLiteral("设置工具箱"), {}, call(actions_.openSettings));
    mainMenu->addSeparator();
    mainMenu->addSubmenu(QStringLiteral("帮助与反馈"), helpMenu,
                         readWholeFile(runPath(u"\\UI\\picture\\a2.png")));
    mainMenu->addSeparator();
    mainMenu->addItem(QStringLiteral("退出工具箱"),
                      readWholeFile(runPath(u"\\UI\\picture\\a4.png")), call(actions_.exit));
}

MenuSet::~MenuSet() = default;

void MenuSet::setWindowShownLabel(bool windowVisible) {
    mainMenu->setItemText(ToggleItem, windowVisible ? QStringLiteral("隐藏工具箱")
                                                    : QStringLiteral("显示工具箱"));
}

} // namespace tamberlo::launcher
