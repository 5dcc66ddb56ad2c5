#pragma once

#include <QByteArray>
#include <QImage>

namespace tamberlo::newsspoof {

// A complete 24-bit Windows bitmap file of the image: 14-byte file header,
// 40-byte info header, no colour table, rows bottom first, blue-green-red,
// each row padded with zeros to a multiple of 4 bytes, resolution fields 0.
QByteArray bmpFileBytes(const QImage& image);

} // namespace tamberlo::newsspoof
