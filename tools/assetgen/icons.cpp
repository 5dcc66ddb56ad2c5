/*
 * Paints the small pictures with QPainter on in-memory images and returns them by value; saving is
 * left to the caller. An icon is usually built in layers, a base such as a tile or disc first and
 * then a line glyph, which drawGlyph scales from unit coordinates into a pixel box. Functions that
 * take a picture number clamp it to their table, so a number out of range yields the first or last
 * picture. Pictures with text need a QGuiApplication to exist, because fonts depend on it.
 */
#include "icons.h"

#include "palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace assetgen {
namespace {

// The order carries no meaning here, since the tables in the draw functions name their glyphs. A
// new entry needs its own case in drawGlyph, or nothing is drawn for it.
enum class Glyph {
    House,
    Bubble,
    Smiley,
    FolderDown,
    Compass,
    Info,
    People,
    Chart,
    PaperPlane,
    Archive,
    Pen,
    Bolt,
    Tag,
    Camera,
    Note,
    Letter,
    Clock,
    Swap,
    Heart,
};

// Draws a line glyph into the unit box (0..1), scaled to `box`.
void drawGlyph(QPainter& p, Glyph g, const QRectF& box, const QColor& ink, qreal stroke) {
    // Transform, pen and brush all change below. The matching restore gives callers their own
    // state back, which drawNavigationIcon relies on when it draws the same glyph twice.
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width(), box.height());
    // The pen is scaled along with the shape, so the stroke is divided by the box width to stay in
    // pixels: 2.6 in a 28 pixel box is 0.093 units, which scales back to 2.6. This holds for
    // square boxes, which is what the callers pass; others would get lines of uneven thickness.
    QPen pen(ink, stroke / box.width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The brush stays set until the glyph ends, so hollow outlines have to be drawn before this is
    // called, or the brush cleared again as Compass does.
    auto fill = [&](const QColor& c) { p.setBrush(c); };
    switch (g) {
    case Glyph::House: {
        QPainterPath roof;
        roof.moveTo(0.08, 0.5);
        roof.lineTo(0.5, 0.12);
        roof.lineTo(0.92, 0.5);
        p.drawPath(roof);
        // At x = 0.2 the roof line passes y = 0.39, so walls that start at 0.42 meet it within the
        // thickness of the stroke.
        p.drawPolyline(QPolygonF(
            {QPointF(0.2, 0.42), QPointF(0.2, 0.9), QPointF(0.8, 0.9), QPointF(0.8, 0.42)}));
        p.drawRect(QRectF(0.42, 0.62, 0.16, 0.28));
        break;
    }
    case Glyph::Bubble: {
        QPainterPath b;
        b.addRoundedRect(QRectF(0.08, 0.14, 0.84, 0.56), 0.16, 0.16);
        p.drawPath(b);
        // The tail starts and ends on y = 0.7, the lower edge of the bubble (0.14 + 0.56). It is
        // left open because that edge already closes it.
        p.drawPolyline(QPolygonF({QPointF(0.3, 0.7), QPointF(0.24, 0.9), QPointF(0.48, 0.7)}));
        fill(ink);
        // Without a pen the dots keep their radius of 0.055; an outline would add half a stroke
        // all round and make them run together.
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(0.3 + i * 0.2, 0.42), 0.055, 0.055);
        break;
    }
    case Glyph::Smiley:
        p.drawEllipse(QRectF(0.1, 0.1, 0.8, 0.8));
        // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at -20 and sweeping -140 runs clockwise through the bottom to -160, which gives
        // the smile.
        p.drawArc(QRectF(0.28, 0.3, 0.44, 0.4), -20 * 16, -140 * 16);
        fill(ink);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(0.37, 0.4), 0.06, 0.07);
        p.drawEllipse(QPointF(0.63, 0.4), 0.06, 0.07);
        break;
    case Glyph::FolderDown: {
        QPainterPath f;
        f.moveTo(0.08, 0.86);
        f.lineTo(0.08, 0.2);
        f.lineTo(0.38, 0.2);
        f.lineTo(0.46, 0.3);
        f.lineTo(0.92, 0.3);
        f.lineTo(0.92, 0.86);
        f.closeSubpath();
        p.drawPath(f);
        p.drawLine(QPointF(0.5, 0.42), QPointF(0.5, 0.74));
        p.drawPolyline(QPolygonF({QPointF(0.37, 0.62), QPointF(0.5, 0.75), QPointF(0.63, 0.62)}));
        break;
    }
    case Glyph::Compass: {
        p.drawEllipse(QRectF(0.08, 0.08, 0.84, 0.84));
        fill(ink);
        QPolygonF needle({QPointF(0.66, 0.3), QPointF(0.56, 0.56), QPointF(0.44, 0.44)});
        p.drawPolygon(needle);
        // The second half of the needle stays hollow. Both halves share the edge from (0.44, 0.44)
        // to (0.56, 0.56), so together they form one diamond-like needle.
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({QPointF(0.34, 0.7), QPointF(0.44, 0.44), QPointF(0.56, 0.56)}));
        break;
    }
    case Glyph::Info:
        p.drawEllipse(QRectF(0.1, 0.1, 0.8, 0.8));
        p.drawLine(QPointF(0.5, 0.46), QPointF(0.5, 0.72));
        fill(ink);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(0.5, 0.3), 0.065, 0.065);
        break;
    case Glyph::People:
        p.drawEllipse(QPointF(0.38, 0.34), 0.15, 0.15);
        // A sweep of 180 degrees from 0 draws just the upper half of the ellipse, from y = 0.81 up
        // to 0.56, as shoulders under the head. The second figure uses 20 to 160 degrees for a
        // flatter curve.
        p.drawArc(QRectF(0.12, 0.56, 0.52, 0.5), 0, 180 * 16);
        p.drawEllipse(QPointF(0.68, 0.3), 0.12, 0.12);
        p.drawArc(QRectF(0.58, 0.5, 0.36, 0.4), 20 * 16, 140 * 16);
        break;
    case Glyph::Chart:
        p.drawPolyline(QPolygonF({QPointF(0.1, 0.1), QPointF(0.1, 0.9), QPointF(0.9, 0.9)}));
        p.drawPolyline(QPolygonF(
            {QPointF(0.22, 0.68), QPointF(0.42, 0.46), QPointF(0.58, 0.58), QPointF(0.86, 0.24)}));
        break;
    case Glyph::PaperPlane: {
        QPolygonF plane(
            {QPointF(0.08, 0.46), QPointF(0.92, 0.12), QPointF(0.7, 0.88), QPointF(0.48, 0.6)});
        p.drawPolygon(plane);
        // The fold runs from the inner corner to the nose, both of them corners of the outline, so
        // the line joins it at each end.
        p.drawLine(QPointF(0.48, 0.6), QPointF(0.92, 0.12));
        p.drawPolyline(QPolygonF({QPointF(0.48, 0.6), QPointF(0.44, 0.84), QPointF(0.58, 0.7)}));
        break;
    }
    case Glyph::Archive:
        p.drawRect(QRectF(0.1, 0.16, 0.8, 0.2));
        p.drawPolyline(QPolygonF(
            {QPointF(0.16, 0.36), QPointF(0.16, 0.86), QPointF(0.84, 0.86), QPointF(0.84, 0.36)}));
        p.drawLine(QPointF(0.4, 0.52), QPointF(0.6, 0.52));
        break;
    case Glyph::Pen: {
        QPolygonF pen({QPointF(0.7, 0.1), QPointF(0.9, 0.3), QPointF(0.36, 0.84),
                       QPointF(0.12, 0.88), QPointF(0.16, 0.64)});
        p.drawPolygon(pen);
        // Both ends lie on the long edges of the pen body, and the line is parallel to the short
        // end between (0.7, 0.1) and (0.9, 0.3). Moving the body means moving this line too.
        p.drawLine(QPointF(0.6, 0.2), QPointF(0.8, 0.4));
        break;
    }
    case Glyph::Bolt: {
        // The pen stays on as well, so the filled bolt grows by half a stroke and gets rounded
        // corners.
        fill(ink);
        QPolygonF bolt({QPointF(0.58, 0.06), QPointF(0.2, 0.56), QPointF(0.48, 0.56),
                        QPointF(0.4, 0.94), QPointF(0.8, 0.42), QPointF(0.52, 0.42)});
        p.drawPolygon(bolt);
        break;
    }
    case Glyph::Tag: {
        QPolygonF tag({QPointF(0.12, 0.12), QPointF(0.52, 0.12), QPointF(0.9, 0.5),
                       QPointF(0.52, 0.88), QPointF(0.12, 0.48)});
        p.drawPolygon(tag);
        p.drawEllipse(QPointF(0.32, 0.32), 0.07, 0.07);
        break;
    }
    case Glyph::Camera:
        p.drawRoundedRect(QRectF(0.08, 0.28, 0.84, 0.58), 0.1, 0.1);
        // The hump begins and ends at y = 0.28, the top edge of the body, so it needs no closing
        // line.
        p.drawPolyline(QPolygonF(
            {QPointF(0.32, 0.28), QPointF(0.4, 0.16), QPointF(0.6, 0.16), QPointF(0.68, 0.28)}));
        p.drawEllipse(QPointF(0.5, 0.57), 0.16, 0.16);
        break;
    case Glyph::Note:
        p.drawLine(QPointF(0.4, 0.72), QPointF(0.4, 0.14));
        p.drawLine(QPointF(0.4, 0.14), QPointF(0.8, 0.08));
        p.drawLine(QPointF(0.8, 0.08), QPointF(0.8, 0.64));
        // The brush affects just the two note heads; the stem and beam above are plain lines.
        fill(ink);
        p.drawEllipse(QPointF(0.3, 0.74), 0.11, 0.09);
        p.drawEllipse(QPointF(0.7, 0.66), 0.11, 0.09);
        break;
    case Glyph::Letter:
        p.drawPolyline(QPolygonF({QPointF(0.18, 0.86), QPointF(0.5, 0.12), QPointF(0.82, 0.86)}));
        p.drawLine(QPointF(0.3, 0.6), QPointF(0.7, 0.6));
        break;
    case Glyph::Clock:
        p.drawEllipse(QRectF(0.1, 0.1, 0.8, 0.8));
        p.drawPolyline(QPolygonF({QPointF(0.5, 0.26), QPointF(0.5, 0.5), QPointF(0.68, 0.6)}));
        break;
    case Glyph::Swap:
        p.drawLine(QPointF(0.14, 0.34), QPointF(0.84, 0.34));
        p.drawPolyline(QPolygonF({QPointF(0.66, 0.18), QPointF(0.84, 0.34), QPointF(0.66, 0.5)}));
        p.drawLine(QPointF(0.86, 0.68), QPointF(0.16, 0.68));
        p.drawPolyline(QPolygonF({QPointF(0.34, 0.52), QPointF(0.16, 0.68), QPointF(0.34, 0.84)}));
        break;
    case Glyph::Heart: {
        fill(ink);
        // The outline starts at the bottom tip, climbs the left lobe to the notch at (0.5, 0.32)
        // and returns down the right one. The right control points mirror the left around x = 0.5,
        // for example 0.02 against 0.98, so a change on one side needs its mirror on the other.
        QPainterPath h;
        h.moveTo(0.5, 0.86);
        h.cubicTo(0.1, 0.6, 0.02, 0.3, 0.26, 0.18);
        h.cubicTo(0.4, 0.12, 0.5, 0.24, 0.5, 0.32);
        h.cubicTo(0.5, 0.24, 0.6, 0.12, 0.74, 0.18);
        h.cubicTo(0.98, 0.3, 0.9, 0.6, 0.5, 0.86);
        p.drawPath(h);
        break;
    }
    }
    p.restore();
}

