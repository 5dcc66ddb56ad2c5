/*
 * Decodes picture bytes once, when they are set, and draws the kept image at each paint, placed by
 * the current mode. Both setters just store their value and request a repaint.
 */
#include "skin/skinpicturebox.h"

#include "skin/painting.h"

#include <QPainter>

namespace tamberlo {

SkinPictureBox::SkinPictureBox(QWidget* parent) : SkinElement(ElementKind::PictureBox, parent) {
}

void SkinPictureBox::setPicture(const QByteArray& bytes) {
    picture_ = skinpaint::decodePicture(bytes);
    update();
}

void SkinPictureBox::setMode(Mode mode) {
    mode_ = mode;
    update();
}

void SkinPictureBox::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    switch (mode_) {
    case Mode::Normal:
        p.drawImage(QPoint(0, 0), picture_);
        break;
    case Mode::Stretch:
        p.drawImage(rect(), picture_);
        break;
    case Mode::Centre:
        // A picture larger than the box gets a negative offset, so both sides are cropped alike.
        p.drawImage(QPoint((width() - picture_.width()) / 2, (height() - picture_.height()) / 2),
                    picture_);
        break;
    case Mode::Fit: {
        // A 200 by 100 picture in a 100 by 100 box becomes 100 by 50, drawn 25 down.
        const QSize size = picture_.size().scaled(this->size(), Qt::KeepAspectRatio);
        p.drawImage(
            QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size),
            picture_);
        break;
    }
    }
}

} // namespace tamberlo
