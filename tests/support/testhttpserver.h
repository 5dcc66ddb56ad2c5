#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace tamberlo::test {

// An HTTP server on 127.0.0.1 and a free port, running on its own thread for
// the lifetime of the object. Paths answer as configured; everything else 404.
// A connection left idle for keepAliveSeconds is closed by the server.
class TestHttpServer {
public:
    explicit TestHttpServer(int keepAliveSeconds = 5);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Serves bytes at a path (ranges are honoured unless refused below).
    void serve(const std::string& path, const QByteArray& body, int status = 200,
               const std::string& contentType = "application/octet-stream");
    // Answers with a status and an empty body.
    void serveStatus(const std::string& path, int status);
    // Redirects (302) to another address.
    void redirect(const std::string& path, const std::string& location);
    // Waits before answering.
    void delay(const std::string& path, int ms);
    // Announces the whole length, sends the first `sendBytes` and closes.
    void cutShort(const std::string& path, const QByteArray& body, size_t sendBytes);
    // Accepts the request and never answers (until the server stops).
    void stall(const std::string& path);
    // Announces the whole length, sends the first `sendBytes`, then keeps the
    // connection open without sending more (until the server stops).
    void stallAfter(const std::string& path, const QByteArray& body, size_t sendBytes);
    // Answers at once, then sends the body in pieces of `pieceBytes` with a
    // pause of `pauseMs` before each further piece: a slow line that keeps moving.
    void trickle(const std::string& path, const QByteArray& body, size_t pieceBytes, int pauseMs);
    // Serves whole bodies only: no Accept-Ranges, Range headers ignored.
    void refuseRanges(const std::string& path);
    // Full control for special cases.
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    void handle(const std::string& path, Handler handler);

    int port() const { return port_; }
    QString baseUrl() const;
    QString url(const std::string& path) const;

    // Connections the server accepted so far.
    int connectionCount() const { return connections_; }

    // Paths asked for, in order (query strings included).
    std::vector<std::string> requestedPaths() const;
    // How often one path (query included) was asked for.
    int timesRequested(const std::string& path) const;
    void clearRequests();

private:
    struct Route;
    void dispatch(const httplib::Request& req, httplib::Response& res);
    void waitUntilStopping(int maxMs);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopping_cv_;
    bool stopping_ = false;
    std::map<std::string, std::shared_ptr<Route>> routes_;
    std::vector<std::string> requested_;
    std::atomic<int> connections_{0};
};

} // namespace tamberlo::test
