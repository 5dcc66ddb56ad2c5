#pragma once

#include <functional>

class QWidget;

namespace tamberlo::launcher {

// Opens the new-version window modally, owned by the main window, and returns
// when it has gone. `endLauncher` destroys the main window and the side web
// panel, which ends the launcher so that the updater can replace its files.
void execNewVersionWindow(QWidget* mainWindow, std::function<void()> endLauncher);

} // namespace tamberlo::launcher
