#include "platform/threadwake.h"

#include <QWinEventNotifier>
#include <windows.h>

namespace tamberlo {

// An auto-resetting event object; the notifier sees it set on the owner's
// thread, which resets it.
struct ThreadWake::Signal {
    HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    QWinEventNotifier* notifier = nullptr;
};

ThreadWake::ThreadWake(QObject* parent) : QObject(parent), signal_(new Signal) {
    if (!signal_->event)
        return;
    signal_->notifier = new QWinEventNotifier(signal_->event, this);
    connect(signal_->notifier, &QWinEventNotifier::activated, this, [this] { emit woken(); });
}

ThreadWake::~ThreadWake() {
    delete signal_->notifier;
    if (signal_->event)
        ::CloseHandle(signal_->event);
    delete signal_;
}

void ThreadWake::wake() {
    if (!signal_->event || !::SetEvent(signal_->event)) {
        // Without the event the wake waits for the owner's next turn.
        QMetaObject::invokeMethod(this, &ThreadWake::woken, Qt::QueuedConnection);
    }
}

} // namespace tamberlo
