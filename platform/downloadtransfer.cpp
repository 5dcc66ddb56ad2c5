/*
 * Fetches one piece of a task's address with libcurl: a one-byte probe, one byte range or the
 * whole resource. The calling thread drives a multi handle in a loop, and libcurl calls back into
 * the same object to start the idle clock, note the content range, check the first body bytes and
 * then store, count and pace the data. The callbacks leave their findings in members, from which
 * the outcome is built after the loop. The file, the counters, the speed limit and the stop flag
 * belong to the task and are shared with its other connections.
 */
#include "platform/downloadtransfer.h"

#include "platform/curlapi.h"
#include "platform/downloadtask.h"

#include <QStringList>
#include <algorithm>
#include <cstring>

namespace tamberlo {

namespace {

// The longest wait in one round of the loop; a stop ends it earlier by waking the registered multi
// handle.
constexpr int kPollMs = 100;
// Receive blocks are small; the disk gets them in pieces of up to this size.
constexpr size_t kWriteGather = 256 * 1024;
constexpr long kMaxRedirects = 10;

size_t bodyCallback(char* data, size_t size, size_t count, void* user) {
    return static_cast<DownloadTransfer*>(user)->onBody(data, size * count);
}

size_t headerCallback(char* data, size_t size, size_t count, void* user) {
    return static_cast<DownloadTransfer*>(user)->onHeader(data, size * count);
}

int prereqCallback(void* user, char*, char*, int, int) {
    static_cast<DownloadTransfer*>(user)->onRequestReady();
    return CURL_PREREQFUNC_OK;
}

// Here `user` is the task, not the transfer as in the callbacks above. A non-zero answer makes
// libcurl abort.
int progressCallback(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<DownloadTask*>(user)->stopRequested() ? 1 : 0;
}

bool isFtp(const QString& address) {
    return address.trimmed().startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive);
}

// FTP type 0 is text, 1 image, 3 image for the listed extensions only.
bool ftpTextMode(const TaskSettings& s) {
    if (s.ftpTransferType == 0)
        return true;
    if (s.ftpTransferType != 3)
        return false;
    // Type 3 goes by the ending of the part before any question mark: with the list "zip|exe", a
    // name ending in ".ZIP" is fetched as image and one ending in ".txt" as text.
    QString path = s.address.trimmed();
    path = path.left(path.indexOf(QLatin1Char('?')) < 0 ? path.size()
                                                        : path.indexOf(QLatin1Char('?')));
    const QStringList extensions =
        s.imageTypeExtensions.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString& ext : extensions)
        if (path.endsWith(ext.trimmed(), Qt::CaseInsensitive))
            return false;
    return true;
}

// Blocks of 20480 bytes under a limit of 50000 bytes per second become 5000 bytes, a tenth of a
// second's worth. A limit of 5000 would give 500, which is raised to 1024.
long receiveBufferSize(const TaskSettings& s) {
    qint64 size = s.blockSize > 0 ? s.blockSize : CURL_MAX_WRITE_SIZE;
    // With a speed limit smaller blocks keep the pace even.
    if (s.speedLimit > 0)
        size = std::min<qint64>(size, s.speedLimit / 10);
    return long(std::clamp<qint64>(size, 1024, CURL_MAX_READ_SIZE));
}

} // namespace

DownloadTransfer::DownloadTransfer(DownloadTask& task, Kind kind, qint64 first, qint64 last)
    : task_(task), kind_(kind), first_(first), last_(last) {
}

