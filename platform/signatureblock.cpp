/*
 * Signs files in place and verifies them with libsodium's Ed25519ph, keeping the signature in a
 * fixed-size block after the payload. Signing and verifying share two steps: readTrailer
 * classifies the end of the file, then hashSignedBytes feeds the payload and the block's header
 * into the pre-hash, so both sides see the same bytes in the same order. The key helpers turn keys
 * into text, files and short ids and back; the id stored in a block selects the key that checks
 * it.
 */
#include "platform/signatureblock.h"

#include "platform/os/osfile.h"

#include <QFile>
#include <cstring>
#include <memory>
#include <sodium.h>
#include <vector>

namespace tamberlo::signature {

namespace {

// Bounds the memory used for hashing to 256 KiB, however large the file is.
constexpr std::size_t kReadChunk = 256 * 1024;
constexpr char kSecretKeyHeader[] = "tamberlo-sign secret key 1";

// sodium_init returns 0 the first time and 1 when the library was already initialised, so both
// count as ready. The static runs it once and keeps the answer, a failure included.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Shifts rather than copies memory, so the result does not depend on the machine's byte order: 96
// in 4 bytes becomes 60 00 00 00 in hex. Bits of v above the given width are dropped.
void putLE(unsigned char* p, quint64 v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The reverse of putLE: starts at the last, most significant byte, so 60 00 00 00 in hex gives 96
// again.
quint64 getLE(const unsigned char* p, int bytes) {
    quint64 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

using os::OsFile;

QString errnoText() {
    return OsFile::lastErrorText();
}

// Loops because one read may deliver less than was asked. A result of zero or below ends it with
// false, and then only part of out may be filled.
bool readExactly(const OsFile& file, unsigned char* out, std::size_t size, qint64 offset) {
    while (size > 0) {
        const qint64 n = file.readAt(offset, out, qint64(size));
        if (n <= 0)
            return false;
        out += n;
        size -= std::size_t(n);
        offset += n;
    }
    return true;
}

// What the end of a file holds.
struct Trailer {
    // The default serves the early returns for a short file or a missing magic, which set only the
    // reason.
    SignatureStatus status = SignatureStatus::NoBlock;
    QString reason;
    quint64 payloadLength = 0;
    KeyId keyId{};
    // Kept whole because verifyFile hashes the first 32 bytes as they were read and takes the
    // signature from the rest.
    std::array<unsigned char, kBlockSize> raw{};
};

// Valid here means only that the block's layout fits the file; whether the signature is good is
// decided later, in verifyFile.
Trailer readTrailer(const OsFile& file, quint64 fileSize) {
    Trailer t;
    // Also keeps the unsigned subtractions below from wrapping round.
    if (fileSize < kBlockSize) {
        t.reason = QStringLiteral("no signature block (the file is shorter than one)");
        return t;
    }
    if (!readExactly(file, t.raw.data(), kBlockSize, qint64(fileSize - kBlockSize))) {
        t.status = SignatureStatus::Unreadable;
        t.reason = QStringLiteral("cannot read the signature block: %1").arg(errnoText());
        return t;
    }
    // Without the magic the file counts as unsigned, not as damaged, so signFile treats all of it
    // as payload.
    if (std::memcmp(t.raw.data(), kMagic, sizeof kMagic) != 0) {
        t.reason = QStringLiteral("no signature block");
        return t;
    }
    // The magic matched, so the returns from here to the last check report a malformed block. The
    // length and key id are filled in before those checks and count only once the status is Valid.
    t.status = SignatureStatus::Malformed;
    const quint64 version = getLE(t.raw.data() + 8, 4);
    const quint64 blockLength = getLE(t.raw.data() + 12, 4);
    t.payloadLength = getLE(t.raw.data() + 16, 8);
    std::memcpy(t.keyId.data(), t.raw.data() + 24, t.keyId.size());
    if (version != kVersion) {
        t.reason = QStringLiteral("signature block version %1 is not supported").arg(version);
        return t;
    }
    if (blockLength != kBlockSize) {
        t.reason = QStringLiteral("signature block claims a length of %1 bytes, not %2")
                       .arg(blockLength)
                       .arg(kBlockSize);
        return t;
    }
    // A file of 1096 bytes must claim 1000 signed bytes, since 1096 - 96 = 1000; a block that
    // claims any other length is refused.
    if (t.payloadLength != fileSize - kBlockSize) {
        t.reason = QStringLiteral("signature block claims %1 signed bytes, the file has %2")
                       .arg(t.payloadLength)
                       .arg(fileSize - kBlockSize);
        return t;
    }
    t.status = SignatureStatus::Valid;
    return t;
}

// Streams the payload and the block header into the pre-hash.
bool hashSignedBytes(const OsFile& file, quint64 payloadLength, const unsigned char* header,
                     crypto_sign_ed25519ph_state* state) {
    file.adviseSequentialRead(qint64(payloadLength));
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kReadChunk]);
    quint64 left = payloadLength;
    qint64 offset = 0;
    while (left > 0) {
        // With full reads, a payload of 600 KiB goes through as 256, 256 and 88 KiB.
        const std::size_t want = std::size_t(std::min<quint64>(left, kReadChunk));
        const qint64 n = file.readAt(offset, buffer.get(), qint64(want));
        if (n <= 0)
            return false;
        crypto_sign_ed25519ph_update(state, buffer.get(), std::size_t(n));
        left -= quint64(n);
        offset += n;
    }
    // The header comes last and without the signature, which cannot cover itself. This binds the
    // version, lengths and key id to the payload: changing one of them breaks the signature.
    crypto_sign_ed25519ph_update(state, header, kHeaderSize);
    return true;
}

} // namespace

// The hash is made at its full 32 bytes and then cut to 8. BLAKE2b mixes the output length into
// its result, so asking it for 8 bytes directly would give different ids.
KeyId keyIdOf(const PublicKey& key) {
    sodiumReady();
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, key.data(), key.size(), nullptr, 0);
    KeyId id;
    std::memcpy(id.data(), hash, id.size());
    return id;
}

