/*
 * Carries one download at a time between a user-interface object and the manager, and turns the
 * manager's events into Qt signals. A start fills the task record and adds the task; events then
 * come in on the manager's threads through the relay, where the total length is stored at once and
 * the codes meant for the user are queued under a mutex. A wake moves those codes to a second
 * queue on the receiving thread, which is drained one signal at a time. The end code is what makes
 * the session free for the next start.
 */
#include "platform/downloadsession.h"

#include "common/webaddress.h"
#include "platform/downloadsettings.h"
#include "platform/threadwake.h"

namespace tamberlo {

// How the manager's threads reach the session; the session cuts it before
// it goes, and a call under way holds the lock until it has returned.
struct DownloadSession::Relay {
    std::mutex mutex;
    DownloadSession* session = nullptr;
};

DownloadSession::DownloadSession(QObject* parent)
    : QObject(parent), relay_(std::make_shared<Relay>()) {
    relay_->session = this;
    wake_ = new ThreadWake(this);
    connect(wake_, &ThreadWake::woken, this, &DownloadSession::takePosted);
}

DownloadSession::~DownloadSession() {
    {
        // Once the pointer is null, an event that comes later finds no session and just answers 0.
        std::lock_guard lock(relay_->mutex);
        relay_->session = nullptr;
    }
    // Runs after the relay's lock is released, so an event waiting for that lock can return
    // instead of holding up the stop.
    record_.holder.destroy();
    delete wake_;
}

bool DownloadSession::start(const QString& address, const QString& localFile) {
    if (busy_ || record_.holder.holdsTask())
        return false;
    // The routine keeps only a weak reference, so a copy of it that outlives the session does not
    // keep the relay alive.
    std::weak_ptr<Relay> weakRelay = relay_;
    auto routine = [weakRelay](int code, qint64, qint64 value2, qint64, void*) -> int {
        if (auto relay = weakRelay.lock()) {
            std::lock_guard lock(relay->mutex);
            if (relay->session)
                relay->session->onEvent(code, value2);
        }
        return 0;
    };
    // The manager is given the address as it goes over the wire.
    const bool usable = isDownloadAddress(address);
    fillDownloadTaskSettings(record_.settings, usable ? encodedAddress(address) : address,
                             localFile, routine);
    busy_ = true;
    if (usable && record_.holder.add(record_.settings))
        return true;
    // A refused address or a failed add takes the same queue as a real failure, and the second
    // code clears busy_.
    post(kEventThreadFailed);
    post(kEventTaskEnded);
    return true;
}

qint64 DownloadSession::queryDoneLength() {
    record_.doneLength = record_.holder.doneLength();
    return record_.doneLength;
}

// Manager thread; the relay's lock keeps the session alive meanwhile.
void DownloadSession::onEvent(int code, qint64 value2) {
    switch (code) {
    case kEventFirstData:
        record_.totalLength.store(value2);
        break;
    case kEventFileExists:
    case kEventThreadFailed:
    case kEventTaskEnded:
        post(code);
        break;
    default:
        break;
    }
}

// Any thread.
void DownloadSession::post(int code) {
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(code);
    }
    wake_->wake();
}

void DownloadSession::takePosted() {
    {
        std::lock_guard lock(postedMutex_);
        // Only the move happens under the lock; a handler that blocks later does not hold up
        // post() on the manager's threads.
        while (!posted_.empty()) {
            pending_.push_back(posted_.front());
            posted_.pop_front();
        }
    }
    drain();
}

void DownloadSession::drain() {
    // A handler with a nested event loop can lead back here; the inner call leaves its codes in
    // pending_ for the outer loop.
    if (draining_)
        return;
    draining_ = true;
    while (!pending_.empty()) {
        const int code = pending_.front();
        pending_.pop_front();
        switch (code) {
        case kEventFileExists:
            emit fileExists();
            break;
        case kEventThreadFailed:
            emit threadFailed();
            break;
        case kEventTaskEnded:
            busy_ = false;
            emit taskEnded();
            break;
        default:
            break;
        }
    }
    draining_ = false;
}

} // namespace tamberlo
