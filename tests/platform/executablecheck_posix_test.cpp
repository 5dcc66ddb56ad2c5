// What only a POSIX system has: named pipes and devices the check must not
// read, the execute permission, and the signing tool run as a program.

#include "platform/executablecheck.h"
#include "platform/signatureblock.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace sig = tamberlo::signature;
using tamberlo::SignatureStatus;

namespace {

// Makes a new key pair for each test, so no key has to be stored with the tests.
class ExecutableCheckTest : public ::testing::Test {
protected:
    QStringList publisherKeys() const { return {sig::encodePublicKey(publisher.publicKey)}; }

    QTemporaryDir dir;
    sig::KeyPair publisher = sig::generateKeyPair();
};

// Only a regular file is opened: a named pipe, a directory or a device would
// block the check or read forever.
TEST_F(ExecutableCheckTest, OnlyRegularFilesAreChecked) {
    const QString pipe = dir.filePath("pipe.exe.tmp");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = dir.filePath("link.exe.tmp");
    ASSERT_TRUE(QFile::link(pipe, link));
    // The link points to the pipe, so the check must judge what a link leads to and not just the
    // name it is given.
    for (const QString& p : {pipe, link, dir.path(), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(p.toStdString());
        // Runs on another thread so that a blocked check is reported after 10 seconds instead of
        // hanging the test.
        auto check = std::async(std::launch::async,
                                [&] { return tamberlo::verifyExecutable(p, publisherKeys()); });
        if (check.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the check blocked";
            // Let the blocked open go so that the test can end.
            QFile writer(pipe);
            // Opening the pipe for writing releases a reader that is blocked in its own open, and
            // closing it gives that reader the end of the file. Otherwise get() below would wait
            // forever.
            writer.open(QIODevice::WriteOnly);
        }
        const tamberlo::SignatureResult r = check.get();
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.status, SignatureStatus::Unreadable);
    }
}

// The execute permission comes only after the check.
TEST_F(ExecutableCheckTest, ExecutePermissionIsGivenAfterTheCheck) {
    const QString path = dir.filePath("program.exe.tmp");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAMBERLO_SIGNED_FIXTURE), path));
    // A copy takes over the permissions of its source, so the execute permission is removed first;
    // the checks below can then show which call gives it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString error;
    ASSERT_TRUE(sig::signFile(path, publisher.secretKey, &error)) << error.toStdString();
    ASSERT_TRUE(tamberlo::verifyExecutable(path, publisherKeys()).ok());
    EXPECT_FALSE(QFileInfo(path).isExecutable());
    ASSERT_TRUE(tamberlo::makeExecutable(path));
    EXPECT_TRUE(QFileInfo(path).isExecutable());
}

// ---- the signing tool ----

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
};

ToolRun tool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TAMBERLO_SIGN_TOOL), args);
    p.waitForFinished(30000);
    // A crashed tool gives -1, which no check mistakes for the 1 expected from a refused file.
    // Both output streams are joined, so the line counts below cover them together.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardOutput() + p.readAllStandardError()};
}

TEST(SignToolTest, KeygenSignVerify) {
    QTemporaryDir dir;
    const QString secret = dir.filePath("publisher.key");
    const QString other = dir.filePath("other.key");
    const QString program = dir.filePath("Norvaskzxb.exe");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAMBERLO_SIGNED_FIXTURE), program));

    const ToolRun made = tool({"keygen", secret});
    ASSERT_EQ(made.exitCode, 0) << made.out.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &st), 0);
    // The mask drops the file type and keeps the permission bits: the secret key may be read and
    // written by its owner only.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // The tool prints the public key as the last line of its output, whatever comes before it.
    const QString publicKey = QString::fromLatin1(made.out.trimmed().split('\n').last());
    ASSERT_TRUE(sig::decodePublicKey(publicKey)) << publicKey.toStdString();
    const QString otherKey =
        QString::fromLatin1(tool({"keygen", other}).out.trimmed().split('\n').last());

    EXPECT_NE(tool({"keygen", secret}).exitCode, 0) << "an existing key is never overwritten";

    ASSERT_EQ(tool({"sign", secret, program}).exitCode, 0);
    const qint64 signedSize = QFileInfo(program).size();
    // The matching key stands second in the list, so a tool that tried only the first would fail
    // here.
    ToolRun ok = tool({"verify", otherKey + "," + publicKey, program});
    EXPECT_EQ(ok.exitCode, 0) << ok.out.toStdString();
    EXPECT_EQ(ok.out.count('\n'), 1) << ok.out.toStdString();

    ToolRun bad = tool({"verify", otherKey, program});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out.count('\n'), 1) << bad.out.toStdString();
    EXPECT_TRUE(bad.out.contains("not a publisher key")) << bad.out.toStdString();

    // Re-signing with the other key replaces the block.
    ASSERT_EQ(tool({"sign", other, program}).exitCode, 0);
    // A second block added behind the first would make the file longer; the same size shows that
    // the old one was replaced.
    EXPECT_EQ(QFileInfo(program).size(), signedSize);
    EXPECT_EQ(tool({"verify", otherKey, program}).exitCode, 0);
    EXPECT_EQ(tool({"verify", publicKey, program}).exitCode, 1);

    // The signed program runs.
    QProcess p;
    p.start(program, {});
    ASSERT_TRUE(p.waitForFinished(10000));
    // The fixture program exits with 7, so this shows that the signature block leaves the file
    // able to run.
    EXPECT_EQ(p.exitCode(), 7);

    EXPECT_EQ(tool({"sign", dir.filePath("absent.key"), program}).exitCode, 1);
    EXPECT_EQ(tool({"verify", publicKey, dir.filePath("absent")}).exitCode, 1);
    EXPECT_NE(tool({"frobnicate"}).exitCode, 0);
}

} // namespace
