#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tamberlo {

// Files a program is about to read, read on a worker thread while it does
// other start-up work. Each file read ahead is handed out once, by
// takeFileReadAhead(), which waits for the worker when it has not finished;
// a file not read ahead, or taken before, is read from disk then, so a file
// rewritten later is seen as it is. `whenRead` runs on the worker with the
// bytes in the order of `paths`, once every file is read and before any is
// handed out; the work it returns (if any) runs on the worker after they are
// handed out, which is a thread Qt started. One read-ahead at a time: a
// second one first drops the first, waiting for the first's work.
using FilesReadHook = std::function<std::function<void()>(const QList<QByteArray>&)>;
void readFilesAhead(const QStringList& paths, FilesReadHook whenRead = {});
QByteArray takeFileReadAhead(const QString& path);

// Waits for the worker, its work included, and drops the files that were
// not taken.
void dropFilesReadAhead();

} // namespace tamberlo
