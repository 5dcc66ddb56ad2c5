#pragma once

#include <QString>

namespace tamberlo {

// The launcher's start with the user's session: on Windows the value
// "Tamberlo.exe" under HKEY_CURRENT_USER's
// "SOFTWARE\Microsoft\Windows\CurrentVersion\Run" holding the quoted program
// path; elsewhere the XDG autostart entry (platform/autostartentry.h).

// Starts `program` (an absolute path) with the session from now on, with
// `workingDirectory` as its current directory where the system keeps one.
bool enableAutostart(const QString& program, const QString& workingDirectory);
// No start with the session; no error when there was none.
bool disableAutostart();
// The command the session runs, as the system keeps it; empty when none.
QString autostartCommand();

} // namespace tamberlo
