// The tool download window in-process against the test server: its parts,
// its ticks, the end-of-task steps for good and bad tools, closing it early,
// addresses that are never fetched and the end of the program's task record.
#include "common/files.h"
#include "common/gbk.h"
#include "launcher/catalogue/tooldownloadform.h"
#include "launcher/catalogue/tooldownloads.h"
#include "launcher/catalogue/tooldownloadwindow.h"
#include "platform/downloadsession.h"
#include "platform/signatureblock.h"
#include "skin/skinhyperlink.h"
#include "skin/skinlabel.h"
#include "skin/skinprogressbar.h"
#include "support/fakedialogs.h"
#include "support/recordingshell.h"
#include "support/signedcopy.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"
#include "updater/printqt.h"
#include "updater/waitfor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace tamberlo::launcher {
namespace {

using test::FakeDialogs;
using test::RecordingShell;
using test::TempRunDir;
using test::TestHttpServer;
using test::waitFor;

// SetUp writes this into gjxgx.ini, and the form tests expect it back as the link's target. A
// click is checked through RecordingShell's list, so the tests compare the string itself.
const QString kFeedback = QStringLiteral("http://127.0.0.1:9/feedback/");
// Expected when a transfer breaks off and also when the address is one that is not fetched at all.
const QString kThreadFailed = QStringLiteral("下载线程异常结束！");
// Expected when a .tmp file from an earlier try already lies at the download's place.
const QString kFileExists = QStringLiteral("文件已存在！存在同名文件");

// Makes a fixed byte pattern: index 0 gives 11, index 1 gives 48, index 7 gives 270 % 253 = 17. It
// repeats after 253 bytes, so a lost, doubled or shifted piece shows in a whole-file comparison
// unless its length is a multiple of 253. The loop writes each byte, so the uninitialized buffer
// is never read.
QByteArray payload(qsizetype size) {
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char((i * 37 + 11) % 253);
    return b;
}

// Finds the first visible download form among the top-level widgets. A hidden form does not count,
// and null means that no window is up, which callers use as a check of its own.
ToolDownloadForm* openForm() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<ToolDownloadForm*>(w); form && form->isVisible())
            return form;
    return nullptr;
}

// Threads of the download manager still alive in this process.
int downloadThreads() {
    int n = 0;
    for (const QString& tid :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The kernel gives a thread's name here with a newline at the end, hence the trim below. A
        // thread that ends between the listing and this open cannot be read and is simply not
        // counted.
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "tamberlo-dl")
            ++n;
    }
    return n;
}

// Sees the download window's first show event, however soon the window
// closes again; polling for it can miss a window that is up for less than
// one look (a fast local download under Wine).
class ShowWatch : public QObject {
public:
    // The callback runs inside the event filter, while the Show event is being delivered, so it
    // must not block or destroy the form.
    explicit ShowWatch(std::function<void(ToolDownloadForm&)> whenShown = {})
        : whenShown_(std::move(whenShown)) {
        // A filter on the application object sees the events of all widgets in the main thread, so
        // the form need not exist yet when the watch is made. QObject's destructor takes the
        // filter out again.
        qApp->installEventFilter(this);
    }
    bool seen() const { return seen_; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !seen_)
            if (auto* form = qobject_cast<ToolDownloadForm*>(watched)) {
                // Set before the callback runs, so a further Show event caused by the callback
                // cannot call it a second time.
                seen_ = true;
                if (whenShown_)
                    whenShown_(*form);
            }
        // False passes the event on, so the window is shown as if nobody watched.
        return false;
    }

private:
    std::function<void(ToolDownloadForm&)> whenShown_;
    bool seen_ = false;
};

// Closes the window from its modal loop, as a user would.
void closeOnceOpen(ToolDownloadForm& form) {
    // The call comes from within the Show event, before the modal loop has begun. Queued, the
    // close waits until that loop handles events; a direct call would close the window before it
    // is modal.
    QMetaObject::invokeMethod(&form, &QWidget::close, Qt::QueuedConnection);
}

