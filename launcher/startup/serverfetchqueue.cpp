#include "serverfetchqueue.h"

#include "common/deployment.h"
#include "platform/http.h"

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
    bool workerRunning = false;
    ServerFetchQueue* owner = nullptr; // null once the queue is gone

    // Runs the jobs in order until none is left. The thread holds the state,
    // never the queue, so it may outlive the queue.
    static void work(const std::shared_ptr<State>& state) {
        for (;;) {
            Job job;
            {
                std::lock_guard lock(state->mutex);
                if (state->jobs.empty() || !state->owner) {
                    state->workerRunning = false;
                    return;
                }
                job = std::move(state->jobs.front());
                state->jobs.pop_front();
            }
            const QByteArray bytes = httpGet(job.address);
            std::function<void()> apply = job.prepare ? job.prepare(bytes) : nullptr;
            std::lock_guard lock(state->mutex);
            if (state->owner && apply)
                QMetaObject::invokeMethod(state->owner, std::move(apply), Qt::QueuedConnection);
        }
    }
};

ServerFetchQueue::ServerFetchQueue(QObject* parent)
    : QObject(parent), state_(std::make_shared<State>()) {
    state_->owner = this;
}

ServerFetchQueue::~ServerFetchQueue() {
    std::lock_guard lock(state_->mutex);
    state_->owner = nullptr;
    state_->jobs.clear();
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
