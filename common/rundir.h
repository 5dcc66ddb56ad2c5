#pragma once

#include <QString>
#include <QStringView>

namespace tamberlo {

// Directory of the running executable, without a trailing separator.
// Tests may point it elsewhere; an empty override restores the real one.
QString runDirectory();
void setRunDirectoryOverride(const QString& dir);

// Joins a run-directory name written with backslashes ("\\gjxgx.ini",
// "\\tool\\c05.exe") onto the run directory as a native path.
QString runPath(QStringView backslashName);

// A name that is opened relative to the process's current directory
// ("UI\\skin\\skin.png"): backslashes become the platform separator.
QString currentDirPath(QStringView backslashName);

} // namespace tamberlo
