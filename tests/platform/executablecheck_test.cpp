/*
 * Signs files with freshly made keys, damages them in chosen ways and checks which status the
 * verifier reports. The fixture makes two key pairs for a test, and its helper writes a payload to
 * a shared path, signs it there and returns the bytes. A test can then verify that file at once,
 * or alter the bytes and write them back first. The parameterised suite does the latter against a
 * key list that holds just the publisher. The closing tests go through the installed deployment's
 * keys and through running a real signed program.
 */
#include "common/deployment.h"
#include "platform/executablecheck.h"
#include "platform/signatureblock.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace sig = tamberlo::signature;
using tamberlo::SignatureStatus;

namespace {

// The same size gives the same bytes, so a test can compare against a payload without keeping a
// reference file. The sequence starts 7, 138, 18 (269 % 251) and repeats after 251 bytes.
QByteArray patternBytes(qsizetype size) {
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char((i * 131 + 7) % 251);
    return b;
}

// A file that can't be opened gives an empty array, the same as an empty file, so callers that
// depend on the content check its size or compare it.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncation matters because tests write shorter data over a longer signed file. Without it the
// old tail, block included, would stay at the end.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Writes the low bytes of v, least significant first: 4096 in 4 bytes becomes 00 10 00 00. The
// array is overwritten in place, so at + bytes must lie within it.
void putLE(QByteArray& b, qsizetype at, quint64 v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char(v >> (8 * i));
}

class ExecutableCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // New pairs for each test. Only the publisher's key goes into publisherKeys(), which makes
        // the stranger a valid signer that the verifier has no reason to accept.
        publisher = sig::generateKeyPair();
        stranger = sig::generateKeyPair();
        path = dir.filePath("program.exe.tmp");
    }
    QStringList publisherKeys() const { return {sig::encodePublicKey(publisher.publicKey)}; }
    // A payload signed by `key`, as its bytes.
    QByteArray signedBytes(const QByteArray& payload, const sig::SecretKey& key) {
        // The signed file also stays at path, and several tests ignore the returned bytes and
        // verify that file directly.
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
    // Signing appends exactly one block and leaves the payload in front of it unchanged.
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
    // An entry that doesn't parse as a key is passed over and doesn't spoil the valid one after
    // it.
    EXPECT_TRUE(tamberlo::verifyExecutable(path, {"not-a-key", mine}).ok());
    // An empty list accepts nobody: there is no fallback to a built-in key, and the result is the
    // same status as for an unlisted signer.
    EXPECT_EQ(tamberlo::verifyExecutable(path, {}).status, SignatureStatus::UnknownKey);
}

TEST_F(ExecutableCheckTest, SigningASignedFileReplacesItsBlock) {
    const QByteArray payload = patternBytes(5000);
    signedBytes(payload, stranger.secretKey);
    // The argument is read before the helper overwrites path, so the input here is the stranger's
    // signed file. The result must be 5000 bytes plus one block, not two.
    const QByteArray resigned = signedBytes(readAll(path), publisher.secretKey);
    EXPECT_EQ(resigned.size(), payload.size() + qsizetype(sig::kBlockSize));
    EXPECT_EQ(resigned.left(payload.size()), payload);
    EXPECT_TRUE(tamberlo::verifyExecutable(path, publisherKeys()).ok());
}

TEST_F(ExecutableCheckTest, SigningRefusesAFileWithADamagedBlock) {
    QByteArray bytes = signedBytes(patternBytes(5000), publisher.secretKey);
    // The length field starts 16 bytes into the block. It now says 12 while 5000 bytes precede the
    // block, so the block is recognisable but inconsistent.
    putLE(bytes, bytes.size() - qsizetype(sig::kBlockSize) + 16, 12, 8); // wrong payload length
    ASSERT_TRUE(writeAll(path, bytes));
    QString error;
    // Signing must fail here rather than replace the block or add another after it, since the file
    // no longer shows clearly where its payload ends.
    EXPECT_FALSE(sig::signFile(path, publisher.secretKey, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path), bytes) << "left as it was";
}

