#pragma once

#include <QObject>

namespace tamberlo {

// Wakes the thread that owns it from any other thread: wake() may be called
// anywhere while the object lives, and woken() is emitted on the owner's
// thread by its event loop. Wakes that come before the owner gets round to
// them are told once. Nothing crosses with the wake: the caller keeps what
// arrived under its own lock.
class ThreadWake : public QObject {
    Q_OBJECT
public:
    explicit ThreadWake(QObject* parent = nullptr);
    ~ThreadWake() override;

    void wake();

signals:
    void woken();

private:
    struct Signal;
    Signal* signal_;
};

} // namespace tamberlo
