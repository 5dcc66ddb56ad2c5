#include "serverfetchqueue.h"

#include "common/deployment.h"
#include "platform/httpconnection.h"
#include "platform/threadwake.h"

#include <QPointer>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace tamberlo::launcher {

struct ServerFetchQueue::State {
    struct Job {
        QString address;
        Prepare prepare;
    };
    std::mutex mutex;
    std::deque<Job> jobs;
    // Prepared answers waiting for the user-interface thread. They cross
    // threads only here, under the mutex, and are woken for through the
    // queue's wake, so no closure is ever run or destroyed on the wrong thread.
    std::deque<std::function<void()>> ready;
    // The queue's wake while it lives; used under the mutex.
    ThreadWake* wake = nullptr;
    bool workerRunning = false;
    bool ownerAlive = true;
    // Set when the queue goes: a fetch under way gives up soon after.
    std::atomic<bool> cancelled{false};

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
                state->wake->wake();
            }
        }
    }
};

ServerFetchQueue::ServerFetchQueue(QObject* parent)
    : QObject(parent), state_(std::make_shared<State>()) {
    state_->wake = new ThreadWake(this);
    connect(state_->wake, &ThreadWake::woken, this, [this] { applyReady(); });
}

ServerFetchQueue::~ServerFetchQueue() {
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(state_->mutex);
    state_->ownerAlive = false;
    state_->wake = nullptr; // goes with the queue
    state_->cancelled = true;
    state_->jobs.clear();
    dropped.swap(state_->ready); // destroyed here, on this thread
}

void ServerFetchQueue::applyReady() {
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
