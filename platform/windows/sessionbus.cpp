#include "platform/sessionbus.h"

namespace tamberlo {

void connectSessionBus() {
    // No session bus on Windows: the tray is the system's own and nothing
    // waits for a bus.
}

} // namespace tamberlo
