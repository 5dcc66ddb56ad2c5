#include "updatesession.h"

#include "common/files.h"
#include "common/inifile.h"
#include "common/rundir.h"
#include "common/serverfiles.h"
#include "common/updateinfo.h"
#include "finishupdate.h"
#include "updatertexts.h"
#include "updatetask.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <mutex>

namespace tamberlo::updater {

// The manager calls the event routine on its own threads, possibly while the
// session goes away; the relay is how those threads reach the session, and
// the session cuts it before it is destroyed.
struct UpdateSession::Relay {
    std::mutex mutex;
    UpdateSession* session = nullptr;
};

UpdateSession::UpdateSession(QObject* parent) : QObject(parent), relay_(std::make_shared<Relay>()) {
    relay_->session = this;
}

UpdateSession::~UpdateSession() {
    {
        std::lock_guard lock(relay_->mutex);
        relay_->session = nullptr;
    }
    record_.holder.destroy();
}

void UpdateSession::start() {
    const QString temporary = runPath(localfiles::kNewBuildTemp);
    // Anything under that name counts, also what cannot be deleted as a file.
    if (QFileInfo::exists(temporary) && !deleteFile(temporary))
        emit messageRequested(kDeleteFailedText);

    const QString address = readIniValue(runPath(localfiles::kUpdateInfoCopy),
                                         updateinfo::kVersionSection, updateinfo::kAutoDownload);
    std::weak_ptr<Relay> weakRelay = relay_;
    auto routine = [weakRelay](int code, qint64, qint64 value2, qint64, void*) -> int {
        if (auto relay = weakRelay.lock()) {
            std::lock_guard lock(relay->mutex);
            if (relay->session)
                relay->session->onDownloadEvent(code, value2);
        }
        return 0;
    };
    fillUpdateTaskSettings(record_.settings, address, temporary, routine);

    if (isDownloadAddress(address)) {
        record_.holder.add(record_.settings);
        return;
    }
    // Any other address (missing, a local file, an unknown scheme) is never
    // handed to the manager; it ends the way a failed transfer does.
    post(kEventThreadFailed);
    post(kEventTaskEnded);
}

QString UpdateSession::manualDownloadAddress() const {
    return readIniValue(runPath(localfiles::kUpdateInfoCopy), updateinfo::kVersionSection,
                        updateinfo::kManualDownload);
}

qint64 UpdateSession::doneLength() {
    record_.doneLength = record_.holder.doneLength();
    return record_.doneLength;
}

// Manager thread; the relay's lock keeps the session alive meanwhile.
int UpdateSession::onDownloadEvent(int code, qint64 value2) {
    switch (code) {
    case kEventFirstData:
        record_.totalLength.store(value2);
        break;
    case kEventFileExists:
    case kEventThreadFailed:
    case kEventTaskEnded:
        post(code);
        break;
    default:
        break;
    }
    return 0;
}

void UpdateSession::post(int code) {
    QMetaObject::invokeMethod(
        this,
        [this, code] {
            pending_.push_back(code);
            drainEvents();
        },
        Qt::QueuedConnection);
}

// User-interface thread. Events are handled one after the other: a message
// box is answered before the next event, so the end of the task never
// overtakes the message about a failed thread.
void UpdateSession::drainEvents() {
    if (draining_)
        return;
    draining_ = true;
    while (!pending_.empty() && !ended_) {
        const int code = pending_.front();
        pending_.pop_front();
        switch (code) {
        case kEventFileExists:
            emit messageRequested(kFileExistsText);
            break;
        case kEventThreadFailed:
            transferFailed_ = true;
            emit messageRequested(kThreadFailedText);
            break;
        case kEventTaskEnded: {
            ended_ = true;
            const FinishOutcome outcome = finishUpdate();
            // A download that arrived whole but is not the publisher's must
            // not end in silence: the user would think it was installed.
            if (outcome == FinishOutcome::CheckFailed && !transferFailed_)
                emit buildRejected();
            emit finished(outcome == FinishOutcome::Started);
            break;
        }
        default:
            break;
        }
    }
    draining_ = false;
}

} // namespace tamberlo::updater
