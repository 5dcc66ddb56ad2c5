#pragma once

#include "launcher/catalogue/tooldownloadwindow.h"
#include "skin/skinwindow.h"

#include <QStringList>

class QTimer;

namespace tamberlo {
class SkinHyperlink;
class SkinLabel;
class SkinProgressBar;
} // namespace tamberlo

namespace tamberlo::launcher {

class ToolDownloads;

// The window "工具箱下载工具": the file name, sizes, speed, remaining time and
// a progress bar of the running tool download, refreshed every second. It
// starts the download when it is made and closes once the task's end-of-task
// steps have run. Closing it earlier leaves the task running.
//
// Object names for finding the parts: "进度条", "百分比标签", "反馈问题",
// "信息标签1".."信息标签5" and the timer "时钟2".
class ToolDownloadForm : public SkinWindow {
    Q_OBJECT
public:
    ToolDownloadForm(QWidget* owner, const PendingDownload& pending, ToolDownloadHooks hooks,
                     ToolDownloads& downloads);
    ~ToolDownloadForm() override;

    // One timer tick: asks the manager for the numbers and shows them.
    void tick();

private:
    ToolDownloads& downloads_;
    SkinProgressBar* bar_ = nullptr;
    SkinLabel* percent_ = nullptr;
    SkinHyperlink* feedback_ = nullptr;
    QStringList captions_;
    SkinLabel* info_[5] = {};
    QTimer* timer_ = nullptr;
};

} // namespace tamberlo::launcher
