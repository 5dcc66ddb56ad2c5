#pragma once

#include <QString>
#include <QtGlobal>

namespace tamberlo::updater {

// What the progress label shows before the first timer tick.
inline const QString kInitialProgressLabel = QStringLiteral("0%  -M/-M");

// Bar position: done × 100 ÷ total in floating point, truncated toward zero;
// 0 while the total is not known yet.
int progressPosition(qint64 done, qint64 total);

// "P%  DM/TM": P the bar's position, D and T the done and total lengths in
// whole megabytes of 1048576 bytes, halves rounded away from zero.
QString progressLabelText(int position, qint64 done, qint64 total);

} // namespace tamberlo::updater
