/*
 * Builds the download window on the stack, centres it and runs it modally, so the window is gone
 * when the call returns while the shared ToolDownloads carries the task on.
 */
#include "launcher/catalogue/tooldownloadwindow.h"

#include "launcher/catalogue/tooldownloadform.h"
#include "launcher/catalogue/tooldownloads.h"

#include <QGuiApplication>
#include <QScreen>

namespace tamberlo::launcher {

void execToolDownloadWindow(QWidget* owner, const PendingDownload& pending,
                            ToolDownloadHooks hooks) {
    // The form's constructor starts the download, before the window is shown.
    ToolDownloadForm form(owner, pending, std::move(hooks), ToolDownloads::instance());
    // Centred on the main window, or on the screen without one.
    const QRect area = owner && owner->isVisible()
                           ? owner->frameGeometry()
                           : QGuiApplication::primaryScreen()->availableGeometry();
    form.move(area.center() - form.rect().center());
    form.execModal(windoweffect::None);
}

} // namespace tamberlo::launcher
