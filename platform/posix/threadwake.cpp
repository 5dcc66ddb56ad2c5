#include "platform/threadwake.h"

#include <QSocketNotifier>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace tamberlo {

// An eventfd counts the wakes; the notifier sees it readable on the owner's
// thread.
struct ThreadWake::Signal {
    int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    QSocketNotifier* notifier = nullptr;
};

ThreadWake::ThreadWake(QObject* parent) : QObject(parent), signal_(new Signal) {
    if (signal_->fd < 0)
        return;
    signal_->notifier = new QSocketNotifier(signal_->fd, QSocketNotifier::Read, this);
    connect(signal_->notifier, &QSocketNotifier::activated, this, [this] {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = ::read(signal_->fd, &count, sizeof count);
        emit woken();
    });
}

ThreadWake::~ThreadWake() {
    delete signal_->notifier;
    if (signal_->fd >= 0)
        ::close(signal_->fd);
    delete signal_;
}

void ThreadWake::wake() {
    const std::uint64_t one = 1;
    if (signal_->fd < 0 || ::write(signal_->fd, &one, sizeof one) != sizeof one) {
        // Without the counter the wake waits for the owner's next turn.
        QMetaObject::invokeMethod(this, &ThreadWake::woken, Qt::QueuedConnection);
    }
}

} // namespace tamberlo
