#include "platform/statusnotifier.h"

namespace tamberlo {

// The Windows notification area reports double clicks itself.
bool statusNotifierTrayInUse() {
    return false;
}

} // namespace tamberlo
