#pragma once

#include "common/progressposition.h"

#include <QFont>
#include <QSize>
#include <QString>
#include <QtGlobal>

namespace tamberlo::updater {

// What the progress label shows before the first timer tick.
inline const QString kInitialProgressLabel = QStringLiteral("0%  -M/-M");

// "P%  DM/TM": P the bar's position, D and T the done and total lengths in
// whole megabytes of 1048576 bytes, halves rounded away from zero.
QString progressLabelText(int position, qint64 done, qint64 total);

// The font the label shows `text` in within its `box` (73x26): the window's
// font, made smaller only as far as needed for the widest text a download of
// `total` bytes can show ("100%  TM/TM") and `text` itself to fit whole. The
// same total keeps the same font, so the text does not shrink as it runs.
QFont progressLabelFont(const QFont& windowFont, const QSize& box, const QString& text,
                        qint64 total);

} // namespace tamberlo::updater
