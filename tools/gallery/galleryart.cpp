/*
 * Paints the gallery's pictures in memory and returns each one as PNG bytes. The icon functions
 * start from a transparent canvas(), lay down a rounded tile and put a white sign on top, while
 * skinPicture() fills its whole area and needs no clearing. Later strokes cover earlier ones, so
 * the order of the fills decides the look. No state is kept between calls: the same arguments
 * paint the same picture.
 */
#include "galleryart.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace gallery {

namespace {

// The buffer writes straight into bytes, which stays empty if the image is null and cannot be
// saved.
QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A new QImage holds undefined pixels, so it has to be cleared before shapes that leave parts
// uncovered are painted.
QImage canvas(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Offsets are fractions of the width of r, measured from its centre, so one drawing serves several
// sizes: the roof reaches 12.8 pixels to each side in a 40 pixel tile and 5.12 in a 16 pixel icon.
// The painter's pen and brush are left changed.
void drawSign(QPainter& p, int sign, const QRectF& r, const QColor& ink, double pen) {
    p.setPen(QPen(ink, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    const double s = r.width();
    // Signs repeat after six, so 7 draws the list again. A negative remainder matches no case and
    // gives the info sign.
    switch (sign % 6) {
    case 0: { // house
        QPainterPath path;
        path.moveTo(c + QPointF(-s * 0.32, -s * 0.02));
        path.lineTo(c + QPointF(0, -s * 0.32));
        path.lineTo(c + QPointF(s * 0.32, -s * 0.02));
        path.moveTo(c + QPointF(-s * 0.22, -s * 0.1));
        path.lineTo(c + QPointF(-s * 0.22, s * 0.28));
        path.lineTo(c + QPointF(s * 0.22, s * 0.28));
        path.lineTo(c + QPointF(s * 0.22, -s * 0.1));
        p.drawPath(path);
        break;
    }
    case 1: // list
        for (int i = -1; i <= 1; ++i) {
            // With a round cap, a point comes out as a dot as wide as the pen.
            p.drawPoint(c + QPointF(-s * 0.25, i * s * 0.2));
            p.drawLine(c + QPointF(-s * 0.1, i * s * 0.2), c + QPointF(s * 0.3, i * s * 0.2));
        }
        break;
    case 2: // window with title bar
        p.drawRoundedRect(QRectF(c - QPointF(s * 0.3, s * 0.26), QSizeF(s * 0.6, s * 0.52)), 3, 3);
        p.drawLine(c + QPointF(-s * 0.3, -s * 0.1), c + QPointF(s * 0.3, -s * 0.1));
        break;
    case 3: // speech bubble
    {
        QPainterPath path;
        path.addRoundedRect(QRectF(c - QPointF(s * 0.32, s * 0.28), QSizeF(s * 0.64, s * 0.44)),
                            s * 0.1, s * 0.1);
        // The tail is a second, open part of the path. It starts on the bubble's lower edge, since
        // -0.28 + 0.44 = 0.16.
        path.moveTo(c + QPointF(-s * 0.12, s * 0.16));
        path.lineTo(c + QPointF(-s * 0.2, s * 0.32));
        path.lineTo(c + QPointF(s * 0.04, s * 0.16));
        p.drawPath(path);
        break;
    }
    case 4: // palette: a drop of colour
        p.drawEllipse(c, s * 0.3, s * 0.3);
        // The brush is set only after the large circle, which therefore stays an outline while the
        // three dots are filled.
        p.setBrush(ink);
        p.drawEllipse(c + QPointF(-s * 0.1, -s * 0.1), s * 0.05, s * 0.05);
        p.drawEllipse(c + QPointF(s * 0.1, -s * 0.08), s * 0.05, s * 0.05);
        p.drawEllipse(c + QPointF(-s * 0.12, s * 0.1), s * 0.05, s * 0.05);
        break;
    default: // info
        p.drawEllipse(c, s * 0.3, s * 0.3);
        p.drawLine(c + QPointF(0, -s * 0.02), c + QPointF(0, s * 0.16));
        p.drawPoint(c + QPointF(0, -s * 0.14));
        break;
    }
}

} // namespace

// Paints a head band of 106 rows over a body that takes the remaining height, 339 rows for a
// picture 445 high. The two fills together cover the image, which is why it is not cleared first.
QByteArray skinPicture(QSize size, QColor top, QColor bottom) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const int band = 106;
    QLinearGradient body(0, band, 0, size.height());
    body.setColorAt(0, bottom.lighter(104));
    body.setColorAt(1, bottom);
    p.fillRect(QRect(0, band, size.width(), size.height() - band), body);

    QLinearGradient head(0, 0, size.width(), band);
    head.setColorAt(0, top.darker(115));
    head.setColorAt(1, top.lighter(118));
    p.fillRect(QRect(0, 0, size.width(), band), head);
    // Soft light blobs on the band.
    for (const auto& [x, y, r, a] : {std::tuple{size.width() * 0.82, -20.0, 170.0, 70},
                                     std::tuple{size.width() * 0.25, 120.0, 200.0, 40},
                                     std::tuple{size.width() * 0.55, 10.0, 90.0, 45}}) {
        // The centres may lie outside the band, but the fill is limited to it, so only part of
        // such a glow shows. The first one sits 20 pixels above the picture with radius 170, so
        // its alpha of 70 has already faded to about 62 at the top edge.
        QRadialGradient glow(QPointF(x, y), r);
        glow.setColorAt(0, QColor(255, 255, 255, a));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRect(0, 0, size.width(), band), glow);
    }
    // A thin light line where band and body meet.
    p.fillRect(QRect(0, band - 1, size.width(), 1), QColor(255, 255, 255, 120));
    // A shadow under the seam, fading from alpha 40 to nothing within 8 rows, makes the band seem
    // to lie above the body.
    QLinearGradient shade(0, band, 0, band + 8);
    shade.setColorAt(0, QColor(0, 0, 0, 40));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRect(0, band, size.width(), 8), shade);
    return png(image);
}

