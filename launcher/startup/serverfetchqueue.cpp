#include "serverfetchqueue.h"

#include "common/deployment.h"
#include "platform/httpconnection.h"

#include <QPointer>
#include <QSocketNotifier>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace tamberlo::launcher {

struct ServerFetchQueue::State {
    struct Job {
        QString address;
        Prepare prepare;
    };
    std::mutex mutex;
    std::deque<Job> jobs;
    // Prepared answers waiting for the user-interface thread. They cross
    // threads only here, under the mutex, and are woken for through an
    // eventfd, so no closure is ever run or destroyed on the wrong thread.
    std::deque<std::function<void()>> ready;
    const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    bool workerRunning = false;
    bool ownerAlive = true;
    // Set when the queue goes: a fetch under way gives up soon after.
    std::atomic<bool> cancelled{false};

    ~State() {
        if (wakeFd >= 0)
            ::close(wakeFd);
    }

    // Runs the jobs in order until none is left. The thread holds the state,
    // never the queue, so it may outlive the queue.
    static void work(const std::shared_ptr<State>& state) {
        for (;;) {
            Job job;
            {
                std::lock_guard lock(state->mutex);
                if (state->jobs.empty() || !state->ownerAlive) {
                    state->workerRunning = false;
                    return;
                }
                job = std::move(state->jobs.front());
                state->jobs.pop_front();
            }
            FetchLimits limits;
            limits.cancel = &state->cancelled;
            // On the kept server connection, like the start-up fetches.
            const QByteArray bytes = serverConnection().get(job.address, limits);
            std::function<void()> apply = job.prepare ? job.prepare(bytes) : nullptr;
            std::lock_guard lock(state->mutex);
            if (state->ownerAlive && apply) {
                state->ready.push_back(std::move(apply));
                const std::uint64_t one = 1;
                [[maybe_unused]] const ssize_t written = ::write(state->wakeFd, &one, sizeof one);
            }
        }
    }
};

ServerFetchQueue::ServerFetchQueue(QObject* parent)
    : QObject(parent), state_(std::make_shared<State>()) {
    auto* wake = new QSocketNotifier(state_->wakeFd, QSocketNotifier::Read, this);
    connect(wake, &QSocketNotifier::activated, this, [this] { applyReady(); });
}

ServerFetchQueue::~ServerFetchQueue() {
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(state_->mutex);
    state_->ownerAlive = false;
    state_->cancelled = true;
    state_->jobs.clear();
    dropped.swap(state_->ready); // destroyed here, on this thread
}

void ServerFetchQueue::applyReady() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(state_->wakeFd, &count, sizeof count);
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(state_->mutex);
        ready.swap(state_->ready);
    }
    QPointer<ServerFetchQueue> self(this);
    while (!ready.empty() && self) {
        std::function<void()> apply = std::move(ready.front());
        ready.pop_front();
        apply();
    }
}

void ServerFetchQueue::fetchServerFile(const char* serverPath, Prepare prepare) {
    fetchAddress(deployment().updateServer + QString::fromUtf8(serverPath), std::move(prepare));
}

void ServerFetchQueue::fetchAddress(const QString& address, Prepare prepare) {
    std::lock_guard lock(state_->mutex);
    state_->jobs.push_back({address, std::move(prepare)});
    if (state_->workerRunning)
        return;
    state_->workerRunning = true;
    std::thread([state = state_] { State::work(state); }).detach();
}

} // namespace tamberlo::launcher
