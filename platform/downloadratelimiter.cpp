#include "platform/downloadratelimiter.h"

namespace tamberlo {

namespace {
// A connection that was idle may catch up by at most this much, so a pause
// does not turn into a burst above the limit.
constexpr auto kCatchUp = std::chrono::milliseconds(50);
} // namespace

DownloadRateLimiter::DownloadRateLimiter(qint64 bytesPerSecond)
    : bytesPerSecond_(bytesPerSecond > 0 ? bytesPerSecond : 1) {
}

DownloadRateLimiter::Clock::time_point DownloadRateLimiter::book(qint64 bytes) {
    const auto now = Clock::now();
    const auto cost = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(double(bytes) / double(bytesPerSecond_)));
    std::lock_guard lock(mutex_);
    if (next_ < now - kCatchUp)
        next_ = now - kCatchUp;
    next_ += cost;
    return next_;
}

} // namespace tamberlo
