/*
 * Runs downloads against a local test server and checks the events sent, the bytes left on disk,
 * the threads and the pace. A test fills its settings through settingsFor, whose routines write
 * into the fixture's EventLog, and gives them to the holder; the manager's threads then call back
 * while the test waits. Transfers that run to their end are waited for with waitForEnd. A
 * destroyed task sends no end event, so tests that cut a transfer short poll doneLength or sleep
 * instead.
 */
#include "common/deployment.h"
#include "platform/downloadmanager.h"
#include "platform/http.h"
#include "support/testhttpserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using tamberlo::TaskHolder;
using tamberlo::TaskSettings;
using tamberlo::test::TestHttpServer;
using Clock = std::chrono::steady_clock;

namespace {

// The seed is fixed, so equal sizes give equal bytes and tests can call this again instead of
// keeping the body. A shorter result is the beginning of a longer one. The bytes look random, so a
// range written at the wrong offset shows up in a comparison.
QByteArray patternBytes(qsizetype size) {
    QByteArray b(size, Qt::Uninitialized);
    quint32 x = 0x9e3779b9u;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = char(x);
    }
    return b;
}

// A missing file and an empty one both give an empty array; where the difference matters, the
// caller must ask QFile::exists as well.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Threads of the download manager, which names them.
int managerThreads() {
    int n = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    // Linux lists each thread of the process as a folder here, with its name in comm. The name
    // ends in a newline, hence the trim below, and a thread that ends between listing and opening
    // is simply not counted.
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "tamberlo-dl")
            ++n;
    }
    return n;
}

// A loopback port with nothing listening on it.
int closedPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // The port was left at zero in the bind, so the system picked a free one; getsockname reads
    // back which. The socket never listens and is closed before the return, so a connection to
    // that port is refused.
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// One call of the event routine. What the values mean depends on the code: the end event has 1 or
// 0 for complete in v1, a started thread has its number there, and the first-data and file-exists
// events carry the length in v2.
struct Event {
    int code;
    qint64 v1, v2, v3;
};

// Records the events of one task, as the manager's threads send them.
class EventLog {
public:
    // Returned for the file-exists event only: 0 lets the old file be replaced, 1 keeps it. Set it
    // before the task is added, since the routine reads it without the lock.
    int answerToFileExists = 0;
    // Runs on the thread that sends the event, after the event is recorded. Like the answer above,
    // it is read without the lock and must be set before the task is added.
    std::function<void(const Event&)> onEvent;

    // The routine captures this log by pointer, so the log must outlive any task that was given
    // it.
    tamberlo::DownloadEventRoutine routine() {
        return [this](int code, qint64 v1, qint64 v2, qint64 v3, void*) {
            const Event e{code, v1, v2, v3};
            {
                std::lock_guard lock(mutex_);
                // The flag stays set from here until the second locked block, so a call from
                // another thread that comes in between finds it set and is noted as an overlap.
                if (inRoutine_)
                    overlapped_ = true;
                inRoutine_ = true;
                events_.push_back(e);
            }
            // Called with the mutex released: the callbacks here add or destroy tasks, which can
            // take a while or lead to further events, and holding the mutex would block those and
            // the readers.
            if (onEvent)
                onEvent(e);
            {
                std::lock_guard lock(mutex_);
                inRoutine_ = false;
            }
            cv_.notify_all();
            return code == tamberlo::kEventFileExists ? answerToFileExists : 0;
        };
    }
    // Gives false when the limit passes without an end event. True means that the event is
    // recorded, not that the routine has returned, because the event is stored before onEvent
    // runs.
    bool waitForEnd(std::chrono::milliseconds limit = 15s) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, limit, [this] {
            for (const Event& e : events_)
                if (e.code == tamberlo::kEventTaskEnded)
                    return true;
            return false;
        });
    }
    // Hands out a copy made under the lock, so a test can walk through the events while the
    // manager's threads still add to the log.
    std::vector<Event> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    tamberlo::DownloadMessageRoutine messageRoutine() {
        return [this](const QString& text) {
            std::lock_guard lock(mutex_);
            messages_ += text.toStdString() + "\n";
        };
    }
    std::string messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    // Goes through events(), which takes the lock itself; locking here as well would deadlock,
    // since the mutex is not recursive.
    std::vector<int> codes() const {
        std::vector<int> c;
        for (const Event& e : events())
            c.push_back(e.code);
        return c;
    }
    int count(int code) const {
        int n = 0;
        for (const Event& e : events())
            n += e.code == code;
        return n;
    }
    bool overlapped() const {
        std::lock_guard lock(mutex_);
        return overlapped_;
    }

