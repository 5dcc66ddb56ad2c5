// Server files fetched on a worker, in the order asked for, answers handed to
// the user-interface thread.

#include "launcher/startup/serverfetchqueue.h"
#include "launcher/startup/startupfetches.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace tamberlo::launcher {
namespace {

using test::TempRunDir;
using test::TestHttpServer;

// Runs the queue against a local HTTP server that records each path asked for. The callback given
// with a request gets the answer's bytes off the user-interface thread and returns a closure,
// which the queue runs on the user-interface thread. That thread is the test's own, so closures
// run only while the test processes events, as qWaitFor does. The tests compare the recorded paths
// with the expected order.
TEST(ServerFetchQueue, RequestsInOrderPreparedOnTheWorkerAppliedOnTheUiThread) {
    TestHttpServer server;
    TempRunDir run;
    run.writeDeployment(server.baseUrl());
    // The first answer is slow: the second request must still come after it.
    server.serve("/kestrin/first.txt", "one");
    server.delay("/kestrin/first.txt", 300);
    server.serve("/kestrin/second.txt", "two");

    ServerFetchQueue queue;
    QThread* const ui = QThread::currentThread();
    std::vector<QByteArray> applied;
    // Atomic because the callback may write it on the worker while this thread reads it; the
    // closures' flag is plain since they are expected to run here.
    std::atomic<bool> preparedOffUi{true};
    bool appliedOnUi = true;
    auto prepare = [&](const QByteArray& bytes) {
        if (QThread::currentThread() == ui)
            preparedOffUi = false;
        // The bytes are captured by value, because the closure runs after the callback's reference
        // argument may be gone.
        return std::function<void()>([&applied, &appliedOnUi, ui, bytes] {
            appliedOnUi = appliedOnUi && QThread::currentThread() == ui;
            applied.push_back(bytes);
        });
    };
    queue.fetchServerFile("/kestrin/first.txt", prepare);
    queue.fetchServerFile("/kestrin/second.txt", prepare);
    // Nothing is served at this path, yet its callback and closure must still run, with empty
    // bytes, or the wait for three answers would fail.
    queue.fetchServerFile("/kestrin/missing.txt", prepare);
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied.size() == 3; }, 20000));
    EXPECT_EQ(applied, (std::vector<QByteArray>{"one", "two", ""}));
    EXPECT_TRUE(preparedOffUi);
    EXPECT_TRUE(appliedOnUi);
    EXPECT_EQ(server.requestedPaths(),
              (std::vector<std::string>{"/kestrin/first.txt", "/kestrin/second.txt",
                                        "/kestrin/missing.txt"}));
}

TEST(ServerFetchQueue, AnswersAfterTheQueueWentAreDropped) {
    TestHttpServer server;
    TempRunDir run;
    run.writeDeployment(server.baseUrl());
    server.serve("/kestrin/a.txt", "a");
    server.delay("/kestrin/a.txt", 200);
    server.serve("/kestrin/b.txt", "b");

    // Shared ownership lets the worker count a callback that runs after the queue's block has
    // ended.
    auto prepared = std::make_shared<std::atomic<int>>(0);
    bool applied = false;
    {
        ServerFetchQueue queue;
        auto prepare = [prepared, &applied](const QByteArray&) {
            ++*prepared;
            return std::function<void()>([&applied] { applied = true; });
        };
        queue.fetchServerFile("/kestrin/a.txt", prepare);
        queue.fetchServerFile("/kestrin/b.txt", prepare);
        // Leaving the block before the first request reached the server could drop that one too,
        // and the count would never get to 1.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestedPaths().empty(); }, 10000));
    }
    // The fetch under way ends; the one still waiting is never made.
    ASSERT_TRUE(QTest::qWaitFor([&] { return *prepared == 1; }, 20000));
    QCoreApplication::processEvents();
    // Gives a wrongly posted closure, or a wrongly made second request, time to show before the
    // checks.
    QTest::qWait(300);
    EXPECT_FALSE(applied);
    EXPECT_EQ(server.requestedPaths(), std::vector<std::string>{"/kestrin/a.txt"});
}

// The launcher's six start-up requests, the start-up fetches' three and then
// the catalogue's lists and the agreement, reach the server over one
// connection, in their order.
TEST(ServerFetchQueue, SharesOneConnectionWithTheStartupFetches) {
    TestHttpServer server;
    TempRunDir run;
    // Points the address lookup at the test server, so that it counts in the same path list and
    // connection count.
    run.writeDeployment(server.baseUrl(),
                        QStringLiteral("AddressLookupPage=%1\n").arg(server.url("/ip/")));
    const std::vector<std::string> paths = {
        "/kestrin/kestringx.txt", "/kestrin/kestringg.txt", "/ip/",
        "/kestrin/toolwbrj.txt",  "/kestrin/toolmzdh.txt",  "/kestrin/toolslgz.txt"};
    for (const std::string& p : paths)
        server.serve(p, QByteArray::fromStdString("body of " + p));
    {
        // These fetches are destroyed before the queue is created, so the connection has to
        // outlive them for the count to stay at 1.
        StartupFetches fetches;
        EXPECT_EQ(fetches.addressLookupPage(), QByteArray("body of /ip/"));
    }
    ServerFetchQueue queue;
    std::vector<QByteArray> applied;
    auto prepare = [&applied](const QByteArray& bytes) {
        return std::function<void()>([&applied, bytes] { applied.push_back(bytes); });
    };
    // Indexes 0 to 2 belong to the start-up fetches; the queue asks for 3 to 5.
    for (size_t i = 3; i < paths.size(); ++i)
        queue.fetchServerFile(paths[i].c_str(), prepare);
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied.size() == 3; }, 20000));
    EXPECT_EQ(applied.back(), QByteArray("body of /kestrin/toolslgz.txt"));
    EXPECT_EQ(server.requestedPaths(), paths);
    EXPECT_EQ(server.connectionCount(), 1);
}

} // namespace
} // namespace tamberlo::launcher
