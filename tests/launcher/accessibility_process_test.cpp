// Norvask as a screen reader and a keyboard user meet it: the installed run
// directory against a local server, its accessible tree read over AT-SPI on
// a private session bus (found by role and name, from a table of what each
// page must offer), and a walk through the launcher with keys alone.

#include "common/files.h"
#include "common/gbk.h"
#include "platform/signatureblock.h"
#include "support/accessibilitybus.h"
#include "support/launcherprocess.h"
#include "support/signedcopy.h"
#include "support/statusnotifieritems.h"
#include "support/testhttpserver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace tamberlo {
namespace {

using test::AccessibilityBus;
using test::FakeOpener;
using test::startLauncher;
using test::TestHttpServer;
using test::windowSize;
using test::windowsNamed;
using test::xdotool;

const QString kApp = QStringLiteral("Tamberlo");

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

QStringList registeredItems(const QDBusConnection& bus) {
    return test::registeredItemsIn(bus.call(test::registeredItemsQuery(), QDBus::Block, 5000));
}

// The launcher serves the call from its own process, so waiting for the
// reply here is safe.
void callItem(const QDBusConnection& bus, const QString& item, const QString& method, int x,
              int y) {
    const QDBusMessage reply = bus.call(test::itemCall(item, method, x, y), QDBus::Block, 10000);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
}

struct Node {
    const char* role;
    QString name;
};

// The launcher installed and served: two external tools (the first signed and
// sent slowly enough to watch), two sites, the inclusion agreement.
class LauncherRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.isValid());
        const QString failed = test::installRunDirectory(run.path());
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        const signature::KeyPair publisher = signature::generateKeyPair();
        tool = test::signedCopyOf(QStringLiteral(MARKER_EXE), publisher.secretKey);
        ASSERT_FALSE(tool.isEmpty());

        server.serve("/kestrin/kestringx.txt",
                     toGbk(QStringLiteral("[版本]\r\n服务器最新版本=v4.0.5\r\n")));
        server.serve("/kestrin/kestringg.txt", toGbk(QStringLiteral("欢迎使用工具箱")));
        server.serve("/kestrin/toolwbrj.txt",
                     toGbk(QStringLiteral("取色器|0.35MB|2013年11月02日|%1\r\n"
                                          "桌面便签|0.62MB|2013年11月20日|%2\r\n")
                               .arg(server.url("/tools/c01.exe"), server.url("/tools/c02.exe"))));
        server.serve("/kestrin/toolmzdh.txt",
                     toGbk(QStringLiteral("官方网站|2014年01月01日|http://127.0.0.1:1/\r\n"
                                          "官方论坛|2013年12月20日|http://127.0.0.1:1/f/\r\n")));
        server.serve("/kestrin/toolslgz.txt", toGbk(QStringLiteral("收录协议正文")));
        server.serve("/radio/", "<html><body>radio</body></html>", 200, "text/html");
        const QByteArray ini =
            QStringLiteral("[deployment]\nUpdateServer=%1\nPublisher=%2\nWebRadioPage=%3\n")
                .arg(server.baseUrl(), signature::encodePublicKey(publisher.publicKey),
                     server.url("/radio/"))
                .toUtf8();
        ASSERT_TRUE(writeWholeFile(run.filePath(QStringLiteral("deployment.ini")), ini));
        // No skin hint over the window.
        QFile::remove(run.filePath(QStringLiteral("temporarypf")));
    }

    void TearDown() override {
        launcher.terminate();
        launcher.waitForFinished(10000);
    }

    int asked(const std::string& path) const { return server.timesRequested(path); }

    // The main window's X id once it is up and the lists have been asked for.
    QString waitForMainWindow() {
        QString window;
        (void)QTest::qWaitFor(
            [&] {
                for (const QString& id : windowsNamed(kApp))
                    if (windowSize(id) == QSize(651, 445))
                        window = id;
                return !window.isEmpty() && asked("/kestrin/toolmzdh.txt") == 1;
            },
            30000);
        return window;
    }

    // Every node of the table is on the screen (showing), by role and name.
    void expectNodes(const AccessibilityBus& bus, const QList<Node>& nodes) {
        QTemporaryDir dir;
        const QString table = dir.filePath(QStringLiteral("expected.tsv"));
        QByteArray lines;
        for (const Node& n : nodes)
            lines += QByteArray(n.role) + '\t' + n.name.toUtf8() + '\n';
        ASSERT_TRUE(writeWholeFile(table, lines));
        const auto r = bus.client(kApp, {QStringLiteral("expect"), table});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    }

    QTemporaryDir run;
    TestHttpServer server;
    QByteArray tool;
    FakeOpener opener;
    QProcess launcher;
};