// Each test gets its own server, run directory and key pairs, but the session behind
// ToolDownloads::instance() is shared by the whole process. A test must therefore leave it idle,
// which TearDown sees to.
class ToolDownloadWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The keys have to exist before the deployment is written, as the publisher's public key
        // goes into it. The stranger's key is left out of it, so a tool signed with that key has a
        // well-formed signature from the wrong signer.
        publisher = signature::generateKeyPair();
        stranger = signature::generateKeyPair();
        run.writeDeployment(
            server->baseUrl(),
            QStringLiteral("Publisher=%1\n").arg(signature::encodePublicKey(publisher.publicKey)));
        setFeedback(kFeedback);
        QDir().mkpath(run.file(QStringLiteral("tool")));
    }

    // No test leaves a task behind: a stalled one ends when the server goes.
    void TearDown() override {
        DownloadSession& session = ToolDownloads::instance().session();
        if (session.busy())
            server.reset();
        // The wait turns the event loop so that the task can finish its steps while the fixture is
        // still alive. A task left running would be shown by the next test's window in place of
        // that test's own download.
        EXPECT_TRUE(waitFor([&] { return !session.busy(); }, 15000));
        // Deleting null does nothing, so this needs no check when the window has already gone.
        delete openForm();
    }

    // Must run before a form is made for the address to reach its link; the feedback test calls it
    // ahead of each new form for that reason. The text is stored as GBK, not UTF-8.
    void setFeedback(const QString& address) {
        run.writeBytes(QStringLiteral("gjxgx.ini"),
                       toGbk(QStringLiteral("[其他]\r\n反馈地址=%1\r\n").arg(address)));
    }

    static QByteArray signedWith(const QByteArray& bytes, const signature::SecretKey& key) {
        return test::signedBytes(bytes, key);
    }

    PendingDownload pendingFor(const std::string& path, int n) const {
        return {server->url(path), target(n)};
    }
    // Pads the number to two digits: 3 gives tool/c03.exe and 13 gives tool/c13.exe. Tests that
    // compare names spell the server path the same way by hand.
    QString target(int n) const {
        return run.file(QStringLiteral("tool/c%1.exe").arg(n, 2, 10, QLatin1Char('0')));
    }
    // The lambda holds the fixture's address and may be called after the window has closed, since
    // a task outlives its window. TearDown's wait keeps the fixture alive long enough.
    ToolDownloadHooks hooks() {
        return {[this] { ++reloads; }};
    }
    // Also checks the title and icon of each recorded box while collecting the texts, so a test
    // that compares messages() covers these as well.
    QStringList messages() const {
        QStringList out;
        for (const auto& m : dialogs.plain) {
            EXPECT_EQ(m.title, QStringLiteral("Tamberlo"));
            EXPECT_EQ(m.icon, PlainIcon::Error);
            out << m.text;
        }
        return out;
    }

    // Opens the window modally over `owner` as the catalogue does; whenShown
    // runs as the window is shown, before its modal loop turns, so it sees
    // the window even when the task ends at once. Returns when the window
    // has closed.
    void runWindow(const PendingDownload& pending,
                   const std::function<void(ToolDownloadForm&)>& whenShown = {},
                   ToolDownloadHooks windowHooks = {}) {
        ShowWatch shown(whenShown);
        bool timedOut = false;
        QTimer guard;
        guard.setSingleShot(true);
        // Fires inside the window's modal loop. Closing the form lets execToolDownloadWindow
        // return, so a window that stays open fails the test after 20 seconds and does not hang
        // the run.
        QObject::connect(&guard, &QTimer::timeout, [&] {
            timedOut = true;
            if (ToolDownloadForm* form = openForm())
                form->close();
        });
        guard.start(20000);
        // Hooks without a reload routine are replaced by the fixture's, which count in reloads.
        // The condition is evaluated before the move, so testing windowHooks here is sound.
        execToolDownloadWindow(&owner, pending,
                               windowHooks.reloadList ? std::move(windowHooks) : hooks());
        EXPECT_TRUE(shown.seen());
        EXPECT_FALSE(timedOut) << "the window did not close itself";
    }

    // Held by pointer so that TearDown can end the server ahead of the other members while a task
    // still hangs on it.
    std::unique_ptr<TestHttpServer> server = std::make_unique<TestHttpServer>();
    TempRunDir run;
    FakeDialogs dialogs;
    RecordingShell shell;
    QWidget owner;
    signature::KeyPair publisher;
    signature::KeyPair stranger;
    // Counts calls of the fixture's own hook. Tests that loop over cases set it back to zero for
    // each one.
    int reloads = 0;
};

