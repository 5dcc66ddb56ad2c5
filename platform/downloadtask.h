#pragma once

#include "platform/downloadmanager.h"
#include "platform/downloadratelimiter.h"
#include "platform/os/osfile.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tamberlo {

// One task of the download manager: a coordinating thread that sets the task
// up, one thread per connection, the local file and the counters. Everything a
// late thread touches belongs to this object, which its threads keep alive.
class DownloadTask : public std::enable_shared_from_this<DownloadTask> {
public:
    explicit DownloadTask(const TaskSettings& settings);
    ~DownloadTask();
    DownloadTask(const DownloadTask&) = delete;
    DownloadTask& operator=(const DownloadTask&) = delete;

    void start();
    // Stops the transfers and silences the event routine; waits at most the
    // stop wait for the threads, then lets them finish on their own.
    void stopAndRelease();

    qint64 doneLength() const { return done_.load(std::memory_order_relaxed); }
    qint64 takeSpeedCount() { return speedCount_.exchange(0, std::memory_order_relaxed); }
    // True from just before event 4 on.
    bool ended() const { return ended_.load(std::memory_order_acquire); }
    // True once event 4 has returned (or the task was stopped and wound up).
    bool finished();
    // The length the ranges were cut from; 0 for a single connection.
    qint64 rangedLength() const { return rangedLength_; }

    // --- used by the transfers ---
    const TaskSettings& settings() const { return settings_; }
    bool stopRequested() const { return stop_.load(std::memory_order_acquire); }
    // Waits until `until`; false when the task was stopped meanwhile.
    bool sleepUntil(std::chrono::steady_clock::time_point until);
    DownloadRateLimiter* rateLimiter() { return limiter_ ? &*limiter_ : nullptr; }
    int sendEvent(int code, qint64 value1, qint64 value2, qint64 value3);
    void sendMessage(const QString& text);
    // Creates the local file once (event 18 first when the name is taken).
    // False when it cannot be created or the routine keeps the existing file.
    bool openFile(qint64 totalLength);
    bool fileIsOpen() const;
    // Writes at an offset of the local file; false on a write error.
    bool writeAt(const char* data, size_t size, qint64 offset);
    // Event 3, once per task.
    void noteFirstData(qint64 totalLength);
    void countReceived(qint64 bytes);
    // The transfers' libcurl multi handles, woken when the task is stopped.
    bool registerWakeable(void* multi);
    void unregisterWakeable(void* multi);

private:
    void run();
    void runTransfers(const std::vector<std::pair<qint64, qint64>>& ranges);
    void finish(bool complete);
    void closeFile();
    bool onOwnThread() const;
    template <typename Call> void callRoutine(Call&& call);

    TaskSettings settings_;
    std::optional<DownloadRateLimiter> limiter_;
    qint64 rangedLength_ = 0; // set before the transfer threads start

    std::atomic<qint64> done_{0};
    std::atomic<qint64> speedCount_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false};
    std::atomic<bool> silenced_{false};
    std::atomic<bool> firstDataSent_{false};

    // Serialises the event routine; destroy waits on it for a running call.
    std::mutex eventMutex_;
    std::condition_variable eventCv_;
    bool routineBusy_ = false;
    std::thread::id routineThread_;

    mutable std::mutex fileMutex_;
    os::OsFile file_;
    bool fileTried_ = false;

    std::mutex stateMutex_;
    std::condition_variable stateCv_; // stop requests and the end of the task
    bool finished_ = false;
    std::vector<void*> wakeables_;

    std::thread coordinator_;
    bool coordinatorClaimed_ = false; // under stateMutex_: it is joined or detached
};

} // namespace tamberlo
