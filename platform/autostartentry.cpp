/*
 * Builds, writes and removes the desktop entry that starts a program with the session. The program
 * path is escaped twice in a fixed order: first quoted as an Exec argument, then escaped as a
 * string value of the file. The working directory needs only the second step. Writing and removing
 * take the path from the same function, so they agree while the environment stays the same.
 */
#include "autostartentry.h"

#include "common/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tamberlo {

QString autostartEntryPath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/Tamberlo.desktop");
}

// For the path /a$b this gives "/a\$b", and desktopStringValue() then makes it "/a\\$b" in the
// file. A reader undoes the two levels in reverse.
QString desktopExecArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

QString desktopStringValue(const QString& value) {
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QByteArray autostartEntry(const QString& program, const QString& workingDirectory) {
    // One arg() call fills both places in a single pass. With chained calls, a "%2" inside the
    // program path would be replaced as well.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Tamberlo\n"
                                        "Exec=%1\n"
                                        "Path=%2\n"
                                        "Terminal=false\n")
                             .arg(desktopStringValue(desktopExecArgument(program)),
                                  desktopStringValue(workingDirectory));
    return text.toUtf8();
}

bool writeAutostartEntry(const QString& program, const QString& workingDirectory) {
    const QString path = autostartEntryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return writeWholeFile(path, autostartEntry(program, workingDirectory));
}

bool removeAutostartEntry() {
    const QString path = autostartEntryPath();
    return !QFile::exists(path) || QFile::remove(path);
}

} // namespace tamberlo