TEST_F(ToolDownloadWindowTest, PartsAndTaskSettingsAsTheWindowIsMade) {
    // The server holds its answer and the test turns no event loop, so the one-second timer cannot
    // tick and the parts are seen exactly as the constructor left them.
    server->stall("/tools/c03.exe");
    ToolDownloadForm form(&owner, pendingFor("/tools/c03.exe", 3), hooks(),
                          ToolDownloads::instance());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("工具箱下载工具"));
    EXPECT_EQ(form.size(), QSize(380, 202));
    EXPECT_FALSE(form.hasSkinPicture());
    EXPECT_EQ(form.backgroundColour(), 0xFEFFFFFFu);
    EXPECT_EQ(form.styleFlags(), titleflag::Title);
    EXPECT_EQ(form.titleButton(titleflag::Close), nullptr);
    EXPECT_EQ(form.parentWidget(), &owner);

    auto* bar = form.findChild<SkinProgressBar*>(QStringLiteral("进度条"));
    auto* percent = form.findChild<SkinLabel*>(QStringLiteral("百分比标签"));
    auto* link = form.findChild<SkinHyperlink*>(QStringLiteral("反馈问题"));
    auto* timer = form.findChild<QTimer*>(QStringLiteral("时钟2"));
    ASSERT_TRUE(bar && percent && link && timer);
    EXPECT_EQ(bar->geometry(), QRect(15, 45, 348, 25));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->position(), 0);
    // The percent label lies exactly over the bar, so its text appears on top of it; the two
    // rectangles have to change together.
    EXPECT_EQ(percent->geometry(), bar->geometry());
    // The text from before the first tick. Ticks write a different wording, 已完成, as the tick test
    // expects.
    EXPECT_EQ(percent->text(), QStringLiteral("已成为：0%"));
    EXPECT_TRUE(percent->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(link->geometry(), QRect(314, 8, 60, 20));
    EXPECT_EQ(link->text(), QStringLiteral("反馈问题"));
    EXPECT_EQ(link->toolTip(), QStringLiteral("如无法下载请点这里反馈情况"));
    EXPECT_EQ(link->target(), kFeedback);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(timer->isActive());

    const QStringList expected = {QStringLiteral("正在下载文件名：c03.exe"),
                                  QStringLiteral("下载文件的大小："),
                                  QStringLiteral("已完成文件大小："),
                                  QStringLiteral("下载文件速度："), QStringLiteral("剩余时间：")};
    for (int i = 0; i < 5; ++i) {
        auto* label = form.findChild<SkinLabel*>(QStringLiteral("信息标签%1").arg(i + 1));
        ASSERT_NE(label, nullptr) << i;
        // Rows are 22 apart and 20 high: the first starts at 83, the fifth at 83 + 88 = 171 and
        // ends at 191, within the window's height of 202.
        EXPECT_EQ(label->geometry(), QRect(15, 83 + 22 * i, 348, 20));
        EXPECT_EQ(label->text(), expected[i]);
    }

    // Making the form has already started the task, without show() being called, so its settings
    // can be read here.
    const TaskSettings& s = ToolDownloads::instance().session().taskSettings();
    EXPECT_EQ(s.transferFlags, 4096);
    EXPECT_EQ(s.address, server->url("/tools/c03.exe"));
    // The transfer goes to a .tmp name beside the target. The final name appears only after the
    // signature check, so a file there has passed it.
    EXPECT_EQ(s.localFile, target(3) + QStringLiteral(".tmp"));
    EXPECT_TRUE(bool(s.eventRoutine));
    EXPECT_EQ(s.threadCount, 1);
    EXPECT_EQ(s.speedLimit, 0);
    EXPECT_EQ(s.connectTimeoutMs, 2000);
    EXPECT_EQ(s.answerTimeoutMs, 2000);
    EXPECT_EQ(s.stopWaitMs, 100);
    EXPECT_EQ(s.blockSize, 20480);
    EXPECT_EQ(s.option9, 20000); // not the window's to set
    EXPECT_EQ(s.userName, QStringLiteral("anonymous"));
}

