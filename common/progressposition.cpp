#include "common/progressposition.h"

#include <algorithm>
#include <cmath>

namespace tamberlo {

int progressPosition(qint64 done, qint64 total) {
    if (total <= 0)
        return 0;
    // Clamped before the conversion: a server may send far more than it
    // announced, and a double past int's range has no int value.
    const double position = std::trunc(double(done) * 100.0 / double(total));
    return int(std::clamp(position, 0.0, 100.0));
}

} // namespace tamberlo
