#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;

namespace tamberlo::newsspoof {

// How the user's picture is drawn in its box; the numbers are the modes'
// own values.
enum class DisplayMode { TopLeft = 0, Stretch = 1, Centre = 2 };

// Where the picture goes inside an area of size `area` (origin 0,0). The
// result may extend past the area; drawing is cut at the area's edges.
QRect pictureTargetRect(DisplayMode mode, const QSize& area, const QSize& picture);

// Draws the picture into `area` of the painter, clipped to it.
void paintPicture(QPainter& painter, const QRect& area, const QImage& picture, DisplayMode mode);

} // namespace tamberlo::newsspoof
