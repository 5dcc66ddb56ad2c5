#pragma once

#include <QByteArray>
#include <QString>

namespace tamberlo::launcher {

// The windows the start-up sequence drives; the launcher supplies the real
// ones, tests their own.
class StartupWindows {
public:
    virtual ~StartupWindows() = default;
    // The modal error box of an unreachable server.
    virtual void showServerUnreachable() = 0;
    // Builds the main window (which fetches its own server files) and shows it.
    virtual void createMainWindow() = 0;
    // The modal new-version window over the main window.
    virtual void openNewVersionWindow() = 0;
};

enum class StartupResult {
    MainWindowShown,   // the message loop runs next
    ServerUnreachable, // the process ends with exit code 0
};

// Fetches the update information, keeps it as gjxgx.ini (also when
// unchanged), creates the main window and opens the new-version window when
// another version is announced. With nothing fetched, shows the error box,
// opens a chat with support contact 1 and leaves gjxgx.ini as it was.
StartupResult runStartupSequence(StartupWindows& windows);
// Whether update information fetched ahead has been kept already.
enum class UpdateInfoCopy {
    ToWrite,
    Written, // by keepUpdateInfo(), on the worker that fetched it
};
// The same with the update information already fetched (empty: failed).
StartupResult runStartupSequence(StartupWindows& windows, const QByteArray& updateInfo,
                                 UpdateInfoCopy copy = UpdateInfoCopy::ToWrite);

// Keeps fetched update information as gjxgx.ini. Not checked: a failed
// write leaves the old copy, which is read instead.
void keepUpdateInfo(const QByteArray& updateInfo);

// Text of the error box of an unreachable server.
QString serverUnreachableText();

} // namespace tamberlo::launcher
