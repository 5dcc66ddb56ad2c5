// The new-version window against the test server: its states, the failure
// box, the kept copy of the content, the spinner, the button and closing.
#include "common/deployment.h"
#include "common/files.h"
#include "common/gbk.h"
#include "common/rundir.h"
#include "launcher/windows/newversioncontent.h"
#include "launcher/windows/newversiondialog.h"
#include "launcher/windows/newversionwindow.h"
#include "printqt.h"
#include "support/fakedialogs.h"
#include "support/recordingshell.h"
#include "support/temprundir.h"
#include "support/testhttpserver.h"
#include "waitfor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace tamberlo::launcher {
namespace {

using test::FakeDialogs;
using test::RecordingShell;
using test::TempRunDir;
using test::TestHttpServer;
using test::waitFor;

// The path the window fetches its content from; each test that opens a window serves it first.
const std::string kContentPath = "/kestrin/kestringxnr.txt";
const QString kManual = QStringLiteral("http://127.0.0.1:9/download/");

// Each test gets its own server, run directory and main window. SetUp writes the server's address
// into the deployment before a test creates its window. The main window has a fixed place because
// the balloon tip's position is checked against it.
class NewVersionWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        run.writeDeployment(server.baseUrl());
        mainWindow.setGeometry(120, 60, 640, 480);
        mainWindow.show();
    }

    // Writes the version file as GBK with Windows line ends. A null release time leaves its line
    // out, which differs from an empty value.
    void writeUpdateInfo(const QString& version, const QString& releaseTime,
                         const QString& manual = kManual) {
        QString ini = QStringLiteral("[版本]\r\n服务器最新版本=%1\r\n").arg(version);
        if (!releaseTime.isNull())
            ini += QStringLiteral("更新时间=%1\r\n").arg(releaseTime);
        ini += QStringLiteral("手动下载地址=%1\r\n").arg(manual);
        run.writeBytes(QStringLiteral("gjxgx.ini"), toGbk(ini));
    }

    // Finds a control by its object name; a missing one is reported under that name, so that a
    // renamed control is easy to tell from a wrong state.
    template <typename T> static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QPushButton* button(QWidget* w) { return child<QPushButton>(w, "按钮1"); }
    static QPlainTextEdit* edit(QWidget* w) { return child<QPlainTextEdit>(w, "编辑框1"); }
    static QLabel* spinner(QWidget* w) { return child<QLabel>(w, "标签3"); }
    static QTimer* timer(QWidget* w) { return child<QTimer>(w, "时钟1"); }
    // The button is disabled while the content is fetched and while the failure box is up, so its
    // being enabled marks the end of both the good and the failed path.
    static bool ready(QWidget* w) { return button(w)->isEnabled(); }

    QByteArray keptCopy() const { return readWholeFile(run.file(QStringLiteral("toolgxnr.txt"))); }

    // Members are destroyed from the last to the first: the main window goes before the dialogs,
    // the shell, the run directory and the server it may still use.
    TestHttpServer server;
    TempRunDir run;
    FakeDialogs dialogs;
    RecordingShell shell;
    QWidget mainWindow;
};

TEST_F(NewVersionWindowTest, ShowsVersionReleaseTimeAndContent) {
    writeUpdateInfo(QStringLiteral("v4.1.0"), QStringLiteral("2026年12月1日"));
    const QByteArray content = toGbk(QStringLiteral("1. 新的皮肤\r\n2. 更快的下载"));
    // The length is given because the bytes begin with a NUL, where a plain string would end: 1
    // for the NUL and 13 for the text make 14.
    server.serve(kContentPath, content + QByteArray("\0after the end", 14));

    NewVersionWindow window(&mainWindow);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" 发现最新版本 - [v4.1.0]"));
    EXPECT_EQ(window.size(), QSize(300, 259));
    EXPECT_EQ(child<QLabel>(&window, "标签2")->text(), QStringLiteral("2026年12月1日"));
    EXPECT_EQ(child<QLabel>(&window, "标签1")->text(), QStringLiteral("发布时间："));

    ASSERT_TRUE(waitFor([&] { return ready(&window); }));
    // The served text has \r\n between its lines, while the edit box gives back \n.
    EXPECT_EQ(edit(&window)->toPlainText(), QStringLiteral("1. 新的皮肤\n2. 更快的下载"));
    EXPECT_TRUE(edit(&window)->isEnabled());
    EXPECT_FALSE(spinner(&window)->isVisible());
    EXPECT_FALSE(timer(&window)->isActive());
    EXPECT_TRUE(dialogs.skin.empty());
    // The copy holds the content up to the first NUL, as bytes.
    EXPECT_EQ(keptCopy(), content);
}

