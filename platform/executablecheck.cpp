/*
 * Checks a file's signature against publisher keys and, as a separate step, adds execute
 * permission; makeExecutable looks at no signature itself, so the check has to come first.
 */
#include "platform/executablecheck.h"

#include "common/deployment.h"
#include "platform/os/filereplace.h"
#include "platform/signatureblock.h"

#include <QFile>

namespace tamberlo {

SignatureResult verifyExecutable(const QString& path, const QStringList& publisherKeys) {
    // Looked at before it is opened: opening a named pipe waits for a writer.
    if (!os::isRegularFile(path)) {
        // The status keeps its default, Unreadable, so ok() is false.
        SignatureResult result;
        result.reason = QStringLiteral("not a regular file");
        return result;
    }
    return signature::verifyFile(path, signature::decodePublicKeys(publisherKeys));
}

bool executableCheckPasses(const QString& path) {
    return verifyExecutable(path, deployment().publisherKeys).ok();
}

bool makeExecutable(const QString& path) {
    QFile file(path);
    const QFileDevice::Permissions p = file.permissions();
    if (p == QFileDevice::Permissions())
        return false; // missing
    // Execute wherever reading is allowed.
    QFileDevice::Permissions add = QFileDevice::ExeOwner | QFileDevice::ExeUser;
    // Mode 0640 becomes 0750: the group can read and gains execute, others gain nothing.
    if (p & QFileDevice::ReadGroup)
        add |= QFileDevice::ExeGroup;
    if (p & QFileDevice::ReadOther)
        add |= QFileDevice::ExeOther;
    // setPermissions replaces the whole set, so the old bits are passed along.
    return file.setPermissions(p | add);
}

} // namespace tamberlo
