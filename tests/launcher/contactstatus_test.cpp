// The support contacts' status check: the comparison with the stored online
// picture, the requests it makes, and what happens to checks that are
// overtaken by the next tick or stuck on a stalled service.

#include "launcher/startup/contactstatus.h"
#include "platform/http.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>
#include <set>
#include <thread>

namespace tamberlo::launcher {
namespace {

using test::TempRunDir;
using test::TestHttpServer;

// A stand-in for the service's online picture: the right length, varied bytes.
QByteArray onlinePicture() {
    QByteArray b(kStatusPictureBytes, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = char((i * 37 + 11) & 0xFF);
    return b;
}

QByteArray withByteChanged(QByteArray b, int index) {
    b[index] = char(b[index] ^ 0x01);
    return b;
}

int processThreads() {
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

TEST(ContactStatusText, EachContactAndState) {
    struct Case {
        int contact;
        ContactState state;
        const char16_t* text;
    } cases[] = {
        {1, ContactState::Unknown, u"收录客服① [未知]"},
        {1, ContactState::Online, u"收录客服① [在线]"},
        {1, ContactState::Offline, u"收录客服① [离线]"},
        {2, ContactState::Unknown, u"收录客服② [未知]"},
        {2, ContactState::Online, u"收录客服② [在线]"},
        {2, ContactState::Offline, u"收录客服② [离线]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contactStatusText(c.contact, c.state), QString::fromUtf16(c.text));
}

TEST(ContactStatusPicture, OnlyTheReferenceItselfIsOnline) {
    const QByteArray ref = onlinePicture();
    struct Case {
        const char* what;
        QByteArray body;
        QByteArray reference;
        bool online;
    } cases[] = {
        {"same bytes", ref, ref, true},
        {"first byte differs", withByteChanged(ref, 0), ref, false},
        {"one middle byte differs", withByteChanged(ref, 1346), ref, false},
        {"last byte differs", withByteChanged(ref, kStatusPictureBytes - 1), ref, false},
        {"one byte short", ref.left(ref.size() - 1), ref, false},
        {"one byte more", ref + 'x', ref, false},
        {"empty answer", QByteArray(), ref, false},
        {"no reference, empty answer", QByteArray(), QByteArray(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isOnlinePicture(c.body, c.reference), c.online) << c.what;
}

// The setting is the service's address; "/pa" is the program's to add. A
// value that already ends in "/pa" (as settings once had to) still works.
TEST(ContactStatusPicture, AddressOfTheService) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://s.example", "http://s.example/pa?p=1:800100200:13"},
        {"http://s.example/", "http://s.example/pa?p=1:800100200:13"},
        {"http://s.example:8640/status", "http://s.example:8640/status/pa?p=1:800100200:13"},
        {"http://s.example/pa", "http://s.example/pa?p=1:800100200:13"},
        {"http://s.example/pa/", "http://s.example/pa?p=1:800100200:13"},
        {"http://s.example/spa", "http://s.example/spa/pa?p=1:800100200:13"},
    };
    for (const auto& [service, address] : cases)
        EXPECT_EQ(statusPictureAddress(QString::fromLatin1(service), QStringLiteral("800100200")),
                  QString::fromLatin1(address))
            << service;
}

class ContactStatusPollerTest : public ::testing::Test {
protected:
    void SetUp() override {
        run.writeBytes(QStringLiteral("UI/picture/online.gif"), onlinePicture());
    }
    ContactStatusPoller::Settings settings(long timeoutMs = 2000) const {
        ContactStatusPoller::Settings s;
        s.service = server.baseUrl();
        s.accounts = {QStringLiteral("111"), QStringLiteral("222")};
        s.referencePath = run.file(QStringLiteral("UI/picture/online.gif"));
        s.requestTimeoutMs = timeoutMs;
        return s;
    }
    // Serves the picture chosen per account.
    void servePictures(std::function<QByteArray(const std::string& account)> pick) {
        server.handle("/pa", [pick](const httplib::Request& req, httplib::Response& res) {
            const std::string p = req.get_param_value("p"); // "1:<account>:13"
            const std::string account = p.size() > 5 ? p.substr(2, p.size() - 5) : std::string();
            const QByteArray body = pick(account);
            res.set_content(body.constData(), size_t(body.size()), "image/gif");
        });
    }

    TestHttpServer server;
    TempRunDir run;
};

using Results = std::vector<std::pair<int, bool>>;

Results collect(const QSignalSpy& spy) {
    Results r;
    for (const QList<QVariant>& args : spy)
        r.emplace_back(args[0].toInt(), args[1].toBool());
    return r;
}

TEST_F(ContactStatusPollerTest, AsksForContactOneThenTwoAndComparesWithTheStoredPicture) {
    servePictures([](const std::string& account) {
        return account == "111" ? onlinePicture() : withByteChanged(onlinePicture(), 500);
    });
    ContactStatusPoller poller(settings());
    QSignalSpy spy(&poller, &ContactStatusPoller::statusChecked);
    poller.startCheck();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.size() == 2; }, 10000));
    EXPECT_EQ(collect(spy), (Results{{1, true}, {2, false}}));
    EXPECT_EQ(server.requestedPaths(),
              (std::vector<std::string>{"/pa?p=1:111:13", "/pa?p=1:222:13"}));
}

TEST_F(ContactStatusPollerTest, UnreachableServiceOrMissingPictureMeansOffline) {
    struct Case {
        const char* what;
        bool serve;         // the service answers with the online picture
        bool keepReference; // the stored picture is there
    } cases[] = {
        {"service answers 404", false, true},
        {"stored picture missing", true, false},
    };
    for (const Case& c : cases) {
        if (c.serve)
            servePictures([](const std::string&) { return onlinePicture(); });
        if (!c.keepReference)
            QFile::remove(run.file(QStringLiteral("UI/picture/online.gif")));
        ContactStatusPoller poller(settings());
        QSignalSpy spy(&poller, &ContactStatusPoller::statusChecked);
        poller.startCheck();
        ASSERT_TRUE(QTest::qWaitFor([&] { return spy.size() == 2; }, 10000)) << c.what;
        EXPECT_EQ(collect(spy), (Results{{1, false}, {2, false}})) << c.what;
    }
}

TEST_F(ContactStatusPollerTest, AnOvertakenCheckIsDropped) {
    // Requests that arrive before the next tick answer "online", later ones
    // "offline".
    struct Case {
        const char* what;
        int firstAnswerDelayMs; // the first request's answer comes this late
        bool answersQueued;     // the next tick comes after the first check ended
        int requests;           // requests made in all
    } cases[] = {
        {"overtaken while waiting for its first answer", 800, false, 3},
        {"overtaken with its answers not yet shown", 0, true, 4},
    };
    for (const Case& c : cases) {
        std::atomic<int> requests{0};
        std::atomic<bool> nextTick{false};
        const int delayMs = c.firstAnswerDelayMs;
        server.handle("/pa", [&, delayMs](const httplib::Request&, httplib::Response& res) {
            const bool early = !nextTick;
            if (requests++ == 0 && delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            const QByteArray body = early ? onlinePicture() : withByteChanged(onlinePicture(), 7);
            res.set_content(body.constData(), size_t(body.size()), "image/gif");
        });
        ContactStatusPoller poller(settings());
        QSignalSpy spy(&poller, &ContactStatusPoller::statusChecked);
        poller.startCheck();
        if (c.answersQueued) {
            // No events are handled meanwhile: its texts wait in the queue.
            QElapsedTimer clock;
            clock.start();
            while (poller.runningChecks() > 0 && clock.elapsed() < 10000)
                QTest::qSleep(5);
            ASSERT_EQ(requests.load(), 2) << c.what;
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return requests.load() == 1; }, 10000)) << c.what;
        }
        nextTick = true;
        poller.startCheck();
        ASSERT_TRUE(QTest::qWaitFor([&] { return poller.runningChecks() == 0; }, 10000)) << c.what;
        QTest::qWait(50); // anything still queued arrives now

        EXPECT_EQ(collect(spy), (Results{{1, false}, {2, false}})) << c.what;
        EXPECT_EQ(requests.load(), c.requests) << c.what;
    }
}

// The real poll ticks every 5000 ms and gives each request 2000 ms. A minute
// of a stalled service is scaled down tenfold here, keeping that ratio: six
// seconds of ticks every 500 ms with 200 ms time-outs. The second case keeps
// every check overtaken (time-out far beyond the period), the worst case for
// threads piling up.
TEST_F(ContactStatusPollerTest, StalledServiceLeavesNoThreadsBehind) {
    server.stall("/pa");
    // The server's worker threads come up with the first request it answers;
    // the library's with its first transfer. The stalled requests of one
    // case keep the server's workers busy, so this is asked once.
    server.serve("/ready", "yes");
    ASSERT_EQ(httpGet(server.url("/ready")), QByteArray("yes"));
    struct Case {
        const char* what;
        int periodMs;
        long timeoutMs;
        int runMs;
    } cases[] = {
        {"the launcher's ratio, a minute scaled down", 500, 200, 6000},
        {"every check overtaken", 100, 1000, 4000},
    };
    for (const Case& c : cases) {
        const int before = processThreads();
        int mostThreads = 0;
        int ticks = 0;
        qint64 longestGapMs = 0;
        {
            ContactStatusPoller poller(settings(c.timeoutMs));
            QSignalSpy spy(&poller, &ContactStatusPoller::statusChecked);
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, [&] {
                poller.startCheck();
                ++ticks;
                mostThreads = std::max(mostThreads, processThreads() - before);
            });
            tick.start(c.periodMs);
            // The event loop keeps turning while the checks wait.
            QElapsedTimer clock, gap;
            clock.start();
            gap.start();
            while (clock.elapsed() < c.runMs) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                longestGapMs = std::max(longestGapMs, gap.restart());
                QTest::qSleep(5);
            }
            // A stalled request ends with its time-out: offline, unless the
            // next tick overtook the check first.
            if (c.timeoutMs < c.periodMs) {
                EXPECT_GT(spy.size(), 0) << c.what;
                for (const auto& r : collect(spy))
                    EXPECT_FALSE(r.second) << c.what;
            } else {
                EXPECT_EQ(spy.size(), 0) << c.what;
            }
        }
        // Every check was started, at most one per time-out is still alive
        // at any time, and none is left once the poller is gone.
        EXPECT_GE(ticks, c.runMs / c.periodMs / 2) << c.what;
        EXPECT_LE(mostThreads, int(c.timeoutMs / c.periodMs) + 2) << c.what;
        EXPECT_LT(longestGapMs, 1000) << c.what;
        EXPECT_EQ(processThreads(), before) << c.what;
    }
}

