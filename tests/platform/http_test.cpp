#include "common/deployment.h"
#include "platform/http.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"

#include <QElapsedTimer>
#include <future>
#include <gtest/gtest.h>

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

TEST_F(HttpGetTest, DefaultBoundEndsANeverAnsweringServer) {
    server_.stall("/silent");
    const FetchLimits defaults;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(httpGet(server_.url("/silent")), QByteArray());
    EXPECT_LE(t.elapsed(), defaults.totalTimeoutMs + 3000);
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

} // namespace
