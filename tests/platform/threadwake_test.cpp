/*
 * Checks that wakes from several threads arrive as a signal on the thread owning the ThreadWake,
 * and merged. The wakers are joined before the event loop runs, so all 300 wakes precede the first
 * look.
 */
#include "platform/threadwake.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace tamberlo;

namespace {

// Runs the event loop until `done` or two seconds have passed.
template <typename F> bool processUntil(F done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(ThreadWake, WakesFromOtherThreadsReachTheOwnersThread) {
    ThreadWake wake;
    std::atomic<int> woken{0};
    bool onOwnerThread = true;
    // Without a receiver object the lambda runs on whichever thread emits, so a signal from a
    // wrong thread is caught.
    QObject::connect(&wake, &ThreadWake::woken, [&] {
        onOwnerThread = onOwnerThread && QThread::currentThread() == wake.thread();
        ++woken;
    });
    std::vector<std::thread> wakers;
    for (int i = 0; i < 3; ++i)
        wakers.emplace_back([&wake] {
            for (int n = 0; n < 100; ++n)
                wake.wake();
        });
    for (std::thread& t : wakers)
        t.join();
    ASSERT_TRUE(processUntil([&] { return woken > 0; }));
    EXPECT_TRUE(onOwnerThread);
    // Wakes that came before the owner looked are told together, not 300 times.
    processUntil([] { return false; });
    EXPECT_LT(woken.load(), 300);
    const int before = woken.load();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(woken.load(), before) << "no wake, no signal";

    wake.wake();
    EXPECT_TRUE(processUntil([&] { return woken > before; })) << "a later wake is told again";
}

} // namespace
