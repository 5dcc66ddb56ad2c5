/*
 * Makes signed program images for tests without touching the source file: its bytes go to a
 * temporary file, which is signed in place and read back. ADD_FAILURE marks the test failed but
 * does not stop it, so callers go on with the empty array.
 */
#include "support/signedcopy.h"

#include "common/files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tamberlo::test {

QByteArray signedBytes(const QByteArray& payload, const signature::SecretKey& key) {
    // Signing works on a file, as the publisher's tool does.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("signing.tmp"));
    if (!dir.isValid() || !writeWholeFile(path, payload)) {
        ADD_FAILURE() << "cannot write the file to sign";
        return {};
    }
    QString error;
    if (!signature::signFile(path, key, &error)) {
        ADD_FAILURE() << "signing failed: " << error.toStdString();
        return {};
    }
    return readWholeFile(path);
}

QByteArray signedCopyOf(const QString& path, const signature::SecretKey& key) {
    const QByteArray program = readWholeFile(path);
    // An existing file of zero length is reported as unreadable too.
    if (program.isEmpty()) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return signedBytes(program, key);
}

} // namespace tamberlo::test
