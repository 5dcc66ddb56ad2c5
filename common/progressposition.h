#pragma once

#include <QtGlobal>

namespace tamberlo {

// A progress bar's position 0..100: done × 100 ÷ total in floating point,
// truncated toward zero and held within 0..100 (more than announced shows
// 100); 0 while the total is not known yet.
int progressPosition(qint64 done, qint64 total);

} // namespace tamberlo
