/*
 * Loads Fontconfig's configuration and font list ahead of their first use.
 */
#include "platform/os/fontsetup.h"

#include <fontconfig/fontconfig.h>

namespace tamberlo::os {

void loadFontConfiguration() {
    FcInit();
}

} // namespace tamberlo::os
