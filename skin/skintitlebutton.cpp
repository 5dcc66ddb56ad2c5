/*
 * Draws a title-bar button whose look follows from its number, the hover and press state, and
 * whether the face behind it is light. glyph() builds the symbol as a path around a centre point,
 * and paintEvent lays down the state fill, an optional shadow and then the symbol. Nothing here
 * acts on a click; SkinWindow does that by reading number(), and it also sets the light flag
 * whenever its skin changes.
 */
#include "skin/skintitlebutton.h"

#include "skin/elementkind.h"

#include <QPainter>
#include <QPainterPath>

namespace tamberlo {

SkinTitleButton::SkinTitleButton(int number, QWidget* parent)
    : SkinElement(ElementKind::TitleButton, parent), number_(number) {
    setCursor(Qt::ArrowCursor);
    // Tab can reach the button, but clicking it does not take the focus from the element being
    // used.
    setFocusPolicy(Qt::TabFocus);
}

void SkinTitleButton::setLightBackground(bool light) {
    light_ = light;
    update();
}

namespace {

QPainterPath glyph(int number, bool maximised, QPointF c) {
    QPainterPath path;
    switch (number) {
    case titleflag::Close:
        path.moveTo(c + QPointF(-4.5, -4.5));
        path.lineTo(c + QPointF(4.5, 4.5));
        path.moveTo(c + QPointF(4.5, -4.5));
        path.lineTo(c + QPointF(-4.5, 4.5));
        break;
    case titleflag::Maximise:
        if (maximised) {
            // The front window is a full rectangle; the open line after it shows the part of a
            // second window that sticks out behind, ending on the front one's right edge at (3,
            // 2).
            path.addRect(QRectF(c + QPointF(-5, -2), QSizeF(8, 7)));
            path.moveTo(c + QPointF(-2, -2));
            path.lineTo(c + QPointF(-2, -5));
            path.lineTo(c + QPointF(6, -5));
            path.lineTo(c + QPointF(6, 2));
            path.lineTo(c + QPointF(3, 2));
        } else {
            path.addRect(QRectF(c + QPointF(-5, -4), QSizeF(10, 8)));
        }
        break;
    case titleflag::Minimise:
        path.moveTo(c + QPointF(-5, 3));
        path.lineTo(c + QPointF(5, 3));
        break;
    case titleflag::Menu:
        for (double y : {-3.5, 0.0, 3.5}) {
            path.moveTo(c + QPointF(-5.5, y));
            path.lineTo(c + QPointF(5.5, y));
        }
        break;
    case titleflag::Appearance: {
        // A shirt: the usual sign for changing the look.
        const QPointF pts[] = {{-2.5, -5}, {-7, -2.5}, {-5, 1}, {-3.5, 0}, {-3.5, 5.5},
                               {3.5, 5.5}, {3.5, 0},   {5, 1},  {7, -2.5}, {2.5, -5}};
        path.moveTo(c + pts[0]);
        for (const auto& p : pts)
            path.lineTo(c + p);
        // Closes the outline with the neckline, a curve that dips from y -5 to -3.5 at the middle.
        path.quadTo(c + QPointF(0, -2), c + pts[0]);
        break;
    }
    default:
        break;
    }
    return path;
}

} // namespace

void SkinTitleButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const bool close = number_ == titleflag::Close;
    const QRectF face = QRectF(rect()).adjusted(0, 0, 0, 0);
    // Requiring hover as well means that a press dragged off the button loses its fill.
    if (isPressed() && isHovered()) {
        p.fillRect(face, close ? QColor(196, 43, 28)
                               : (light_ ? QColor(0, 0, 0, 50) : QColor(255, 255, 255, 45)));
    } else if (isHovered()) {
        p.fillRect(face, close ? QColor(232, 17, 35)
                               : (light_ ? QColor(0, 0, 0, 28) : QColor(255, 255, 255, 80)));
    }
    // Read at paint time, so the window has to repaint this button when its state changes;
    // SkinWindow::changeEvent does so.
    const bool maximised = window() && window()->isMaximized();
    const QPainterPath path = glyph(number_, maximised, QRectF(rect()).center() + QPointF(0, 0.5));
    // A hovered close button has a red face, so its cross turns white even on a light title bar.
    // The shadow condition below is the exact opposite of this one: white ink gets a shadow, dark
    // ink none.
    QColor ink = (light_ && !(close && isHovered())) ? QColor(0x44, 0x44, 0x44) : Qt::white;
    const bool filled = number_ == titleflag::Appearance;
    if (!light_ || (close && isHovered())) {
        // A faint shadow keeps white glyphs readable on bright skins.
        QPen shadow(QColor(0, 0, 0, 90), 1.6);
        p.setPen(shadow);
        p.setBrush(filled ? QBrush(QColor(0, 0, 0, 90)) : Qt::NoBrush);
        p.drawPath(path.translated(0.8, 0.8));
    }
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(filled ? QBrush(ink) : Qt::NoBrush);
    p.drawPath(path);
}

} // namespace tamberlo
