// The signature block on arbitrary bytes: nothing but a file signed with a
// publisher key passes. The first byte picks the case: the bytes as a whole
// file, a signed file with one bit flipped, a file signed with another key,
// a block forged from the bytes with the publisher's key id, or a correctly
// signed file (which must pass, so that the others mean something).
#include "fuzzcheck.h"
#include "fuzzfile.h"
#include "platform/executablecheck.h"
#include "platform/signatureblock.h"

#include <QCryptographicHash>
#include <cstring>

namespace {

using namespace tamberlo;

struct Keys {
    signature::KeyPair publisher = signature::generateKeyPair();
    signature::KeyPair stranger = signature::generateKeyPair();
    QStringList publisherList{signature::encodePublicKey(publisher.publicKey)};
};

// Empty when the signing tool refuses the payload (one that ends in a
// damaged block).
QByteArray signedWith(const QString& path, const QByteArray& payload,
                      const signature::SecretKey& key) {
    putFile(path, payload);
    QString error;
    if (!signature::signFile(path, key, &error))
        return QByteArray();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void putLE(QByteArray& b, qsizetype at, quint64 v, int n) {
    for (int i = 0; i < n; ++i)
        b[at + i] = char(v >> (8 * i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Keys keys;
    static const QString path = fuzzScratchPath("signed.exe");
    if (size == 0)
        return 0;
    const int mode = data[0] % 5;
    const QByteArray payload(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (mode) {
    case 0: // the bytes as they are
        putFile(path, payload);
        FUZZ_CHECK(!verifyExecutable(path, keys.publisherList).ok());
        break;
    case 1: { // one bit flipped anywhere in a good file
        QByteArray file = signedWith(path, payload, keys.publisher.secretKey);
        if (file.isEmpty())
            break;
        const QByteArray h = QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
        quint64 pick = 0;
        std::memcpy(&pick, h.constData(), sizeof pick);
        const qsizetype bit = qsizetype(pick % quint64(file.size() * 8));
        file[bit / 8] = char(file[bit / 8] ^ (1 << (bit % 8)));
        putFile(path, file);
        FUZZ_CHECK(!verifyExecutable(path, keys.publisherList).ok());
        break;
    }
    case 2: // signed, but not by the publisher
        if (signedWith(path, payload, keys.stranger.secretKey).isEmpty())
            break;
        FUZZ_CHECK(verifyExecutable(path, keys.publisherList).status ==
                   SignatureStatus::UnknownKey);
        break;
    case 3: { // a well-formed block with the publisher's key id and a made-up signature
        QByteArray block = payload.right(qsizetype(signature::kBlockSize));
        block = block.leftJustified(qsizetype(signature::kBlockSize), '\0');
        const QByteArray body =
            payload.left(payload.size() - qMin<qsizetype>(payload.size(), 96) / 2);
        std::memcpy(block.data(), signature::kMagic, 8);
        putLE(block, 8, signature::kVersion, 4);
        putLE(block, 12, signature::kBlockSize, 4);
        putLE(block, 16, quint64(body.size()), 8);
        const signature::KeyId id = signature::keyIdOf(keys.publisher.publicKey);
        std::memcpy(block.data() + 24, id.data(), id.size());
        putFile(path, body + block);
        FUZZ_CHECK(!verifyExecutable(path, keys.publisherList).ok());
        break;
    }
    default: // the real thing
        if (signedWith(path, payload, keys.publisher.secretKey).isEmpty())
            break;
        FUZZ_CHECK(verifyExecutable(path, keys.publisherList).ok());
        break;
    }
    return 0;
}
