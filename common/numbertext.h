#pragma once

#include <QString>
#include <QtGlobal>

namespace tamberlo {

// Rounds to `places` decimal places, halves away from zero.
double roundHalfAway(double value, int places);

// Up to 13 significant digits, no trailing zeros or decimal point (%.13g).
QString numberText(double value);

// Bytes as megabytes of 1024000 bytes, two decimals: 1536000 gives "1.5".
QString sizeText(qint64 bytes);

// Seconds as "HH时MM分SS秒"; 0 gives "--时--分--秒".
QString timeText(qint64 seconds);

} // namespace tamberlo