// No gjxgx.ini is written here, so both the title and the release time have to fall back. The
// content is still served, and the last wait lets the fetch end while the window exists.
TEST_F(NewVersionWindowTest, MissingUpdateInfoGivesEmptyVersionAndUnknownTime) {
    server.serve(kContentPath, QByteArray("x"));
    NewVersionWindow window(&mainWindow);
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" 发现最新版本 - []"));
    EXPECT_EQ(child<QLabel>(&window, "标签2")->text(), QStringLiteral("无法获取。"));
    EXPECT_TRUE(waitFor([&] { return ready(&window); }));
}

TEST_F(NewVersionWindowTest, FailedOrEmptyFetchShowsTheFailureBoxAndKeepsAnEmptyCopy) {
    writeUpdateInfo(QStringLiteral("v4.1.0"), QStringLiteral("today"));
    // Two error answers and one success with nothing in it: the body for 200 starts with a NUL,
    // and content counts up to the first NUL, so "\0x" is as good as empty.
    for (const int status : {404, 500, 200}) {
        SCOPED_TRACE(status);
        server.serve(kContentPath,
                     QByteArray(status == 200 ? "\0x" : "gone", status == 200 ? 2 : 4), status);
        // With an old copy in place, the empty file found at the end shows that the failure
        // overwrote it, not merely that nothing was written.
        run.writeBytes(QStringLiteral("toolgxnr.txt"), "old content");
        dialogs.skin.clear();

        NewVersionWindow window(&mainWindow);
        window.show();
        // The controls are enabled again once the box is answered, so their state has to be taken
        // inside the box call and checked later.
        bool controlsDisabledDuringBox = false;
        dialogs.whileShown = [&](const SkinMessageOptions&) {
            controlsDisabledDuringBox = !edit(&window)->isEnabled() &&
                                        !button(&window)->isEnabled() &&
                                        !child<QLabel>(&window, "超级链接框1")->isEnabled();
        };
        ASSERT_TRUE(waitFor([&] { return ready(&window); }));
        ASSERT_EQ(dialogs.skin.size(), 1u);
        const SkinMessageOptions& box = dialogs.skin.front();
        EXPECT_EQ(box.text, kFetchFailedText);
        EXPECT_EQ(box.title, QStringLiteral("Tamberlo"));
        EXPECT_EQ(box.icon, 16);
        EXPECT_TRUE(box.beep);
        EXPECT_EQ(box.buttonSet, 0);
        EXPECT_EQ(box.defaultButton, 1);
        EXPECT_EQ(box.owner, &window);
        EXPECT_TRUE(box.centreOnOwner);
        EXPECT_TRUE(box.ownLook);
        // The mask drops the top byte, so that the colour is compared without its alpha.
        EXPECT_EQ(box.background & 0xFFFFFF, 0xECECECu);
        EXPECT_EQ(box.opacity, 200);
        EXPECT_EQ(box.styleFlags, 7);
        EXPECT_EQ(box.showEffect, 5);
        EXPECT_EQ(box.closeEffect, 6);
        EXPECT_TRUE(controlsDisabledDuringBox);

        EXPECT_TRUE(edit(&window)->isEnabled());
        EXPECT_EQ(edit(&window)->toPlainText(),
                  QString(kFetchFailedText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_TRUE(QFileInfo::exists(run.file(QStringLiteral("toolgxnr.txt"))));
        EXPECT_TRUE(keptCopy().isEmpty());
        dialogs.whileShown = nullptr;
    }
}

TEST_F(NewVersionWindowTest, SpinnerTurnsThroughItsFramesEveryTenthOfASecond) {
    server.serve(kContentPath, QByteArray("content"));
    // At 100 ms a step, the delay of 900 ms gives about nine changes of caption, enough to go
    // round the four frames twice; the test asks for at least five.
    server.delay(kContentPath, 900);
    NewVersionWindow window(&mainWindow);
    window.show();
    EXPECT_EQ(timer(&window)->interval(), 100);
    const QStringList expected = {QStringLiteral("- 正在获取最新版本信息。。"),
                                  QStringLiteral("/ 正在获取最新版本信息。。"),
                                  QStringLiteral("| 正在获取最新版本信息。。"),
                                  QStringLiteral("\\ 正在获取最新版本信息。。")};

    // The first caption is taken before events are handled, and later ones are added when they
    // change. The polling must be quicker than the timer, since a frame missed here would break
    // the order checked below.
    QStringList seen = {spinner(&window)->text()};
    QElapsedTimer clock;
    clock.start();
    waitFor(
        [&] {
            const QString now = spinner(&window)->text();
            if (now != seen.last())
                seen << now;
            return ready(&window);
        },
        5000);
    const qint64 elapsed = clock.elapsed();
    ASSERT_GE(seen.size(), 6) << seen.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(seen.first(), expected.first());
    // The frames repeat after four: the fifth caption, i = 4, must equal expected[0] again.
    for (qsizetype i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen.at(i), expected.at(i % 4)) << "step " << i;
    // About one step per 100 ms over the time the fetch took.
    EXPECT_LE(seen.size() - 1, elapsed / 100 + 1);
    // Stopped once the content is there.
    const QString last = spinner(&window)->text();
    // Long enough for two ticks, which would move the caption two frames on if the timer were
    // still running.
    test::spinEvents(250);
    EXPECT_EQ(spinner(&window)->text(), last);
}

TEST_F(NewVersionWindowTest, SpinnerFramesFollowEachOtherAndOtherCaptionsStay) {
    // The last frame leads back to the first, and a caption that is no frame comes back unchanged,
    // so a late tick could not overwrite it.
    const QStringList& f = spinnerFrames();
    ASSERT_EQ(f.size(), 4);
    EXPECT_EQ(nextSpinnerFrame(f[0]), f[1]);
    EXPECT_EQ(nextSpinnerFrame(f[3]), f[0]);
    EXPECT_EQ(nextSpinnerFrame(QStringLiteral("完成")), QStringLiteral("完成"));
}

// One state of the run directory and what the button must do in it; manualOpened tells whether the
// manual address is expected to reach the shell.
struct ButtonCase {
    const char* name;
    bool updaterPresent;
    QString manual;
    bool manualOpened;
};

TEST_F(NewVersionWindowTest, ButtonStartsTheUpdaterOrShowsTheMissingBoxThenEndsTheLauncher) {
    const std::vector<ButtonCase> cases = {
        {"updater present", true, kManual, false},
        {"updater missing", false, kManual, true},
        {"updater missing, manual address not a web address", false,
         QStringLiteral("file:///etc/passwd"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeUpdateInfo(QStringLiteral("v4.1.0"), QStringLiteral("today"), c.manual);
        server.serve(kContentPath, QByteArray("content"));
        // With this file present, closing the window normally brings up the balloon tip, as the
        // closing test shows. That gives the check for no balloon below its meaning.
        run.writeBytes(QStringLiteral("temporarypf"), "");
        // The cases share one run directory, so an Update.exe from the case before must go first.
        QFile::remove(run.file(QStringLiteral("Update.exe")));
        if (c.updaterPresent)
            run.writeBytes(QStringLiteral("Update.exe"), "#!/bin/sh\n");
        dialogs.skin.clear();
        dialogs.balloons.clear();
        // Hides the fixture's shell, so that each case starts with an empty record of starts and
        // addresses.
        test::RecordingShell shell;

        // Stays at -1 if no box is shown, so the later comparison with 0 also proves that the box
        // call took place.
        int addressesOpenWhileBoxShown = -1;
        dialogs.whileShown = [&](const SkinMessageOptions&) {
            addressesOpenWhileBoxShown = int(shell.openedAddresses().size());
        };
        int endCalls = 0;
        bool windowGoneAtEnd = false;
        // execNewVersionWindow does not return until the window is done, so the click is queued
        // beforehand and runs inside the window's own event loop.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<NewVersionWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(waitFor([&] { return ready(window); }));
            button(window)->click();
        });
        // The callback ends the launcher. Looking for the window inside it checks the order: the
        // window has to be gone before the callback runs, not just by the time the call returns.
        execNewVersionWindow(&mainWindow, [&] {
            ++endCalls;
            windowGoneAtEnd = mainWindow.findChildren<NewVersionWindow*>().isEmpty();
        });

        EXPECT_EQ(endCalls, 1);
        EXPECT_TRUE(windowGoneAtEnd);
        // The launcher ends: no balloon tip for a main window about to go.
        EXPECT_TRUE(dialogs.balloons.empty());
        if (c.updaterPresent) {
            const auto starts = shell.starts();
            ASSERT_EQ(starts.size(), 1u);
            // The updater is started with the launch token as its sole argument; the process tests
            // show that it fetches nothing without it.
            EXPECT_EQ(starts[0].path, runPath(u"\\Update.exe"));
            EXPECT_EQ(starts[0].arguments,
                      QStringList{QString::fromUtf8(deployment().launchToken)});
            EXPECT_TRUE(dialogs.skin.empty());
            EXPECT_TRUE(shell.openedAddresses().isEmpty());
        } else {
            EXPECT_TRUE(shell.starts().empty());
            ASSERT_EQ(dialogs.skin.size(), 1u);
            const SkinMessageOptions& box = dialogs.skin.front();
            EXPECT_EQ(box.text, updaterMissingText(runPath(u"\\Update.exe")));
            EXPECT_TRUE(box.text.startsWith(QStringLiteral(
                "无法找到工具箱自动更新程序。\r\n请重新到官方下载最新版本工具箱。\r\n错误：")));
            EXPECT_EQ(box.title, QStringLiteral("Tamberlo"));
            EXPECT_EQ(box.icon, 16);
            EXPECT_EQ(box.owner, &mainWindow);
            EXPECT_FALSE(box.ownLook);
            EXPECT_EQ(addressesOpenWhileBoxShown, 0); // the box comes first
            // A file: address is not passed to the shell, though the box is shown and the launcher
            // ends just the same.
            EXPECT_EQ(shell.openedAddresses(),
                      c.manualOpened ? QStringList{c.manual} : QStringList{});
        }
        dialogs.whileShown = nullptr;
    }
}

TEST_F(NewVersionWindowTest, HyperlinkOpensTheManualDownloadAddress) {
    writeUpdateInfo(QStringLiteral("v4.1.0"), QStringLiteral("today"));
    server.serve(kContentPath, QByteArray("content"));
    NewVersionWindow window(&mainWindow);
    window.show();
    auto* link = child<QLabel>(&window, "超级链接框1");
    EXPECT_EQ(link->geometry(), QRect(0, 184, 141, 20));
    // The signal is emitted directly, so this covers what the link does and not the mouse click on
    // its text.
    emit link->linkActivated(QStringLiteral("manual"));
    EXPECT_EQ(shell.openedAddresses(), QStringList{kManual});
    EXPECT_TRUE(waitFor([&] { return ready(&window); }));
}

TEST_F(NewVersionWindowTest, ClosingDuringTheFetchDropsTheResultAndShowsTheBalloonTip) {
    for (const bool firstRun : {true, false}) {
        SCOPED_TRACE(firstRun ? "with temporarypf" : "without temporarypf");
        QFile::remove(run.file(QStringLiteral("temporarypf")));
        // The wait below takes this file's return as the sign that the fetch has ended, so a copy
        // from the round before must not remain.
        QFile::remove(run.file(QStringLiteral("toolgxnr.txt")));
        if (firstRun)
            run.writeBytes(QStringLiteral("temporarypf"), "");
        // An empty answer would bring up the failure box if it were applied.
        server.serve(kContentPath, QByteArray());
        server.delay(kContentPath, 600);
        dialogs.skin.clear();
        dialogs.balloons.clear();
        server.clearRequests();

        int endCalls = 0;
        // Closes the window 50 ms in, well before the answer that the server holds back for 600
        // ms.
        QTimer::singleShot(50, [&] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        execNewVersionWindow(&mainWindow, [&] { ++endCalls; });
        // Closing without the button must leave the launcher running, so the end callback is not
        // called.
        EXPECT_EQ(endCalls, 0);
        EXPECT_TRUE(mainWindow.findChildren<NewVersionWindow*>().isEmpty());

        if (firstRun) {
            ASSERT_EQ(dialogs.balloons.size(), 1u);
            // The offset counts from the frame's corner, not the client area: with a frame at
            // (120, 60) the tip points at (656, 80).
            EXPECT_EQ(dialogs.balloons[0].pos,
                      mainWindow.frameGeometry().topLeft() + QPoint(536, 20));
            EXPECT_EQ(dialogs.balloons[0].text,
                      QStringLiteral("亲，试试点这里吧，选择您喜欢的皮肤吧！"));
            EXPECT_EQ(dialogs.balloons[0].icon, 0);
        } else {
            EXPECT_TRUE(dialogs.balloons.empty());
        }
        // The fetch runs to its end on its own; its result goes nowhere.
        ASSERT_TRUE(
            waitFor([&] { return QFileInfo::exists(run.file(QStringLiteral("toolgxnr.txt"))); }));
        // Leaves time after the file appears for a failure box that a result wrongly delivered
        // would bring up.
        test::spinEvents(200);
        EXPECT_TRUE(dialogs.skin.empty());
        EXPECT_TRUE(QApplication::topLevelWidgets().size() >= 1);
        // The search among the main window's children would miss a window that had lost its
        // parent, so the top-level windows are checked as well.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<NewVersionWindow*>(w), nullptr);
    }
}

} // namespace
} // namespace tamberlo::launcher
