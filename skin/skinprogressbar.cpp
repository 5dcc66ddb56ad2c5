/*
 * Keeps a value inside an integer range and paints its share of that range as a gradient bar. Each
 * setter stores its values and asks for a repaint; paintEvent then reads the stored fields and
 * takes the bar's width from fraction(). setRange runs the current position through setPosition,
 * which clamps it and notifies skinaccess when the value really changed.
 */
#include "skin/skinprogressbar.h"

#include "skin/accessibility.h"
#include "skin/painting.h"

#include <QPainter>
#include <QPainterPath>

namespace tamberlo {

SkinProgressBar::SkinProgressBar(QWidget* parent) : SkinElement(ElementKind::ProgressBar, parent) {
}

void SkinProgressBar::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    // Both limits must be stored by now, since std::clamp needs minimum_ <= maximum_. With the
    // position at 40, setRange(50, 20) gives the range 50..50 and moves the position to 50.
    setPosition(position_);
    update();
}

void SkinProgressBar::setPosition(int position) {
    const int before = position_;
    position_ = std::clamp(position, minimum_, maximum_);
    update();
    if (position_ != before)
        skinaccess::notifyValueChanged(this, position_);
}

void SkinProgressBar::setBarColours(quint32 start, quint32 end) {
    barStart_ = start;
    barEnd_ = end;
    update();
}

void SkinProgressBar::setBackgroundColour(quint32 argb) {
    background_ = argb;
    update();
}

void SkinProgressBar::setBorderColour(quint32 argb) {
    border_ = argb;
    update();
}

double SkinProgressBar::fraction() const {
    // An empty range counts as unfilled, which also avoids a division by zero.
    if (maximum_ == minimum_)
        return 0.0;
    return double(position_ - minimum_) / double(maximum_ - minimum_);
}

void SkinProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(outer, 3, 3);
    if (qAlpha(background_))
        p.fillPath(frame, skinpaint::colour(background_));

    const QRectF inner = outer.adjusted(2, 2, -2, -2);
    const double filled = inner.width() * fraction();
    if (filled >= 1.0) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(inner.topLeft(), QSizeF(filled, inner.height())), 2, 2);
        // The gradient spans the full inner width, not the filled part, so a half-full bar ends in
        // the colour midway between the two.
        QLinearGradient g(inner.topLeft(), inner.topRight());
        g.setColorAt(0, skinpaint::colour(barStart_));
        g.setColorAt(1, skinpaint::colour(barEnd_));
        p.fillPath(bar, g);
        // A soft gloss on the upper half.
        QLinearGradient gloss(inner.topLeft(), inner.bottomLeft());
        gloss.setColorAt(0, QColor(255, 255, 255, 110));
        gloss.setColorAt(0.5, QColor(255, 255, 255, 20));
        gloss.setColorAt(0.51, QColor(255, 255, 255, 0));
        p.fillPath(bar, gloss);
    }
    p.setPen(QPen(skinpaint::colour(border_), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
}

} // namespace tamberlo
