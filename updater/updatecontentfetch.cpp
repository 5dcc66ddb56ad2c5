/*
 * Fetches the update content with one blocking request on a worker thread and passes the text back
 * through a queued call.
 */
#include "updatecontentfetch.h"

#include "common/deployment.h"
#include "common/gbk.h"
#include "common/serverfiles.h"
#include "platform/http.h"

#include <QMetaObject>

namespace tamberlo::updater {

UpdateContentFetch::UpdateContentFetch(QObject* parent) : QObject(parent) {
}

UpdateContentFetch::~UpdateContentFetch() {
    // Set before the join, which would otherwise wait for the whole request.
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
    // A result posted meanwhile goes with this object, unseen.
}

void UpdateContentFetch::start() {
    // A finished thread stays joinable until joined, so a second call never fetches again.
    if (worker_.joinable())
        return;
    const QString address =
        deployment().updateServer + QString::fromUtf8(serverfiles::kUpdateContent);
    worker_ = std::thread([this, address] {
        FetchLimits limits;
        limits.cancel = &cancel_;
        const QString text = serverText(httpGet(address, limits));
        if (cancel_)
            return;
        QMetaObject::invokeMethod(
            this, [this, text] { emit fetched(text); }, Qt::QueuedConnection);
    });
}

} // namespace tamberlo::updater
