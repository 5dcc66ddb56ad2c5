#include "common/deployment.h"
#include "platform/http.h"
#include "platform/httpconnection.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"

#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace tamberlo;
using tamberlo::test::TestHttpServer;

namespace {

class HttpGetTest : public ::testing::Test {
protected:
    TestHttpServer server_;
};

TEST_F(HttpGetTest, AnswersOfTheServer) {
    const QByteArray body("公告\r\n第二行\0tail", 18);
    server_.serve("/ok", body);
    server_.serve("/empty", QByteArray());
    server_.serveStatus("/gone", 404);
    server_.serveStatus("/error", 500);
    server_.serve("/teapot", "body of an error", 418);
    server_.redirect("/moved", "/ok");
    server_.redirect("/loop", "/loop");
    server_.redirect("/to-file", "file:///etc/passwd");

    const struct {
        const char* path;
        QByteArray expected;
    } cases[] = {
        {"/ok", body},
        {"/empty", QByteArray()},
        {"/gone", QByteArray()},
        {"/error", QByteArray()},
        {"/teapot", QByteArray()},
        {"/moved", body},
        {"/loop", QByteArray()},
        {"/to-file", QByteArray()},
        {"/unknown", QByteArray()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(httpGet(server_.url(c.path)), c.expected) << c.path;
}

TEST_F(HttpGetTest, OnlyWebSchemesAreFetched) {
    const char* refused[] = {"file:///etc/hostname",
                             "ftp://127.0.0.1/x",
                             "gopher://127.0.0.1/",
                             "",
                             "127.0.0.1/ok",
                             "javascript:alert(1)",
                             "http://"};
    for (const char* address : refused)
        EXPECT_EQ(httpGet(QString::fromLatin1(address)), QByteArray()) << address;
    EXPECT_TRUE(server_.requestedPaths().empty());
}

TEST_F(HttpGetTest, RefusedConnectionIsEmpty) {
    // A port that nothing listens on: bind a server, note its port, stop it.
    int port = 0;
    {
        TestHttpServer gone;
        port = gone.port();
    }
    EXPECT_EQ(httpGet(QStringLiteral("http://127.0.0.1:%1/x").arg(port)), QByteArray());
}

TEST_F(HttpGetTest, SilentServerGivesEmptyWithinTheBound) {
    server_.stall("/silent");
    FetchLimits limits;
    limits.totalTimeoutMs = 1500;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(httpGet(server_.url("/silent"), limits), QByteArray());
    EXPECT_GE(t.elapsed(), 1400);
    EXPECT_LT(t.elapsed(), 5000);
}

// A server that accepts the connection and never answers: the wait for the
// first byte is bounded on its own, well inside the 10 s the user may wait.
TEST_F(HttpGetTest, DefaultBoundEndsANeverAnsweringServer) {
    server_.stall("/silent");
    const FetchLimits defaults;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(httpGet(server_.url("/silent")), QByteArray());
    EXPECT_GE(t.elapsed(), defaults.firstByteTimeoutMs - 100);
    EXPECT_LT(t.elapsed(), 10000);
}

// The first-byte bound is not an overall bound: a slow answer that keeps
// moving arrives whole, one that stops moving fails by the low-speed rule,
// and a caller can still bound the whole request.
TEST_F(HttpGetTest, SlowAnswersArriveWhileTheyKeepMoving) {
    const QByteArray body(40 * 1000, 's');
    server_.trickle("/slow", body, 2000, 100); // 20 pieces over about 2 s
    server_.stallAfter("/stops", body, 3000);
    server_.redirect("/to-silent", "/silent");
    server_.stall("/silent");
    FetchLimits quick;
    quick.firstByteTimeoutMs = 700;
    quick.lowSpeedWindowSeconds = 1;
    FetchLimits bounded = quick;
    bounded.totalTimeoutMs = 800;
    const struct {
        const char* name;
        const char* path;
        FetchLimits limits;
        QByteArray expected;
        qint64 atLeastMs;
        qint64 belowMs;
    } cases[] = {
        {"slow but moving, longer than the first-byte bound", "/slow", quick, body, 1500, 8000},
        // libcurl's speed is an average over the last few seconds: the first
        // bytes keep it up for a while after the answer stops.
        {"answer that stops moving", "/stops", quick, QByteArray(), 900, 10000},
        {"each request after a redirect waits for its own first byte", "/to-silent", quick,
         QByteArray(), 650, 5000},
        {"the whole request bounded by the caller", "/slow", bounded, QByteArray(), 750, 5000},
    };
    for (const auto& c : cases) {
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(httpGet(server_.url(c.path), c.limits), c.expected) << c.name;
        EXPECT_GE(t.elapsed(), c.atLeastMs) << c.name;
        EXPECT_LT(t.elapsed(), c.belowMs) << c.name;
    }
}

TEST_F(HttpGetTest, CancelEndsAFetchSoon) {
    server_.stall("/silent");
    std::atomic<bool> cancel{false};
    FetchLimits limits;
    limits.cancel = &cancel;
    QElapsedTimer t;
    t.start();
    auto fetch =
        std::async(std::launch::async, [&] { return httpGet(server_.url("/silent"), limits); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancel = true;
    EXPECT_EQ(fetch.get(), QByteArray());
    EXPECT_LT(t.elapsed(), limits.firstByteTimeoutMs - 2000)
        << "ended by the cancel, not a time-out";
}

TEST_F(HttpGetTest, OversizedBodyIsEmpty) {
    FetchLimits limits;
    limits.maxBytes = 1000;
    server_.serve("/small", QByteArray(1000, 'a'));
    server_.serve("/big", QByteArray(1001, 'a'));
    server_.cutShort("/cut", QByteArray(5000, 'c'), 2000);
    EXPECT_EQ(httpGet(server_.url("/small"), limits).size(), 1000);
    EXPECT_EQ(httpGet(server_.url("/big"), limits), QByteArray());
    EXPECT_EQ(httpGet(server_.url("/cut")), QByteArray()) << "a body cut short is a failure";
}

TEST_F(HttpGetTest, SafeFromSeveralThreads) {
    server_.serve("/a", QByteArray(100000, 'a'));
    server_.serve("/b", QByteArray(50000, 'b'));
    std::vector<std::future<QByteArray>> results;
    for (int i = 0; i < 8; ++i)
        results.push_back(std::async(
            std::launch::async, [this, i] { return httpGet(server_.url(i % 2 ? "/a" : "/b")); }));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(results[i].get(), QByteArray(i % 2 ? 100000 : 50000, i % 2 ? 'a' : 'b'));
}

TEST_F(HttpGetTest, ServerFilesComeFromTheDeploymentsServer) {
    tamberlo::test::TempRunDir run;
    run.writeDeployment(server_.baseUrl() + "/");
    server_.serve("/kestrin/kestringx.txt", "[版本]");
    EXPECT_EQ(fetchServerFile("/kestrin/kestringx.txt"), QByteArray("[版本]"));
    EXPECT_EQ(server_.requestedPaths(), std::vector<std::string>{"/kestrin/kestringx.txt"});
}

// Connections as the server counts them: one per request without a kept
// connection, one for a series of requests with it, and a new one only after
// the old one went (closed by the server while idle, or dropped by a failed
// request).
TEST(HttpConnectionTest, RequestsToOneHostShareAConnectionUntilItGoes) {
    struct Case {
        const char* what;
        int serverKeepAliveSeconds;
        const char* between; // path asked between the first and the last request
        int pauseMs;         // idle time before the last request
        bool kept;           // on one HttpConnection, or each on its own
        int connections;
        bool openAfterBetween;
    } cases[] = {
        {"kept", 5, "/b", 0, true, 1, true},
        {"each request on its own", 5, "/b", 0, false, 3, false},
        {"closed by the server while idle", 1, "/b", 1600, true, 2, true},
        {"dropped after a time-out", 5, "/silent", 0, true, 2, false},
        {"dropped after an error status", 5, "/gone", 0, true, 2, false},
        {"dropped after a body over the cap", 5, "/big", 0, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHttpServer server(c.serverKeepAliveSeconds);
        server.serve("/a", "first");
        server.serve("/b", "second");
        server.serve("/big", QByteArray(4096, 'x'));
        server.serveStatus("/gone", 404);
        server.delay("/silent", 1500);
        server.serve("/silent", "late");
        FetchLimits limits;
        limits.totalTimeoutMs = 400;
        limits.maxBytes = 1024;
        HttpConnection connection;
        const auto get = [&](const char* path) {
            return c.kept ? connection.get(server.url(path), limits)
                          : httpGet(server.url(path), limits);
        };
        EXPECT_EQ(get("/a"), QByteArray("first"));
        get(c.between);
        if (c.kept) {
            EXPECT_EQ(connection.isOpen(), c.openAfterBetween);
        }
        QTest::qWait(c.pauseMs);
        EXPECT_EQ(get("/a"), QByteArray("first"));
        EXPECT_EQ(server.connectionCount(), c.connections);
    }
}

TEST(HttpConnectionTest, SharedConnectionNeverMakesAFetchWait) {
    TestHttpServer server;
    server.serve("/slow", "slow");
    server.delay("/slow", 800);
    server.serve("/quick", "quick");
    SharedHttpConnection shared;
    EXPECT_EQ(shared.get(server.url("/quick")), QByteArray("quick"));
    // While the slow fetch holds the kept connection, the quick one goes on
    // a fresh one and does not wait.
    auto slow = std::async(std::launch::async, [&] { return shared.get(server.url("/slow")); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestedPaths().size() == 2; }, 5000));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(shared.get(server.url("/quick")), QByteArray("quick"));
    EXPECT_LT(t.elapsed(), 600);
    EXPECT_EQ(slow.get(), QByteArray("slow"));
    EXPECT_EQ(server.connectionCount(), 2);
    // One of the two is kept, the other closed: later fetches use the kept one.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shared.get(server.url("/quick")), QByteArray("quick"));
    EXPECT_EQ(server.connectionCount(), 2);
}

} // namespace