TEST_F(LauncherRun, ScreenReaderFindsEveryPageByRoleAndName) {
    server.trickle("/tools/c01.exe", tool, 16384, 100); // some seconds to read the bar
    AccessibilityBus bus;
    ASSERT_TRUE(bus.isReady());
    startLauncher(launcher, run.path(), opener, &bus);
    ASSERT_TRUE(launcher.waitForStarted());
    ASSERT_FALSE(waitForMainWindow().isEmpty());

    expectNodes(bus, {
                         {"frame", kApp},
                         {"page tab list", QString()},
                         {"page tab", QStringLiteral("首页")},
                         {"page tab", QStringLiteral("扣扣辅助")},
                         {"page tab", QStringLiteral("恶搞娱乐")},
                         {"page tab", QStringLiteral("外部文件")},
                         {"page tab", QStringLiteral("名站导航")},
                         {"page tab", QStringLiteral("关于我们")},
                         {"push button", QStringLiteral("关闭")},
                         {"push button", QStringLiteral("最小化")},
                         {"push button", QStringLiteral("主菜单")},
                         {"push button", QStringLiteral("更换外观")},
                         {"link", QStringLiteral("反馈")},
                         {"label", QStringLiteral("Tamberlo  v4.0.5")},
                         {"text", QStringLiteral("公告")},
                         {"label", QStringLiteral("当前使用版本：v4.0.5")},
                         {"label", QStringLiteral("服务器最新版本：v4.0.5")},
                         {"label", QStringLiteral("分享到：")},
                         {"push button", QStringLiteral("QQ好友")},
                         {"push button", QStringLiteral("腾讯微博")},
                         {"push button", QStringLiteral("新浪微博")},
                     });

    ASSERT_TRUE(bus.press(kApp, QStringLiteral("page tab"), QStringLiteral("扣扣辅助")));
    expectNodes(bus, {{"list item", QStringLiteral("QQ好友管理助手")},
                      {"list item", QStringLiteral("QQ多账号切换器")}});

    ASSERT_TRUE(bus.press(kApp, QStringLiteral("page tab"), QStringLiteral("恶搞娱乐")));
    expectNodes(bus, {{"push button", QStringLiteral("整人关机程序")},
                      {"push button", QStringLiteral("屏幕下雪特效")}});

    ASSERT_TRUE(bus.press(kApp, QStringLiteral("page tab"), QStringLiteral("外部文件")));
    expectNodes(
        bus,
        {
            {"list item", QStringLiteral("取色器 未下载 大小：0.35MB 收录时间：2013年11月02日")},
            {"list item", QStringLiteral("桌面便签 未下载 大小：0.62MB 收录时间：2013年11月20日")},
            {"text", QStringLiteral("收录协议")},
            {"label", QStringLiteral("共收录个数：2个")},
            {"push button", QStringLiteral("联系收录客服①")},
            {"push button", QStringLiteral("联系收录客服②")},
        });

    ASSERT_TRUE(bus.press(kApp, QStringLiteral("page tab"), QStringLiteral("名站导航")));
    expectNodes(bus, {
                         {"table", QString()},
                         {"table column header", QStringLiteral("网站名称")},
                         {"table column header", QStringLiteral("收录时间")},
                         {"list item", QStringLiteral("官方网站  2014年01月01日")},
                         {"list item", QStringLiteral("官方论坛  2013年12月20日")},
                     });

    // The first external tool pressed by name: its download window's bar is
    // read while the transfer runs, and the tool starts at the end.
    ASSERT_TRUE(bus.press(kApp, QStringLiteral("page tab"), QStringLiteral("外部文件")));
    ASSERT_TRUE(bus.press(kApp, QStringLiteral("list item"),
                          QStringLiteral("取色器 未下载 大小：0.35MB 收录时间：2013年11月02日")));
    double during = std::nan("");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            during = bus.value(kApp, QStringLiteral("progress bar"), QStringLiteral("下载进度"));
            return during > 0 && during < 100;
        },
        30000))
        << "last value read: " << during;
    const QString marker = run.filePath(QStringLiteral("tool/started.marker"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marker); }, 30000))
        << "the downloaded tool was not started";
}

