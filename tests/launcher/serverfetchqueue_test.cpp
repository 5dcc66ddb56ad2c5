// Server files fetched on a worker, in the order asked for, answers handed to
// the user-interface thread.

#include "launcher/startup/serverfetchqueue.h"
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
    std::atomic<bool> preparedOffUi{true};
    bool appliedOnUi = true;
    auto prepare = [&](const QByteArray& bytes) {
        if (QThread::currentThread() == ui)
            preparedOffUi = false;
        return std::function<void()>([&applied, &appliedOnUi, ui, bytes] {
            appliedOnUi = appliedOnUi && QThread::currentThread() == ui;
            applied.push_back(bytes);
        });
    };
    queue.fetchServerFile("/kestrin/first.txt", prepare);
    queue.fetchServerFile("/kestrin/second.txt", prepare);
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestedPaths().empty(); }, 10000));
    }
    // The fetch under way ends; the one still waiting is never made.
    ASSERT_TRUE(QTest::qWaitFor([&] { return *prepared == 1; }, 20000));
    QCoreApplication::processEvents();
    QTest::qWait(300);
    EXPECT_FALSE(applied);
    EXPECT_EQ(server.requestedPaths(), std::vector<std::string>{"/kestrin/a.txt"});
}

} // namespace
} // namespace tamberlo::launcher
