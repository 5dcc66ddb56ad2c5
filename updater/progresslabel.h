#pragma once

#include "common/progressposition.h"

#include <QString>
#include <QtGlobal>

namespace tamberlo::updater {

// What the progress label shows before the first timer tick.
inline const QString kInitialProgressLabel = QStringLiteral("0%  -M/-M");

// "P%  DM/TM": P the bar's position, D and T the done and total lengths in
// whole megabytes of 1048576 bytes, halves rounded away from zero.
QString progressLabelText(int position, qint64 done, qint64 total);

} // namespace tamberlo::updater
