#pragma once

#include "launcher/startup/startupsequence.h"
#include "skin/dialogs.h"

#include <functional>
#include <memory>

namespace tamberlo {
class TerminationSignals;
}

namespace tamberlo::launcher {

class MainWindow;
class StartupFetches;

// The launcher's state for the whole run: created before the start-up
// sequence, torn down (main window, side panel and all) when it goes.
class LauncherApp : public StartupWindows {
public:
    LauncherApp();
    // Takes its server files from fetches already under way.
    explicit LauncherApp(StartupFetches* fetches);
    ~LauncherApp() override;

    StartupResult start();

    // True once the main window was never made or has been destroyed so the
    // updater can take over: the message loop must not run.
    bool ended() const { return ended_; }
    MainWindow* mainWindow() const { return mainWindow_.get(); }

    // The error box of an unreachable server, as the start-up shows it.
    static SkinMessageOptions serverUnreachableBox();

    // Runs when the main window has gone, before the message loop ends: what
    // the launcher still holds (a download under way) is let go here.
    void setOnMainWindowGone(std::function<void()> f) { onMainWindowGone_ = std::move(f); }

    // Ends the launcher on SIGTERM and SIGINT as "退出工具箱" confirmed
    // would: exit code 0, the tray icon gone, no question asked.
    void endOnTerminationSignals();
    // Ends the launcher now: every modal window's loop is ended first, then
    // the main window goes and the message loop ends with exit code 0.
    void terminate();

    void showServerUnreachable() override;
    void createMainWindow() override;
    void openNewVersionWindow() override;

private:
    void endLauncher();
    void afterMainWindowClosed();
    void mainWindowClosed();

    StartupFetches* fetches_ = nullptr;
    // Built while the fetches are under way; shown once the server answered.
    std::unique_ptr<MainWindow> builtAhead_;
    std::unique_ptr<MainWindow> mainWindow_;
    bool ended_ = false;
    std::function<void()> onMainWindowGone_;
    TerminationSignals* signals_ = nullptr;
};

} // namespace tamberlo::launcher