TEST_F(ToolDownloadWindowTest, FeedbackLinkOpensOnlyWebAddresses) {
    server->stall("/tools/c01.exe");
    const std::vector<std::pair<QString, bool>> cases = {
        {kFeedback, true},
        {QStringLiteral("https://example.org/fk"), true},
        {QStringLiteral("file:///etc/passwd"), false},
        {QString(), false},
    };
    for (const auto& [address, opens] : cases) {
        SCOPED_TRACE(address.toStdString());
        setFeedback(address);
        // The shell's list grows over the cases, so the test compares its length before and after
        // the click instead of expecting a fixed count.
        const QStringList before = shell.openedAddresses();
        ToolDownloadForm form(nullptr, pendingFor("/tools/c01.exe", 1), hooks(),
                              ToolDownloads::instance());
        form.findChild<SkinHyperlink*>(QStringLiteral("反馈问题"))->click();
        const QStringList after = shell.openedAddresses();
        EXPECT_EQ(after.size() - before.size(), opens ? 1 : 0);
        if (opens) {
            EXPECT_EQ(after.last(), address);
        }
    }
}

TEST_F(ToolDownloadWindowTest, TickShowsTheTaskNumbers) {
    // Half of 200000 bytes arrives, then the server holds the rest.
    server->stallAfter("/tools/c02.exe", payload(200000), 100000);
    ToolDownloadForm form(nullptr, pendingFor("/tools/c02.exe", 2), hooks(),
                          ToolDownloads::instance());
    // Shown without a modal loop; waitFor turns the events that let the timer tick.
    form.show();
    auto* percent = form.findChild<SkinLabel*>(QStringLiteral("百分比标签"));
    auto* bar = form.findChild<SkinProgressBar*>(QStringLiteral("进度条"));
    auto label = [&](int i) {
        return form.findChild<SkinLabel*>(QStringLiteral("信息标签%1").arg(i))->text();
    };
    // 100000 of 200000 bytes make 50%, and the held-back rest keeps the number there, so the wait
    // cannot miss it by arriving late.
    ASSERT_TRUE(waitFor([&] { return percent->text() == QStringLiteral("已完成：50%"); }, 8000))
        << percent->text().toStdString();
    EXPECT_EQ(bar->position(), 50);
    EXPECT_EQ(label(1), QStringLiteral("正在下载文件名：c02.exe"));
    // 200000 bytes are 0.19 MB and the half 0.095 MB when divided by 1048576, which one decimal
    // shows as 0.2 and 0.1. Dividing by a million gives the same texts, so the test does not
    // settle which is used.
    EXPECT_EQ(label(2), QStringLiteral("下载文件的大小：0.2MB"));
    EXPECT_EQ(label(3), QStringLiteral("已完成文件大小：0.1MB"));
    // Speed and remaining time depend on the machine, so only the fixed parts of these texts are
    // compared.
    EXPECT_TRUE(label(4).startsWith(QStringLiteral("下载文件速度：")));
    EXPECT_TRUE(label(4).endsWith(QStringLiteral(" kb/s")));
    EXPECT_TRUE(label(5).startsWith(QStringLiteral("剩余时间：")));
}

// WronglySigned carries the stranger's signature. CutShort is properly signed but arrives
// incomplete, so it is the transfer that fails there and not the signer.
enum class Tool { Good, Unsigned, WronglySigned, CutShort };