bool DownloadTransfer::setUp(CURL* easy) {
    const TaskSettings& s = task_.settings();
    // libcurl copies string options, so these byte arrays may go when setUp() returns. It keeps
    // the plain data pointers, so this object and the task must outlive the handle.
    const QByteArray url = s.address.trimmed().toUtf8();
    bool ok = curlApi().easy_setopt(easy, CURLOPT_URL, url.constData()) == CURLE_OK;
    curlApi().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    // Redirects are held to the same schemes; one that leads to a file address, for instance, ends
    // in an error.
    curlApi().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
    curlApi().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curlApi().easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // A status of 400 or above becomes a libcurl error, so the server's error page is not written
    // to the local file as if it were the download.
    curlApi().easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    // Transfers run on several threads, where libcurl must not use signals for its time-outs.
    curlApi().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curlApi().easy_setopt(easy, CURLOPT_USERAGENT, "Tamberlo/4.0.5");
    if (s.connectTimeoutMs > 0)
        curlApi().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(s.connectTimeoutMs));
    curlApi().easy_setopt(easy, CURLOPT_BUFFERSIZE, receiveBufferSize(s));
    curlApi().easy_setopt(easy, CURLOPT_WRITEFUNCTION, bodyCallback);
    curlApi().easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curlApi().easy_setopt(easy, CURLOPT_HEADERFUNCTION, headerCallback);
    curlApi().easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curlApi().easy_setopt(easy, CURLOPT_PREREQFUNCTION, prereqCallback);
    curlApi().easy_setopt(easy, CURLOPT_PREREQDATA, this);
    curlApi().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, progressCallback);
    curlApi().easy_setopt(easy, CURLOPT_XFERINFODATA, &task_);
    // libcurl calls the progress callback only when this is switched off.
    curlApi().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    if (isFtp(s.address)) {
        const QByteArray user = s.userName.toUtf8();
        const QByteArray password = s.password.toUtf8();
        curlApi().easy_setopt(easy, CURLOPT_USERNAME, user.constData());
        curlApi().easy_setopt(easy, CURLOPT_PASSWORD, password.constData());
        curlApi().easy_setopt(easy, CURLOPT_TRANSFERTEXT, ftpTextMode(s) ? 1L : 0L);
    }
    // Both ends are included, so "0-65535" asks for 65536 bytes and "0-0" for one. A whole
    // transfer sets no range.
    QByteArray range;
    if (kind_ == Kind::Range)
        range = QByteArray::number(first_) + '-' + QByteArray::number(last_);
    else if (kind_ == Kind::Probe)
        range = "0-0";
    if (!range.isEmpty())
        curlApi().easy_setopt(easy, CURLOPT_RANGE, range.constData());
    return ok;
}

