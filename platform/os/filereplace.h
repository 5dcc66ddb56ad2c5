#pragma once

#include <QByteArray>
#include <QString>

namespace tamberlo::os {

// Replaces the file atomically: a temporary file beside it, on the disk
// before it takes the name in one step. A replaced file keeps its
// permissions. False, with any old file kept, when the write fails.
// Writes in one directory take turns between threads and processes, and each
// removes the temporary files that killed writes of the same file left.
bool replaceFile(const QString& path, const QByteArray& bytes);

// Like replaceFile, but no temporary name outlives the call even when the
// process is killed, where the file system allows that; a link is written
// through (the file it points to gets the contents, the link stays).
bool replaceFileLeavingNoTemporary(const QString& path, const QByteArray& bytes);

// Renames, replacing an existing target in one step.
bool renameReplacing(const QString& from, const QString& to);

// The whole of a regular file; empty when the path names anything else (a
// pipe put in its place is not waited for) or cannot be read.
QByteArray readRegularFile(const QString& path);

// Whether the path names a regular file, looked at without opening it.
bool isRegularFile(const QString& path);

} // namespace tamberlo::os
