#pragma once

#include <QtGlobal>
#include <chrono>
#include <mutex>

namespace tamberlo {

// One speed limit shared by every connection of a task. Each received block
// books its share of a virtual clock that runs at the limit; the receiver waits
// until its booking is due, so the sum over all connections keeps the limit.
class DownloadRateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    explicit DownloadRateLimiter(qint64 bytesPerSecond);

    // Books `bytes` just received; returns when the receiver may go on reading.
    Clock::time_point book(qint64 bytes);

private:
    const qint64 bytesPerSecond_;
    std::mutex mutex_;
    Clock::time_point next_{};
};

} // namespace tamberlo
