// Stands in for a new build in the updater tests: when started it leaves
// "started.marker" beside itself, holding its arguments, one per line.
#include "platform/os/filereplace.h"
#include "platform/os/processinfo.h"

#include <QFile>
#include <QFileInfo>

int main(int argc, char** argv) {
    const QString dir = QFileInfo(tamberlo::os::executablePath()).absolutePath();
    if (dir.isEmpty())
        return 1;
    QByteArray text = "started\n";
    for (int i = 1; i < argc; ++i)
        text += QByteArray(argv[i]) + '\n';
    const QString part = dir + QStringLiteral("/started.marker.part");
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return 1;
    out.close();
    // Appears whole or not at all.
    return tamberlo::os::renameReplacing(part, dir + QStringLiteral("/started.marker")) ? 0 : 1;
}
