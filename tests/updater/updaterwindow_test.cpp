// The updater's window and session in-process, against the test server:
// what the window shows, the order of messages and the end of the task, the
// stale temporary file and the exit hook.
#include "common/files.h"
#include "common/gbk.h"
#include "common/rundir.h"
#include "platform/signatureblock.h"
#include "printqt.h"
#include "support/fakedialogs.h"
#include "support/recordingshell.h"
#include "support/signedcopy.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"
#include "updater/updaterwindow.h"
#include "updater/updatesession.h"
#include "waitfor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <optional>

namespace tamberlo::updater {
namespace {

using test::FakeDialogs;
using test::RecordingShell;
using test::TempRunDir;
using test::TestHttpServer;
using test::waitFor;

const std::string kBuildPath = "/kestrin/Norvask-v4.1.0.exe";
// The tests compare this address with what the shell was asked to open; none of them needs an
// answer from it.
const QString kManual = QStringLiteral("http://127.0.0.1:9/download/");

// Gives each test a run directory whose deployment points at the test server and names the
// publisher's public key, an ini file with both download addresses, and an update text on the
// server. Tests then choose how the server answers for the build and read the outcome from the
// recorded dialogs, the recorded starts and the files in the run directory.
class UpdaterWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A new key pair for each test: the public half goes into the deployment and the secret
        // half signs the builds, so a build signed with another key has to be rejected.
        publisher = signature::generateKeyPair();
        run.writeDeployment(
            server.baseUrl(),
            QStringLiteral("Publisher=%1\n").arg(signature::encodePublicKey(publisher.publicKey)));
        setAutoDownload(server.url(kBuildPath));
        server.serve("/kestrin/kestringxnr.txt",
                     toGbk(QStringLiteral("1. 新的皮肤\r\n2. 更快的下载")));
    }

    // Replaces the whole ini file, so both addresses are given together. It is written in GBK
    // because the section and key names are Chinese. Tests call it before they create the session.
    void setAutoDownload(const QString& address, const QString& manual = kManual) {
        run.writeBytes(QStringLiteral("gjxgx.ini"),
                       toGbk(QStringLiteral("[版本]\r\n自动下载地址=%1\r\n手动下载地址=%2\r\n")
                                 .arg(address, manual)));
    }

    // Runs the updater's window until its session has finished: whether it
    // started the new build, or nothing when it did not finish in time.
    std::optional<bool> runWindowUntilFinished() {
        UpdateSession session;
        UpdaterWindow window(session);
        std::optional<bool> started;
        // Connected before begin(), so that a session which finishes early is not missed.
        QObject::connect(&session, &UpdateSession::finished, [&](bool s) { started = s; });
        window.begin();
        // The result can be ignored: after a timeout `started` is still empty, and callers assert
        // that it has a value before they read it.
        waitFor([&] { return started.has_value(); }, 10000);
        return started;
    }

    // Fills the payload with the low byte of i * 7, so neighbouring bytes differ and a shifted or
    // repeated piece shows up in a comparison; index 37 gives 259, stored as 3. The result is
    // longer than `size` because the signature is added.
    QByteArray signedBuild(qsizetype size) {
        QByteArray payload(size, '\0');
        for (qsizetype i = 0; i < size; ++i)
            payload[i] = char(i * 7);
        return test::signedBytes(payload, publisher.secretKey);
    }

    // The download is written under this name, and the name in final() appears only after the
    // build has passed its check. The tests tell how far an update came by which of the two
    // exists.
    QString temporary() const { return runPath(u"\\Norvaskzxb.exe.tmp"); }
    QString final() const { return runPath(u"\\Norvaskzxb.exe"); }
    // Checks title and icon of the recorded boxes in passing, so tests need to compare texts only.
    // It uses EXPECT because the ASSERT macros cannot be used in a function that returns a value.
    QStringList messages() const {
        QStringList out;
        for (const auto& m : dialogs.plain) {
            EXPECT_EQ(m.title, QStringLiteral("Tamberlo"));
            EXPECT_EQ(m.icon, PlainIcon::Error);
            out << m.text;
        }
        return out;
    }