QString keyIdText(const KeyId& id) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(id.data()), id.size()).toHex());
}

QString encodePublicKey(const PublicKey& key) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(key.data()), key.size()).toBase64());
}

// White space around the text is accepted, but a character outside base64 within it, or a result
// that is not exactly 32 bytes, gives nullopt.
std::optional<PublicKey> decodePublicKey(const QString& base64) {
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != qsizetype(sizeof(PublicKey)))
        return std::nullopt;
    PublicKey key;
    std::memcpy(key.data(), decoded.decoded.constData(), key.size());
    return key;
}

// Accepts keys as separate entries, joined by commas, or both: {"A,B", "C"} gives A, B and C in
// that order if all three decode. Duplicates are kept.
std::vector<PublicKey> decodePublicKeys(const QStringList& keys) {
    std::vector<PublicKey> out;
    for (const QString& entry : keys)
        for (const QString& part : entry.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (auto key = decodePublicKey(part))
                out.push_back(*key);
    return out;
}

KeyPair generateKeyPair() {
    sodiumReady();
    KeyPair pair;
    // libsodium's 64-byte secret key is the 32-byte seed followed by the public key; publicKeyOf
    // and decodeSecretKeyFile rely on that layout.
    crypto_sign_keypair(pair.publicKey.data(), pair.secretKey.data());
    return pair;
}

PublicKey publicKeyOf(const SecretKey& secret) {
    sodiumReady();
    PublicKey key;
    // Copies the public half out of the secret key and computes nothing, so the answer is only as
    // good as that half; decodeSecretKeyFile checks it on loading.
    crypto_sign_ed25519_sk_to_pk(key.data(), secret.data());
    return key;
}

QByteArray encodeSecretKeyFile(const SecretKey& secret) {
    return QByteArray(kSecretKeyHeader) + '\n' +
           QByteArray(reinterpret_cast<const char*>(secret.data()), secret.size()).toBase64() +
           '\n';
}

std::optional<SecretKey> decodeSecretKeyFile(const QByteArray& text) {
    const QList<QByteArray> lines = text.split('\n');
    // The size is tested first because lines[1] is read below. Trimming lets files with CRLF line
    // ends pass, and lines after the second are ignored.
    if (lines.size() < 2 || lines[0].trimmed() != kSecretKeyHeader)
        return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(lines[1].trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != qsizetype(sizeof(SecretKey)))
        return std::nullopt;
    SecretKey secret;
    std::memcpy(secret.data(), decoded.decoded.constData(), secret.size());
    // The stored public half must match the seed.
    unsigned char pk[32], sk[64];
    // Reads only the first 32 bytes, the seed, and rebuilds the whole pair from it; the comparison
    // then covers all 64 bytes.
    crypto_sign_seed_keypair(pk, sk, secret.data());
    const bool consistent = sodium_memcmp(sk, secret.data(), sizeof sk) == 0;
    // Unlike a plain memset on a buffer about to go out of use, this wipe is not optimised away.
    sodium_memzero(sk, sizeof sk);
    if (!consistent)
        return std::nullopt;
    return secret;
}

// The signature is complete before the file is first changed, so a failure up to that point leaves
// the contents as they were.
bool signFile(const QString& path, const SecretKey& secret, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!sodiumReady())
        return fail(QStringLiteral("libsodium cannot start"));
    const OsFile file(path, OsFile::Access::ReadWrite);
    if (!file.isOpen())
        return fail(QStringLiteral("cannot open %1: %2").arg(path, errnoText()));
    if (!file.isRegularFile() || file.size() < 0)
        return fail(QStringLiteral("%1 is not a regular file").arg(path));
    const quint64 size = quint64(file.size());

    // Starts as the whole file. If a 1096-byte file already ends in a well-formed block, this
    // drops to 1000, so signing again does not add a second block.
    quint64 payloadLength = size;
    const Trailer old = readTrailer(file, size);
    if (old.status == SignatureStatus::Valid)
        payloadLength = old.payloadLength; // re-signing replaces the block
    else if (old.status != SignatureStatus::NoBlock)
        return fail(
            QStringLiteral("%1 ends in a damaged signature block: %2").arg(path, old.reason));

    const PublicKey publicKey = publicKeyOf(secret);
    const KeyId id = keyIdOf(publicKey);
    std::array<unsigned char, kBlockSize> block{};
    // These offsets must match those in readTrailer, and the header must be complete before
    // hashSignedBytes runs, because its 32 bytes are signed too.
    std::memcpy(block.data(), kMagic, sizeof kMagic);
    putLE(block.data() + 8, kVersion, 4);
    putLE(block.data() + 12, kBlockSize, 4);
    putLE(block.data() + 16, payloadLength, 8);
    std::memcpy(block.data() + 24, id.data(), id.size());

    crypto_sign_ed25519ph_state state;
    crypto_sign_ed25519ph_init(&state);
    if (!hashSignedBytes(file, payloadLength, block.data(), &state))
        return fail(QStringLiteral("cannot read %1: %2").arg(path, errnoText()));
    // Fills bytes 32 to 95 of the block, the part the hash leaves out.
    crypto_sign_ed25519ph_final_create(&state, block.data() + kHeaderSize, nullptr, secret.data());

    // The old block is cut off first, the new one is written where the payload ends, and success
    // is reported only after the sync. The chain stops at the first step that fails.
    if (!file.truncate(qint64(payloadLength)) ||
        !file.writeAt(qint64(payloadLength), block.data(), qint64(block.size())) || !file.sync())
        return fail(QStringLiteral("cannot write %1: %2").arg(path, errnoText()));
    return true;
}

