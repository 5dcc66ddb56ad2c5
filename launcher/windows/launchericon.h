#pragma once

#include <QIcon>

namespace tamberlo::launcher {

// The launcher's icon, for its windows' title bars and the tray.
QIcon launcherIcon();

} // namespace tamberlo::launcher
