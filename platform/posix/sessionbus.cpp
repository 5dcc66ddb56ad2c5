#include "platform/sessionbus.h"

#include <QDBusConnection>

namespace tamberlo {

void connectSessionBus() {
    QDBusConnection::sessionBus();
}

} // namespace tamberlo
