#include "listmenus.h"

#include "skin/popupmenu.h"

namespace tamberlo::launcher {

ListMenus buildListMenus(QObject* parent, const ListMenuActions& actions) {
    ListMenus menus;
    menus.externalFiles = new PopupMenu(parent);
    menus.externalFiles->addItem(QStringLiteral("刷新该列表"), {}, actions.reloadExternalFiles);
    menus.externalFiles->addSeparator();
    // Does what it says: open the selected tool, or download it when absent.
    menus.externalFiles->addItem(QStringLiteral("打开或下载该文件"), {},
                                 actions.openOrDownloadExternalFile);
    menus.externalFiles->addItem(QStringLiteral("删除该文件"), {}, actions.deleteExternalFile);

    menus.sites = new PopupMenu(parent);
    menus.sites->addItem(QStringLiteral("刷新该列表"), {}, actions.reloadSites);
    return menus;
}

} // namespace tamberlo::launcher
