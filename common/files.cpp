/*
 * Reads, writes, renames and deletes files by path, reporting failure through the return value.
 * Reading and deleting use Qt directly, while writing and renaming go through the os layer.
 */
#include "files.h"

#include "platform/os/filereplace.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace tamberlo {

// An empty result means either an empty file or one that could not be opened.
QByteArray readWholeFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

BoundedRead readRegularFile(const QString& path, qint64 maxBytes) {
    BoundedRead result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.outcome = BoundedRead::Unreadable;
        return result;
    }
    if (!info.isFile()) {
        result.outcome = BoundedRead::NotAFile;
        return result;
    }
    // Checked before opening, so a file already over the bound is never loaded.
    if (info.size() > maxBytes) {
        result.outcome = BoundedRead::TooLarge;
        return result;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        result.outcome = BoundedRead::Unreadable;
        return result;
    }
    // A file that grows while it is read is still cut at the bound.
    QByteArray bytes = f.read(std::min(info.size(), maxBytes) + 1);
    if (bytes.size() > maxBytes) {
        result.outcome = BoundedRead::TooLarge;
        return result;
    }
    // A read that fails midway can still return some bytes; this keeps them from being passed on
    // as a complete file.
    if (f.error() != QFileDevice::NoError) {
        result.outcome = BoundedRead::Unreadable;
        return result;
    }
    result.outcome = BoundedRead::Read;
    result.bytes = std::move(bytes);
    return result;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes) {
    return os::replaceFile(path, bytes);
}

// False for a folder as well as for a missing path.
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