struct EndCase {
    const char* what;
    Tool tool;
    // Stands for the rename as well: the test expects the final file in place exactly when the
    // tool was started.
    bool started;
    QStringList messages;
};

TEST_F(ToolDownloadWindowTest, EndOfTaskStepsForGoodAndBadTools) {
    // A tool refused for its signature ends without any message box; only the broken transfer
    // reports one. The empty lists are expectations, not gaps.
    const std::vector<EndCase> cases = {
        {"good", Tool::Good, true, {}},
        {"unsigned", Tool::Unsigned, false, {}},
        {"wrongly signed", Tool::WronglySigned, false, {}},
        {"cut short", Tool::CutShort, false, {kThreadFailed}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        const std::string path = "/tools/c" + std::to_string(10 + n) + ".exe";
        // The length differs by case, 60001 to 60004 bytes before signing, so a file mixed up with
        // another case's would not compare equal.
        const QByteArray plain = payload(60000 + n);
        QByteArray served;
        switch (c.tool) {
        case Tool::Good:
            served = signedWith(plain, publisher.secretKey);
            server->serve(path, served);
            break;
        case Tool::Unsigned:
            served = plain;
            server->serve(path, served);
            break;
        case Tool::WronglySigned:
            served = signedWith(plain, stranger.secretKey);
            server->serve(path, served);
            break;
        case Tool::CutShort:
            served = signedWith(plain, publisher.secretKey);
            server->cutShort(path, served, 30000);
            break;
        }
        dialogs.plain.clear();
        reloads = 0;
        // Starts are recorded over all cases, so each case measures from the count it finds.
        const size_t startsBefore = shell.starts().size();
        const QString final = target(10 + n);
        const QString temporary = final + QStringLiteral(".tmp");

        runWindow(pendingFor(path, 10 + n), [&](ToolDownloadForm& form) {
            EXPECT_EQ(form.windowModality(), Qt::WindowModal);
        });

        EXPECT_FALSE(ToolDownloads::instance().session().busy());
        // The list is reloaded once whatever the outcome, also after a refused tool or a broken
        // transfer.
        EXPECT_EQ(reloads, 1);
        EXPECT_EQ(messages(), c.messages);
        const auto starts = shell.starts();
        if (c.started) {
            EXPECT_EQ(readWholeFile(final), served);
            EXPECT_FALSE(QFileInfo::exists(temporary));
            // A newly written file is normally not executable on Linux, so the bit has to be set
            // before the tool can be started.
            EXPECT_TRUE(QFileInfo(final).isExecutable());
            ASSERT_EQ(starts.size(), startsBefore + 1);
            EXPECT_EQ(starts.back().path, final);
            EXPECT_TRUE(starts.back().arguments.isEmpty());
        } else {
            EXPECT_FALSE(QFileInfo::exists(final));
            // A refused tool is not deleted. It keeps its temporary name, whole if the signature
            // was the reason and partial if the transfer broke off.
            ASSERT_TRUE(QFileInfo::exists(temporary));
            if (c.tool == Tool::CutShort)
                EXPECT_LT(QFileInfo(temporary).size(), served.size());
            else
                EXPECT_EQ(readWholeFile(temporary), served);
            EXPECT_EQ(starts.size(), startsBefore);
        }
    }
}

TEST_F(ToolDownloadWindowTest, ClosedEarlyTheTaskRunsOnAndItsStepsStillRun) {
    const QByteArray tool = signedWith(payload(50000), publisher.secretKey);
    server->serve("/tools/c04.exe", tool);
    // Long enough for the window to close while the task still waits, yet under the 2000 ms answer
    // timeout that the settings test expects. Raising it beyond that risks a timeout instead of a
    // late answer.
    server->delay("/tools/c04.exe", 1500);

    runWindow(pendingFor("/tools/c04.exe", 4), closeOnceOpen);
    EXPECT_EQ(openForm(), nullptr);
    EXPECT_TRUE(ToolDownloads::instance().session().busy());
    EXPECT_TRUE(shell.starts().empty());

    ASSERT_TRUE(waitFor([] { return !ToolDownloads::instance().session().busy(); }, 15000));
    // There is no further wait here: reload, rename and start must all have happened by the time
    // busy() turns false.
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(readWholeFile(target(4)), tool);
    const auto starts = shell.starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].path, target(4));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ToolDownloadWindowTest, SecondWindowWhileATaskRunsShowsThatTaskAndStartsNothing) {
    const QByteArray tool = signedWith(payload(50000), publisher.secretKey);
    server->serve("/tools/c05.exe", tool);
    server->delay("/tools/c05.exe", 1500);
    server->serve("/tools/c06.exe", tool);

    runWindow(pendingFor("/tools/c05.exe", 5), closeOnceOpen);
    // The rest depends on this. With the session idle, the second window would start its own
    // download and the test would show nothing about sharing.
    ASSERT_TRUE(ToolDownloads::instance().session().busy());
    int secondReloads = 0;
    // The second window closes when the running task has ended.
    ShowWatch shown;
    execToolDownloadWindow(&owner, pendingFor("/tools/c06.exe", 6), {[&] { ++secondReloads; }});
    EXPECT_TRUE(shown.seen());

    EXPECT_FALSE(ToolDownloads::instance().session().busy());
    EXPECT_EQ(reloads, 1);
    // The task keeps the hooks of the window that started it, so the second window's routine is
    // not called although that window is open when the task ends.
    EXPECT_EQ(secondReloads, 0);
    EXPECT_EQ(readWholeFile(target(5)), tool);
    EXPECT_FALSE(QFileInfo::exists(target(6)));
    EXPECT_FALSE(QFileInfo::exists(target(6) + QStringLiteral(".tmp")));
    const auto paths = server->requestedPaths();
    // c06 is served properly, so a request for it would succeed and be listed here; its absence
    // shows that the second window asked for nothing.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/tools/c06.exe"), 0);
    const auto starts = shell.starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].path, target(5));
}

