#include "platform/autostart.h"

#include <QDir>
#include <QSettings>

namespace tamberlo {
namespace {

const QString kRunKey =
    QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kValueName = QStringLiteral("Tamberlo.exe");

} // namespace

bool enableAutostart(const QString& program, const QString&) {
    // The value holds only the command: the launcher finds its run directory
    // from its own path, whatever the current directory is.
    QSettings run(kRunKey, QSettings::NativeFormat);
    run.setValue(kValueName, u'"' + QDir::toNativeSeparators(program) + u'"');
    run.sync();
    return run.status() == QSettings::NoError;
}

bool disableAutostart() {
    QSettings run(kRunKey, QSettings::NativeFormat);
    run.remove(kValueName);
    run.sync();
    return run.status() == QSettings::NoError;
}

QString autostartCommand() {
    const QSettings run(kRunKey, QSettings::NativeFormat);
    return run.value(kValueName).toString();
}

} // namespace tamberlo
