/*
 * Formats numbers, sizes and durations for display; sizes are rounded first, then printed without
 * padding zeros.
 */
#include "numbertext.h"

#include <cmath>

namespace tamberlo {

double roundHalfAway(double value, int places) {
    const double scale = std::pow(10.0, places);
    // std::round rounds halves away from zero.
    return std::round(value * scale) / scale;
}

QString numberText(double value) {
    // NaN is shown as "0" too.
    if (value == 0.0 || std::isnan(value))
        value = 0.0; // no "-0"
    return QString::asprintf("%.13g", value);
}

QString sizeText(qint64 bytes) {
    // For example, 1234567 bytes give 1.2056, which rounds to "1.21".
    return numberText(roundHalfAway(double(bytes) / 1024000.0, 2));
}

QString timeText(qint64 seconds) {
    if (seconds <= 0)
        return QStringLiteral("--时--分--秒");
    const qint64 hours = seconds / 3600;
    // 3725 seconds are 62 minutes, so 2 remain beside 1 hour: "01时02分05秒". Hours do not wrap at
    // 24.
    const qint64 minutes = (seconds / 60) % 60;
    const qint64 secs = seconds % 60;
    return QStringLiteral("%1时%2分%3秒")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secs, 2, 10, QLatin1Char('0'));
}

} // namespace tamberlo
