#include "platform/os/fontsetup.h"

namespace tamberlo::os {

void loadFontConfiguration() {
    // Windows keeps no font configuration to read: Qt asks the system for
    // its fonts when the first one is used.
}

} // namespace tamberlo::os
