#pragma once

#include "platform/executablecheck.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <optional>

namespace tamberlo::signature {

// A signed file is its payload followed by one block of kBlockSize bytes,
// all integers little-endian:
//
//   offset  size  field
//        0     8  magic "TMBRLSIG"
//        8     4  format version, 1
//       12     4  block length, 96
//       16     8  payload length: the bytes before the block
//       24     8  key id: the first 8 bytes of BLAKE2b-256 of the public key
//       32    64  Ed25519ph signature (SHA-512 pre-hash, streamed) over the
//                 payload followed by bytes 0..31 of this block
//
// The block is found at the end of the file; docs/signature-format.md has the
// full description.
inline constexpr std::size_t kBlockSize = 96;
inline constexpr std::size_t kHeaderSize = 32; // the signed part of the block
inline constexpr quint32 kVersion = 1;
inline constexpr char kMagic[8] = {'T', 'M', 'B', 'R', 'L', 'S', 'I', 'G'};

using PublicKey = std::array<unsigned char, 32>;
using SecretKey = std::array<unsigned char, 64>;
using KeyId = std::array<unsigned char, 8>;

KeyId keyIdOf(const PublicKey& key);
QString keyIdText(const KeyId& id); // 16 hex digits

// The base64 form deployment.ini takes.
QString encodePublicKey(const PublicKey& key);
std::optional<PublicKey> decodePublicKey(const QString& base64);
// Comma-separated keys; invalid entries are dropped.
std::vector<PublicKey> decodePublicKeys(const QStringList& keys);

struct KeyPair {
    PublicKey publicKey;
    SecretKey secretKey;
};
KeyPair generateKeyPair();
PublicKey publicKeyOf(const SecretKey& secret);

// Secret key files: one header line and the base64 of the 64-byte key.
QByteArray encodeSecretKeyFile(const SecretKey& secret);
std::optional<SecretKey> decodeSecretKeyFile(const QByteArray& text);

// Signs `path` in place: an existing block is replaced, anything else is
// payload. A file that ends in a malformed block is refused.
bool signFile(const QString& path, const SecretKey& secret, QString* error);

// Streams `path` and checks its block against `keys`.
SignatureResult verifyFile(const QString& path, const std::vector<PublicKey>& keys);

} // namespace tamberlo::signature