    // Members are destroyed in reverse order, so the server goes last. Sessions and windows are
    // locals of the test bodies and are gone before any of these members.
    TestHttpServer server;
    TempRunDir run;
    FakeDialogs dialogs;
    RecordingShell shell;
    signature::KeyPair publisher;
};

TEST_F(UpdaterWindowTest, ShowsContentAndProgressThenStartsTheCheckedBuild) {
    const QByteArray build = signedBuild(3 * 1048576 / 2);
    server.serve(kBuildPath, build);
    // The window's timer ticks every 1000 ms, so the first tick falls about 300 ms before the
    // server answers. A delay below one second would let data arrive first, and the label check
    // for "0M/0M" would fail.
    server.delay(kBuildPath, 1300); // long enough for a tick before the end

    UpdateSession session;
    UpdaterWindow window(session);
    // The widgets are looked up by object name, so renaming one in the window breaks these tests.
    // findChild() gives null for an unknown name, which the ASSERT below catches before the
    // pointers are used.
    auto* label = window.findChild<QLabel*>(QStringLiteral("标签1"));
    auto* bar = window.findChild<QProgressBar*>(QStringLiteral("进度条1"));
    auto* edit = window.findChild<QPlainTextEdit*>(QStringLiteral("编辑框1"));
    auto* timer = window.findChild<QTimer*>(QStringLiteral("时钟1"));
    ASSERT_TRUE(label && bar && edit && timer);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("工具箱在线更新中，请稍候。"));
    EXPECT_EQ(window.size(), QSize(349, 212));
    EXPECT_EQ(label->text(), QStringLiteral("0%  -M/-M"));
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(edit->isReadOnly());

    // Two flags are needed because `started` alone cannot tell a session that ended without a
    // start from one that is still running.
    bool finished = false, started = false;
    QObject::connect(&session, &UpdateSession::finished, [&](bool s) {
        finished = true;
        started = s;
    });
    window.begin();
    window.show();
    // The server sends GBK text with CR LF line ends, while the edit box gives back plain line
    // feeds, hence the different text here.
    EXPECT_TRUE(waitFor(
        [&] { return edit->toPlainText() == QStringLiteral("1. 新的皮肤\n2. 更快的下载"); }));

    // The first tick comes before any data: the length is not known yet.
    ASSERT_TRUE(waitFor([&] { return label->text() != QStringLiteral("0%  -M/-M"); }, 3000));
    EXPECT_EQ(label->text(), QStringLiteral("0%  0M/0M"));

    ASSERT_TRUE(waitFor([&] { return finished; }, 10000));
    EXPECT_TRUE(started);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(temporary()));
    // The installed file equals the served bytes including the signature: nothing is stripped on
    // the way from the temporary name to the final one.
    EXPECT_EQ(readWholeFile(final()), build);
    EXPECT_TRUE(QFileInfo(final()).isExecutable());
    const auto starts = shell.starts();
    // ASSERT rather than EXPECT, because the next lines read the first entry.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].path, final());
    EXPECT_TRUE(starts[0].arguments.isEmpty());
}

