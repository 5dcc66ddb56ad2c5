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
// handed out. One read-ahead at a time: a second one first drops the first.
void readFilesAhead(const QStringList& paths,
                    std::function<void(const QList<QByteArray>&)> whenRead = {});
QByteArray takeFileReadAhead(const QString& path);

// Waits for the worker and drops the files that were not taken.
void dropFilesReadAhead();

} // namespace tamberlo