private:
    // Guards the members below; mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Event> events_;
    std::string messages_;
    bool inRoutine_ = false;
    bool overlapped_ = false;
};

class DownloadManagerTest : public ::testing::Test {
protected:
    // The time-outs are far below the defaults, 2 seconds instead of 20, so that failing transfers
    // end soon. Tests change single fields afterwards; a second task needs its own local name, or
    // both would point at file.tmp.
    TaskSettings settingsFor(const QString& address, const QString& localName = "file.tmp") {
        TaskSettings s = TaskSettings::withDefaults();
        s.transferFlags = 4096;
        s.address = address;
        s.localFile = local(localName);
        s.eventRoutine = log.routine();
        s.messageRoutine = log.messageRoutine();
        s.threadCount = 1;
        s.connectTimeoutMs = 2000;
        s.answerTimeoutMs = 2000;
        s.stopWaitMs = 100;
        s.blockSize = 20480;
        return s;
    }
    QString local(const QString& name) const { return dir.filePath(name); }

    // Declared so that the holder goes first and the server last.
    TestHttpServer server;
    QTemporaryDir dir;
    EventLog log;
    // A running task calls into the log and writes into the folder, so both are declared before
    // the holder and still exist while it is destroyed.
    TaskHolder holder;
};

TEST(TaskSettingsTest, DefaultsTakeTheDeploymentPassword) {
    tamberlo::Deployment d = tamberlo::builtInDeployment();
    d.anonymousFtpPassword = QStringLiteral("guest@tamberlo.test");
    tamberlo::setDeploymentForTesting(d);
    const TaskSettings s = TaskSettings::withDefaults();
    // The deployment is shared by the whole process, so it is put back at once, before a check can
    // fail. The settings keep the password they took while the test value was in force.
    tamberlo::setDeploymentForTesting(tamberlo::builtInDeployment());

    EXPECT_EQ(s.password, QStringLiteral("guest@tamberlo.test"));
    EXPECT_EQ(s.transferFlags, 1);
    EXPECT_EQ(s.userName, QStringLiteral("anonymous"));
    EXPECT_EQ(s.threadCount, 1);
    EXPECT_EQ(s.speedLimit, 0);
    EXPECT_EQ(s.connectTimeoutMs, 20000);
    EXPECT_EQ(s.option9, 20000);
    EXPECT_EQ(s.answerTimeoutMs, 20000);
    EXPECT_EQ(s.stopWaitMs, 1000);
    EXPECT_EQ(s.blockSize, 20480);
    EXPECT_EQ(s.option13, 1024);
    EXPECT_EQ(s.ftpTransferType, 1);
    EXPECT_EQ(s.imageTypeExtensions, QStringLiteral(".exe|.rar|.zip|.gif|.jpg|.mp3|.rm"));
}

// ---- transfers that succeed ----

struct GoodCase {
    const char* name;
    qsizetype size;
    int threads;
    // Has to make /start lead to the given body, because the test always asks for that address.
    std::function<void(TestHttpServer&, const QByteArray&)> setUp;
    int connections; // transfer threads (events 5 and 8)
    size_t requests; // requests the server saw
};