TEST_F(UpdaterWindowTest, LinkOpensTheManualDownloadAddress) {
    // The stalled download keeps the session from ending by itself, so whatever the shell is asked
    // to open comes from the link.
    server.stall(kBuildPath);
    UpdateSession session;
    UpdaterWindow window(session);
    window.begin();
    auto* link = window.findChild<QLabel*>(QStringLiteral("超级链接框1"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text().contains(QStringLiteral("如果更新失败或者更新缓慢，进入手动下载")),
              true);
    // Emitting the signal replaces a mouse click. The argument is just the word "manual", yet the
    // ini file's address is opened, so the target comes from the settings and not from the link.
    emit link->linkActivated(QStringLiteral("manual"));
    EXPECT_EQ(shell.openedAddresses(), QStringList{kManual});
}

TEST_F(UpdaterWindowTest, LeftoverTemporaryFileIsDeletedBeforeTheDownload) {
    // No download address: nothing else could have removed the file.
    setAutoDownload(QString());
    run.writeBytes(QStringLiteral("Norvaskzxb.exe.tmp"), "leftover");
    UpdateSession session;
    // No event loop runs between this call and the checks, so the old file has to be deleted
    // within start() itself.
    session.start();
    EXPECT_FALSE(QFileInfo::exists(temporary()));
    EXPECT_TRUE(dialogs.plain.empty());
}

TEST_F(UpdaterWindowTest, TemporaryFileThatCannotBeDeletedIsReportedAndTheDownloadGoesOn) {
    server.serve(kBuildPath, signedBuild(4096));
    // A directory of that name cannot be deleted as a file.
    run.writeBytes(QStringLiteral("Norvaskzxb.exe.tmp/inside"), "x");
    // The directory also blocks the download from being written under that name. The run therefore
    // reports twice, first the failed deletion and later the failed download, and ends without a
    // start.
    const std::optional<bool> started = runWindowUntilFinished();
    ASSERT_TRUE(started.has_value());
    const QStringList shown = messages();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("删除文件错误!"));
    EXPECT_TRUE(shown.contains(QStringLiteral("下载线程异常结束！")))
        << shown.join(",").toStdString();
    EXPECT_FALSE(*started);
    EXPECT_TRUE(shell.starts().empty());
    const auto paths = server.requestedPaths();
    // The request for the update text shows that the session went on after the failed deletion.
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/kestrin/kestringxnr.txt"), paths.end());
}

TEST_F(UpdaterWindowTest, AddressesOtherThanWebAndFtpAreNeverFetched) {
    // The local file is a properly signed build, so its signature gives no reason to refuse it:
    // what stops it has to be the address rule.
    run.writeBytes(QStringLiteral("elsewhere/build"), signedBuild(4096));
    for (const QString& address :
         {QString(), QStringLiteral("file://") + run.file(QStringLiteral("elsewhere/build")),
          run.file(QStringLiteral("elsewhere/build"))}) {
        SCOPED_TRACE(address.toStdString());
        setAutoDownload(address);
        // The dialogs belong to the fixture and outlive one pass of the loop, so boxes of the
        // previous address have to go first.
        dialogs.plain.clear();
        UpdateSession session;
        // `started` begins as true, so the check for false further down proves that the signal
        // delivered the value.
        bool finished = false, started = true;
        QObject::connect(&session, &UpdateSession::finished, [&](bool s) {
            finished = true;
            started = s;
        });
        // There is no window in this test to show the messages. The test takes over that part and
        // hands them to the dialogs, with the title and icon that messages() expects.
        QObject::connect(&session, &UpdateSession::messageRequested, [&](const QString& t) {
            dialogs.plainMessage(t, QStringLiteral("Tamberlo"), PlainIcon::Error);
        });
        session.start();
        ASSERT_TRUE(waitFor([&] { return finished; }));
        EXPECT_FALSE(started);
        EXPECT_EQ(messages(), QStringList{QStringLiteral("下载线程异常结束！")});
        EXPECT_FALSE(QFileInfo::exists(temporary()));
        EXPECT_FALSE(QFileInfo::exists(final()));
    }
    EXPECT_TRUE(shell.starts().empty());
}

