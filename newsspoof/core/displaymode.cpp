/*
 * Works out where a picture goes for each display mode and paints it there, clipped to the area,
 * leaving the painter's state as it was.
 */
#include "newsspoof/core/displaymode.h"

#include <QPainter>
#include <algorithm>

namespace tamberlo::newsspoof {

QRect pictureTargetRect(DisplayMode mode, const QSize& area, const QSize& picture) {
    switch (mode) {
    case DisplayMode::TopLeft:
        return QRect(QPoint(0, 0), picture);
    case DisplayMode::Stretch:
        return QRect(QPoint(0, 0), area);
    case DisplayMode::Centre:
        break;
    }
    // Centre shrinks a picture that is too big but never enlarges one. A 560x210 picture in a
    // 280x210 area has scale 0.5, becomes 280x105 and is placed at (0, 52).
    QSize size = picture;
    if (picture.width() > area.width() || picture.height() > area.height()) {
        const double scale = std::min(double(area.width()) / picture.width(),
                                      double(area.height()) / picture.height());
        size = QSize(qRound(picture.width() * scale), qRound(picture.height() * scale));
    }
    return QRect(QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2),
                 size);
}

void paintPicture(QPainter& painter, const QRect& area, const QImage& picture, DisplayMode mode) {
    if (picture.isNull() || area.isEmpty())
        return;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    // TopLeft draws at natural size, so it needs no smoothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, mode != DisplayMode::TopLeft);
    const QRect target =
        pictureTargetRect(mode, area.size(), picture.size()).translated(area.topLeft());
    painter.drawImage(target, picture);
    painter.restore();
}

} // namespace tamberlo::newsspoof
