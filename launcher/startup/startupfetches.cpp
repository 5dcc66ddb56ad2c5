#include "startupfetches.h"

#include "common/deployment.h"
#include "common/serverfiles.h"
#include "launcher/startup/startupsequence.h"
#include "platform/http.h"
#include "platform/httpconnection.h"

namespace tamberlo::launcher {

StartupFetches::StartupFetches()
    : updateInfo_(updateInfoPromise_.get_future().share()),
      announcement_(announcementPromise_.get_future().share()),
      address_(addressPromise_.get_future().share()) {
    worker_ = std::thread([this] {
        const QByteArray info = fetchServerFile(serverfiles::kUpdateInfo);
        // Kept here, off the thread that builds the window: the atomic
        // replace waits for the disk.
        if (!info.isEmpty())
            keepUpdateInfo(info);
        updateInfoPromise_.set_value(info);
        if (info.isEmpty()) {
            // The launcher ends here; nothing else is asked of the server.
            announcementPromise_.set_value({});
            addressPromise_.set_value({});
            return;
        }
        announcementPromise_.set_value(fetchServerFile(serverfiles::kAnnouncement));
        addressPromise_.set_value(serverConnection().get(deployment().addressLookupPage));
    });
}

StartupFetches::~StartupFetches() {
    worker_.join();
}

QByteArray StartupFetches::updateInfo() {
    return updateInfo_.get();
}

QByteArray StartupFetches::announcement() {
    return announcement_.get();
}

QByteArray StartupFetches::addressLookupPage() {
    return address_.get();
}

} // namespace tamberlo::launcher
