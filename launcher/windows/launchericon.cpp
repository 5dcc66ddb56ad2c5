#include "launcher/windows/launchericon.h"

#include "common/files.h"
#include "skin/picturecache.h"

#include <QPixmap>

namespace tamberlo::launcher {

QIcon launcherIcon() {
    // Through the picture cache, which reads a PNG as one outright (a QIcon
    // made from the file name would have every installed image plugin loaded
    // to find out what it is) and may have decoded it in the background.
    return QIcon(
        QPixmap::fromImage(skinpaint::PictureCache::instance().picture(launcherIconPicture())));
}

QByteArray launcherIconPicture() {
    return readWholeFile(QStringLiteral(":/launcher/icon.png"));
}

} // namespace tamberlo::launcher
