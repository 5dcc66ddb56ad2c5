#pragma once

namespace tamberlo {

// Connects to the desktop's session bus ahead of its first use, on the
// calling thread, where the desktop has one (D-Bus); nothing elsewhere.
void connectSessionBus();

} // namespace tamberlo
