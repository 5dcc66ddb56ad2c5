#pragma once

#include <QString>

namespace tamberlo::os {

// The absolute path of the running program, known before any Qt application
// object exists.
QString executablePath();

// Whether the process runs with the rights of the system's superuser (root);
// never on Windows, where no program of ours changes its behaviour for it.
bool runsAsSuperuser();

// Names the calling thread for debuggers and process lists (at most 15
// characters are kept).
void nameThisThread(const char* name);

} // namespace tamberlo::os
