#pragma once

#include <QString>
#include <QStringList>

namespace tamberlo {

enum class SignatureStatus { Valid, Unreadable, NoBlock, Malformed, UnknownKey, BadSignature };

struct SignatureResult {
    SignatureStatus status = SignatureStatus::Unreadable;
    QString reason; // one line that says why
    bool ok() const { return status == SignatureStatus::Valid; }
};

// Checks the signature block at the end of `path` against base64 Ed25519
// public keys. Streams the file; memory stays flat.
SignatureResult verifyExecutable(const QString& path, const QStringList& publisherKeys);

// The executable check with the deployment's publisher keys.
bool executableCheckPasses(const QString& path);

// Gives a file that passed the check the execute permission.
bool makeExecutable(const QString& path);

} // namespace tamberlo
