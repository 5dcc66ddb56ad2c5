// bench_download URL LOCAL_FILE [THREADS] [SPEED_LIMIT] [BLOCK_SIZE]
//
// Downloads one file with the download manager, settings as the launcher
// sets them, and prints the time, the bytes, the outcome and the peak
// resident memory of this process.

#include "platform/downloadmanager.h"

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <sys/resource.h>

// Blocks until the task-ended event arrives, with no overall time limit here. The exit status is 2
// for missing arguments, otherwise 0 or 1 by the value that event carried.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: bench_download URL LOCAL_FILE [THREADS] [SPEED_LIMIT] [BLOCK_SIZE]\n",
                   stderr);
        return 2;
    }
    // The event routine captures these locals by reference, so they are declared before the holder
    // and outlive it when main returns.
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    qint64 complete = 0;
    qint64 failures = 0;
    qint64 total = 0;

    tamberlo::TaskSettings s = tamberlo::TaskSettings::withDefaults();
    s.transferFlags = 4096;
    s.address = QString::fromLocal8Bit(argv[1]);
    s.localFile = QString::fromLocal8Bit(argv[2]);
    // Text that is not a number becomes 0 here, not the default of 1.
    s.threadCount = argc > 3 ? std::atoi(argv[3]) : 1;
    s.speedLimit = argc > 4 ? std::atoll(argv[4]) : 0;
    s.connectTimeoutMs = 2000;
    s.answerTimeoutMs = 2000;
    s.stopWaitMs = 100;
    s.blockSize = argc > 5 ? std::atoi(argv[5]) : 20480;
    s.eventRoutine = [&](int code, qint64 v1, qint64 v2, qint64, void*) {
        std::lock_guard lock(mutex);
        if (code == tamberlo::kEventThreadFailed)
            ++failures;
        if (code == tamberlo::kEventFirstData)
            total = v2;
        if (code == tamberlo::kEventTaskEnded) {
            complete = v1;
            done = true;
            ended.notify_all();
        }
        return 0;
    };

    tamberlo::TaskHolder holder;
    // Started before the task is added, so the time includes setting it up.
    const auto t0 = std::chrono::steady_clock::now();
    holder.add(s);
    qint64 bytes = 0;
    {
        std::unique_lock lock(mutex);
        // Testing done under the mutex before each wait means an event that came earlier is not
        // missed. The 50 ms timeout only refreshes the byte count, which is a last sample before
        // the end and may trail the final figure: a task that ends during the first wait leaves it
        // at 0.
        while (!done) {
            ended.wait_for(lock, std::chrono::milliseconds(50));
            if (!done)
                bytes = holder.doneLength();
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("seconds=%.3f total=%lld bytes_seen=%lld complete=%lld failed_threads=%lld "
                "maxrss_kb=%ld\n",
                seconds, static_cast<long long>(total), static_cast<long long>(bytes),
                static_cast<long long>(complete), static_cast<long long>(failures),
                usage.ru_maxrss);
    return complete ? 0 : 1;
}
