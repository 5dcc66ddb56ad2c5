#include "platform/autostart.h"

#include "common/files.h"
#include "platform/autostartentry.h"

#include <QFile>

namespace tamberlo {

bool enableAutostart(const QString& program, const QString& workingDirectory) {
    return writeAutostartEntry(program, workingDirectory);
}

bool disableAutostart() {
    return removeAutostartEntry();
}

QString autostartCommand() {
    // The Exec line of the entry, as the desktop reads it.
    const QString text = QString::fromUtf8(readWholeFile(autostartEntryPath()));
    for (const QString& line : text.split(u'\n'))
        if (line.startsWith(QLatin1String("Exec=")))
            return line.mid(5);
    return QString();
}

} // namespace tamberlo