// The fill is required because a new QImage holds uninitialised pixels. Premultiplied alpha is the
// format QPainter blends into most efficiently.
QImage transparent(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A rounded tile with a vertical sheen, the base of every small icon.
void tile(QPainter& p, const QRectF& r, const QColor& colour, qreal radius) {
    // The body gradient and the darker border come first, the sheen goes on top. Callers pass
    // rectangles on half pixels, such as 2.5, so that the 1 pixel border covers whole pixels and
    // stays crisp.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour.lighter(125));
    g.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.darker(135), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    QLinearGradient sheen(r.topLeft(), QPointF(r.left(), r.center().y()));
    sheen.setColorAt(0, QColor(255, 255, 255, 70));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    // The sheen is inset by the border width and ends at mid height: a 35 by 35 tile gets a sheen
    // of 33 by 16.5. Its gradient reaches zero alpha at that same height, so no seam shows. The
    // radius must be larger than 1, as it is reduced by 1 to follow the inner edge.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -r.height() / 2), radius - 1, radius - 1);
}

// Wraps the angle so that callers can keep adding steps; 362 becomes 2. The angle must not be
// negative, because the remainder would stay negative and fall outside the range fromHsv accepts.
QColor hue(int degrees, int saturation = 170, int value = 210) {
    return QColor::fromHsv(degrees % 360, saturation, value);
}

} // namespace