TEST_F(ToolDownloadWindowTest, AddressesOtherThanWebAndFtpEndLikeAFailedTransfer) {
    // The local file is signed by the publisher, so the signature check could not be what keeps it
    // out. Only the refusal of its address explains why no tool appears.
    const QByteArray tool = signedWith(payload(4096), publisher.secretKey);
    run.writeBytes(QStringLiteral("elsewhere/c07.exe"), tool);
    const QString local = run.file(QStringLiteral("elsewhere/c07.exe"));
    for (const QString& source : {QString(), QStringLiteral("file://") + local, local,
                                  QStringLiteral("c07.exe"), QStringLiteral("scp://h/c07.exe")}) {
        SCOPED_TRACE(source.toStdString());
        dialogs.plain.clear();
        reloads = 0;
        // All cases share target(7). That works because none of them may create the final or the
        // temporary file, which the checks below confirm each time.
        runWindow({source, target(7)});
        EXPECT_EQ(messages(), QStringList{kThreadFailed});
        EXPECT_EQ(reloads, 1);
        EXPECT_FALSE(QFileInfo::exists(target(7)));
        EXPECT_FALSE(QFileInfo::exists(target(7) + QStringLiteral(".tmp")));
    }
    EXPECT_TRUE(server->requestedPaths().empty());
    EXPECT_TRUE(shell.starts().empty());
}

