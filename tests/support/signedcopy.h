#pragma once

#include "platform/signatureblock.h"

#include <QByteArray>
#include <QString>

namespace tamberlo::test {

// `payload` with the publisher's signature block appended, as the signing
// tool makes it; empty (and the test failed) when signing fails.
QByteArray signedBytes(const QByteArray& payload, const signature::SecretKey& key);
// The program at `path`, signed.
QByteArray signedCopyOf(const QString& path, const signature::SecretKey& key);

} // namespace tamberlo::test
