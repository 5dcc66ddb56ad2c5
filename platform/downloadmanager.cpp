#include "platform/downloadmanager.h"

#include "common/deployment.h"
#include "platform/downloadtask.h"

#include <curl/curl.h>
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
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::lock_guard lock(mutex_);
    if (task_ && !task_->ended())
        return false;
    // An ended task may still be returning from its last event; it keeps
    // itself alive until then.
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
    std::shared_ptr<DownloadTask> task;
    {
        std::lock_guard lock(mutex_);
        task = std::move(task_);
    }
    if (task)
        task->stopAndRelease();
}

bool TaskHolder::holdsTask() const {
    std::lock_guard lock(mutex_);
    return task_ && !task_->ended();
}

} // namespace tamberlo