// A server's address with blanks, braces and the like is fetched as a
// browser or curl would ask for it, not dropped.
TEST_F(ToolDownloadWindowTest, OddAddressesAreSentPercentEncoded) {
    const QByteArray tool = signedWith(payload(20000), publisher.secretKey);
    // A percent sign stays when two hex digits follow and becomes %25 otherwise: 100%.exe is sent
    // as 100%25.exe, while %E5%B7%A5 goes out unchanged and reaches the server as 工. Encoding it
    // again would ask for a different file.
    const struct {
        const char* written; // in the server's list
        const char* asked;   // the path the server sees, decoded
        const char* sent;    // the address handed to the download manager
    } cases[] = {
        {"/tools/QQ tool.exe", "/tools/QQ tool.exe", "/tools/QQ%20tool.exe"},
        {"/tools/{a}^`b`.exe", "/tools/{a}^`b`.exe", "/tools/%7Ba%7D%5E%60b%60.exe"},
        {"/tools/<q>\"x\".exe", "/tools/<q>\"x\".exe", "/tools/%3Cq%3E%22x%22.exe"},
        {"/tools/100%.exe", "/tools/100%.exe", "/tools/100%25.exe"},
        {"/tools/%E5%B7%A5.exe", "/tools/工.exe", "/tools/%E5%B7%A5.exe"},
    };
    int n = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        ++n;
        server->serve(c.asked, tool);
        dialogs.plain.clear();
        const size_t startsBefore = shell.starts().size();
        // The address is joined from raw text so that the odd characters reach the window as
        // written. The local name comes from target(n) and does not depend on them.
        runWindow({server->baseUrl() + QString::fromUtf8(c.written), target(n)});
        // The settings can still be read after the task has ended and show the address as it was
        // handed over.
        EXPECT_EQ(ToolDownloads::instance().session().taskSettings().address,
                  server->baseUrl() + QString::fromUtf8(c.sent));
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(readWholeFile(target(n)), tool);
        EXPECT_EQ(shell.starts().size(), startsBefore + 1);
    }
    // Still not an address: a blank in the host.
    dialogs.plain.clear();
    // Percent-encoding cannot mend a host name, so this ends with the same message as an address
    // of an unsupported kind.
    runWindow({QStringLiteral("http://bad host/c.exe"), target(n + 1)});
    EXPECT_EQ(messages(), QStringList{kThreadFailed});
}

// Info label 1 shows a file name of any length shortened to the label.
TEST_F(ToolDownloadWindowTest, LongFileNameIsShortenedInItsMiddle) {
    const std::string path = "/tools/" + std::string(5000, 'x') + ".exe";
    server->stall(path);
    // The target is c03.exe but the label is expected to show the x's, so the shown name comes
    // from the address and not from the local file.
    ToolDownloadForm form(nullptr, {server->url(path), target(3)}, hooks(),
                          ToolDownloads::instance());
    auto* label = form.findChild<SkinLabel*>(QStringLiteral("信息标签1"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("正在下载文件名：xxx")));
    // Start and end of the name both survive, so the cut lies between them and the file's
    // extension stays readable.
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("xx.exe")));
    // Measured with the label's own font, since the number of characters that fit depends on it.
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
}

namespace {
// Writes "close" into a log when the watched window closes.
class CloseLog : public QObject {
public:
    CloseLog(std::function<void()> onClose) : onClose_(std::move(onClose)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // Runs while the Close event is on its way to the window, so the log records the state at
        // closing time; false below lets the window close.
        if (event->type() == QEvent::Close)
            onClose_();
        return false;
    }

private:
    std::function<void()> onClose_;
};
} // namespace

