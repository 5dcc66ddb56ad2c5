/*
 * Builds native paths from backslash names, either under the run directory or relative to the
 * current one. runPath() asks for the directory on every call, so a new override applies from the
 * next path on. The override is read and written under one mutex.
 */
#include "rundir.h"

#include "platform/os/processinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <mutex>

namespace tamberlo {
namespace {

std::mutex overrideMutex;
QString& overrideDir() {
    static QString dir;
    return dir;
}

QString executableDirectory() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists: the system knows the executable.
    return QFileInfo(os::executablePath()).absolutePath();
}

QString relativePart(QStringView backslashName) {
    QString rel = backslashName.toString();
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Without this, "\\tool\\c05.exe" would become an absolute path in currentDirPath() instead of
    // "tool/c05.exe".
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return rel;
}

} // namespace

QString runDirectory() {
    {
        std::lock_guard lock(overrideMutex);
        // The copy is made while the lock is still held.
        if (!overrideDir().isEmpty())
            return overrideDir();
    }
    return executableDirectory();
}

void setRunDirectoryOverride(const QString& dir) {
    std::lock_guard lock(overrideMutex);
    QString d = dir;
    // The size test keeps a lone "/" as the root; "/a//" becomes "/a".
    while (d.size() > 1 && d.endsWith(QLatin1Char('/')))
        d.chop(1);
    overrideDir() = d;
}

QString runPath(QStringView backslashName) {
    return QDir::toNativeSeparators(runDirectory() + QLatin1Char('/') +
                                    relativePart(backslashName));
}

QString currentDirPath(QStringView backslashName) {
    return QDir::toNativeSeparators(relativePart(backslashName));
}

} // namespace tamberlo
