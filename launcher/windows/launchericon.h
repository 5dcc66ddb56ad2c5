#pragma once

#include <QByteArray>
#include <QIcon>

namespace tamberlo::launcher {

// The launcher's icon, for its windows' title bars and the tray.
QIcon launcherIcon();

// The icon's picture file as it is stored, for decoding ahead of its use.
QByteArray launcherIconPicture();

} // namespace tamberlo::launcher
