#include "platform/desktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace tamberlo::desktop {

// The desktop's handlers are found through xdg-open and its kind.
bool openAddress(const QString& address) {
    return QDesktopServices::openUrl(QUrl(address));
}

bool openDocument(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool startDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

} // namespace tamberlo::desktop
