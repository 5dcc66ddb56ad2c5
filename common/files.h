#pragma once

#include <QByteArray>
#include <QString>

namespace tamberlo {

// Whole file as bytes; a missing or unreadable file gives empty bytes.
QByteArray readWholeFile(const QString& path);

// A file the user names: read only when it is a regular file (never a
// device, a pipe or a directory, which may never end or block) of at most
// `maxBytes` bytes.
struct BoundedRead {
    enum Outcome { Read, NotAFile, TooLarge, Unreadable };
    Outcome outcome = Unreadable;
    QByteArray bytes; // only with Read
};
BoundedRead readRegularFile(const QString& path, qint64 maxBytes);

// Replaces the file atomically (temporary file beside it, on the disk before
// it takes the name); a replaced file keeps its permissions. Returns
// false and keeps any old file when the write fails. Temporary files that
// killed writes of the same file left behind are removed.
bool writeWholeFile(const QString& path, const QByteArray& bytes);

bool fileExists(const QString& path);
bool deleteFile(const QString& path);
// Renames, replacing an existing target.
bool renameFile(const QString& from, const QString& to);

} // namespace tamberlo