// Checks run from cheap to costly: the block's layout, then the key, then the hash over the whole
// payload, so a file with an unknown key is not read through. The returns before readTrailer set
// only a reason and leave the status at its default.
SignatureResult verifyFile(const QString& path, const std::vector<PublicKey>& keys) {
    SignatureResult result;
    if (!sodiumReady()) {
        result.reason = QStringLiteral("libsodium cannot start");
        return result;
    }
    // A pipe put in the file's place does not hold this open.
    const OsFile file(path, OsFile::Access::Read);
    const qint64 size = file.size();
    if (!file.isOpen() || size < 0) {
        result.reason = QStringLiteral("cannot read the file: %1").arg(errnoText());
        return result;
    }
    if (!file.isRegularFile()) {
        result.reason = QStringLiteral("not a regular file");
        return result;
    }
    const Trailer trailer = readTrailer(file, quint64(size));
    if (trailer.status != SignatureStatus::Valid) {
        result.status = trailer.status;
        result.reason = trailer.reason;
        return result;
    }
    const PublicKey* signer = nullptr;
    // The id only selects a candidate; the signature check with the full key decides. The loop has
    // no early exit, so of several keys with the same id the last is used. signer points into
    // keys.
    for (const PublicKey& key : keys)
        if (keyIdOf(key) == trailer.keyId)
            signer = &key;
    if (!signer) {
        result.status = SignatureStatus::UnknownKey;
        result.reason = keys.empty()
                            ? QStringLiteral("no publisher key to check against")
                            : QStringLiteral("signed by key %1, which is not a publisher key")
                                  .arg(keyIdText(trailer.keyId));
        return result;
    }
    crypto_sign_ed25519ph_state state;
    crypto_sign_ed25519ph_init(&state);
    // Hashes the header bytes as they stand in the file, not a rebuilt copy, so they are checked
    // along with the payload.
    if (!hashSignedBytes(file, trailer.payloadLength, trailer.raw.data(), &state)) {
        result.status = SignatureStatus::Unreadable;
        result.reason = QStringLiteral("cannot read the file: %1").arg(errnoText());
        return result;
    }
    // Returns 0 when the signature matches; any other value is a failure.
    if (crypto_sign_ed25519ph_final_verify(&state, trailer.raw.data() + kHeaderSize,
                                           signer->data()) != 0) {
        result.status = SignatureStatus::BadSignature;
        result.reason = QStringLiteral("the signature does not match the contents (key %1)")
                            .arg(keyIdText(trailer.keyId));
        return result;
    }
    result.status = SignatureStatus::Valid;
    result.reason =
        QStringLiteral("good signature by publisher key %1").arg(keyIdText(trailer.keyId));
    return result;
}

} // namespace tamberlo::signature
