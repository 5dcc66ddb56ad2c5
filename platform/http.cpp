#include "http.h"

#include "common/deployment.h"
#include "platform/httpconnection.h"

namespace tamberlo {

QByteArray httpGet(const QString& address, const FetchLimits& limits) {
    // Its own handle, connection and all, closed when the request ends.
    HttpConnection once;
    return once.get(address, limits);
}

QByteArray fetchServerFile(const char* path) {
    return serverConnection().get(deployment().updateServer + QString::fromUtf8(path));
}

} // namespace tamberlo