TEST_F(UpdaterWindowTest, FailedThreadMessageIsAnsweredBeforeTheTaskEnds) {
    const QByteArray build = signedBuild(18000);
    // The transfer breaks off after 9000 bytes, less than half of the signed build of more than
    // 18000.
    server.cutShort(kBuildPath, build, 9000);
    UpdateSession session;
    QStringList order;
    // Spinning the event loop inside the slot imitates a modal box that is open for 400 ms. If the
    // session finished without waiting for the answer, "finished 0" would land between "shown" and
    // "answered" in the list.
    QObject::connect(&session, &UpdateSession::messageRequested, [&](const QString& text) {
        order << QStringLiteral("shown: ") + text;
        // The box is up for a while; the event loop runs meanwhile.
        test::spinEvents(400);
        order << QStringLiteral("answered");
    });
    bool finished = false;
    QObject::connect(&session, &UpdateSession::finished, [&](bool started) {
        order << QStringLiteral("finished %1").arg(started);
        finished = true;
    });
    session.start();
    ASSERT_TRUE(waitFor([&] { return finished; }, 10000));
    EXPECT_EQ(order, (QStringList{QStringLiteral("shown: 下载线程异常结束！"),
                                  QStringLiteral("answered"), QStringLiteral("finished 0")}));
    // The partial file stays for the next run to delete.
    EXPECT_TRUE(QFileInfo::exists(temporary()));
    EXPECT_LT(QFileInfo(temporary()).size(), build.size());
    EXPECT_FALSE(QFileInfo::exists(final()));
    EXPECT_TRUE(shell.starts().empty());
}

TEST_F(UpdaterWindowTest, EndingWhileTheDownloadRunsStopsTheTask) {
    server.stall(kBuildPath);
    {
        UpdateSession session;
        session.start();
        // Waits until the server has seen the request. Leaving the block earlier could end the
        // session before the download is under way, and the test would miss its case.
        ASSERT_TRUE(waitFor([&] {
            const auto paths = server.requestedPaths();
            return std::find(paths.begin(), paths.end(), kBuildPath) != paths.end();
        }));
    } // the exit hook runs here
    // Events still queued by the ended task would be handled here, so a late message or start
    // would show up in the checks below.
    test::spinEvents(300);
    EXPECT_TRUE(shell.starts().empty());
    EXPECT_TRUE(dialogs.plain.empty());
    EXPECT_FALSE(QFileInfo::exists(final()));
}

// The update content comes from a server that takes its time: the window
// goes on meanwhile (the progress label keeps ticking) and shows the text
// when it comes.
TEST_F(UpdaterWindowTest, UpdateContentDoesNotHoldTheWindow) {
    server.stall(kBuildPath);
    struct Gate {
        std::mutex mutex;
        std::condition_variable cv;
        bool open = false;
    };
    // Shared ownership, because the handler is kept by the server, a fixture member that outlives
    // this test's locals.
    auto gate = std::make_shared<Gate>();
    server.handle("/kestrin/kestringxnr.txt",
                  [gate](const httplib::Request&, httplib::Response& res) {
                      std::unique_lock lock(gate->mutex);
                      // The time limit lets the handler return even when the test leaves early and
                      // does not open the gate. The predicate covers a gate opened before the wait
                      // begins, as well as spurious wake-ups.
                      gate->cv.wait_for(lock, std::chrono::seconds(30), [&] { return gate->open; });
                      res.set_content("late content", "text/plain");
                  });
    auto openGate = [gate] {
        std::lock_guard lock(gate->mutex);
        gate->open = true;
        gate->cv.notify_all();
    };

    UpdateSession session;
    UpdaterWindow window(session);
    auto* label = window.findChild<QLabel*>(QStringLiteral("标签1"));
    auto* edit = window.findChild<QPlainTextEdit*>(QStringLiteral("编辑框1"));
    ASSERT_TRUE(label && edit);
    QElapsedTimer t;
    t.start();
    window.begin();
    const qint64 beginMs = t.elapsed();
    const bool ticked = waitFor([&] { return label->text() != QStringLiteral("0%  -M/-M"); }, 3000);
    // Read before the gate opens and checked only afterwards. In this way the handler is released
    // before the checks, whatever their result.
    const QString contentWhileWaiting = edit->toPlainText();
    openGate();
    // The handler holds the text back for up to 30 seconds, so a begin() that waited for it would
    // go far beyond this limit.
    EXPECT_LT(beginMs, 3000) << "the window waited for the content";
    EXPECT_TRUE(ticked) << "the timer did not run while the content was fetched";
    EXPECT_TRUE(contentWhileWaiting.isEmpty());
    EXPECT_TRUE(waitFor([&] { return edit->toPlainText() == QStringLiteral("late content"); }));
}

