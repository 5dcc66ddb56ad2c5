/*
 * Passes picture bytes through the os layer and turns away unsuitable targets before a write
 * begins.
 */
#include "newsspoof/core/picturefile.h"

#include "platform/os/filereplace.h"

#include <QFileInfo>

namespace tamberlo::newsspoof {

QByteArray readPictureFile(const QString& path) {
    return os::readRegularFile(path);
}

bool writePictureFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // Checked beforehand because a POSIX rename can replace a file that is itself read-only.
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        return false;
    return os::replaceFileLeavingNoTemporary(path, bytes);
}

} // namespace tamberlo::newsspoof