// Keys only, sent to the focused window as a keyboard would (xdotool key; no
// pointer): the launcher's pages, the first external tool fetched and started,
// the settings window from the main menu and back, the window hidden into the
// notification area and brought back from there.
TEST_F(LauncherRun, KeyboardAloneWalksThroughTheLauncher) {
    server.trickle("/tools/c01.exe", tool, 8192, 100); // long enough to see the window
    // A notification area as on a desktop whose tray a keyboard can reach (KDE
    // Plasma, GNOME with AppIndicators): a status-notifier host on a private
    // session bus. Its keyboard access is a D-Bus call to the item, which the
    // test makes as the host would. Without any notification area, hiding
    // would become minimising, which needs a window manager.
    AccessibilityBus bus;
    ASSERT_TRUE(bus.isReady());
    QProcessEnvironment hostEnv = QProcessEnvironment::systemEnvironment();
    bus.apply(hostEnv);
    QProcess host;
    host.setProcessEnvironment(hostEnv);
    host.start(QStringLiteral("gtk-sni-tray-standalone"),
               {"--watcher", "--top", "--end", "--size", "32"});
    ASSERT_TRUE(host.waitForStarted(10000))
        << "gtk-sni-tray-standalone is missing (scripts/setup.sh)";
    const QDBusConnection hostBus =
        QDBusConnection::connectToBus(bus.address(), QStringLiteral("tray-host"));
    ASSERT_TRUE(hostBus.isConnected());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return hostBus.interface()->isServiceRegistered(kWatcher).value() &&
                   test::statusNotifierHostRegistered(hostBus);
        },
        20000))
        << "the host never registered with its watcher";
    startLauncher(launcher, run.path(), opener, &bus);
    ASSERT_TRUE(launcher.waitForStarted());
    const QString window = waitForMainWindow();
    ASSERT_FALSE(window.isEmpty());
    QString item;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList items = registeredItems(hostBus);
            item = items.value(0);
            return items.size() == 1;
        },
        20000))
        << "the launcher's icon never reached the notification area";
    QTest::qWait(600); // past the reveal
    // Without a window manager nothing hands out the focus: give it as one would.
    xdotool({"windowfocus", "--sync", window});
    auto keys = [](const QStringList& k) {
        xdotool(QStringList{"key", "--clearmodifiers", "--delay", "150"} + k);
    };

    // The focus starts on the home page's tab: Right, tab by tab, to page 4;
    // Tab past the last two tabs to the list; the first row; Enter.
    keys({"Right", "Right", "Right"});
    keys({"Tab", "Tab", "Tab", "Down", "Return"});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !windowsNamed(QStringLiteral("工具箱下载工具")).isEmpty(); }, 15000))
        << "no download window";
    const QString marker = run.filePath(QStringLiteral("tool/started.marker"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marker); }, 30000))
        << "the downloaded tool was not started";
    EXPECT_EQ(asked("/tools/c01.exe"), 1);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return windowsNamed(QStringLiteral("工具箱下载工具")).isEmpty(); }, 15000));

    // The main menu from the keyboard: F10, down past the separator to the
    // settings, Enter; Escape closes them.
    xdotool({"windowfocus", "--sync", window});
    keys({"F10"});
    QTest::qWait(300);
    keys({"Down", "Down", "Return"});
    QStringList settings;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            settings = windowsNamed(QStringLiteral("工具箱设置"));
            return !settings.isEmpty();
        },
        10000))
        << "no settings window";
    if (!settings.isEmpty()) {
        xdotool({"windowfocus", "--sync", settings.constFirst()});
        keys({"Escape"});
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return windowsNamed(QStringLiteral("工具箱设置")).isEmpty(); }, 10000));
    }

    // Hidden from the main menu's first item, which is in hand when it opens.
    auto mainWindowShown = [&] {
        for (const QString& id : windowsNamed(kApp))
            if (windowSize(id) == QSize(651, 445))
                return true;
        return false;
    };
    xdotool({"windowfocus", "--sync", window});
    keys({"F10"});
    QTest::qWait(300);
    keys({"Return"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mainWindowShown(); }, 10000));
    EXPECT_EQ(launcher.state(), QProcess::Running);

    // Back from the notification area: the host's keyboard access asks the
    // item for its menu (the main menu, its first item now "显示工具箱"), and
    // Down and Enter choose that item.
    callItem(hostBus, item, QStringLiteral("ContextMenu"), 600, 10);
    QTest::qWait(300);
    keys({"Down", "Return"});
    EXPECT_TRUE(QTest::qWaitFor(mainWindowShown, 10000)) << "the window did not come back";
    EXPECT_EQ(launcher.state(), QProcess::Running);
    launcher.terminate();
    launcher.waitForFinished(10000);
    host.terminate();
    host.waitForFinished(10000);
}

} // namespace
} // namespace tamberlo
