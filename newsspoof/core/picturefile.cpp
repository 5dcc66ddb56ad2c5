#include "newsspoof/core/picturefile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace tamberlo::newsspoof {

bool writePictureFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace tamberlo::newsspoof
