#pragma once

#include "newsspoof/core/displaymode.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tamberlo::newsspoof {

// Pictures whose reader can neither scale nor clip are decoded whole; this
// is the most such a decode may take, so that a small file claiming a huge
// picture cannot exhaust the memory.
inline constexpr qint64 kMaxWholeDecodeBytes = qint64(1024) * 1024 * 1024;

// The picture file's bytes decoded only as far as a box of `area` shows them
// in `mode`: scaled to the size it is drawn at where the mode scales it, and
// only the visible corner where the mode draws it at natural size. Drawing
// the result with paintPicture() in the same mode and area puts it where the
// whole picture would go. Null when the bytes are no picture it can read.
QImage decodeShownPicture(const QByteArray& data, DisplayMode mode, const QSize& area);

} // namespace tamberlo::newsspoof
