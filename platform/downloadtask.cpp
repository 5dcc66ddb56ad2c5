#include "platform/downloadtask.h"

#include "platform/curlapi.h"
#include "platform/downloadtransfer.h"
#include "platform/os/processinfo.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace tamberlo {

namespace {

constexpr int kMaxThreads = 16;
// Below this many bytes per connection a split is not worth a connection.
constexpr qint64 kMinRangeBytes = 64 * 1024;

// The task whose thread is running, so a routine that destroys its own task
// does not wait for itself.
thread_local const DownloadTask* tCurrentTask = nullptr;

// Marks a thread as one of the manager's (shown by ps and debuggers).
void enterTaskThread(const DownloadTask* task) {
    tCurrentTask = task;
    os::nameThisThread("tamberlo-dl");
}

bool supportedScheme(const QString& address) {
    const QString a = address.trimmed();
    for (const char* scheme : {"http://", "https://", "ftp://"})
        if (a.startsWith(QLatin1String(scheme), Qt::CaseInsensitive) &&
            a.size() > qsizetype(strlen(scheme)))
            return true;
    return false;
}

bool isHttp(const QString& address) {
    return address.trimmed().startsWith(QLatin1String("http"), Qt::CaseInsensitive);
}

} // namespace

DownloadTask::DownloadTask(const TaskSettings& settings) : settings_(settings) {
    settings_.transferFlags |= 0x1000;
    settings_.threadCount = std::clamp(settings_.threadCount, 1, kMaxThreads);
    if (settings_.speedLimit > 0)
        limiter_.emplace(settings_.speedLimit);
}

DownloadTask::~DownloadTask() {
    closeFile();
}

void DownloadTask::start() {
    // The coordinator waits for this lock, so coordinator_ is set before it
    // can look at it.
    std::lock_guard lock(stateMutex_);
    coordinator_ = std::thread([self = shared_from_this()] {
        { std::lock_guard sync(self->stateMutex_); }
        enterTaskThread(self.get());
        self->run();
    });
}

bool DownloadTask::onOwnThread() const {
    return tCurrentTask == this;
}

void DownloadTask::stopAndRelease() {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(std::max(0, settings_.stopWaitMs));
    silenced_.store(true, std::memory_order_release);
    {
        std::lock_guard lock(stateMutex_);
        stop_.store(true, std::memory_order_release);
        for (void* multi : wakeables_)
            curlApi().multi_wakeup(static_cast<CURLM*>(multi));
    }
    stateCv_.notify_all();

    const bool ownThread = onOwnThread();
    if (!ownThread) {
        // A routine call that is running now is the last one: wait for it.
        std::unique_lock lock(eventMutex_);
        eventCv_.wait_until(lock, deadline, [this] { return !routineBusy_; });
    }
    std::unique_lock lock(stateMutex_);
    const bool finished =
        !ownThread && stateCv_.wait_until(lock, deadline, [this] { return finished_; });
    if (coordinatorClaimed_)
        return; // it ended on its own before the stop and let itself go
    coordinatorClaimed_ = true;
    lock.unlock();
    if (finished)
        coordinator_.join(); // it has only its return left
    else
        coordinator_.detach(); // it holds its own reference to the task
}

bool DownloadTask::finished() {
    std::lock_guard lock(stateMutex_);
    return finished_;
}

bool DownloadTask::sleepUntil(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(stateMutex_);
    return !stateCv_.wait_until(lock, until, [this] { return stopRequested(); });
}

// Runs one routine call unless the task is silenced; calls never overlap.
template <typename Call> void DownloadTask::callRoutine(Call&& call) {
    std::unique_lock lock(eventMutex_);
    const bool nested = routineBusy_ && routineThread_ == std::this_thread::get_id();
    if (!nested)
        eventCv_.wait(lock, [this] { return !routineBusy_; });
    if (silenced_.load(std::memory_order_acquire))
        return;
    routineBusy_ = true;
    routineThread_ = std::this_thread::get_id();
    lock.unlock();
    try {
        call();
    } catch (...) {
        // A routine's exception must not end the manager's thread.
    }
    if (nested)
        return; // the outer call clears the mark
    lock.lock();
    routineBusy_ = false;
    lock.unlock();
    eventCv_.notify_all();
}

int DownloadTask::sendEvent(int code, qint64 value1, qint64 value2, qint64 value3) {
    int answer = 0;
    if (settings_.eventRoutine)
        callRoutine([&] {
            answer = settings_.eventRoutine(code, value1, value2, value3, settings_.context);
        });
    return answer;
}

void DownloadTask::sendMessage(const QString& text) {
    if (settings_.messageRoutine)
        callRoutine([&] { settings_.messageRoutine(text); });
}

