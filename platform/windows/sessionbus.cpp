#include "platform/sessionbus.h"

namespace tamberlo {

// No session bus on Windows: the tray is the system's own and nothing waits
// for a bus.

QByteArray noBusAddressFor(const QByteArray&, const QString&) {
    return {};
}

bool avoidStartingSessionBus() {
    return false;
}

void connectSessionBus() {
}

} // namespace tamberlo