// One row of the table below: how to alter a correctly signed file, which key signs it beforehand,
// and the status the verifier must then give. The name becomes part of the test's name.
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
    // The change works on bytes in memory; the signed file at path stays intact until the write
    // that follows.
    t.change(bytes, publisher, stranger);
    ASSERT_TRUE(writeAll(path, bytes));

    const tamberlo::SignatureResult r = tamberlo::verifyExecutable(path, publisherKeys());
    EXPECT_FALSE(r.ok());
    // The exact status is compared because a wrong cause, such as BadSignature for a missing
    // block, would still pass the plain failure check above.
    EXPECT_EQ(r.status, t.expected) << r.reason.toStdString();
    EXPECT_FALSE(r.reason.isEmpty());
    EXPECT_FALSE(r.reason.contains(QLatin1Char('\n')));
}

constexpr qsizetype kBlock = qsizetype(sig::kBlockSize);
// Start of the block, counted from the end of the array, so it shifts whenever the size changes.
// The array must hold at least one block. The rows use it for the fields at offsets 0 (magic), 8
// (version), 12 (block length), 16 (payload length) and 24 (key id).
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
                      // With the publisher's id written in, the key lookup succeeds and the
                      // failure has to come from the signature itself. The KeyIdUnknown row has
                      // the same signer but leaves the id alone, and so ends at the lookup.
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
                      // The block is saved before it is cut off, then put back behind the extra
                      // bytes.
                      QByteArray block = b.right(kBlock);
                      b.chop(kBlock);
                      b.append("extra");
                      // The length is patched to match the new size, 200,000 + 5 = 200,005.
                      // Otherwise the row would end as Malformed and never reach the signature
                      // check.
                      putLE(block, 16, quint64(b.size()), 8);
                      b.append(block);
                  },
                  false, SignatureStatus::BadSignature}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExecutableCheckTest, MissingFileIsUnreadable) {
    EXPECT_EQ(tamberlo::verifyExecutable(dir.filePath("absent"), publisherKeys()).status,
              SignatureStatus::Unreadable);
}

TEST_F(ExecutableCheckTest, CheckUsesTheDeploymentPublisherKeys) {
    signedBytes(patternBytes(1000), publisher.secretKey);
    tamberlo::Deployment d = tamberlo::builtInDeployment();
    d.publisherKeys = publisherKeys();
    // The key list now comes from the installed deployment, since executableCheckPasses() takes
    // only a path. The file stays the same for both checks and just the list changes.
    tamberlo::setDeploymentForTesting(d);
    EXPECT_TRUE(tamberlo::executableCheckPasses(path));
    d.publisherKeys = QStringList{sig::encodePublicKey(stranger.publicKey)};
    tamberlo::setDeploymentForTesting(d);
    EXPECT_FALSE(tamberlo::executableCheckPasses(path));
    // Puts the built-in deployment back for tests that run later in this process. The checks above
    // are EXPECT, not ASSERT, so a failure doesn't skip this line.
    tamberlo::setDeploymentForTesting(tamberlo::builtInDeployment());
}

// A signed program runs as it is (the loader ignores the appended block); one
// byte changed in its code and the check refuses the copy.
TEST_F(ExecutableCheckTest, SignedProgramRunsAndATamperedCopyIsRefused) {
    const QString program = dir.filePath("signed.exe");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAMBERLO_SIGNED_FIXTURE), program));
    // Signing needs write access, and leaving out the execute permission means that
    // makeExecutable() below has to supply it before the program can start.
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString error;
    ASSERT_TRUE(sig::signFile(program, publisher.secretKey, &error)) << error.toStdString();
    ASSERT_TRUE(tamberlo::verifyExecutable(program, publisherKeys()).ok());
    ASSERT_TRUE(tamberlo::makeExecutable(program));
    QProcess p;
    p.start(program, {});
    // Also false when the program could not be started, so a block that upset the loader would
    // show up here.
    ASSERT_TRUE(p.waitForFinished(20000)) << p.errorString().toStdString();
    EXPECT_EQ(p.exitCode(), 7);
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("signed fixture runs"));

    QByteArray bytes = readAll(program);
    // Stops the test if the read came back empty, before the indexing below.
    ASSERT_GT(bytes.size(), 1000);
    // Flips a single bit and keeps the size, so the block's fields still agree with the file and
    // only the signature can expose the change.
    bytes[bytes.size() / 3] = char(bytes[bytes.size() / 3] ^ 0x01);
    const QString tampered = dir.filePath("tampered.exe");
    ASSERT_TRUE(writeAll(tampered, bytes));
    EXPECT_EQ(tamberlo::verifyExecutable(tampered, publisherKeys()).status,
              SignatureStatus::BadSignature);
    EXPECT_FALSE(tamberlo::makeExecutable(dir.filePath("absent")));
}

} // namespace