// Each tick asks over the connection the last tick used; when it is gone
// (closed by the service while idle, or dropped after a request that timed
// out) the next tick connects again and answers as before.
TEST(ContactStatusPollerConnection, KeptAcrossTicksAndReplacedWhenDropped) {
    struct Case {
        const char* what;
        int serverKeepAliveSeconds;
        int pauseBeforeSecondTickMs;
        bool firstRequestStalls; // past the request time-out
        int connections;         // after the second tick
    } cases[] = {
        {"kept across ticks", 5, 0, false, 1},
        {"closed by the service while idle", 1, 1600, false, 2},
        {"dropped after a timed-out request", 5, 0, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempRunDir run;
        run.writeBytes(QStringLiteral("UI/picture/online.gif"), onlinePicture());
        TestHttpServer server(c.serverKeepAliveSeconds);
        std::atomic<int> requests{0};
        const bool stallFirst = c.firstRequestStalls;
        server.handle("/pa", [&, stallFirst](const httplib::Request&, httplib::Response& res) {
            if (requests++ == 0 && stallFirst)
                std::this_thread::sleep_for(std::chrono::milliseconds(700));
            const QByteArray body = onlinePicture();
            res.set_content(body.constData(), size_t(body.size()), "image/gif");
        });
        ContactStatusPoller::Settings s;
        s.service = server.baseUrl();
        s.accounts = {QStringLiteral("111"), QStringLiteral("222")};
        s.referencePath = run.file(QStringLiteral("UI/picture/online.gif"));
        s.requestTimeoutMs = 300;
        ContactStatusPoller poller(s);
        QSignalSpy spy(&poller, &ContactStatusPoller::statusChecked);
        const auto tick = [&] {
            poller.startCheck();
            return QTest::qWaitFor([&] { return poller.runningChecks() == 0; }, 10000);
        };
        ASSERT_TRUE(tick());
        QTest::qWait(c.pauseBeforeSecondTickMs);
        ASSERT_TRUE(tick());
        for (int i = 0; i < 3; ++i) // and it stays at that
            ASSERT_TRUE(tick());
        QTest::qWait(20);
        EXPECT_EQ(server.connectionCount(), c.connections);
        // The last tick's answers are right, whatever happened before.
        const Results results = collect(spy);
        ASSERT_GE(results.size(), 2u);
        EXPECT_EQ(Results(results.end() - 2, results.end()), (Results{{1, true}, {2, true}}));
    }
}

TEST(ContactStatusPoll, FirstTickFallsAnywhereWithinTheFirstPeriod) {
    int lowest = kStatusPollPeriodMs, highest = -1;
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        const int d = firstStatusTickDelayMs();
        ASSERT_GE(d, 0);
        ASSERT_LT(d, kStatusPollPeriodMs);
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
        seen.insert(d);
    }
    // Spread over the period rather than bunched (each bound fails with
    // a chance of 0.75^400 for an even draw).
    EXPECT_LT(lowest, kStatusPollPeriodMs / 4);
    EXPECT_GT(highest, kStatusPollPeriodMs * 3 / 4);
    EXPECT_GT(seen.size(), 300u);
    EXPECT_EQ(firstStatusTickDelayMs(1), 0);
}

} // namespace
} // namespace tamberlo::launcher