class GoodTransfer : public DownloadManagerTest, public ::testing::WithParamInterface<GoodCase> {};

// The server answers with a known body, and the test compares the file with it byte by byte, then
// checks the number and order of events against the case's expected connections and requests.
TEST_P(GoodTransfer, ArrivesByteIdenticalWithEventsInOrder) {
    const GoodCase& c = GetParam();
    const QByteArray body = patternBytes(c.size);
    c.setUp(server, body);
    TaskSettings s = settingsFor(server.url("/start"));
    s.threadCount = c.threads;

    ASSERT_TRUE(holder.add(s));
    ASSERT_TRUE(log.waitForEnd());

    EXPECT_EQ(readAll(s.localFile), body);
    // Needed for the empty resource, where the comparison above would also hold if no file had
    // been made.
    EXPECT_TRUE(QFile::exists(s.localFile));
    const std::vector<Event> events = log.events();
    // Has to stop the test when it fails: front() and back() below are undefined on an empty
    // vector.
    ASSERT_GE(events.size(), 3u);
    // Threads start first, event 3 comes once with the length, 4 comes last and once.
    EXPECT_EQ(events.front().code, tamberlo::kEventThreadStarted);
    EXPECT_EQ(events.back().code, tamberlo::kEventTaskEnded);
    EXPECT_EQ(events.back().v1, 1) << "complete";
    EXPECT_EQ(events.back().v2, c.size);
    EXPECT_EQ(log.count(tamberlo::kEventTaskEnded), 1);
    EXPECT_EQ(log.count(tamberlo::kEventFirstData), 1);
    EXPECT_EQ(log.count(tamberlo::kEventThreadStarted), c.connections);
    EXPECT_EQ(log.count(tamberlo::kEventThreadEnded), c.connections);
    EXPECT_EQ(log.count(tamberlo::kEventThreadFailed), 0);
    EXPECT_EQ(log.count(tamberlo::kEventFileExists), 0);
    for (const Event& e : events) {
        if (e.code == tamberlo::kEventFirstData) {
            // The length is that of the whole resource even when the transfer is split: 4'000'000
            // for FourRanges, not the share of one range. The empty resource sends this event too,
            // with 0.
            EXPECT_EQ(e.v2, c.size);
        }
    }
    std::vector<qint64> started;
    for (const Event& e : events)
        if (e.code == tamberlo::kEventThreadStarted)
            started.push_back(e.v1);
    // Transfer threads may report in any order, for example 2, 1, 4, 3; sorted, they must give 1,
    // 2, 3, 4 without gaps or repeats.
    std::sort(started.begin(), started.end());
    for (size_t i = 0; i < started.size(); ++i)
        EXPECT_EQ(started[i], qint64(i + 1)) << "transfer threads are numbered from 1";
    EXPECT_FALSE(log.overlapped()) << "routine calls overlapped";
    EXPECT_EQ(server.requestedPaths().size(), c.requests);
    // After event 4 the holder is empty.
    EXPECT_FALSE(holder.holdsTask());
    // The done length belongs to the running task, so it falls back to 0 once the task has ended,
    // even after a complete download.
    EXPECT_EQ(holder.doneLength(), 0);
}

const auto serveAtStart = [](TestHttpServer& s, const QByteArray& body) {
    s.serve("/start", body);
};

