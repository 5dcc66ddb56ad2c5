#include "launcher/windows/launchericon.h"

#include "skin/pictureformat.h"

#include <QPixmap>

namespace tamberlo::launcher {

QIcon launcherIcon() {
    // Read as a PNG outright: a QIcon made from the file name would have
    // every installed image plugin loaded to find out what it is.
    return QIcon(
        QPixmap::fromImage(skinpaint::readPictureFile(QStringLiteral(":/launcher/icon.png"))));
}

} // namespace tamberlo::launcher