DownloadTransfer::Outcome DownloadTransfer::run() {
    Outcome out;
    if (!loadCurl()) {
        out.curlCode = CURLE_FAILED_INIT;
        out.reason = QStringLiteral("libcurl cannot be loaded");
        return out;
    }
    easy_ = curlApi().easy_init();
    CURLM* multi = curlApi().multi_init();
    if (!easy_ || !multi || !setUp(easy_)) {
        if (easy_)
            curlApi().easy_cleanup(easy_);
        if (multi)
            curlApi().multi_cleanup(multi);
        out.curlCode = CURLE_FAILED_INIT;
        out.reason = QStringLiteral("cannot set up the connection");
        return out;
    }
    curlApi().multi_add_handle(multi, easy_);

    const auto answerTimeout = std::chrono::milliseconds(task_.settings().answerTimeoutMs);
    const bool watchAnswer = task_.settings().answerTimeoutMs > 0;
    CURLcode result = CURLE_OK;
    bool finished = false;
    bool timedOut = false;
    // Registering fails when the task was stopped already; the loop is then skipped, but the
    // clean-up below still runs.
    bool stopped = !task_.registerWakeable(multi);
    while (!stopped) {
        int running = 0;
        if (curlApi().multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* msg = curlApi().multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE) {
                result = msg->data.result;
                finished = true;
            }
        }
        if (finished || running == 0)
            break;
        if (task_.stopRequested()) {
            stopped = true;
            break;
        }
        int waitMs = kPollMs;
        // Until onRequestReady() has run, the answer time-out is not counted.
        if (requestSent_ && watchAnswer) {
            // The answer time-out counts from the request and from every byte since.
            const auto idle = Clock::now() - lastActivity_;
            if (idle >= answerTimeout) {
                timedOut = true;
                break;
            }
            // With a time-out of 2000 ms and 1950 ms idle, the poll waits 50 ms instead of 100.
            // Rounding up keeps a rest below one millisecond from becoming a zero wait, which
            // would make the loop spin.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(answerTimeout - idle).count();
            waitMs = int(std::min<long long>(waitMs, left));
        }
        curlApi().multi_poll(multi, nullptr, 0, waitMs, nullptr);
    }
    // Must come before the multi handle is freed: stopAndRelease() wakes the listed handles under
    // the same lock, so it cannot reach one that is gone.
    task_.unregisterWakeable(multi);
    // What arrived is kept, whatever ended the transfer.
    if (!flush() && failure_.isEmpty())
        failure_ = QStringLiteral("write error on the local file");
    // The status has to be read while the easy handle still exists.
    curlApi().easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &out.httpStatus);
    curlApi().multi_remove_handle(multi, easy_);
    curlApi().multi_cleanup(multi);
    curlApi().easy_cleanup(easy_);
    easy_ = nullptr;

    // For FTP libcurl reports the server's FTP reply code here, which must not pass for an HTTP
    // status.
    if (isFtp(task_.settings().address))
        out.httpStatus = 0;
    out.curlCode = result;
    // The flag is asked again because a stop noticed inside a callback ends the transfer as a
    // libcurl error and leaves `stopped` false. A stop takes precedence over every other result.
    if (stopped || task_.stopRequested()) {
        out.stopped = true;
        return out;
    }
    if (kind_ == Kind::Probe) {
        // A 206 that names the whole length: ranges work. Anything else,
        // including a server that ignored the range, means one connection.
        out.totalLength = totalLength_;
        out.rangesAccepted = out.httpStatus == 206 && totalLength_ > 0 && !timedOut;
        out.ok = out.rangesAccepted;
        return out;
    }
    if (timedOut) {
        out.curlCode = CURLE_OPERATION_TIMEDOUT;
        out.reason = QStringLiteral("no answer for %1 ms").arg(answerTimeout.count());
        return out;
    }
    // A reason noted by the callbacks comes before libcurl's own, which would only tell that the
    // callback refused the data.
    if (!failure_.isEmpty()) {
        out.reason = failure_;
        return out;
    }
    if (result != CURLE_OK) {
        out.reason = QString::fromUtf8(curlApi().easy_strerror(result));
        if (out.httpStatus >= 400)
            out.reason += QStringLiteral(" (HTTP %1)").arg(out.httpStatus);
        return out;
    }
    // A range from 65536 to 131071 must have brought 65536 bytes; fewer is a failure even when
    // libcurl reports success.
    if (kind_ == Kind::Range && written_ != last_ - first_ + 1) {
        out.reason = QStringLiteral("range ended after %1 of %2 bytes")
                         .arg(written_)
                         .arg(last_ - first_ + 1);
        return out;
    }
    if (kind_ == Kind::Whole && !task_.fileIsOpen()) {
        // An empty resource: no body arrived, but the file is due all the same.
        if (!task_.openFile(0)) {
            out.reason = QStringLiteral("cannot create the local file");
            return out;
        }
        task_.noteFirstData(0);
    }
    out.ok = true;
    return out;
}

// Can run more than once when redirects are followed; each new request restarts the idle clock.
void DownloadTransfer::onRequestReady() {
    requestSent_ = true;
    lastActivity_ = Clock::now();
}

// libcurl passes one header line per call. "Content-Range: bytes 0-0/5000" leaves "bytes
// 0-0/5000", as the name with its colon is 14 characters long.
size_t DownloadTransfer::onHeader(const char* data, size_t size) {
    lastActivity_ = Clock::now();
    const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
    if (line.startsWith("HTTP/"))
        contentRange_.clear(); // a new response, after a redirect
    else if (line.toLower().startsWith("content-range:"))
        contentRange_ = QString::fromLatin1(line.mid(14).trimmed());
    return size;
}

