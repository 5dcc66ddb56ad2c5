#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tamberlo::launcher {

// What the catalogue hands the download window: where the tool comes from and
// the native path it ends up under (run directory + tool/cNN.exe).
struct PendingDownload {
    QString source;
    QString target;
};

// What the window reports back once the task has ended (after the window
// itself may already be gone): reload the external-files list.
struct ToolDownloadHooks {
    std::function<void()> reloadList;
};

// Shows the tool download window modally over `owner` and returns when it is
// closed. The download goes on if the window is closed early; the end-of-task
// steps (check, rename, reload, start) still run on the user-interface thread.
void execToolDownloadWindow(QWidget* owner, const PendingDownload& pending,
                            ToolDownloadHooks hooks);

} // namespace tamberlo::launcher
