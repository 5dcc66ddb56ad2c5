#include "files.h"

#include "platform/os/filereplace.h"

#include <QFile>
#include <QFileInfo>

namespace tamberlo {

QByteArray readWholeFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool writeWholeFile(const QString& path, const QByteArray& bytes) {
    return os::replaceFile(path, bytes);
}

bool fileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

bool deleteFile(const QString& path) {
    return QFile::remove(path);
}

bool renameFile(const QString& from, const QString& to) {
    return os::renameReplacing(from, to);
}

} // namespace tamberlo