// The first body bytes: checks the answer and sets the file up.
bool DownloadTransfer::startBody() {
    long status = 0;
    curlApi().easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    const bool http = !isFtp(task_.settings().address);
    curl_off_t length = -1;
    curlApi().easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);

    // "bytes first-last/total"
    qint64 rangeFirst = -1;
    qint64 rangeTotal = 0;
    if (contentRange_.startsWith(QLatin1String("bytes "), Qt::CaseInsensitive)) {
        const QString spec = contentRange_.mid(6);
        const int dash = spec.indexOf(QLatin1Char('-'));
        const int slash = spec.indexOf(QLatin1Char('/'));
        if (dash > 0 && slash > dash) {
            bool okFirst = false, okTotal = false;
            rangeFirst = spec.left(dash).toLongLong(&okFirst);
            rangeTotal = spec.mid(slash + 1).toLongLong(&okTotal);
            if (!okFirst)
                rangeFirst = -1;
            if (!okTotal)
                rangeTotal = 0;
        }
    }

    switch (kind_) {
    case Kind::Probe:
        totalLength_ = status == 206 && rangeFirst == 0 ? rangeTotal : 0;
        // A whole body instead of one byte: not worth reading.
        return status == 206;
    case Kind::Range:
        // The body is written from first_ on, so one that starts elsewhere, such as a full 200
        // answer, would put wrong bytes into the file.
        if (http && (status != 206 || rangeFirst != first_)) {
            failure_ =
                QStringLiteral("the server did not send the range asked for (HTTP %1)").arg(status);
            return false;
        }
        // Reports the length of the whole file, not of this range; the task lets only the first
        // connection's event through.
        task_.noteFirstData(task_.rangedLength());
        return true;
    case Kind::Whole:
        // An unknown length, which libcurl gives as -1, is passed on as 0.
        totalLength_ = length > 0 ? qint64(length) : 0;
        if (!task_.openFile(totalLength_)) {
            failure_ = QStringLiteral("cannot create the local file");
            return false;
        }
        task_.noteFirstData(totalLength_);
        return true;
    }
    return false;
}

// written_ counts the bytes received; the last pendingSize_ of them are not
// on disk yet.
bool DownloadTransfer::store(const char* data, size_t size) {
    // Allocated with the first stored block, so a probe never has a buffer.
    if (!pending_)
        pending_.reset(new char[kWriteGather]);
    // Flushing has to come before written_ grows, since flush() works out its offset from written_
    // and pendingSize_.
    if (pendingSize_ + size > kWriteGather && !flush())
        return false;
    written_ += qint64(size);
    // A block that would fill the buffer goes straight to the file. Nothing is pending by now,
    // because anything gathered was flushed just above.
    if (size >= kWriteGather)
        return task_.writeAt(data, size, first_ + written_ - qint64(size));
    std::memcpy(pending_.get() + pendingSize_, data, size);
    pendingSize_ += size;
    return true;
}

bool DownloadTransfer::flush() {
    if (pendingSize_ == 0)
        return true;
    // With first_ 1000, written_ 300 and 100 bytes pending, the piece belongs at offset 1200.
    const bool ok =
        task_.writeAt(pending_.get(), pendingSize_, first_ + written_ - qint64(pendingSize_));
    // Reset after a failed write too, so the last flush in run() does not try the same bytes
    // again.
    pendingSize_ = 0;
    return ok;
}

// Sleeps inside the libcurl callback, so this connection reads nothing meanwhile. At 10000 bytes
// per second, a block of 5000 moves the shared clock on by 500 ms. False means that the task was
// stopped during the wait.
bool DownloadTransfer::throttle(size_t size) {
    DownloadRateLimiter* limiter = task_.rateLimiter();
    if (!limiter)
        return true;
    const auto due = limiter->book(qint64(size));
    return due <= Clock::now() || task_.sleepUntil(due);
}

size_t DownloadTransfer::onBody(const char* data, size_t size) {
    constexpr size_t kAbort = 0; // any count other than `size` ends the transfer
    if (task_.stopRequested())
        return kAbort;
    lastActivity_ = Clock::now();
    if (!bodyStarted_) {
        bodyStarted_ = true;
        if (!startBody())
            return kAbort;
    }
    if (kind_ == Kind::Probe)
        return size; // the one byte is not kept
    // Checked before storing, so surplus bytes do not land in the range that another connection
    // writes.
    if (kind_ == Kind::Range && written_ + qint64(size) > last_ - first_ + 1) {
        failure_ = QStringLiteral("the server sent more than the range");
        return kAbort;
    }
    if (!store(data, size)) {
        failure_ = QStringLiteral("write error on the local file");
        return kAbort;
    }
    task_.countReceived(qint64(size));
    if (!throttle(size))
        return kAbort;
    // The pause in throttle() is not the server's silence; without this second reading a low speed
    // limit could set off the answer time-out.
    lastActivity_ = Clock::now();
    return size;
}

} // namespace tamberlo
