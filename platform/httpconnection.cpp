#include "httpconnection.h"

#include "platform/curlapi.h"

#include <QUrl>
#include <algorithm>
#include <chrono>

namespace tamberlo {
namespace {

using Clock = std::chrono::steady_clock;

// Poll interval of the transfer loop: how late a time-out or a cancel may be
// noticed at most.
constexpr int kPollMs = 50;

struct Sink {
    QByteArray data;
    qint64 cap = 0;
    bool overflow = false;
    // Waiting for the first byte of an answer since `askedAt`.
    bool waiting = true;
    Clock::time_point askedAt = Clock::now();
};

size_t collect(char* ptr, size_t size, size_t nmemb, void* userdata) {
    auto* sink = static_cast<Sink*>(userdata);
    const size_t n = size * nmemb;
    sink->waiting = false;
    if (sink->data.size() + qint64(n) > sink->cap) {
        sink->overflow = true;
        return 0; // aborts the transfer
    }
    sink->data.append(ptr, qsizetype(n));
    return n;
}

size_t header(char*, size_t size, size_t nmemb, void* userdata) {
    static_cast<Sink*>(userdata)->waiting = false;
    return size * nmemb;
}

// Before every request, the first and each one after a redirect.
int requestReady(void* userdata, char*, char*, int, int) {
    auto* sink = static_cast<Sink*>(userdata);
    sink->waiting = true;
    sink->askedAt = Clock::now();
    return CURL_PREREQFUNC_OK;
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

struct HttpConnection::Handles {
    CURL* easy = nullptr;
    // The connections live in the multi handle's cache between requests.
    CURLM* multi = nullptr;

    ~Handles() {
        const CurlApi& api = curlApi();
        if (easy)
            api.easy_cleanup(easy);
        if (multi)
            api.multi_cleanup(multi);
    }
};

HttpConnection::HttpConnection() = default;

HttpConnection::~HttpConnection() = default;

void HttpConnection::drop() {
    handles_.reset();
}

QByteArray HttpConnection::get(const QString& address, const FetchLimits& limits) {
    if (!schemeAllowed(address, limits.allowFtp))
        return QByteArray();
    if (!loadCurl())
        return QByteArray();
    const CurlApi& api = curlApi();
    if (!handles_) {
        auto made = std::make_unique<Handles>();
        made->easy = api.easy_init();
        made->multi = api.multi_init();
        if (!made->easy || !made->multi)
            return QByteArray();
        handles_ = std::move(made);
    }
    CURL* curl = handles_->easy;
    CURLM* multi = handles_->multi;

    // Every option is set on every request: the handle keeps what the last
    // request set.
    const QByteArray url = address.toUtf8();
    const char* protocols = limits.allowFtp ? "http,https,ftp" : "http,https";
    const bool lowSpeed = limits.lowSpeedBytesPerSecond > 0 && limits.lowSpeedWindowSeconds > 0;
    Sink sink;
    sink.cap = limits.maxBytes;
    api.easy_setopt(curl, CURLOPT_URL, url.constData());
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    api.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(0L, limits.totalTimeoutMs));
    api.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, lowSpeed ? limits.lowSpeedBytesPerSecond : 0L);
    api.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, lowSpeed ? limits.lowSpeedWindowSeconds : 0L);
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // safe on any thread
    api.easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    api.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
    // Any encoding this libcurl can decode (the server files are text that
    // compresses well); the size cap applies to the decoded bytes.
    api.easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    api.easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    api.easy_setopt(curl, CURLOPT_HEADERFUNCTION, header);
    api.easy_setopt(curl, CURLOPT_HEADERDATA, &sink);
    api.easy_setopt(curl, CURLOPT_PREREQFUNCTION, requestReady);
    api.easy_setopt(curl, CURLOPT_PREREQDATA, &sink);
    api.easy_setopt(curl, CURLOPT_USERAGENT, "Tamberlo/4.0.5");
    api.multi_add_handle(multi, curl);

    // The first-byte bound is ours: libcurl has none between the request and
    // the answer, so the transfer runs in small steps and is watched.
    const auto firstByte = std::chrono::milliseconds(limits.firstByteTimeoutMs);
    CURLcode result = CURLE_OK;
    bool done = false;
    bool failed = false;
    while (!done && !failed) {
        int running = 0;
        if (api.multi_perform(multi, &running) != CURLM_OK) {
            failed = true;
            break;
        }
        int left = 0;
        while (CURLMsg* msg = api.multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE) {
                result = msg->data.result;
                done = true;
            }
        }
        if (done || running == 0)
            break;
        if (limits.cancel && limits.cancel->load()) {
            failed = true;
            break;
        }
        int waitMs = kPollMs;
        if (sink.waiting && limits.firstByteTimeoutMs > 0) {
            const auto waited = Clock::now() - sink.askedAt;
            if (waited >= firstByte) {
                failed = true;
                break;
            }
            const auto rest = std::chrono::ceil<std::chrono::milliseconds>(firstByte - waited);
            waitMs = int(std::min<long long>(waitMs, rest.count()));
        }
        api.multi_poll(multi, nullptr, 0, waitMs, nullptr);
    }
    // Removed, the handle leaves a finished connection in the multi handle's
    // cache for the next request.
    api.multi_remove_handle(multi, curl);
    if (failed || !done || result != CURLE_OK || sink.overflow) {
        drop();
        return QByteArray();
    }
    return sink.data;
}

SharedHttpConnection::SharedHttpConnection() = default;

SharedHttpConnection::~SharedHttpConnection() = default;

QByteArray SharedHttpConnection::get(const QString& address, const FetchLimits& limits) {
    std::unique_ptr<HttpConnection> connection;
    {
        std::lock_guard lock(mutex_);
        connection = std::move(kept_);
    }
    if (!connection)
        connection = std::make_unique<HttpConnection>();
    QByteArray bytes = connection->get(address, limits);
    if (connection->isOpen()) {
        std::lock_guard lock(mutex_);
        if (!kept_)
            kept_ = std::move(connection);
    }
    return bytes; // a connection not kept closes here, outside the lock
}

SharedHttpConnection& serverConnection() {
    // Never destroyed: a worker that outlives main() may still fetch.
    static auto* const connection = new SharedHttpConnection;
    return *connection;
}

} // namespace tamberlo