// The 40 pixel tile leaves a margin of 4 pixels all round, which gives the shadow, shifted down by
// 1.5, room inside the image.
QByteArray tabIcon(int sign, QColor colour) {
    QImage image = canvas(QSize(48, 48));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF tile(4, 4, 40, 40);
    QLinearGradient g(tile.topLeft(), tile.bottomLeft());
    g.setColorAt(0, colour.lighter(135));
    g.setColorAt(1, colour);
    QPainterPath path;
    path.addRoundedRect(tile, 9, 9);
    p.fillPath(path.translated(0, 1.5), QColor(0, 0, 0, 50));
    p.fillPath(path, g);
    QPainterPath gloss;
    // The gloss covers the upper half only: the tile spans 4 to 44, so this runs from 5 to 24. It
    // goes on before the sign, which stays pure white.
    gloss.addRoundedRect(tile.adjusted(1, 1, -1, -tile.height() / 2), 8, 8);
    p.fillPath(gloss, QColor(255, 255, 255, 55));
    drawSign(p, sign, tile, Qt::white, 3);
    return png(image);
}

QByteArray smallIcon(int sign, QColor colour) {
    QImage image = canvas(QSize(16, 16));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, 15, 15), 3.5, 3.5);
    p.fillPath(path, colour);
    // The sign is measured against the full 16 pixels rather than the slightly smaller tile, with
    // a pen thin enough to keep its lines apart.
    drawSign(p, sign, QRectF(0, 0, 16, 16), Qt::white, 1.4);
    return png(image);
}

// Corners, pen and sign all scale with the width; at 24 pixels the pen is 2 wide.
QByteArray listIcon(QSize size, QColor colour, bool downloaded) {
    QImage image = canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r(1, 1, size.width() - 2, size.height() - 2);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, colour.lighter(130));
    g.setColorAt(1, colour);
    QPainterPath path;
    path.addRoundedRect(r, size.width() * 0.2, size.width() * 0.2);
    // An entry not yet downloaded is plain grey, whatever colour was passed in.
    p.fillPath(path, downloaded ? QBrush(g) : QBrush(QColor(200, 205, 212)));
    p.setPen(QPen(Qt::white, size.width() / 12.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = r.center();
    const double s = r.width();
    if (downloaded) { // a tick
        p.drawLine(c + QPointF(-s * 0.22, 0), c + QPointF(-s * 0.05, s * 0.18));
        p.drawLine(c + QPointF(-s * 0.05, s * 0.18), c + QPointF(s * 0.25, -s * 0.18));
    } else { // an arrow down
        p.drawLine(c + QPointF(0, -s * 0.25), c + QPointF(0, s * 0.18));
        p.drawLine(c + QPointF(-s * 0.16, s * 0.04), c + QPointF(0, s * 0.2));
        p.drawLine(c + QPointF(s * 0.16, s * 0.04), c + QPointF(0, s * 0.2));
    }
    return png(image);
}

// Two translucent white faces side by side in one image, each in its own 80 pixel half, the right
// one more opaque than the left.
QByteArray tabFaces() {
    QImage image = canvas(QSize(160, 75));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int half = 0; half < 2; ++half) {
        // The half-pixel offsets centre the 1 pixel outline on whole pixels, which keeps its
        // straight edges sharp. The lower edge at 74.5 just fits the last of the 75 rows.
        const QRectF r(half * 80 + 3.5, 2.5, 73, 72);
        QPainterPath path;
        path.addRoundedRect(r, 6, 6);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(255, 255, 255, half ? 170 : 80));
        g.setColorAt(1, QColor(255, 255, 255, half ? 70 : 20));
        p.fillPath(path, g);
        p.setPen(QPen(QColor(255, 255, 255, half ? 220 : 120), 1));
        p.drawPath(path);
    }
    return png(image);
}

} // namespace gallery
