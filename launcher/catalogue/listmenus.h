#pragma once

#include <functional>

class QObject;

namespace tamberlo {
class PopupMenu;
}

namespace tamberlo::launcher {

// What the items of the two list menus do.
struct ListMenuActions {
    std::function<void()> reloadExternalFiles;
    std::function<void()> openOrDownloadExternalFile;
    std::function<void()> deleteExternalFile;
    std::function<void()> reloadSites;
};

// The two list menus; `parent` owns them.
struct ListMenus {
    PopupMenu* externalFiles = nullptr;
    PopupMenu* sites = nullptr;
};

// Item positions of the external-files list menu.
namespace externalmenu {
constexpr int Reload = 1;
constexpr int OpenOrDownload = 3;
constexpr int Delete = 4;
} // namespace externalmenu

// Builds the external-files list menu ("刷新该列表", separator, "打开或下载该
// 文件", "删除该文件") and the site list menu ("刷新该列表"), in that order.
ListMenus buildListMenus(QObject* parent, const ListMenuActions& actions);

} // namespace tamberlo::launcher
