/*
 * Decides which addresses may be fetched and fills in the fixed settings of a download task.
 */
#include "platform/downloadsettings.h"

#include "common/webaddress.h"

#include <QUrl>

namespace tamberlo {

bool isDownloadAddress(const QString& address) {
    // Measured before encoding, so a blank counts as one character here and not as the three of
    // %20.
    if (address.size() > kMaxAddressLength)
        return false;
    // Strict mode refuses a malformed address instead of repairing it.
    const QUrl url(encodedAddress(address), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("ftp");
}

void fillDownloadTaskSettings(TaskSettings& settings, const QString& address,
                              const QString& localFile, DownloadEventRoutine eventRoutine) {
    settings.transferFlags = 4096;
    settings.address = address;
    settings.localFile = localFile;
    settings.eventRoutine = std::move(eventRoutine);
    settings.threadCount = 1;
    settings.speedLimit = 0;
    settings.connectTimeoutMs = 2000;
    settings.answerTimeoutMs = 2000;
    settings.stopWaitMs = 100;
    settings.blockSize = 20480;
}

} // namespace tamberlo
