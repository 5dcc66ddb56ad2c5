// Stands in for the tool download window until it joins this branch.
#include "tooldownloadwindow.h"

namespace tamberlo::launcher {

void execToolDownloadWindow(QWidget*, const PendingDownload&, ToolDownloadHooks) {
}

} // namespace tamberlo::launcher
