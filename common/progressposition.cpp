#include "common/progressposition.h"

#include <cmath>

namespace tamberlo {

int progressPosition(qint64 done, qint64 total) {
    if (total <= 0)
        return 0;
    return int(std::trunc(double(done) * 100.0 / double(total)));
}

} // namespace tamberlo