bool DownloadTask::openFile(qint64 totalLength) {
    std::lock_guard lock(fileMutex_);
    if (fileTried_)
        return file_.isOpen();
    fileTried_ = true;
    const QString& path = settings_.localFile;
    if (path.isEmpty())
        return false;
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) {
        if (sendEvent(kEventFileExists, 0, totalLength, 0) != 0)
            return false; // the routine keeps the existing file
        // Replacing means a new file: a symbolic link or a running program of
        // that name is not written through.
        QFile::remove(path);
    }
    file_ = os::OsFile(path, os::OsFile::Access::CreateNew);
    return file_.isOpen();
}

bool DownloadTask::fileIsOpen() const {
    std::lock_guard lock(fileMutex_);
    return file_.isOpen();
}

bool DownloadTask::writeAt(const char* data, size_t size, qint64 offset) {
    // Connections write disjoint ranges; the descriptor stays open until every
    // transfer thread has ended.
    return file_.writeAt(offset, data, qint64(size));
}

void DownloadTask::noteFirstData(qint64 totalLength) {
    if (!firstDataSent_.exchange(true))
        sendEvent(kEventFirstData, 0, totalLength, 0);
}

void DownloadTask::countReceived(qint64 bytes) {
    done_.fetch_add(bytes, std::memory_order_relaxed);
    speedCount_.fetch_add(bytes, std::memory_order_relaxed);
}

bool DownloadTask::registerWakeable(void* multi) {
    std::lock_guard lock(stateMutex_);
    if (stopRequested())
        return false;
    wakeables_.push_back(multi);
    return true;
}

void DownloadTask::unregisterWakeable(void* multi) {
    std::lock_guard lock(stateMutex_);
    std::erase(wakeables_, multi);
}

void DownloadTask::closeFile() {
    std::lock_guard lock(fileMutex_);
    file_.close();
}

void DownloadTask::run() {
    if (!supportedScheme(settings_.address)) {
        sendMessage(QStringLiteral("unsupported address: %1").arg(settings_.address));
        sendEvent(kEventThreadFailed, 0, CURLE_UNSUPPORTED_PROTOCOL, 0);
        finish(false);
        return;
    }

    std::vector<std::pair<qint64, qint64>> ranges;
    qint64 total = 0;
    if (settings_.threadCount > 1 && isHttp(settings_.address)) {
        DownloadTransfer probe(*this, DownloadTransfer::Kind::Probe);
        const DownloadTransfer::Outcome o = probe.run();
        if (o.stopped) {
            finish(false);
            return;
        }
        if (o.rangesAccepted) {
            total = o.totalLength;
            const qint64 count =
                std::clamp<qint64>(total / kMinRangeBytes, 1, settings_.threadCount);
            const qint64 step = total / count;
            for (qint64 i = 0; i < count; ++i)
                ranges.emplace_back(i * step, i + 1 == count ? total - 1 : (i + 1) * step - 1);
        }
    }
    if (ranges.size() > 1)
        rangedLength_ = total;
    if (ranges.size() > 1 && !openFile(total)) {
        sendMessage(QStringLiteral("cannot create %1").arg(settings_.localFile));
        sendEvent(kEventThreadFailed, 0, CURLE_WRITE_ERROR, 0);
        finish(false);
        return;
    }
    if (ranges.size() <= 1)
        ranges.assign(1, {0, -1});
    runTransfers(ranges);
}

void DownloadTask::runTransfers(const std::vector<std::pair<qint64, qint64>>& ranges) {
    std::atomic<bool> allOk{true};
    std::vector<std::thread> threads;
    threads.reserve(ranges.size());
    const bool whole = ranges.size() == 1;
    for (size_t i = 0; i < ranges.size(); ++i) {
        threads.emplace_back([this, &allOk, whole, number = qint64(i + 1), range = ranges[i]] {
            enterTaskThread(this);
            sendEvent(kEventThreadStarted, number, 0, 0);
            DownloadTransfer transfer(
                *this, whole ? DownloadTransfer::Kind::Whole : DownloadTransfer::Kind::Range,
                range.first, range.second);
            const DownloadTransfer::Outcome o = transfer.run();
            if (o.ok) {
                sendEvent(kEventThreadEnded, number, 0, 0);
                return;
            }
            allOk = false;
            if (o.stopped)
                return;
            sendMessage(QStringLiteral("connection %1: %2").arg(number).arg(o.reason));
            sendEvent(kEventThreadFailed, number, o.curlCode, o.httpStatus);
        });
    }
    for (std::thread& t : threads)
        t.join();
    finish(allOk && !stopRequested());
}

void DownloadTask::finish(bool complete) {
    closeFile();
    ended_.store(true, std::memory_order_release);
    sendEvent(kEventTaskEnded, complete ? 1 : 0, doneLength(), 0);
    bool letGo = false;
    {
        std::lock_guard lock(stateMutex_);
        finished_ = true;
        // A stopped task is joined by the one who stopped it.
        letGo = !stopRequested() && !coordinatorClaimed_;
        if (letGo)
            coordinatorClaimed_ = true;
    }
    stateCv_.notify_all();
    if (letGo)
        coordinator_.detach();
}

} // namespace tamberlo
