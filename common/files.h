#pragma once

#include <QByteArray>
#include <QString>

namespace tamberlo {

// Whole file as bytes; a missing or unreadable file gives empty bytes.
QByteArray readWholeFile(const QString& path);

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
