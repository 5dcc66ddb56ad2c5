#pragma once

#include <QObject>
#include <functional>

namespace tamberlo {
class PopupMenu;
}

namespace tamberlo::launcher {

// The launcher's popup menus, built once with the main window and kept for
// its life: the main menu, its help submenu and the two list menus of the
// catalogue pages. Items are addressed by their 1-based position.
class MenuSet : public QObject {
    Q_OBJECT
public:
    // Main menu positions (separators count).
    static constexpr int ToggleItem = 1;
    static constexpr int AppearanceItem = 3;
    static constexpr int SettingsItem = 4;
    static constexpr int HelpItem = 6;
    static constexpr int ExitItem = 8;
    // Help submenu positions.
    static constexpr int ReleaseNotesItem = 1;
    static constexpr int FeedbackItem = 2;
    static constexpr int ForumItem = 3;
    static constexpr int AboutItem = 5;

    // What the main window does for the main menu's items and "关于我们...".
    struct Actions {
        std::function<void()> toggleMainWindow;
        std::function<void()> openAppearance;
        std::function<void()> openSettings;
        std::function<void()> exit;
        std::function<void()> openAbout;
    };

    // Builds the main menu and the help submenu; item pictures come from the
    // run directory, and one that cannot be read leaves its item without.
    explicit MenuSet(Actions actions, QObject* parent = nullptr);
    ~MenuSet() override;

    // The first item's text: "隐藏工具箱" for a visible window, else "显示工具箱".
    void setWindowShownLabel(bool windowVisible);

    PopupMenu* mainMenu = nullptr;
    PopupMenu* helpMenu = nullptr;
    // The catalogue pages' list menus, built by the catalogue after these.
    PopupMenu* externalListMenu = nullptr;
    PopupMenu* siteListMenu = nullptr;

private:
    Actions actions_;
};

} // namespace tamberlo::launcher
