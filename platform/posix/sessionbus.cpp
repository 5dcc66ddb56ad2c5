#include "platform/sessionbus.h"

#include <QDBusConnection>
#include <QFile>
#include <sys/stat.h>

namespace tamberlo {

namespace {

// An address of a kind no D-Bus library connects to: the attempt fails at
// once, where an empty one would start a bus.
constexpr char kNoBus[] = "disabled:";

bool isSocket(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
           S_ISSOCK(st.st_mode);
}

} // namespace

QByteArray noBusAddressFor(const QByteArray& sessionBusAddress, const QString& runtimeDir) {
    if (sessionBusAddress == kNoBus)
        return kNoBus; // a program started by one that found no bus
    if (!sessionBusAddress.isEmpty())
        return {};
    // The user bus that the D-Bus library finds by itself.
    if (!runtimeDir.isEmpty() && isSocket(runtimeDir + QStringLiteral("/bus")))
        return {};
    return kNoBus;
}

bool avoidStartingSessionBus() {
    const QByteArray address = noBusAddressFor(qgetenv("DBUS_SESSION_BUS_ADDRESS"),
                                               qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (address.isEmpty())
        return false;
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    return true;
}

void connectSessionBus() {
    QDBusConnection::sessionBus();
}

} // namespace tamberlo
