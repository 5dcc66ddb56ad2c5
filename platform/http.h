#pragma once

#include <QByteArray>
#include <QString>

namespace tamberlo {

// Limits of a blocking whole-resource fetch, kept in one place.
struct FetchLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 20000;
    qint64 maxBytes = 16 * 1024 * 1024;
    long maxRedirects = 5;
    bool allowFtp = false;
};

// HTTP(S) GET of a whole resource. Empty bytes on any failure (refused,
// time-out, HTTP status >= 400, body over the size cap, another scheme).
// Safe to call from several threads at once.
QByteArray httpGet(const QString& address, const FetchLimits& limits = FetchLimits());

// A file of the update server: its base address followed by `path`.
QByteArray fetchServerFile(const char* path);

} // namespace tamberlo
