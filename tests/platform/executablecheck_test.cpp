#include "common/deployment.h"
#include "platform/executablecheck.h"
#include "platform/signatureblock.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace sig = tamberlo::signature;
using tamberlo::SignatureStatus;

namespace {

QByteArray patternBytes(qsizetype size) {
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char((i * 131 + 7) % 251);
    return b;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void putLE(QByteArray& b, qsizetype at, quint64 v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char(v >> (8 * i));
}

class ExecutableCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        publisher = sig::generateKeyPair();
        stranger = sig::generateKeyPair();
        path = dir.filePath("program.exe.tmp");
    }
    QStringList publisherKeys() const { return {sig::encodePublicKey(publisher.publicKey)}; }
    // A payload signed by `key`, as its bytes.
    QByteArray signedBytes(const QByteArray& payload, const sig::SecretKey& key) {
        EXPECT_TRUE(writeAll(path, payload));
        QString error;
        EXPECT_TRUE(sig::signFile(path, key, &error)) << error.toStdString();
        return readAll(path);
    }

    QTemporaryDir dir;
    sig::KeyPair publisher;
    sig::KeyPair stranger;
    QString path;
};

TEST_F(ExecutableCheckTest, GoodFilePassesAndKeepsItsPayload) {
    const QByteArray payload = patternBytes(300'000);
    const QByteArray bytes = signedBytes(payload, publisher.secretKey);
    EXPECT_EQ(bytes.size(), payload.size() + qsizetype(sig::kBlockSize));
    EXPECT_EQ(bytes.left(payload.size()), payload);

    const tamberlo::SignatureResult r = tamberlo::verifyExecutable(path, publisherKeys());
    EXPECT_TRUE(r.ok()) << r.reason.toStdString();
    EXPECT_FALSE(r.reason.contains(QLatin1Char('\n')));
}

TEST_F(ExecutableCheckTest, AnyListedPublisherKeyIsAccepted) {
    signedBytes(patternBytes(1000), publisher.secretKey);
    const QString mine = sig::encodePublicKey(publisher.publicKey);
    const QString other = sig::encodePublicKey(stranger.publicKey);
    // As deployment.ini gives them: one comma-separated entry, with blanks.
    EXPECT_TRUE(tamberlo::verifyExecutable(path, {other + " , " + mine}).ok());
    EXPECT_TRUE(tamberlo::verifyExecutable(path, {"not-a-key", mine}).ok());
    EXPECT_EQ(tamberlo::verifyExecutable(path, {}).status, SignatureStatus::UnknownKey);
}

TEST_F(ExecutableCheckTest, SigningASignedFileReplacesItsBlock) {
    const QByteArray payload = patternBytes(5000);
    signedBytes(payload, stranger.secretKey);
    const QByteArray resigned = signedBytes(readAll(path), publisher.secretKey);
    EXPECT_EQ(resigned.size(), payload.size() + qsizetype(sig::kBlockSize));
    EXPECT_EQ(resigned.left(payload.size()), payload);
    EXPECT_TRUE(tamberlo::verifyExecutable(path, publisherKeys()).ok());
}

TEST_F(ExecutableCheckTest, SigningRefusesAFileWithADamagedBlock) {
    QByteArray bytes = signedBytes(patternBytes(5000), publisher.secretKey);
    putLE(bytes, bytes.size() - qsizetype(sig::kBlockSize) + 16, 12, 8); // wrong payload length
    ASSERT_TRUE(writeAll(path, bytes));
    QString error;
    EXPECT_FALSE(sig::signFile(path, publisher.secretKey, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path), bytes) << "left as it was";
}

struct Tampering {
    const char* name;
    std::function<void(QByteArray& bytes, const sig::KeyPair& publisher,
                       const sig::KeyPair& stranger)>
        change;
    bool signByStranger;
    SignatureStatus expected;
};

class TamperedFile : public ExecutableCheckTest, public ::testing::WithParamInterface<Tampering> {};

TEST_P(TamperedFile, Fails) {
    const Tampering& t = GetParam();
    const QByteArray payload = patternBytes(200'000);
    QByteArray bytes =
        signedBytes(payload, t.signByStranger ? stranger.secretKey : publisher.secretKey);
    t.change(bytes, publisher, stranger);
    ASSERT_TRUE(writeAll(path, bytes));

    const tamberlo::SignatureResult r = tamberlo::verifyExecutable(path, publisherKeys());
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, t.expected) << r.reason.toStdString();
    EXPECT_FALSE(r.reason.isEmpty());
    EXPECT_FALSE(r.reason.contains(QLatin1Char('\n')));
}

constexpr qsizetype kBlock = qsizetype(sig::kBlockSize);
const auto blockAt = [](const QByteArray& b) { return b.size() - kBlock; };

INSTANTIATE_TEST_SUITE_P(
    Signatures, TamperedFile,
    ::testing::Values(
        Tampering{"NoBlock", [](QByteArray& b, auto&, auto&) { b.chop(kBlock); }, false,
                  SignatureStatus::NoBlock},
        Tampering{"EmptyFile", [](QByteArray& b, auto&, auto&) { b.clear(); }, false,
                  SignatureStatus::NoBlock},
        Tampering{"WrongMagic", [](QByteArray& b, auto&, auto&) { b[blockAt(b)] = 'X'; }, false,
                  SignatureStatus::NoBlock},
        Tampering{"OtherVersion",
                  [](QByteArray& b, auto&, auto&) { putLE(b, blockAt(b) + 8, 2, 4); }, false,
                  SignatureStatus::Malformed},
        Tampering{"BlockClaimsAnotherLength",
                  [](QByteArray& b, auto&, auto&) { putLE(b, blockAt(b) + 12, 4096, 4); }, false,
                  SignatureStatus::Malformed},
        Tampering{
            "BlockClaimsAHugePayload",
            [](QByteArray& b, auto&, auto&) { putLE(b, blockAt(b) + 16, quint64(1) << 62, 8); },
            false, SignatureStatus::Malformed},
        Tampering{"BlockClaimsAShorterPayload",
                  [](QByteArray& b, auto&, auto&) { putLE(b, blockAt(b) + 16, 1000, 8); }, false,
                  SignatureStatus::Malformed},
        Tampering{"KeyIdUnknown", [](QByteArray&, auto&, auto&) {}, true,
                  SignatureStatus::UnknownKey},
        // The block names the publisher, but another key made the signature.
        Tampering{"AnotherKey",
                  [](QByteArray& b, const sig::KeyPair& publisher, auto&) {
                      const sig::KeyId id = sig::keyIdOf(publisher.publicKey);
                      for (size_t i = 0; i < id.size(); ++i)
                          b[blockAt(b) + 24 + qsizetype(i)] = char(id[i]);
                  },
                  true, SignatureStatus::BadSignature},
        Tampering{"FirstPayloadByte", [](QByteArray& b, auto&, auto&) { b[0] = char(b[0] ^ 1); },
                  false, SignatureStatus::BadSignature},
        Tampering{"MiddlePayloadByte",
                  [](QByteArray& b, auto&, auto&) { b[100'000] = char(b[100'000] ^ 0x80); }, false,
                  SignatureStatus::BadSignature},
        Tampering{
            "LastPayloadByte",
            [](QByteArray& b, auto&, auto&) { b[blockAt(b) - 1] = char(b[blockAt(b) - 1] ^ 1); },
            false, SignatureStatus::BadSignature},
        Tampering{
            "SignatureByte",
            [](QByteArray& b, auto&, auto&) { b[blockAt(b) + 40] = char(b[blockAt(b) + 40] ^ 4); },
            false, SignatureStatus::BadSignature},
        Tampering{"TruncatedByOneByte", [](QByteArray& b, auto&, auto&) { b.chop(1); }, false,
                  SignatureStatus::NoBlock},
        Tampering{"OneByteAppended", [](QByteArray& b, auto&, auto&) { b.append('\0'); }, false,
                  SignatureStatus::NoBlock},
        // A second block appended to a signed file, claiming the whole as payload:
        // its signature is a copy and does not cover the new bytes.
        Tampering{"BlockCopiedAfterExtraBytes",
                  [](QByteArray& b, auto&, auto&) {
                      QByteArray block = b.right(kBlock);
                      b.chop(kBlock);
                      b.append("extra");
                      putLE(block, 16, quint64(b.size()), 8);
                      b.append(block);
                  },
                  false, SignatureStatus::BadSignature}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExecutableCheckTest, MissingFileIsUnreadable) {
    EXPECT_EQ(tamberlo::verifyExecutable(dir.filePath("absent"), publisherKeys()).status,
              SignatureStatus::Unreadable);
}

// Only a regular file is opened: a named pipe, a directory or a device would
// block the check or read forever.
TEST_F(ExecutableCheckTest, OnlyRegularFilesAreChecked) {
    const QString pipe = dir.filePath("pipe.exe.tmp");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = dir.filePath("link.exe.tmp");
    ASSERT_TRUE(QFile::link(pipe, link));
    for (const QString& p : {pipe, link, dir.path(), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(p.toStdString());
        auto check = std::async(std::launch::async,
                                [&] { return tamberlo::verifyExecutable(p, publisherKeys()); });
        if (check.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the check blocked";
            // Let the blocked open go so that the test can end.
            QFile writer(pipe);
            writer.open(QIODevice::WriteOnly);
        }
        const tamberlo::SignatureResult r = check.get();
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.status, SignatureStatus::Unreadable);
    }
}

TEST_F(ExecutableCheckTest, CheckUsesTheDeploymentPublisherKeys) {
    signedBytes(patternBytes(1000), publisher.secretKey);
    tamberlo::Deployment d = tamberlo::builtInDeployment();
    d.publisherKeys = publisherKeys();
    tamberlo::setDeploymentForTesting(d);
    EXPECT_TRUE(tamberlo::executableCheckPasses(path));
    d.publisherKeys = QStringList{sig::encodePublicKey(stranger.publicKey)};
    tamberlo::setDeploymentForTesting(d);
    EXPECT_FALSE(tamberlo::executableCheckPasses(path));
    tamberlo::setDeploymentForTesting(tamberlo::builtInDeployment());
}

TEST_F(ExecutableCheckTest, SignedProgramStillRuns) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAMBERLO_SIGNED_FIXTURE), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString error;
    ASSERT_TRUE(sig::signFile(path, publisher.secretKey, &error)) << error.toStdString();
    ASSERT_TRUE(tamberlo::verifyExecutable(path, publisherKeys()).ok());
    EXPECT_FALSE(QFileInfo(path).isExecutable());

    ASSERT_TRUE(tamberlo::makeExecutable(path));
    EXPECT_TRUE(QFileInfo(path).isExecutable());
    QProcess p;
    p.start(path, {});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 7);
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("signed fixture runs"));
    EXPECT_FALSE(tamberlo::makeExecutable(dir.filePath("absent")));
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
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const QString publicKey = QString::fromLatin1(made.out.trimmed().split('\n').last());
    ASSERT_TRUE(sig::decodePublicKey(publicKey)) << publicKey.toStdString();
    const QString otherKey =
        QString::fromLatin1(tool({"keygen", other}).out.trimmed().split('\n').last());

    EXPECT_NE(tool({"keygen", secret}).exitCode, 0) << "an existing key is never overwritten";

    ASSERT_EQ(tool({"sign", secret, program}).exitCode, 0);
    const qint64 signedSize = QFileInfo(program).size();
    ToolRun ok = tool({"verify", otherKey + "," + publicKey, program});
    EXPECT_EQ(ok.exitCode, 0) << ok.out.toStdString();
    EXPECT_EQ(ok.out.count('\n'), 1) << ok.out.toStdString();

    ToolRun bad = tool({"verify", otherKey, program});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out.count('\n'), 1) << bad.out.toStdString();
    EXPECT_TRUE(bad.out.contains("not a publisher key")) << bad.out.toStdString();

    // Re-signing with the other key replaces the block.
    ASSERT_EQ(tool({"sign", other, program}).exitCode, 0);
    EXPECT_EQ(QFileInfo(program).size(), signedSize);
    EXPECT_EQ(tool({"verify", otherKey, program}).exitCode, 0);
    EXPECT_EQ(tool({"verify", publicKey, program}).exitCode, 1);

    // The signed program runs.
    QProcess p;
    p.start(program, {});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 7);

    EXPECT_EQ(tool({"sign", dir.filePath("absent.key"), program}).exitCode, 1);
    EXPECT_EQ(tool({"verify", publicKey, dir.filePath("absent")}).exitCode, 1);
    EXPECT_NE(tool({"frobnicate"}).exitCode, 0);
}

} // namespace
