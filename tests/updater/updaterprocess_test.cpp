// The updater as a real process in a run directory of its own, against the
// test server: the launch token, the checked download, what is started.
#include "common/files.h"
#include "common/gbk.h"
#include "platform/signatureblock.h"
#include "printqt.h"
#include "support/signedcopy.h"
#include "support/testhttpserver.h"
#include "waitfor.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tamberlo {
namespace {

using test::TestHttpServer;

const QByteArray kToken("update-test-token-7f3a");
const std::string kBuildPath = "/kestrin/Norvask-v4.1.0.exe";

class UpdaterProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        ASSERT_TRUE(run.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(UPDATER_EXE), file("Update.exe")));
        publisher = signature::generateKeyPair();
        const QString ini =
            QStringLiteral("[deployment]\nUpdateServer=%1\nLaunchToken=%2\nPublisher=%3\n")
                .arg(server.baseUrl(), QString::fromUtf8(kToken),
                     signature::encodePublicKey(publisher.publicKey));
        ASSERT_TRUE(writeWholeFile(file("deployment.ini"), ini.toUtf8()));
        const QString info = QStringLiteral("[版本]\r\n服务器最新版本=v4.1.0\r\n自动下载地址=%1\r\n"
                                            "手动下载地址=http://127.0.0.1:9/download/\r\n")
                                 .arg(server.url(kBuildPath));
        ASSERT_TRUE(writeWholeFile(file("gjxgx.ini"), toGbk(info)));
        server.serve("/kestrin/kestringxnr.txt", toGbk(QStringLiteral("新版本")));
        build = readWholeFile(QStringLiteral(MARKER_EXE));
        ASSERT_FALSE(build.isEmpty());
    }

    QString file(const char* name) const {
        return QDir(run.path()).filePath(QString::fromUtf8(name));
    }

    struct Outcome {
        int exitCode = -1; // -1: did not end in time
        int boxes = 0;     // message boxes "Tamberlo" that were answered
    };

    // Runs Update.exe on the X display and answers every message box it
    // shows with Return, as a user would.
    Outcome runUpdater(const QStringList& args, int timeoutMs = 20000) {
        Outcome out;
        QProcess p;
        p.setWorkingDirectory(run.path());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Addresses the updater opens are written to opened.txt instead of
        // reaching a browser.
        const QString bin = file("fakebin");
        QDir().mkpath(bin);
        QFile opener(bin + QStringLiteral("/xdg-open"));
        if (opener.open(QIODevice::WriteOnly | QIODevice::Truncate))
            opener.write(
                "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/../opened.txt\"\n");
        opener.close();
        opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"),
                   bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        p.setProcessEnvironment(env);
        p.start(file("Update.exe"), args);
        if (!p.waitForStarted(5000))
            return out;
        QSet<QByteArray> boxes;
        QDeadlineTimer deadline(timeoutMs);
        while (!p.waitForFinished(100)) {
            if (deadline.hasExpired()) {
                p.kill();
                p.waitForFinished(2000);
                out.boxes = int(boxes.size());
                return out;
            }
            QProcess search;
            search.start(
                QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Tamberlo$")});
            search.waitForFinished(3000);
            for (const QByteArray& id : search.readAllStandardOutput().split('\n')) {
                if (id.trimmed().isEmpty())
                    continue;
                boxes.insert(id.trimmed());
                QProcess::execute(QStringLiteral("xdotool"),
                                  {QStringLiteral("key"), QStringLiteral("--window"),
                                   QString::fromLatin1(id.trimmed()), QStringLiteral("Return")});
                // When the box is gone before the key's release reaches it, the
                // server keeps Return down and repeats it into the next run's
                // boxes: release it for certain.
                QProcess::execute(QStringLiteral("xdotool"),
                                  {QStringLiteral("keyup"), QStringLiteral("Return")});
            }
        }
        out.boxes = int(boxes.size());
        out.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
        return out;
    }

    bool markerAppears(int ms) {
        return test::waitFor([&] { return QFileInfo::exists(file("started.marker")); }, ms);
    }

    QTemporaryDir run;
    TestHttpServer server;
    signature::KeyPair publisher;
    QByteArray build;
};

