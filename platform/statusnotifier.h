#pragma once

namespace tamberlo {

// Whether the desktop's notification area is a status-notifier host reached
// over the session bus (KDE Plasma, GNOME with the AppIndicator extension,
// most Wayland desktops) rather than an X11 tray that embeds icon windows.
// There a click on an icon arrives only as an activation: no double click,
// no button. Asked the way Qt decides which tray to use (a watcher with a
// host registered), at the moment asked.
bool statusNotifierTrayInUse();

} // namespace tamberlo
