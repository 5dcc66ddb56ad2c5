#pragma once

#include "platform/http.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <mutex>

namespace tamberlo {

// A series of whole-resource GETs on one transfer handle. The handle keeps
// its connections open between requests, so requests to the same host reuse
// one TCP connection for as long as the server keeps it alive (a connection
// the server has closed meanwhile is noticed and replaced). A request that
// fails in any way drops the handle and its connections: the next request
// connects again. Answers and limits are those of httpGet().
//
// One request at a time; between requests the object may move to another
// thread.
class HttpConnection {
public:
    HttpConnection();
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    QByteArray get(const QString& address, const FetchLimits& limits = FetchLimits());

    // Whether a handle (and possibly an open connection) is kept.
    bool isOpen() const { return handles_ != nullptr; }

private:
    struct Handles;
    void drop();

    std::unique_ptr<Handles> handles_;
};

// One kept HttpConnection for fetches from several threads. A fetch takes
// the kept connection, or a fresh one when another fetch has it at that
// moment (so no fetch waits for another), and gives it back when it is done
// and still open; a second connection that comes back while one is kept is
// closed.
class SharedHttpConnection {
public:
    SharedHttpConnection();
    ~SharedHttpConnection();
    SharedHttpConnection(const SharedHttpConnection&) = delete;
    SharedHttpConnection& operator=(const SharedHttpConnection&) = delete;

    QByteArray get(const QString& address, const FetchLimits& limits = FetchLimits());

private:
    std::mutex mutex_;
    std::unique_ptr<HttpConnection> kept_;
};

// The launcher's connection to its update server, shared by the start-up
// fetches and the catalogue's fetch queue. It lives to the end of the
// process, so a detached worker may still use it while the program ends.
SharedHttpConnection& serverConnection();

} // namespace tamberlo
