/*
 * Reads a list of files on one worker thread and keeps the results in a single static state behind
 * one mutex. readFilesAhead() ends the previous worker, marks the state as reading and starts a
 * new thread. The worker reads without the lock, publishes all files in one step and wakes the
 * waiting takers. Taking a file removes its entry, so a later call for that path goes to the disk.
 */
#include "common/filesreadahead.h"

#include "common/files.h"

#include <QHash>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace tamberlo {

namespace {

struct ReadAhead {
    std::mutex mutex;
    std::condition_variable filesOut;
    bool reading = false;             // the worker's files are not out yet
    std::unique_ptr<QThread> worker;  // Qt's own thread: its work may use Qt's plugins
    QHash<QString, QByteArray> files; // out once `reading` is false

    // Waits for the worker, its work after the files included.
    void finish(std::unique_lock<std::mutex>& lock) {
        if (!worker)
            return;
        std::unique_ptr<QThread> w = std::move(worker);
        // The worker needs this mutex to publish its files; waiting with it held would never end.
        lock.unlock();
        w->wait();
        lock.lock();
    }

    ~ReadAhead() {
        std::unique_lock lock(mutex);
        finish(lock);
    }
};

ReadAhead& readAhead() {
    static ReadAhead state;
    return state;
}

} // namespace

void readFilesAhead(const QStringList& paths, FilesReadHook whenRead) {
    ReadAhead& state = readAhead();
    std::unique_lock lock(state.mutex);
    state.finish(lock);
    state.files.clear();
    // Set before the thread starts, so that a taker waits instead of finding an empty table.
    state.reading = true;
    state.worker.reset(QThread::create([&state, paths, whenRead = std::move(whenRead)] {
        QList<QByteArray> bytes;
        bytes.reserve(paths.size());
        for (const QString& path : paths)
            bytes << readWholeFile(path);
        std::function<void()> then;
        if (whenRead)
            then = whenRead(bytes);
        {
            std::lock_guard lock(state.mutex);
            // A path listed twice leaves one entry, so its second taker reads the disk.
            for (qsizetype i = 0; i < paths.size(); ++i)
                state.files.insert(paths[i], bytes[i]);
            state.reading = false;
        }
        state.filesOut.notify_all();
        // Runs unlocked and after the wake-up: slow work here holds up finish(), not the takers.
        if (then)
            then();
    }));
    state.worker->setObjectName(QStringLiteral("file read-ahead"));
    state.worker->start();
}

QByteArray takeFileReadAhead(const QString& path) {
    ReadAhead& state = readAhead();
    {
        std::unique_lock lock(state.mutex);
        state.filesOut.wait(lock, [&] { return !state.reading; });
        if (auto it = state.files.constFind(path); it != state.files.cend()) {
            QByteArray bytes = *it;
            state.files.erase(it);
            return bytes;
        }
    }
    return readWholeFile(path);
}

void dropFilesReadAhead() {
    ReadAhead& state = readAhead();
    std::unique_lock lock(state.mutex);
    state.finish(lock);
    state.files.clear();
}

} // namespace tamberlo
