/*
 * Draws the icon from vector shapes, so it needs no picture files and fits any size. The shorter
 * side of the rectangle gives a centred square, and strokes and offsets are fractions of that
 * side. The warning kind draws a triangle and returns early, while the other three share a shaded
 * disc with a cross or a letter on it. Both paths restore the painter state they saved.
 */
#include "skin/messageicon.h"

#include <QPainter>
#include <QPainterPath>

namespace tamberlo {

void drawMessageIcon(QPainter& painter, const QRectF& rect, int kind) {
    if (kind != 16 && kind != 32 && kind != 48 && kind != 64)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double s = std::min(rect.width(), rect.height());
    // In a 40x30 rectangle at the origin s is 30, and the square starts at x = 5, y = 0.
    const QRectF box(rect.center() - QPointF(s / 2, s / 2), QSizeF(s, s));
    QFont f = painter.font();
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
    f.setBold(true);
    f.setPixelSize(int(s * 0.66));
    painter.setFont(f);

    if (kind == 48) {
        // Warning: a rounded amber triangle with "!".
        QPainterPath tri;
        tri.moveTo(box.center().x(), box.top() + s * 0.06);
        tri.lineTo(box.right() - s * 0.02, box.bottom() - s * 0.08);
        tri.lineTo(box.left() + s * 0.02, box.bottom() - s * 0.08);
        tri.closeSubpath();
        QLinearGradient g(box.topLeft(), box.bottomLeft());
        g.setColorAt(0, QColor(255, 214, 64));
        g.setColorAt(1, QColor(242, 170, 20));
        painter.setPen(
            QPen(QColor(196, 128, 8), s * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(g);
        painter.drawPath(tri);
        painter.setPen(QColor(60, 40, 0));
        // The triangle is narrow at the top, so the mark is smaller than the disc's letter (17
        // pixels instead of 21 at s = 32). Lowering the top of the text box by 0.2 s moves its
        // centre down by 0.1 s.
        f.setPixelSize(int(s * 0.56));
        painter.setFont(f);
        painter.drawText(box.adjusted(0, s * 0.2, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
        painter.restore();
        return;
    }

    QColor top, bottom, edge;
    QString mark;
    if (kind == 16) {
        top = QColor(240, 80, 70);
        bottom = QColor(200, 30, 30);
        edge = QColor(160, 20, 20);
    } else {
        top = QColor(90, 160, 240);
        bottom = QColor(30, 100, 200);
        edge = QColor(20, 80, 170);
        mark = kind == 32 ? QStringLiteral("?") : QStringLiteral("i");
    }
    // The gradient's centre lies up and left of the disc's, which makes the disc look lit from
    // that side.
    QRadialGradient g(box.center() - QPointF(s * 0.15, s * 0.2), s * 0.7);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    painter.setPen(QPen(edge, s * 0.04));
    painter.setBrush(g);
    painter.drawEllipse(box.adjusted(s * 0.04, s * 0.04, -s * 0.04, -s * 0.04));
    if (kind == 16) {
        const QPointF c = box.center();
        // Half the extent of the cross; it is drawn as lines, so it does not depend on a font.
        const double a = s * 0.17;
        painter.setPen(QPen(Qt::white, s * 0.11, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(c + QPointF(-a, -a), c + QPointF(a, a));
        painter.drawLine(c + QPointF(a, -a), c + QPointF(-a, a));
    } else {
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, mark);
    }
    painter.restore();
}

} // namespace tamberlo
