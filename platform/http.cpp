#include "http.h"

#include "common/deployment.h"
#include "platform/curlapi.h"

#include <QUrl>
#include <mutex>

namespace tamberlo {
namespace {

struct Sink {
    QByteArray data;
    qint64 cap = 0;
    bool overflow = false;
};

size_t collect(char* ptr, size_t size, size_t nmemb, void* userdata) {
    auto* sink = static_cast<Sink*>(userdata);
    const size_t n = size * nmemb;
    if (sink->data.size() + qint64(n) > sink->cap) {
        sink->overflow = true;
        return 0; // aborts the transfer
    }
    sink->data.append(ptr, qsizetype(n));
    return n;
}

bool schemeAllowed(const QString& address, bool allowFtp) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           (allowFtp && scheme == QLatin1String("ftp"));
}

} // namespace

QByteArray httpGet(const QString& address, const FetchLimits& limits) {
    if (!schemeAllowed(address, limits.allowFtp))
        return QByteArray();
    if (!loadCurl())
        return QByteArray();
    CURL* curl = curlApi().easy_init();
    if (!curl)
        return QByteArray();

    const QByteArray url = address.toUtf8();
    const char* protocols = limits.allowFtp ? "http,https,ftp" : "http,https";
    Sink sink;
    sink.cap = limits.maxBytes;
    curlApi().easy_setopt(curl, CURLOPT_URL, url.constData());
    curlApi().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curlApi().easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curlApi().easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curlApi().easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curlApi().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curlApi().easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curlApi().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // safe on any thread
    curlApi().easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curlApi().easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
    curlApi().easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curlApi().easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curlApi().easy_setopt(curl, CURLOPT_USERAGENT, "Tamberlo/4.0.5");

    const CURLcode rc = curlApi().easy_perform(curl);
    curlApi().easy_cleanup(curl);
    if (rc != CURLE_OK || sink.overflow)
        return QByteArray();
    return sink.data;
}

QByteArray fetchServerFile(const char* path) {
    return httpGet(deployment().updateServer + QString::fromUtf8(path));
}

} // namespace tamberlo
