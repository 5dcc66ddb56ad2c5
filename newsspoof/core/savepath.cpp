#include "newsspoof/core/savepath.h"

#include <QFile>

namespace tamberlo::newsspoof {

QString savePathWithJpg(const QString& path) {
    // Byte positions of the name as the file system sees it. ".jpg" is plain
    // ASCII, so a hit can only be the real text, whatever the encoding.
    const QByteArray bytes = QFile::encodeName(path);
    const qsizetype from = bytes.size() < 5 ? 0 : bytes.size() - 5;
    if (bytes.indexOf(".jpg", from) >= 0)
        return path;
    return path + QStringLiteral(".jpg");
}

} // namespace tamberlo::newsspoof
