#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tamberlo::test {

// The Windows run directory (the unpacked ZIP) run under Wine on this X
// display. scripts/windows-test.sh says where the run directory is
// (TAMBERLO_WINDOWS_RUNDIR) and which Wine prefix to use (WINEPREFIX).

// The run directory to test; empty when none was given.
QString windowsRunDirectory();
// Copies a folder and everything in it; false on the first failure.
bool copyTree(const QString& from, const QString& to);
// The path a Windows program sees for a path of this system (drive Z:).
QString windowsPath(const QString& path);

// Starts `exe` under Wine from its own folder. The programs find their DLLs
// only beside themselves, as on a user's machine: no search path is added.
// What Wine reports (a crash's backtrace among it) goes to `log` when given.
void startUnderWine(QProcess& process, const QString& exe, const QStringList& args = {},
                    const QString& log = {});
// The lines of such a log that tell of errors and crashes.
QString wineErrors(const QString& log);

// Ends every program of the Wine prefix, the ones the tested programs started
// and Wine's own, and waits until they are gone.
void endWinePrograms();

struct WineCommand {
    int exitCode = -1;
    QString out;
};
// A Wine command run to its end (`reg query ...`).
WineCommand runUnderWine(const QStringList& args, int timeoutMs = 60000);

// Saves a picture of the whole screen as `name`.png in TAMBERLO_WINE_SCREENSHOTS,
// when that folder is given.
void screenshot(const QString& name);

} // namespace tamberlo::test
