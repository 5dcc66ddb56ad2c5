/*
 * Joins the plain decimal hour and minute; an invalid QTime gives "-1:-1".
 */
#include "newsspoof/core/timetext.h"

namespace tamberlo::newsspoof {

QString timeText(const QTime& time) {
    return QString::number(time.hour()) + QLatin1Char(':') + QString::number(time.minute());
}

} // namespace tamberlo::newsspoof
