#pragma once

#include <QByteArray>
#include <QString>

namespace tamberlo {

// The desktop's session bus, which Qt asks for on its own (the accessibility
// bridge, the tray icon). Where the desktop runs none, the D-Bus library
// starts a bus of its own for the program (dbus-launch): some 100 ms before
// the first window, and a bus daemon left running after the program ends.
// Windows has no session bus: there nothing is set, started or connected.

// What DBUS_SESSION_BUS_ADDRESS must be set to so that no bus is started:
// "disabled:" when the variable is empty (or already that) and there is no
// user bus socket ("bus" in the runtime directory), otherwise empty (leave it
// as it is).
QByteArray noBusAddressFor(const QByteArray& sessionBusAddress, const QString& runtimeDir);

// Applies that to this process, whose children inherit it. Call first thing
// in main, before any thread starts and before the application object.
// True when the session has no bus.
bool avoidStartingSessionBus();

// Connects to the desktop's session bus ahead of its first use, on the
// calling thread, where the desktop has one (D-Bus); nothing elsewhere.
void connectSessionBus();

} // namespace tamberlo
