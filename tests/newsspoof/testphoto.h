#pragma once

#include <QColor>
#include <QSize>
#include <QString>

namespace tamberlo::test {

// The colours of a quarter photo: its four quarters and the disc in the middle.
inline const QColor kPhotoTopLeft(220, 30, 30);
inline const QColor kPhotoTopRight(30, 200, 30);
inline const QColor kPhotoBottomLeft(30, 30, 220);
inline const QColor kPhotoBottomRight(230, 220, 30);
inline const QColor kPhotoDisc(250, 250, 250);

// Writes a colour photo of `size` in `format` ("JPG", "BMP", "PNG"): four
// coloured quarters and a white disc in the middle a fifth of its height
// across. Photos of the same size and format are written once per process
// into one temporary folder; the path is returned.
QString quarterPhoto(QSize size, const char* format = "JPG");

// Whether two colours differ by at most a JPEG's rounding.
bool nearColour(const QColor& a, const QColor& b, int tolerance = 24);

} // namespace tamberlo::test
