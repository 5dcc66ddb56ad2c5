#pragma once

#include <QString>
#include <QTime>

namespace tamberlo::newsspoof {

// "H:M" without leading zeros: 09:05 gives "9:5", midnight "0:0".
QString timeText(const QTime& time);

} // namespace tamberlo::newsspoof
