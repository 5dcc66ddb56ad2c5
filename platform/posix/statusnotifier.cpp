#include "platform/statusnotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace tamberlo {

bool statusNotifierTrayInUse() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

} // namespace tamberlo