INSTANTIATE_TEST_SUITE_P(
    Downloads, GoodTransfer,
    ::testing::Values(GoodCase{"OneConnection", 1'500'000, 1, serveAtStart, 1, 1},
                      GoodCase{"Redirected", 300'000, 1,
                               [](TestHttpServer& s, const QByteArray& body) {
                                   s.serve("/real", body);
                                   // The server sees /start and then /real, hence two requests,
                                   // but one transfer thread follows the redirect and so a single
                                   // start event is expected.
                                   s.redirect("/start", s.url("/real").toStdString());
                               },
                               1, 2},
                      GoodCase{"EmptyResource", 0, 1, serveAtStart, 1, 1},
                      // A length probe, then four ranges.
                      GoodCase{"FourRanges", 4'000'000, 4, serveAtStart, 4, 5},
                      // Too small to split: the probe, then one connection.
                      GoodCase{"SmallFileOneRange", 50'000, 4, serveAtStart, 1, 2},
                      GoodCase{"RangesRefused", 2'000'000, 4,
                               [](TestHttpServer& s, const QByteArray& body) {
                                   s.serve("/start", body);
                                   // Four threads are asked for, but a server without ranges can
                                   // only send the body in one piece, so one transfer thread and
                                   // two requests are expected.
                                   s.refuseRanges("/start");
                               },
                               1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- transfers that fail ----

struct BadCase {
    const char* name;
    std::function<QString(TestHttpServer&, const QByteArray&)> setUp; // returns the address
    qsizetype partialBytes; // bytes the local file keeps; -1: no file at all
    bool transferThread;    // a transfer thread ran (5 before 9)
};

// Each case names an address that cannot be fetched completely; the test then expects an exact
// list of events and an exact remainder on disk.
class FailedTransfer : public DownloadManagerTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(FailedTransfer, GivesNineThenFourAndKeepsWhatArrived) {
    const BadCase& c = GetParam();
    const QByteArray body = patternBytes(1'000'000);
    TaskSettings s = settingsFor(c.setUp(server, body));
    // Bounds the two stalling cases: they can end only through this time-out, and the whole test
    // must stay under the 6 seconds checked at the end.
    s.answerTimeoutMs = 1000;

    const auto t0 = Clock::now();
    ASSERT_TRUE(holder.add(s));
    ASSERT_TRUE(log.waitForEnd());
    const auto elapsed = Clock::now() - t0;

    // BodyCutShort expects started, first data, failed, ended; FileScheme expects just failed and
    // ended. The thread-ended event is in no list, so a thread that fails must not send it as
    // well.
    std::vector<int> expected;
    if (c.transferThread)
        expected.push_back(tamberlo::kEventThreadStarted);
    if (c.partialBytes > 0)
        expected.push_back(tamberlo::kEventFirstData);
    expected.push_back(tamberlo::kEventThreadFailed);
    expected.push_back(tamberlo::kEventTaskEnded);
    EXPECT_EQ(log.codes(), expected);
    EXPECT_EQ(log.events().back().v1, 0) << "failed";
    if (c.partialBytes < 0) {
        EXPECT_FALSE(QFile::exists(s.localFile));
    } else {
        // With one connection the bytes arrive in order, so what is kept must be the beginning of
        // the body: the first 300'000 bytes for BodyCutShort.
        EXPECT_EQ(readAll(s.localFile), body.left(c.partialBytes));
    }
    EXPECT_LT(elapsed, 6s);
    EXPECT_FALSE(holder.holdsTask());
}

INSTANTIATE_TEST_SUITE_P(
    Downloads, FailedTransfer,
    ::testing::Values(
        BadCase{"NotFound", [](TestHttpServer& s, const QByteArray&) { return s.url("/missing"); },
                -1, true},
        BadCase{"ServerError",
                [](TestHttpServer& s, const QByteArray&) {
                    s.serveStatus("/broken", 500);
                    return s.url("/broken");
                },
                -1, true},
        BadCase{"ConnectionRefused",
                [](TestHttpServer&, const QByteArray&) {
                    // Nothing listens on this port, so the connection is refused at once rather
                    // than running into the connect time-out.
                    return QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort());
                },
                -1, true},
        BadCase{"BodyCutShort",
                [](TestHttpServer& s, const QByteArray& body) {
                    s.cutShort("/short", body, 300'000);
                    return s.url("/short");
                },
                300'000, true},
        BadCase{"NoAnswer",
                [](TestHttpServer& s, const QByteArray&) {
                    // No answer comes at all, so no local file may appear. StallsMidBody differs:
                    // there 200'000 bytes arrive first and must stay on disk.
                    s.stall("/stall");
                    return s.url("/stall");
                },
                -1, true},
        BadCase{"StallsMidBody",
                [](TestHttpServer& s, const QByteArray& body) {
                    s.stallAfter("/stall", body, 200'000);
                    return s.url("/stall");
                },
                200'000, true},
        BadCase{"FileScheme",
                [](TestHttpServer&, const QByteArray&) {
                    // The scheme is refused before a transfer thread starts, so the events begin
                    // with the failure and no file is made.
                    return QStringLiteral("file:///etc/hostname");
                },
                -1, false},
        BadCase{"OtherScheme",
                [](TestHttpServer&, const QByteArray&) {
                    return QStringLiteral("gopher://127.0.0.1/x");
                },
                -1, false},
        BadCase{"RedirectToFile",
                [](TestHttpServer& s, const QByteArray&) {
                    // The first address is an ordinary one, so a thread has already started when
                    // the redirect turns to a local file. That is why a start event is expected
                    // here but not for FileScheme.
                    s.redirect("/r", "file:///etc/hostname");
                    return s.url("/r");
                },
                -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadManagerTest, StalledTransferEndsAfterTheAnswerTimeOutNotBefore) {
    server.stallAfter("/stall", patternBytes(100'000), 10'000);
    TaskSettings s = settingsFor(server.url("/stall"));
    s.answerTimeoutMs = 1500;
    const auto t0 = Clock::now();
    ASSERT_TRUE(holder.add(s));
    ASSERT_TRUE(log.waitForEnd());
    const auto elapsed = Clock::now() - t0;
    // The clock starts before the task is added, so connecting and the first 10'000 bytes also
    // count. A shorter time therefore means that the transfer was given up before 1500 ms of
    // silence.
    EXPECT_GE(elapsed, 1500ms);
    EXPECT_LT(elapsed, 3000ms);
    EXPECT_EQ(log.count(tamberlo::kEventThreadFailed), 1);
}

// ---- the local file ----

TEST_F(DownloadManagerTest, ExistingFileGivesEighteenAndIsReplaced) {
    const QByteArray body = patternBytes(100'000);
    server.serve("/f", body);
    TaskSettings s = settingsFor(server.url("/f"));
    QFile old(s.localFile);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(300'000, 'o')); // longer than the new file: no old tail may stay
    old.close();

    ASSERT_TRUE(holder.add(s));
    ASSERT_TRUE(log.waitForEnd());

    EXPECT_EQ(readAll(s.localFile), body);
    const std::vector<int> codes = log.codes();
    // Gives the place of the first event with this code, or codes.size() if there is none. The
    // count check that follows makes sure the file-exists event has a real place before the two
    // are compared.
    const auto at = [&](int code) {
        return std::find(codes.begin(), codes.end(), code) - codes.begin();
    };
    ASSERT_EQ(log.count(tamberlo::kEventFileExists), 1);
    EXPECT_LT(at(tamberlo::kEventFileExists), at(tamberlo::kEventFirstData));
    for (const Event& e : log.events()) {
        if (e.code == tamberlo::kEventFileExists) {
            // The event tells the length of the new resource, 100'000, not that of the old file,
            // 300'000.
            EXPECT_EQ(e.v2, body.size());
        }
    }
    EXPECT_EQ(log.events().back().v1, 1);
}

TEST_F(DownloadManagerTest, ExistingFileIsKeptWhenTheRoutineSaysSo) {
    server.serve("/f", patternBytes(100'000));
    TaskSettings s = settingsFor(server.url("/f"));
    QFile old(s.localFile);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("keep me");
    old.close();
    log.answerToFileExists = 1;

    ASSERT_TRUE(holder.add(s));
    ASSERT_TRUE(log.waitForEnd());

    EXPECT_EQ(readAll(s.localFile), QByteArray("keep me"));
    // Keeping the old file counts as a failed transfer, although the server did nothing wrong; the
    // end event still follows.
    EXPECT_EQ(log.count(tamberlo::kEventThreadFailed), 1);
    EXPECT_EQ(log.events().back().code, tamberlo::kEventTaskEnded);
}

TEST_F(DownloadManagerTest, ExistingLinkIsReplacedNotWrittenThrough) {
    server.serve("/f", patternBytes(10'000));
    TaskSettings s = settingsFor(server.url("/f"));
    const QString target = local("elsewhere");
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("untouched");
    t.close();
    // Opening a link for writing would follow it and overwrite the target, so the target's content
    // is checked as well as the new file's.
    ASSERT_TRUE(QFile::link(target, s.localFile));

    ASSERT_TRUE(holder.add(s));
    ASSERT_TRUE(log.waitForEnd());

    EXPECT_EQ(readAll(target), QByteArray("untouched"));
    EXPECT_EQ(readAll(s.localFile), patternBytes(10'000));
}

TEST_F(DownloadManagerTest, UnwritableLocalFileFails) {
    server.serve("/f", patternBytes(10'000));
    TaskSettings s = settingsFor(server.url("/f"));
    // The folder does not exist and must not be created for the download. The failure comes before
    // any first-data event, as the expected list shows.
    s.localFile = local("no/such/dir/file.tmp");
    ASSERT_TRUE(holder.add(s));
    ASSERT_TRUE(log.waitForEnd());
    EXPECT_EQ(log.codes(),
              (std::vector<int>{tamberlo::kEventThreadStarted, tamberlo::kEventThreadFailed,
                                tamberlo::kEventTaskEnded}));
}

// libcurl is loaded at run time; where it cannot be (here: a stand-in named
// libcurl.so.4 that exports nothing comes first on the library path), every
// transfer must fail plainly rather than crash or hang. The checks run in a
// child process of this test binary, since a process loads libcurl once.
TEST_F(DownloadManagerTest, WithoutLibcurlEveryTransferFails) {
    server.serve("/f", patternBytes(10'000));
    // Set only for the child, which makes the checks and returns. Without this branch the child
    // would go on to start a child of its own, and so on.
    if (qEnvironmentVariableIsSet("TAMBERLO_NO_CURL_CHILD")) {
        EXPECT_TRUE(tamberlo::httpGet(server.url("/f")).isEmpty());
        ASSERT_TRUE(holder.add(settingsFor(server.url("/f"))));
        ASSERT_TRUE(log.waitForEnd());
        const std::vector<Event> events = log.events();
        ASSERT_EQ(log.codes(),
                  (std::vector<int>{tamberlo::kEventThreadStarted, tamberlo::kEventThreadFailed,
                                    tamberlo::kEventTaskEnded}));
        // Indexing is allowed because the ASSERT above has already fixed the list at exactly three
        // events.
        EXPECT_EQ(events[1].v2, 2); // CURLE_FAILED_INIT
        EXPECT_EQ(events[2].v1, 0); // not complete
        EXPECT_NE(log.messages().find("libcurl cannot be loaded"), std::string::npos);
        EXPECT_FALSE(QFile::exists(local("file.tmp")));
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAMBERLO_NO_CURL_CHILD"), QStringLiteral("1"));
    // Replaces any library path the child would inherit. It goes into the child's environment
    // because the dynamic loader reads the variable when a process starts; setting it in this
    // process would come too late.
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(TAMBERLO_FAKE_LIBCURL_DIR));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=DownloadManagerTest.WithoutLibcurlEveryTransferFails")});
    ASSERT_TRUE(child.waitForFinished(60'000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A run whose filter matches no test can also exit with 0, so the summary line is needed to
    // prove that the test really ran in the child.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// ---- the holder ----

TEST_F(DownloadManagerTest, AddWhileATaskRunsStartsNothing) {
    server.serve("/slow", patternBytes(2'000'000));
    server.serve("/other", patternBytes(1000));
    TaskSettings s = settingsFor(server.url("/slow"));
    // At 200'000 bytes a second the 2'000'000 bytes need about 10 seconds, so the first task is
    // still running when the second is offered.
    s.speedLimit = 200'000;
    ASSERT_TRUE(holder.add(s));
    EXPECT_TRUE(holder.holdsTask());

    TaskSettings second = settingsFor(server.url("/other"), "other.tmp");
    EXPECT_FALSE(holder.add(second));
    // Gives a wrongly started second task time to show itself as a request or a file.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(QFile::exists(second.localFile));
    for (const std::string& p : server.requestedPaths())
        EXPECT_EQ(p, "/slow");
    holder.destroy();
}

TEST_F(DownloadManagerTest, EndEventRoutineCanAddTheNextTask) {
    server.serve("/a", patternBytes(1000));
    server.serve("/b", patternBytes(2000));
    EventLog second;
    TaskSettings next = settingsFor(server.url("/b"), "b.tmp");
    next.eventRoutine = second.routine();
    // Written on a manager thread and read here, hence atomic; -1 would mean that the end event
    // never reached the callback.
    std::atomic<int> addResult{-1};
    // The next task is added from inside the end event, so the holder must already be free when it
    // sends that event, not only after the routine returns.
    log.onEvent = [&](const Event& e) {
        if (e.code == tamberlo::kEventTaskEnded)
            addResult = holder.add(next) ? 1 : 0;
    };
    ASSERT_TRUE(holder.add(settingsFor(server.url("/a"), "a.tmp")));
    ASSERT_TRUE(log.waitForEnd());
    ASSERT_TRUE(second.waitForEnd());
    EXPECT_EQ(addResult.load(), 1);
    EXPECT_EQ(readAll(local("b.tmp")), patternBytes(2000));
    holder.destroy(); // the second routine may still be returning; `second` goes next
}

TEST_F(DownloadManagerTest, QuerySpeedCountsSinceThePreviousQuery) {
    server.stallAfter("/s", patternBytes(1'000'000), 200'000);
    TaskSettings s = settingsFor(server.url("/s"));
    // Longer than the test needs: the server falls silent after 200'000 bytes, and the transfer
    // has to stay alive while it is queried.
    s.answerTimeoutMs = 20000;
    EXPECT_EQ(holder.querySpeed(), 0) << "no task";
    ASSERT_TRUE(holder.add(s));
    const auto deadline = Clock::now() + 5s;
    while (holder.doneLength() < 200'000 && Clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(holder.doneLength(), 200'000);
    // A count of bytes since the last query, not a rate. The server stops at exactly 200'000, so
    // the first query returns all of them and the next one 0.
    EXPECT_EQ(holder.querySpeed(), 200'000);
    EXPECT_EQ(holder.querySpeed(), 0);
    EXPECT_EQ(holder.doneLength(), 200'000) << "the done length is not reset";
    holder.destroy();
}

// ---- destroy ----

struct DestroyCase {
    const char* name;
    int threads;
    // When set, the server goes silent after 100'000 bytes and destroy meets a connection waiting
    // for data; otherwise the speed limit keeps the transfer running.
    bool stalled;
};

class DestroyDuringTransfer : public DownloadManagerTest,
                              public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyDuringTransfer, ReturnsWithinTheStopWaitAndLeavesNoThread) {
    const DestroyCase& c = GetParam();
    const QByteArray body = patternBytes(4'000'000);
    if (c.stalled)
        server.stallAfter("/big", body, 100'000);
    else
        server.serve("/big", body);
    TaskSettings s = settingsFor(server.url("/big"));
    s.threadCount = c.threads;
    // At 300'000 bytes a second the 4'000'000 bytes take about 13 seconds, so the transfer cannot
    // end before it is destroyed.
    s.speedLimit = c.stalled ? 0 : 300'000;
    s.answerTimeoutMs = 20000;
    // Stopping takes a few milliseconds; the margin is for sanitizer builds.
    s.stopWaitMs = 300;

    const int before = managerThreads();
    ASSERT_TRUE(holder.add(s));
    const auto deadline = Clock::now() + 5s;
    while (holder.doneLength() < 100'000 && Clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_GE(holder.doneLength(), 100'000);
    // Shows that the count really sees the manager's threads; otherwise finding the same number
    // after destroy would prove nothing.
    EXPECT_GT(managerThreads(), before);

    const auto t0 = Clock::now();
    holder.destroy();
    const auto took = Clock::now() - t0;
    // The stop wait is 300 ms, and the 50 ms on top allow for scheduling.
    EXPECT_LE(took, 300ms + 50ms);
    EXPECT_EQ(managerThreads(), before)
        << "destroy took " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
        << " ms";
    EXPECT_FALSE(holder.holdsTask());

    // Silent afterwards: no event 4 and no other event.
    const size_t seen = log.events().size();
    // A late event would arrive in this pause and change the count.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(log.events().size(), seen);
    EXPECT_EQ(log.count(tamberlo::kEventTaskEnded), 0);
}

INSTANTIATE_TEST_SUITE_P(Downloads, DestroyDuringTransfer,
                         ::testing::Values(DestroyCase{"LimitedOneConnection", 1, false},
                                           DestroyCase{"LimitedFourRanges", 4, false},
                                           DestroyCase{"StalledServer", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadManagerTest, DestroyFromTheRoutineDoesNotWaitForItself) {
    server.serve("/f", patternBytes(500'000));
    TaskSettings s = settingsFor(server.url("/f"));
    // Set well above the 500 ms allowed below, so a destroy that waits for the very thread it is
    // called on overruns the bound.
    s.stopWaitMs = 2000;
    // Stays at -1 until destroy has returned on the manager's thread, which is what the loop below
    // waits for.
    std::atomic<long long> tookMs{-1};
    log.onEvent = [&](const Event& e) {
        if (e.code == tamberlo::kEventFirstData) {
            const auto t0 = Clock::now();
            holder.destroy();
            tookMs =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
        }
    };
    ASSERT_TRUE(holder.add(s));
    const auto deadline = Clock::now() + 5s;
    while (tookMs < 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_GE(tookMs.load(), 0);
    EXPECT_LT(tookMs.load(), 500);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(log.count(tamberlo::kEventTaskEnded), 0);
}

// ---- speed limit ----

class SpeedLimit : public DownloadManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(SpeedLimit, HoldsOverAFewSecondsSharedByAllConnections) {
    constexpr qint64 limit = 256 * 1024;
    // At 262'144 bytes a second this body lasts about 30 seconds, so the transfer cannot run out
    // during the 3 seconds measured.
    server.serve("/big", patternBytes(8'000'000));
    TaskSettings s = settingsFor(server.url("/big"));
    s.threadCount = GetParam();
    s.speedLimit = limit;
    ASSERT_TRUE(holder.add(s));

    const auto deadline = Clock::now() + 5s;
    // Measuring starts once data flows, so connecting and the length probe do not lower the rate.
    while (holder.doneLength() == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    const qint64 d0 = holder.doneLength();
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(3s);
    const qint64 d1 = holder.doneLength();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    // Divided by the time really passed, because a sleep can overrun. If each of four connections
    // had the limit to itself, the rate would near 1'048'576, far above the upper bound of about
    // 301'000.
    const double rate = double(d1 - d0) / seconds;
    EXPECT_GT(rate, 0.85 * limit) << "events " << ::testing::PrintToString(log.codes()) << "\n"
                                  << log.messages();
    EXPECT_LT(rate, 1.15 * limit);
    holder.destroy();
}

INSTANTIATE_TEST_SUITE_P(Downloads, SpeedLimit, ::testing::Values(1, 4));

} // namespace
