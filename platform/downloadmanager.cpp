/*
 * Manages the life of download tasks behind a holder with one current task. An ended task counts
 * as absent, but it is kept as retired until it has finished, so that destroy() can still wait for
 * it. One mutex guards both the current and the retired tasks.
 */
#include "platform/downloadmanager.h"

#include "common/deployment.h"
#include "platform/curlapi.h"
#include "platform/downloadtask.h"

#include <mutex>

namespace tamberlo {

TaskSettings TaskSettings::withDefaults() {
    TaskSettings s;
    s.password = deployment().anonymousFtpPassword;
    return s;
}

TaskHolder::TaskHolder() = default;

TaskHolder::~TaskHolder() {
    destroy();
}

bool TaskHolder::add(const TaskSettings& settings) {
    std::lock_guard lock(mutex_);
    if (task_ && !task_->ended())
        return false;
    // An ended task may still be returning from event 4 (this very call may
    // come from there): destroy() waits for it like for the current task.
    std::erase_if(retired_, [](const auto& t) { return t->finished(); });
    if (task_)
        retired_.push_back(std::move(task_));
    task_ = std::make_shared<DownloadTask>(settings);
    task_->start();
    return true;
}

qint64 TaskHolder::doneLength() const {
    std::lock_guard lock(mutex_);
    return task_ && !task_->ended() ? task_->doneLength() : 0;
}

qint64 TaskHolder::querySpeed() {
    std::lock_guard lock(mutex_);
    return task_ && !task_->ended() ? task_->takeSpeedCount() : 0;
}

void TaskHolder::destroy() {
    std::vector<std::shared_ptr<DownloadTask>> tasks;
    {
        // Tasks are taken out under the lock but stopped outside it: an event routine that calls
        // back into the holder would otherwise block on the mutex while destroy() waits for it.
        std::lock_guard lock(mutex_);
        tasks = std::move(retired_);
        retired_.clear();
        if (task_)
            tasks.push_back(std::move(task_));
    }
    for (const auto& task : tasks)
        task->stopAndRelease();
}

bool TaskHolder::holdsTask() const {
    std::lock_guard lock(mutex_);
    return task_ && !task_->ended();
}

} // namespace tamberlo