// The end-of-task steps in their order: check, rename, reload, start, close.
// A rename that fails after a passed check starts nothing and leaves the
// temporary file; the reload then finds no tool file ("未下载").
TEST_F(ToolDownloadWindowTest, EndOfTaskStepsRunInOrder) {
    const QByteArray tool = signedWith(payload(40000), publisher.secretKey);
    const struct {
        const char* what;
        bool renameFails;
        QStringList steps;
    } cases[] = {
        {"renamed", false, {"reload: in place, not started", "close: started"}},
        {"rename fails", true, {"reload: not in place, not started", "close: not started"}},
    };
    // The cases use c41.exe and c42.exe, so the directory put in the way of the second does not
    // touch the first.
    int n = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        const std::string path = "/tools/c" + std::to_string(n) + ".exe";
        server->serve(path, tool);
        const QString final = target(n);
        const QString temporary = final + QStringLiteral(".tmp");
        // A directory that is not empty cannot be replaced by a file.
        if (c.renameFails)
            run.writeBytes(QStringLiteral("tool/c%1.exe/keep").arg(n), "x");
        const size_t startsBefore = shell.starts().size();
        // Describes what has happened by the time of a step. For "reload" it gives, say, "reload:
        // in place, not started". It asks isFile() because in the failing case a directory bears
        // the final name, and a mere existence check would call that in place.
        const auto state = [&](const char* step) {
            return QString::fromLatin1(step) +
                   (QString(step) == "reload"
                        ? (QFileInfo(final).isFile() ? QStringLiteral(": in place")
                                                     : QStringLiteral(": not in place"))
                        : QString()) +
                   (shell.starts().size() > startsBefore ? QStringLiteral(", started")
                                                         : QStringLiteral(", not started"));
        };
        QStringList steps;
        // state("close") yields "close, started"; the replacement turns it into "close: started",
        // the form used in the table.
        CloseLog closeLog([&] { steps << state("close").replace(QStringLiteral(", "), ": "); });
        dialogs.plain.clear();
        // The form is created inside the call, so the close log can only be attached once it is
        // shown. The hook passed here replaces the fixture's, and reloads stays untouched.
        runWindow(pendingFor(path, n),
                  [&](ToolDownloadForm& form) { form.installEventFilter(&closeLog); },
                  {[&] { steps << state("reload"); }});
        // The list comparison fixes both order and number: a second reload or close would add an
        // entry and fail the test.
        EXPECT_EQ(steps, c.steps);
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(QFileInfo::exists(temporary), c.renameFails);
        if (c.renameFails) {
            EXPECT_EQ(readWholeFile(temporary), tool);
            EXPECT_EQ(shell.starts().size(), startsBefore);
        } else {
            EXPECT_EQ(shell.starts().back().path, final);
        }
    }
}

TEST_F(ToolDownloadWindowTest, LeftoverTemporaryFileIsReportedAndReplaced) {
    const QByteArray tool = signedWith(payload(30000), publisher.secretKey);
    server->serve("/tools/c08.exe", tool);
    run.writeBytes(QStringLiteral("tool/c08.exe.tmp"), "left over from an earlier try");
    runWindow(pendingFor("/tools/c08.exe", 8));
    // The message does not stop the download: the checks below expect the new tool to be in place
    // and started.
    EXPECT_EQ(messages(), QStringList{kFileExists});
    // Comparing the whole file shows that the leftover's bytes were neither kept in front nor
    // taken as a part already fetched.
    EXPECT_EQ(readWholeFile(target(8)), tool);
    EXPECT_EQ(shell.starts().size(), 1u);
}

// The program's task record goes at exit: a running transfer is stopped,
// no manager thread is left and the routine is not called any more.
TEST_F(ToolDownloadWindowTest, DestroyedSessionLeavesNoThreadBehind) {
    if (!QFileInfo::exists(QStringLiteral("/proc/self/task")))
        GTEST_SKIP() << "threads are counted through /proc/self/task (Linux)";
    server->stallAfter("/tools/c09.exe", payload(100000), 40000);
    // Declared outside the session's scope, so the routine would still have a valid variable to
    // write to while the session is being destroyed.
    bool ended = false;
    {
        // A session of the test's own, as the shared one cannot be destroyed at a chosen moment.
        // Leaving this scope ends it in the middle of a transfer.
        DownloadSession session;
        QObject::connect(&session, &DownloadSession::taskEnded, [&] { ended = true; });
        ASSERT_TRUE(session.start(server->url("/tools/c09.exe"), target(9) + ".tmp"));
        ASSERT_TRUE(waitFor([&] { return session.queryDoneLength() == 40000; }));
        // Shows that the count does see a running manager thread. Without it, the zero expected
        // below would also pass if the thread's name no longer matched.
        EXPECT_GT(downloadThreads(), 0);
    }
    EXPECT_TRUE(waitFor([] { return downloadThreads() == 0; }, 5000)) << downloadThreads();
    // Gives a call that is already queued the time to arrive; checking at once could miss it.
    test::spinEvents(200);
    EXPECT_FALSE(ended);
}

} // namespace
} // namespace tamberlo::launcher
