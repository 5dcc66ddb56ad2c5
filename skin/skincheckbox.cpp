/*
 * Draws a box with a text beside it and holds one on/off state. A click from the mouse or the
 * keyboard arrives in handleClick() through SkinElement, which flips the state by calling
 * setChecked(). That method is the one place that changes the state, and it also repaints, tells
 * accessibility and emits toggled().
 */
#include "skin/skincheckbox.h"

#include "skin/accessibility.h"
#include "skin/painting.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace tamberlo {

SkinCheckBox::SkinCheckBox(const QString& text, QWidget* parent)
    : SkinElement(ElementKind::CheckBox, parent), text_(text) {
    setFont(skinpaint::font(12));
    setFocusPolicy(Qt::TabFocus);
}

void SkinCheckBox::setText(const QString& text) {
    text_ = text;
    update();
}

void SkinCheckBox::setChecked(bool checked) {
    // Setting the same value again is silent, so a slot on toggled() may pass its value back to
    // setChecked() without starting a loop.
    if (checked_ == checked)
        return;
    checked_ = checked;
    update();
    QAccessible::State changed;
    changed.checked = true;
    skinaccess::notifyStateChanged(this, changed);
    emit toggled(checked_);
}

void SkinCheckBox::setTextColour(quint32 argb) {
    textColour_ = argb;
    update();
}

void SkinCheckBox::handleClick() {
    setChecked(!checked_);
}

void SkinCheckBox::keyPressEvent(QKeyEvent* event) {
    // A plain auto-repeated Space falls through to the base, which swallows it, so holding the key
    // down toggles once.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        click();
        return;
    }
    SkinElement::keyPressEvent(event);
}

void SkinCheckBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const int side = 14;
    // Centred vertically: at a height of 24 the top is (24 - 14) / 2 = 5. The text starts at 14 +
    // 7 = 21, clear of the box's right edge at 15.5.
    const QRectF box(1.5, (height() - side) / 2.0, side, side);
    QPainterPath face;
    face.addRoundedRect(box, 2.5, 2.5);
    const QColor accent(38, 120, 210);
    if (checked_) {
        p.fillPath(face, isHovered() ? accent.lighter(115) : accent);
        p.setPen(QPen(accent.darker(120), 1));
        p.drawPath(face);
        QPainterPath tick;
        tick.moveTo(box.left() + 3.2, box.center().y() + 0.2);
        tick.lineTo(box.left() + 6.0, box.bottom() - 3.6);
        tick.lineTo(box.right() - 3.0, box.top() + 3.6);
        p.setPen(QPen(Qt::white, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else {
        p.fillPath(face, QColor(255, 255, 255, 235));
        p.setPen(QPen(isHovered() ? accent : QColor(0, 0, 0, 110), 1));
        p.drawPath(face);
    }
    p.setFont(font());
    p.setPen(skinpaint::colour(textColour_));
    p.drawText(QRect(side + 7, 0, width() - side - 7, height()), Qt::AlignLeft | Qt::AlignVCenter,
               text_);
}

} // namespace tamberlo
