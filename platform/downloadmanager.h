#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tamberlo {

// Event codes the download manager sends to the event routine.
//
// Values: 5, 8 and 9 carry the transfer thread's number (1, 2, ...) as value 1;
// 9 carries the libcurl result code as value 2 and the HTTP status (0 when
// none) as value 3, or value 1 = 0 when the task fails before any transfer
// thread starts (an address of another scheme, a local file that cannot be
// created). 4 carries 1 (complete) or 0 (failed) as value 1 and the bytes
// received as value 2.
//
// Event 18 is sent before the local file is created when something of that
// name already exists. The routine's answer 0 leaves the decision to the
// manager, which replaces the existing file (it is removed and a new file is
// created). Any other answer keeps the existing file: the transfer thread then
// ends with 9 and the task with 4.
enum DownloadEvent : int {
    kEventFirstData = 3, // value 2: total length (0 when unknown)
    kEventTaskEnded = 4, // once per task, after every thread has ended
    kEventThreadStarted = 5,
    kEventThreadEnded = 8,  // a transfer thread ended normally
    kEventThreadFailed = 9, // a transfer thread ended abnormally
    kEventFileExists = 18,  // value 2: total length; answer 0: the existing file is replaced
};

// Called on the manager's own threads: (code, value 1, value 2, value 3, context).
// Calls for one task never overlap. The holder is already empty when event 4
// arrives, so the routine may add the next task. After destroy() has returned
// the routine is not called again for that task.
using DownloadEventRoutine = std::function<int(int, qint64, qint64, qint64, void*)>;
using DownloadMessageRoutine = std::function<void(const QString&)>;

// The task settings, members in their documented order.
struct TaskSettings {
    int transferFlags = 1;                          // 1
    QString address;                                // 2
    QString localFile;                              // 3
    QString userName = QStringLiteral("anonymous"); // 4
    QString password;                               // 5: the deployment's anonymous FTP password
    int threadCount = 1;                            // 6
    qint64 speedLimit = 0;                          // 7: bytes per second, 0 = unlimited
    int connectTimeoutMs = 20000;                   // 8
    int option9 = 20000;                            // 9: passed through
    int answerTimeoutMs = 20000;                    // 10
    int stopWaitMs = 1000;                          // 11
    int blockSize = 20480;                          // 12
    int option13 = 1024;                            // 13: passed through
    DownloadMessageRoutine messageRoutine;          // 14
    DownloadEventRoutine eventRoutine;              // 15
    QString option16;                               // 16: passed through
    int ftpTransferType = 1;                        // 17
    QString imageTypeExtensions = QStringLiteral(".exe|.rar|.zip|.gif|.jpg|.mp3|.rm"); // 18
    QString option19;        // 19: passed through
    QString option20;        // 20: passed through
    void* context = nullptr; // handed back to the event routine

    // Defaults with the deployment's anonymous FTP password.
    static TaskSettings withDefaults();
};

class DownloadTask;

// Holds at most one running task. Destroying the holder destroys its task.
class TaskHolder {
public:
    TaskHolder();
    ~TaskHolder();
    TaskHolder(const TaskHolder&) = delete;
    TaskHolder& operator=(const TaskHolder&) = delete;

    // Starts the task on the manager's threads and returns at once. Returns
    // false and starts nothing while a task is held.
    bool add(const TaskSettings& settings);
    // Bytes received so far; 0 without a task.
    qint64 doneLength() const;
    // Bytes received since the previous call; the call resets the count.
    qint64 querySpeed();
    // Stops and frees a running task, waiting at most its stop wait. A thread
    // that has not ended by then finishes on its own and touches nothing
    // outside the task.
    void destroy();
    bool holdsTask() const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<DownloadTask> task_;
    // Ended tasks replaced by add() that may still be returning from event 4.
    std::vector<std::shared_ptr<DownloadTask>> retired_;
};

// One per downloading program, kept from start to exit.
struct DownloadTaskRecord {
    std::atomic<qint64> totalLength{0};
    qint64 doneLength = 0;
    TaskSettings settings = TaskSettings::withDefaults();
    TaskHolder holder;
};

} // namespace tamberlo