TEST_F(UpdaterProcessTest, WithoutTheRightTokenNothingIsFetched) {
    server.serve(kBuildPath, test::signedBytes(build, publisher.secretKey));
    struct Case {
        const char* name;
        QStringList args;
        int boxes;
    };
    const std::vector<Case> cases = {
        {"no argument: asks for the launcher", {}, 1},
        {"another token", {QStringLiteral("wrong-token")}, 0},
        {"the token and more", {QString::fromUtf8(kToken) + QLatin1Char('x')}, 0},
        {"empty first argument", {QString()}, 0},
        {"the token second", {QStringLiteral("x"), QString::fromUtf8(kToken)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = runUpdater(c.args, 10000);
        EXPECT_EQ(o.exitCode, 0);
        EXPECT_EQ(o.boxes, c.boxes);
    }
    EXPECT_TRUE(server.requestedPaths().empty());
    EXPECT_FALSE(QFileInfo::exists(file("Norvaskzxb.exe.tmp")));
    EXPECT_FALSE(QFileInfo::exists(file("Norvaskzxb.exe")));
}

TEST_F(UpdaterProcessTest, GoodSignedBuildIsPutInPlaceAndStarted) {
    const QByteArray good = test::signedBytes(build, publisher.secretKey);
    server.serve(kBuildPath, good);
    // A leftover of an interrupted run goes first, without a message box
    // about an existing file (which would keep the process from ending).
    ASSERT_TRUE(writeWholeFile(file("Norvaskzxb.exe.tmp"), "leftover of an interrupted run"));

    const Outcome o = runUpdater({QString::fromUtf8(kToken)});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.boxes, 0);

    EXPECT_FALSE(QFileInfo::exists(file("Norvaskzxb.exe.tmp")));
    ASSERT_TRUE(QFileInfo::exists(file("Norvaskzxb.exe")));
    EXPECT_EQ(readWholeFile(file("Norvaskzxb.exe")), good);
    EXPECT_TRUE(QFileInfo(file("Norvaskzxb.exe")).isExecutable());
    ASSERT_TRUE(markerAppears(5000));
    // Started without parameters.
    EXPECT_EQ(readWholeFile(file("started.marker")), QByteArray("started\n"));
    const auto paths = server.requestedPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), kBuildPath), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/kestrin/kestringxnr.txt"), paths.end());
}

TEST_F(UpdaterProcessTest, BuildThatFailsTheCheckStaysTemporaryAndNothingStarts) {
    const signature::KeyPair stranger = signature::generateKeyPair();
    const QByteArray good = test::signedBytes(build, publisher.secretKey);
    QByteArray tampered = good;
    tampered[100] = char(tampered[100] ^ 0x01);
    struct Case {
        const char* name;
        QByteArray served;
        qsizetype sendBytes; // < 0: the whole body
    };
    const std::vector<Case> cases = {
        {"unsigned", build, -1},
        {"signed by another publisher", test::signedBytes(build, stranger.secretKey), -1},
        {"changed after signing", tampered, -1},
        {"cut short", good, good.size() / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file("Norvaskzxb.exe.tmp"));
        if (c.sendBytes < 0)
            server.serve(kBuildPath, c.served);
        else
            server.cutShort(kBuildPath, c.served, size_t(c.sendBytes));

        QFile::remove(file("opened.txt"));
        const Outcome o = runUpdater({QString::fromUtf8(kToken)});
        EXPECT_EQ(o.exitCode, 0);
        // A build that arrived whole is rejected in one box, and the manual
        // download page is opened once it is answered. The cut-short
        // transfer's failed thread is reported in a box that is answered
        // here; whether the search on the display finds that box before it
        // goes varies, so its text and order are checked in the window tests.
        if (c.sendBytes < 0) {
            EXPECT_EQ(o.boxes, 1);
            EXPECT_TRUE(test::waitFor(
                [&] {
                    return readWholeFile(file("opened.txt")) == "http://127.0.0.1:9/download/\n";
                },
                3000))
                << readWholeFile(file("opened.txt")).toStdString();
        }

        EXPECT_FALSE(QFileInfo::exists(file("Norvaskzxb.exe")));
        ASSERT_TRUE(QFileInfo::exists(file("Norvaskzxb.exe.tmp")));
        if (c.sendBytes < 0) {
            EXPECT_EQ(readWholeFile(file("Norvaskzxb.exe.tmp")), c.served);
        } else {
            EXPECT_LT(QFileInfo(file("Norvaskzxb.exe.tmp")).size(), c.served.size());
        }
        EXPECT_FALSE(markerAppears(300));
    }
}

} // namespace
} // namespace tamberlo
