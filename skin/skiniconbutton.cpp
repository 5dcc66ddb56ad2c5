/*
 * Draws a small picture followed by a text, with a rounded face behind them under the pointer.
 * Clicks, keys and hover tracking come from SkinElement; this code only keeps the content and
 * paints it.
 */
#include "skin/skiniconbutton.h"

#include "skin/painting.h"

#include <QPainter>
#include <QPainterPath>

namespace tamberlo {

SkinIconButton::SkinIconButton(const QString& text, QWidget* parent)
    : SkinElement(ElementKind::IconButton, parent), text_(text) {
    setFont(skinpaint::font(12));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void SkinIconButton::setText(const QString& text) {
    text_ = text;
    update();
}

void SkinIconButton::setImage(const QByteArray& bytes) {
    // Decoded once here and kept, so repaints do not decode again. A null image makes paintEvent()
    // start the text at the left margin.
    image_ = skinpaint::decodePicture(bytes);
    update();
}

void SkinIconButton::setTextColour(quint32 argb) {
    textColour_ = argb;
    update();
}

void SkinIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (isHovered()) {
        QPainterPath face;
        // Insetting by half a pixel puts the one-pixel outline on pixel centres, which keeps it
        // sharp under antialiasing.
        face.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        const bool down = isPressed();
        p.fillPath(face, down ? QColor(190, 215, 240, 220) : QColor(255, 255, 255, 190));
        p.setPen(QColor(64, 140, 220, down ? 230 : 160));
        p.drawPath(face);
    }
    int x = 3;
    if (!image_.isNull()) {
        const int side = std::min(height() - 4, 18);
        QSize size = image_.size();
        // Pictures are only shrunk, never enlarged. At a height of 24 the side is min(20, 18) =
        // 18, so a 32 x 16 picture becomes 18 x 9, is drawn at y = 7 and moves the text to x = 3 +
        // 18 + 3 = 24.
        if (size.width() > side || size.height() > side)
            size = size.scaled(side, side, Qt::KeepAspectRatio);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(QPoint(x, (height() - size.height()) / 2), size), image_);
        x += size.width() + 3;
    }
    p.setFont(font());
    p.setPen(skinpaint::colour(textColour_));
    p.drawText(QRect(x, 0, width() - x - 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

} // namespace tamberlo
