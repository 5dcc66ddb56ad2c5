/*
 * An HTTP server whose answers a test sets path by path, built on httplib. One catch-all handler
 * passes each request to dispatch, which logs it and looks up its Route under mutex_, then answers
 * with the lock released, so a slow route does not block the others or the test's own calls.
 * Waiting is done on stopping_cv_, which lets the destructor wake stalled requests before it joins
 * the server thread. Request log and route table share the one mutex.
 */
#include "testhttpserver.h"

#include <algorithm>
#include <chrono>
#include <httplib.h>

namespace tamberlo::test {

// How one path answers. sendBytes is the cut-off point for CutShort and StallAfter but the piece
// size for Trickle; pauseMs matters to Trickle alone, while delayMs applies to every kind. The
// defaults describe an empty body with status 200.
struct TestHttpServer::Route {
    enum class Kind {
        Body,
        Redirect,
        CutShort,
        Stall,
        StallAfter,
        Trickle,
        Custom
    } kind = Kind::Body;
    QByteArray body;
    int status = 200;
    std::string contentType = "application/octet-stream";
    std::string location;
    size_t sendBytes = 0;
    int delayMs = 0;
    int pauseMs = 0;
    bool refuseRanges = false;
    Handler handler;
};

namespace {

// The server's pool of worker threads, counting the connections handed to it:
// the library queues one task per accepted connection.
class CountingPool : public httplib::TaskQueue {
public:
    CountingPool(std::atomic<int>& accepted, size_t threads)
        : accepted_(accepted), pool_(threads) {}
    void enqueue(std::function<void()> fn) override {
        // Counts connections, not requests: three requests over one kept-alive connection add 1.
        ++accepted_;
        pool_.enqueue(std::move(fn));
    }
    void shutdown() override { pool_.shutdown(); }
    void on_idle() override { pool_.on_idle(); }

private:
    std::atomic<int>& accepted_;
    httplib::ThreadPool pool_;
};

} // namespace

TestHttpServer::TestHttpServer(int keepAliveSeconds)
    : server_(std::make_unique<httplib::Server>()) {
    auto any = [this](const httplib::Request& req, httplib::Response& res) { dispatch(req, res); };
    server_->Get(".*", any);
    server_->set_keep_alive_max_count(100);
    server_->set_keep_alive_timeout(keepAliveSeconds);
    // httplib calls this when it starts listening and deletes the pool itself afterwards.
    server_->new_task_queue = [this] {
        return new CountingPool(connections_, CPPHTTPLIB_THREAD_POOL_COUNT);
    };
    // Binding happens before the thread starts, so port_ is set by the time the constructor
    // returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() has no effect on a server that is not running yet; without this wait, a quick
    // destruction could join a thread that never ends.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
    {
        // The flag is set under the mutex so that a waiter between its check and its sleep cannot
        // miss the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Has to come before the join: the listening thread ends only after its workers do, and a
    // stalled worker would otherwise sleep for up to 24 hours.
    stopping_cv_.notify_all();
    server_->stop();
    if (thread_.joinable())
        thread_.join();
}

QString TestHttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

QString TestHttpServer::url(const std::string& path) const {
    return baseUrl() + QString::fromStdString(path);
}

void TestHttpServer::serve(const std::string& path, const QByteArray& body, int status,
                           const std::string& contentType) {
    auto r = std::make_shared<Route>();
    r->body = body;
    r->status = status;
    r->contentType = contentType;
    std::lock_guard lock(mutex_);
    // A delay or range refusal survives serving the path anew, so delay("/a", 200) works before or
    // after serve("/a", ...). The calls that build other kinds of route start afresh and drop both
    // settings.
    if (auto old = routes_.find(path); old != routes_.end()) {
        r->delayMs = old->second->delayMs;
        r->refuseRanges = old->second->refuseRanges;
    }
    routes_[path] = r;
}

void TestHttpServer::serveStatus(const std::string& path, int status) {
    serve(path, QByteArray(), status);
}

void TestHttpServer::redirect(const std::string& path, const std::string& location) {
    auto r = std::make_shared<Route>();
    r->kind = Route::Kind::Redirect;
    r->status = 302;
    r->location = location;
    std::lock_guard lock(mutex_);
    routes_[path] = r;
}

void TestHttpServer::delay(const std::string& path, int ms) {
    std::lock_guard lock(mutex_);
    // An unknown path gets a default Route here, so it then answers 200 with an empty body instead
    // of 404.
    auto& r = routes_[path];
    if (!r)
        r = std::make_shared<Route>();
    r->delayMs = ms;
}

void TestHttpServer::cutShort(const std::string& path, const QByteArray& body, size_t sendBytes) {
    auto r = std::make_shared<Route>();
    r->kind = Route::Kind::CutShort;
    r->body = body;
    r->sendBytes = sendBytes;
    std::lock_guard lock(mutex_);
    routes_[path] = r;
}

void TestHttpServer::stall(const std::string& path) {
    auto r = std::make_shared<Route>();
    r->kind = Route::Kind::Stall;
    std::lock_guard lock(mutex_);
    routes_[path] = r;
}

void TestHttpServer::stallAfter(const std::string& path, const QByteArray& body, size_t sendBytes) {
    auto r = std::make_shared<Route>();
    r->kind = Route::Kind::StallAfter;
    r->body = body;
    r->sendBytes = sendBytes;
    std::lock_guard lock(mutex_);
    routes_[path] = r;
}

void TestHttpServer::trickle(const std::string& path, const QByteArray& body, size_t pieceBytes,
                             int pauseMs) {
    auto r = std::make_shared<Route>();
    r->kind = Route::Kind::Trickle;
    r->body = body;
    // A piece of 0 bytes would never move the offset forward, and the transfer would not end.
    r->sendBytes = std::max<size_t>(pieceBytes, 1);
    r->pauseMs = pauseMs;
    std::lock_guard lock(mutex_);
    routes_[path] = r;
}

void TestHttpServer::refuseRanges(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto& r = routes_[path];
    if (!r)
        r = std::make_shared<Route>();
    r->refuseRanges = true;
}

void TestHttpServer::handle(const std::string& path, Handler handler) {
    auto r = std::make_shared<Route>();
    r->kind = Route::Kind::Custom;
    r->handler = std::move(handler);
    std::lock_guard lock(mutex_);
    routes_[path] = r;
}

std::vector<std::string> TestHttpServer::requestedPaths() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

// Compares with the whole logged target, so "/a" does not count a request for "/a?x=1".
int TestHttpServer::timesRequested(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return int(std::count(requested_.begin(), requested_.end(), path));
}

void TestHttpServer::clearRequests() {
    std::lock_guard lock(mutex_);
    requested_.clear();
}

// A sleep that ends early when the server stops. It takes mutex_ itself, so the caller must not
// hold it; the lock is released during the wait.
void TestHttpServer::waitUntilStopping(int maxMs) {
    std::unique_lock lock(mutex_);
    stopping_cv_.wait_for(lock, std::chrono::milliseconds(maxMs), [this] { return stopping_; });
}

void TestHttpServer::dispatch(const httplib::Request& req, httplib::Response& res) {
    std::shared_ptr<Route> route;
    {
        std::lock_guard lock(mutex_);
        std::string target = req.path;
        if (!req.params.empty()) {
            std::string query;
            // The parameters come decoded and sorted by key, so a request for "/a?b=2&a=1" is
            // logged as "/a?a=1&b=2".
            for (const auto& [k, v] : req.params)
                query += (query.empty() ? "?" : "&") + k + "=" + v;
            target += query;
        }
        requested_.push_back(target);
        // The lookup leaves the query out, so one route answers for all query strings of its path.
        // Requests that end in 404 have been logged as well.
        auto it = routes_.find(req.path);
        if (it != routes_.end())
            route = it->second;
    }
    if (!route) {
        res.status = 404;
        return;
    }
    // Applies to every kind of route, before any part of the answer is sent.
    if (route->delayMs > 0)
        waitUntilStopping(route->delayMs);

    switch (route->kind) {
    case Route::Kind::Body:
        res.status = route->status;
        if (route->refuseRanges) {
            // A server that ignores Range: always the whole body with 200.
            auto body = std::make_shared<QByteArray>(route->body);
            // With the ranges left in, httplib would slice the provider's output by itself.
            const_cast<httplib::Request&>(req).ranges.clear();
            // The provider runs after dispatch has returned, so it keeps its own share of the
            // bytes.
            res.set_content_provider(size_t(body->size()), route->contentType,
                                     [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                         sink.write(body->constData() + offset, length);
                                         return true;
                                     });
        } else {
            // The server library slices ranges itself but keeps a status that is
            // already set: a sliced body must go out as 206.
            if (route->status == 200 && !req.ranges.empty())
                res.status = 206;
            res.set_header("Accept-Ranges", "bytes");
            res.set_content(route->body.constData(), size_t(route->body.size()),
                            route->contentType.c_str());
        }
        break;
    case Route::Kind::Redirect:
        res.status = route->status;
        res.set_header("Location", route->location);
        break;
    case Route::Kind::CutShort: {
        auto body = std::make_shared<QByteArray>(route->body);
        const size_t send = route->sendBytes;
        // A resumed download is answered from byte 0 as well, so offset counts from the start of
        // the body and the cut falls at the same place.
        const_cast<httplib::Request&>(req).ranges.clear();
        res.set_content_provider(
            size_t(body->size()), "application/octet-stream",
            [body, send](size_t offset, size_t length, httplib::DataSink& sink) {
                // With a 10-byte body and send 4, the first call has offset 0 and writes min(10,
                // 4) = 4 bytes; the next has offset 4 and returns false, leaving 6 announced bytes
                // unsent. If send is at least the body size, the whole body goes out.
                if (offset >= send)
                    return false; // drop the connection mid-body
                sink.write(body->constData() + offset, std::min(length, send - offset));
                return true;
            });
        break;
    }
    case Route::Kind::StallAfter: {
        auto body = std::make_shared<QByteArray>(route->body);
        const size_t send = route->sendBytes;
        const_cast<httplib::Request&>(req).ranges.clear();
        res.set_content_provider(
            size_t(body->size()), "application/octet-stream",
            [this, body, send](size_t offset, size_t length, httplib::DataSink& sink) {
                // Same cut-off as CutShort, but the connection stays open and silent. The wait
                // holds one pool worker until the server stops.
                if (offset >= send) {
                    waitUntilStopping(24 * 3600 * 1000);
                    return false;
                }
                sink.write(body->constData() + offset, std::min(length, send - offset));
                return true;
            });
        break;
    }
    case Route::Kind::Trickle: {
        auto body = std::make_shared<QByteArray>(route->body);
        const size_t piece = route->sendBytes;
        const int pauseMs = route->pauseMs;
        const_cast<httplib::Request&>(req).ranges.clear();
        res.set_content_provider(
            size_t(body->size()), "application/octet-stream",
            [this, body, piece, pauseMs](size_t offset, size_t length, httplib::DataSink& sink) {
                // The first piece goes out without a pause. A 10-byte body in pieces of 4 is sent
                // at offsets 0, 4 and 8 as 4, 4 and 2 bytes, with two pauses.
                if (offset > 0)
                    waitUntilStopping(pauseMs);
                sink.write(body->constData() + offset, std::min(length, piece));
                return true;
            });
        break;
    }
    case Route::Kind::Stall:
        // Nothing has been sent at this point, so the client does not even see a status line,
        // unlike with StallAfter. The 503 is set only once the wait is over.
        waitUntilStopping(24 * 3600 * 1000);
        res.status = 503;
        break;
    case Route::Kind::Custom:
        // Runs on a pool worker without mutex_ held, so a handler may call this server's own
        // methods. The local route pointer keeps the handler alive even if handle() replaces it
        // meanwhile.
        route->handler(req, res);
        break;
    }
}

} // namespace tamberlo::test
