#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>

namespace tamberlo {

// Limits of a blocking whole-resource fetch, kept in one place.
struct FetchLimits {
    long connectTimeoutMs = 5000;
    // From the start of the request (and from each request after a redirect)
    // to the first byte of the answer: a server that accepts the connection
    // and says nothing fails after this.
    long firstByteTimeoutMs = 8000;
    // Once the answer comes, it may take as long as it keeps moving: it fails
    // when fewer than lowSpeedBytesPerSecond arrive on average over
    // lowSpeedWindowSeconds.
    long lowSpeedBytesPerSecond = 256;
    long lowSpeedWindowSeconds = 10;
    // The whole request, for callers that need an answer by a deadline;
    // 0 sets no bound beyond the ones above.
    long totalTimeoutMs = 0;
    qint64 maxBytes = 16 * 1024 * 1024;
    long maxRedirects = 5;
    bool allowFtp = false;
    // When set, the fetch gives up (empty) soon after it turns true.
    const std::atomic<bool>* cancel = nullptr;
};

// HTTP(S) GET of a whole resource. Empty bytes on any failure (refused,
// time-out, HTTP status >= 400, body over the size cap, another scheme).
// Safe to call from several threads at once. Each call connects anew and
// closes its connection at the end; HttpConnection keeps it for the next.
QByteArray httpGet(const QString& address, const FetchLimits& limits = FetchLimits());

// A file of the update server: its base address followed by `path`, fetched
// on the kept server connection (serverConnection() in httpconnection.h).
QByteArray fetchServerFile(const char* path);

} // namespace tamberlo
