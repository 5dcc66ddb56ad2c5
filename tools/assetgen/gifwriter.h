#pragma once

#include <QByteArray>
#include <QImage>

namespace assetgen {

// Encodes an image as a single-frame GIF89a with a 256-entry global colour
// table (the image is reduced to 256 colours first). When `exactSize` is
// given, a comment block pads the file to exactly that many bytes; returns
// empty bytes when the picture does not fit.
QByteArray encodeGif(const QImage& image, int exactSize = 0);

} // namespace assetgen