QImage drawNavigationIcon(int tab) {
    static const Glyph glyphs[] = {Glyph::House,      Glyph::Bubble,  Glyph::Smiley,
                                   Glyph::FolderDown, Glyph::Compass, Glyph::Info};
    QImage img = transparent(48, 48);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A faint disc keeps the white line icon readable on light skins.
    QRadialGradient g(QPointF(24, 24), 23);
    g.setColorAt(0, QColor(0, 0, 0, 50));
    // The alpha reaches zero at radius 23, the same radius as the ellipse below, so the disc has
    // no visible rim.
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(24, 24), 23, 23);
    // The shadow goes first, one pixel lower and with a wider stroke, so a dark edge remains
    // visible around the white glyph drawn over it. The tab is clamped before 1 is subtracted: tab
    // 6 reads index 5, and tab 0 is treated as 1 and reads index 0.
    drawGlyph(p, glyphs[qBound(1, tab, 6) - 1], QRectF(10, 11, 28, 28), QColor(0, 0, 0, 70), 3.2);
    drawGlyph(p, glyphs[qBound(1, tab, 6) - 1], QRectF(10, 10, 28, 28), Qt::white, 2.6);
    return img;
}

// One sheet holds two cells of 80 by 75 pixels. The right face starts at 82.5, exactly 80 after
// the left one, so both sit at the same place within their cells.
QImage drawTabFaces() {
    QImage img = transparent(160, 75);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Hover: a soft light glass.
    {
        QLinearGradient g(0, 0, 0, 75);
        g.setColorAt(0, QColor(255, 255, 255, 60));
        g.setColorAt(1, QColor(255, 255, 255, 18));
        p.setPen(QPen(QColor(255, 255, 255, 90), 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(2.5, 2.5, 75, 70), 6, 6);
    }
    // Selected: brighter glass, a firm border and an accent bar below.
    {
        QLinearGradient g(0, 0, 0, 75);
        g.setColorAt(0, QColor(255, 255, 255, 110));
        g.setColorAt(0.5, QColor(255, 255, 255, 55));
        g.setColorAt(1, QColor(255, 255, 255, 35));
        p.setPen(QPen(QColor(255, 255, 255, 170), 1.2));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(82.5, 2.5, 75, 70), 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(brand::kAccent);
        // The bar spans x = 100 to 140, centred on 120, the middle of the right cell. It ends at y
        // = 72, just above the border line at 72.5.
        p.drawRoundedRect(QRectF(100, 68, 40, 4), 2, 2);
    }
    return img;
}

QImage drawAssistantIcon(int n) {
    static const Glyph glyphs[] = {Glyph::People, Glyph::Chart,  Glyph::PaperPlane, Glyph::Archive,
                                   Glyph::Pen,    Glyph::Smiley, Glyph::Bolt,       Glyph::Tag,
                                   Glyph::Camera, Glyph::Note,   Glyph::Letter,     Glyph::Clock,
                                   Glyph::Swap};
    // The clamped index picks both the glyph and the tile colour. The 13 must follow the length of
    // the table above.
    const int i = qBound(1, n, 13) - 1;
    // This format has no alpha channel, so the white fill shows wherever the rounded tile leaves
    // the corners free.
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Each icon moves the hue on by 27 degrees. Thirteen icons cover 324 degrees from first to
    // last, less than a full turn, so no hue repeats: index 5 gives 335 and index 6 wraps from 362
    // to 2.
    tile(p, QRectF(2.5, 2.5, 35, 35), hue(200 + i * 27), 8);
    drawGlyph(p, glyphs[i], QRectF(10, 10, 20, 20), Qt::white, 2.2);
    return img;
}

namespace {

// Both states share the canvas, tile shape and pen, so the pictures line up when one replaces the
// other. A teal tile carries a tick, a grey one an arrow pointing down to a base line.
QImage stateIcon(bool downloaded) {
    QImage img(30, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    tile(p, QRectF(2.5, 2.5, 25, 25), downloaded ? brand::kTeal : QColor(0x9a, 0xa5, 0xb1), 6);
    QPen pen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    if (downloaded) {
        p.drawPolyline(QPolygonF({QPointF(9, 15.5), QPointF(13.5, 20), QPointF(21, 10.5)}));
    } else {
        p.drawLine(QPointF(15, 8.5), QPointF(15, 18.5));
        p.drawPolyline(QPolygonF({QPointF(10.5, 14.5), QPointF(15, 19), QPointF(19.5, 14.5)}));
        p.drawLine(QPointF(9.5, 22), QPointF(20.5, 22));
    }
    return img;
}

} // namespace

QImage drawNotDownloadedIcon() {
    return stateIcon(false);
}

QImage drawDownloadedIcon() {
    return stateIcon(true);
}

QImage drawShareIcon(int n) {
    QImage img = transparent(18, 18);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0x2a, 0x8b, 0xe6), QColor(0x1a, 0xa8, 0xb8),
                              QColor(0xe6, 0x3b, 0x3b)};
    const QColor c = colours[qBound(1, n, 3) - 1];
    // The gradient centre lies up and left of the disc centre at (9, 9), which makes the disc look
    // like a ball lit from that side.
    QRadialGradient g(QPointF(7, 6), 12);
    g.setColorAt(0, c.lighter(130));
    g.setColorAt(1, c.darker(110));
    p.setPen(QPen(c.darker(140), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
    const Glyph glyphs[] = {Glyph::People, Glyph::Bubble, Glyph::Heart};
    // Colour and glyph use the same clamped index, so the two tables must keep the same order and
    // length.
    drawGlyph(p, glyphs[qBound(1, n, 3) - 1], QRectF(4.5, 4.5, 9, 9), Qt::white, 1.4);
    return img;
}

QImage drawHelpIcon() {
    QImage img = transparent(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(brand::kBlue.darker(130), 1));
    p.setBrush(brand::kBlue);
    // With the 1 pixel pen the circle covers the canvas from edge to edge, 0 to 16. A wider pen
    // would be cut off.
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    // Text takes its colour from the pen, not the brush, so the outline pen has to be replaced
    // before drawText.
    p.setPen(Qt::white);
    p.setFont(uiFont(12, true));
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    return img;
}

QImage drawExitIcon() {
    QImage img = transparent(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(brand::kRed, 2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    // The arc starts at 120 degrees and sweeps 300 counter-clockwise, ending at 60. That leaves a
    // gap of 60 degrees centred on the top, where the upright line passes through.
    p.drawArc(QRectF(2.5, 3, 11, 11), 120 * 16, 300 * 16);
    p.drawLine(QPointF(8, 1.5), QPointF(8, 7.5));
    return img;
}

QImage drawCustomButtonFace() {
    QImage img = transparent(87, 26);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    tile(p, QRectF(0.5, 0.5, 86, 25), brand::kBlue, 4);
    // A small picture mark at the left; the caption sits right of it.
    p.setPen(QPen(Qt::white, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(7.5, 7.5, 14, 11), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    // The two peaks stay inside the frame, whose lower edge is at y = 18.5. With the pen off the
    // shape does not spill over the frame.
    p.drawPolygon(QPolygonF(
        {QPointF(9, 17), QPointF(13, 12), QPointF(16, 15), QPointF(18, 13), QPointF(20.5, 17)}));
    return img;
}

QImage drawColourButtonFace() {
    QImage img = transparent(30, 26);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    tile(p, QRectF(0.5, 0.5, 29, 25), QColor(0xf2, 0xf4, 0xf7), 4);
    const QPointF c(15, 13);
    for (int i = 0; i < 6; ++i) {
        p.setPen(Qt::NoPen);
        // Hue and wedge advance together by 60 degrees. For i = 2 the hue is 120, green, and the
        // wedge runs from 120 to 180 degrees, again given to Qt in sixteenths.
        p.setBrush(QColor::fromHsv(i * 60, 200, 235));
        p.drawPie(QRectF(c.x() - 8, c.y() - 8, 16, 16), i * 60 * 16, 60 * 16);
    }
    // The white hub covers the centre where the six wedge tips meet.
    p.setBrush(Qt::white);
    p.drawEllipse(c, 3, 3);
    return img;
}

QImage drawProgramIcon(int size) {
    QImage img = transparent(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The design below is laid out on a 128 unit square and scaled as a whole, strokes included:
    // at size 62 the factor is 0.484 and the 8 unit pen becomes about 3.9 pixels. The size must be
    // positive, since QPainter cannot paint on a null image.
    p.scale(size / 128.0, size / 128.0);
    QLinearGradient g(0, 0, 128, 128);
    g.setColorAt(0, brand::kSky);
    g.setColorAt(0.55, brand::kBlue);
    g.setColorAt(1, brand::kDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 26, 26);
    QLinearGradient sheen(0, 4, 0, 64);
    sheen.setColorAt(0, QColor(255, 255, 255, 70));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawRoundedRect(QRectF(8, 8, 112, 56), 22, 22);
    // A toolbox: handle, body and a lid line, with the accent latch.
    QPen white(Qt::white, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(white);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(47, 30, 34, 20), 6, 6);
    // The body is drawn after the handle on purpose. It begins at y = 46 and hides the lower end
    // of the handle, which reaches down to 50.
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(24, 46, 80, 54), 10, 10);
    p.setBrush(brand::kBlue);
    p.drawRect(QRectF(24, 64, 80, 5));
    // The latch comes last because it overlaps the lid line, 58 to 75 against 64 to 69.
    p.setBrush(brand::kAccent);
    p.drawRoundedRect(QRectF(55, 58, 18, 17), 4, 4);
    return img;
}

QImage drawRadioPlaceholder() {
    QImage img(413, 180, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 413, 180);
    g.setColorAt(0, QColor(0x1c, 0x3d, 0x6e));
    g.setColorAt(1, QColor(0x0f, 0x22, 0x40));
    // The opaque gradient covers the whole image, so this picture needs no separate fill
    // beforehand.
    p.fillRect(img.rect(), g);
    // Equaliser bars and radio waves.
    p.setPen(Qt::NoPen);
    const int heights[] = {18, 34, 52, 40, 64, 46, 28, 56, 38, 22, 44, 30};
    for (int i = 0; i < 12; ++i) {
        // Each bar gets a gradient of its own height, so short and tall bars alike run from teal
        // at the base to blue at the tip.
        QLinearGradient bar(0, 150, 0, 150 - heights[i]);
        bar.setColorAt(0, QColor(0x14, 0xa6, 0x9b, 200));
        bar.setColorAt(1, QColor(0x4f, 0xa3, 0xf7, 200));
        p.setBrush(bar);
        p.drawRoundedRect(QRectF(250 + i * 12, 150 - heights[i], 8, heights[i]), 2, 2);
    }
    const QPointF mast(110, 86);
    for (int i = 1; i <= 3; ++i) {
        // The waves fade as they grow: the alpha is 170, 120 and 70 for radii 14, 28 and 42.
        p.setPen(QPen(QColor(255, 255, 255, 220 - i * 50), 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        const qreal r = 14.0 * i;
        p.drawArc(QRectF(mast.x() - r, mast.y() - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
        // The first arc covers -50 to 50 degrees on the right, this one 130 to 230 on the left,
        // its mirror image.
        p.drawArc(QRectF(mast.x() - r, mast.y() - r, 2 * r, 2 * r), 130 * 16, 100 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(mast, 6, 6);
    p.drawPolygon(QPolygonF({mast, QPointF(96, 140), QPointF(124, 140)}));
    p.setPen(Qt::white);
    p.setFont(uiFont(17, true));
    p.drawText(QRect(170, 40, 230, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("网络电台"));
    p.setPen(QColor(255, 255, 255, 180));
    p.setFont(uiFont(12));
    p.drawText(QRect(170, 68, 230, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("正在连接，请稍候…"));
    return img;
}

// The two states differ in base colour and caption alone, so the picture keeps its shape when the
// state changes.
QImage drawStatusPicture(bool online) {
    QImage img(138, 29, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = online ? QColor(0x2d, 0xb3, 0x5a) : QColor(0x9a, 0xa0, 0xa6);
    QLinearGradient g(0, 0, 0, 29);
    g.setColorAt(0, base.lighter(118));
    g.setColorAt(1, base.darker(108));
    p.setPen(QPen(base.darker(130), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 137, 28), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(15, 14.5), 8, 8);
    // A smaller dot in the base colour turns the white disc into a ring 3.5 pixels wide.
    p.setBrush(base);
    p.drawEllipse(QPointF(15, 14.5), 4.5, 4.5);
    p.setPen(Qt::white);
    p.setFont(uiFont(13, true));
    p.drawText(QRect(28, 0, 106, 29), Qt::AlignVCenter | Qt::AlignLeft,
               online ? QStringLiteral("在线 点击交谈") : QStringLiteral("离线 请留言"));
    return img;
}

} // namespace assetgen
