#pragma once

#include "launcher/startup/homepagedata.h"
#include "skin/skinwindow.h"

#include <array>
#include <functional>
#include <memory>

namespace tamberlo {
class NavigationTab;
class SkinGroupBox;
class SkinHyperlink;
class SkinLabel;
class SkinTextBox;
} // namespace tamberlo

class QTimer;

namespace tamberlo::launcher {

class InclusionPanel;
class MenuSet;
class ShareArea;
class SideWebPanel;
class ToolCatalogue;
class TrayIcon;

// The launcher's main window "Tamberlo": title bar with the feedback link,
// six navigation tabs over five pages, the home page and the side web panel.
// The constructor builds what the first picture shows (performing the home
// page's server fetches unless they were made already); present() shows it.
// The launcher's start builds it while the server's first answers are still
// on their way and fills in what they say once they are in (complete()).
// The inclusion panel, the popup menus and the tray icon follow right after
// the first paint, or when first asked for.
class MainWindow : public SkinWindow {
    Q_OBJECT
public:
    static constexpr int Width = 651;
    static constexpr int Height = 445;
    static constexpr int TabCount = 6;
    static constexpr int PageCount = 5;
    static constexpr int AboutTab = 6;

    MainWindow();
    explicit MainWindow(const HomePageData& home);
    // Builds the window with nothing the server says yet: the home page's
    // texts and the feedback link empty, no catalogue list asked for.
    struct BeforeServerAnswers {};
    explicit MainWindow(BeforeServerAnswers);
    ~MainWindow() override;

    // Once the update information is kept: the home page's texts and the
    // feedback link, and the catalogue's server lists asked for. Once only.
    void complete(const HomePageData& home);

    // Starts decoding the window's pictures in the background so that the
    // constructor finds them ready. Needs no application object.
    static void preloadPictures();

    // Shows the window with the reveal effect, then the skin hint balloon
    // when the first-run marker asks for it and no other version is out.
    void present();

    // Navigation: what a click on tab `tab` (1..6) does.
    void activateTab(int tab);
    // Page number P (0..4) of the page shown.
    int currentPage() const { return currentPage_; }

    NavigationTab* tab(int i) const { return tabs_[i - 1]; }
    SkinGroupBox* page(int i) const { return pages_[i - 1]; }
    SideWebPanel* sidePanel() const { return sidePanel_; }
    SkinHyperlink* feedbackLink() const { return feedback_; }
    SkinLabel* titleLabel() const { return title_; }
    SkinTextBox* announcementBox() const { return announcement_; }
    SkinLabel* addressLabel() const { return address_; }
    SkinGroupBox* sharePanel() const { return sharePanel_; }
    SkinLabel* shareLabel() const { return shareLabel_; }
    ShareArea* shareArea() const { return shareArea_.get(); }
    // The agreement, support contacts and counts beside pages 4 and 5.
    InclusionPanel* inclusionPanel();
    // "时钟1": the support contacts' status poll, every 5000 ms after a
    // first tick at a random moment of the first period.
    QTimer* statusTimer();
    // The four version labels of the home page, top to bottom.
    SkinLabel* versionLabel(int i) const { return versionLabels_[i]; }
    // Pages 2 to 5.
    ToolCatalogue* catalogue() const { return catalogue_; }

    // What the other pages add to navigation: clearing the list selections,
    // the inclusion panel beside pages 4 and 5, redrawing the tool grid.
    struct NavigationHooks {
        std::function<void()> clearListSelections;
        std::function<void()> hideInclusionPanel;
        std::function<void(int tab)> showInclusionPanel;
        std::function<void()> redrawGrid;
    };
    void setNavigationHooks(NavigationHooks hooks) { hooks_ = std::move(hooks); }

    // Opens the about window; tests replace it to observe the call.
    void setAboutOpener(std::function<void()> opener) { openAbout_ = std::move(opener); }
    // Opens the appearance window ("皮肤设置" asks for it modal).
    void setAppearanceOpener(std::function<void(bool modal)> opener) {
        openAppearance_ = std::move(opener);
    }
    // Opens the settings window; tests replace it to observe the call.
    void setSettingsOpener(std::function<void()> opener) { openSettings_ = std::move(opener); }

    // The popup menus and the tray icon, made with the window.
    MenuSet* menus();
    TrayIcon* trayIcon();
    // Hides a visible window, shows a hidden one, and keeps the main menu's
    // first item in step. The side panel's page is let go while hidden.
    // Without a notification area, where a hidden window could be reached no
    // more, the window is minimised instead and a minimised one restored; a
    // window hidden when the notification area goes comes back minimised.
    void toggleVisibility();
    // Whether toggleVisibility() would show the window.
    bool hiddenToTray() const;
    // Pops the main menu up at the mouse cursor.
    void showMainMenu();
    // Pops the main menu up under the title bar's menu button with its first
    // item in hand (F10, or Alt pressed and released alone).
    void showMainMenuFromKeyboard();

signals:
    // After the first paint of the window has been done.
    void firstPainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTitleBar();
    void buildNavigation();
    void buildHomePage();
    void showHomePageData(const HomePageData& data);
    // With TAMBERLO_FIRST_FRAME=FILE, the first painted frame is saved there.
    void saveFirstFrame();
    // The inclusion panel, the menus and the tray icon; once.
    void buildAfterFirstPaint();
    void dispatchClick(SkinElement* element, ElementKind kind);
    void checkTrayWhileHidden();

    std::array<NavigationTab*, TabCount> tabs_{};
    std::array<SkinGroupBox*, PageCount> pages_{};
    std::array<SkinLabel*, 4> versionLabels_{};
    SkinHyperlink* feedback_ = nullptr;
    SkinLabel* title_ = nullptr;
    SideWebPanel* sidePanel_ = nullptr;
    SkinTextBox* announcement_ = nullptr;
    SkinLabel* address_ = nullptr;
    SkinGroupBox* sharePanel_ = nullptr;
    SkinLabel* shareLabel_ = nullptr;
    ToolCatalogue* catalogue_ = nullptr;
    std::unique_ptr<ShareArea> shareArea_;
    std::unique_ptr<InclusionPanel> inclusion_;
    QTimer* statusTimer_ = nullptr;
    int currentPage_ = 0;
    bool painted_ = false;
    bool builtAfterFirstPaint_ = false;
    bool decidingClose_ = false;
    bool altAlone_ = false; // Alt is down and no other key came since
    NavigationHooks hooks_;
    std::function<void()> openAbout_;
    std::function<void(bool modal)> openAppearance_;
    std::function<void()> openSettings_;
    MenuSet* menus_ = nullptr;
    TrayIcon* tray_ = nullptr;
    // Asks, while the window is hidden, whether the notification area is
    // still there to bring it back.
    QTimer* trayWatch_ = nullptr;
};

} // namespace tamberlo::launcher