// Closing while the content is still on its way ends at once and cleanly.
TEST_F(UpdaterWindowTest, ClosingWhileTheContentIsFetchedEndsAtOnce) {
    server.stall(kBuildPath);
    server.stall("/kestrin/kestringxnr.txt");
    QElapsedTimer t;
    {
        UpdateSession session;
        UpdaterWindow window(session);
        window.begin();
        ASSERT_TRUE(waitFor([&] {
            const auto paths = server.requestedPaths();
            return std::find(paths.begin(), paths.end(), "/kestrin/kestringxnr.txt") != paths.end();
        }));
        // Started as the last statement of the block, so the measured time is that of the
        // destructors alone: first the window, then the session, with both requests still
        // unanswered.
        t.start();
    }
    EXPECT_LT(t.elapsed(), 3000);
    test::spinEvents(200);
    EXPECT_TRUE(dialogs.plain.empty());
}

// A download that arrives whole but fails the executable check is not
// installed, and the user is told so and offered the manual download page
// (web addresses only). A failed transfer was already reported and gets no
// second box.
TEST_F(UpdaterWindowTest, BuildThatFailsTheCheckIsToldAndTheManualPageOffered) {
    const signature::KeyPair stranger = signature::generateKeyPair();
    const QByteArray good = signedBuild(20000);
    QByteArray tampered = good;
    // Flips one bit at offset 100, well inside the 20000 payload bytes, while the signature stays
    // as it was made for the unchanged payload.
    tampered[100] = char(tampered[100] ^ 0x01);
    QByteArray unsignedBuild = good;
    // The test counts on the signature block being the last 96 bytes. Without them the payload
    // stands unsigned, and the next line signs that same payload with the stranger's key.
    unsignedBuild.chop(96);
    const QByteArray otherKey = test::signedBytes(unsignedBuild, stranger.secretKey);
    const QString rejected = QStringLiteral("下载的新版本未通过发布者的签名校验，没有安装。");
    // The page address is added to the box only when it is a web address; the "file:" case expects
    // the bare rejection and no opened page.
    const QString withPage =
        rejected + QStringLiteral("\r\n点击“确定”后将打开手动下载页面：\r\n") + kManual;
    struct Case {
        const char* name;
        QByteArray served;
        bool cutShort;
        QString manual;
        QStringList boxes;
        QStringList opened;
    };
    const Case cases[] = {
        {"unsigned", unsignedBuild, false, kManual, {withPage}, {kManual}},
        {"signed by another key", otherKey, false, kManual, {withPage}, {kManual}},
        {"changed after signing", tampered, false, kManual, {withPage}, {kManual}},
        {"manual address that is no web address",
         tampered,
         false,
         "file:///etc/passwd",
         {rejected},
         {}},
        {"transfer cut short", good, true, kManual, {QStringLiteral("下载线程异常结束！")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.plain.clear();
        // The shell's list grows over the cases, so its length is noted here and only the entries
        // added later are compared.
        const qsizetype openedBefore = shell.openedAddresses().size();
        // The last check of the loop wants the temporary file to exist. Removing the previous one
        // makes sure that it was written by this case; in the first case there is nothing to
        // remove, which does no harm.
        QFile::remove(temporary());
        setAutoDownload(server.url(kBuildPath), c.manual);
        if (c.cutShort)
            server.cutShort(kBuildPath, c.served, size_t(c.served.size() / 2));
        else
            server.serve(kBuildPath, c.served);
        const std::optional<bool> started = runWindowUntilFinished();
        ASSERT_TRUE(started.has_value());
        EXPECT_FALSE(*started);
        EXPECT_EQ(messages(), c.boxes);
        EXPECT_EQ(shell.openedAddresses().mid(openedBefore), c.opened);
        EXPECT_TRUE(shell.starts().empty());
        // A rejected build stays under its temporary name and does not reach the final one, the
        // same as a partial transfer.
        EXPECT_FALSE(QFileInfo::exists(final()));
        EXPECT_TRUE(QFileInfo::exists(temporary()));
    }
}

} // namespace
} // namespace tamberlo::updater
