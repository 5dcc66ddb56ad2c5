/*
 * Computes window sizes and positions in whole pixels.
 */
#include "newsspoof/core/windowgeometry.h"

namespace tamberlo::newsspoof {

QSize clientSizeForOuter(const QSize& outer, const QMargins& frame) {
    return QSize(outer.width() - frame.left() - frame.right(),
                 outer.height() - frame.top() - frame.bottom());
}

// Halving drops an odd pixel: a 652x557 window on a 1920x1080 screen at 0,0 lands at 634,261.
QPoint centredTopLeft(const QRect& screen, const QSize& outer) {
    return QPoint(screen.x() + (screen.width() - outer.width()) / 2,
                  screen.y() + (screen.height() - outer.height()) / 2);
}

} // namespace tamberlo::newsspoof
