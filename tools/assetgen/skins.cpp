/*
 * Paints the skin backgrounds and shrinks them to thumbnails. drawSkin prepares an opaque image
 * and a random generator seeded from the skin number, then hands both, or just the painter, to one
 * skin function. Skin functions paint back to front with the shared helpers, so later calls cover
 * or tint earlier ones, and usually end with headerShade. The scattered details consume one random
 * sequence, so adding, removing or reordering a random call changes everything drawn after it in
 * that skin.
 */
#include "skins.h"

#include "palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

namespace assetgen {
namespace {

constexpr int W = kSkinWidth;
constexpr int H = kSkinHeight;

// The colour is taken by value, so the caller's colour keeps its alpha.
QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

void verticalGradient(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// The outer stop keeps the colour and drops only its alpha, and it lies on the edge of the
// ellipse, so the light fades out without a rim. The painter is left without a pen and with this
// gradient as its brush; callers have to set their own before drawing on.
void glow(QPainter& p, QPointF centre, qreal radius, const QColor& colour) {
    QRadialGradient g(centre, radius);
    g.setColorAt(0, colour);
    g.setColorAt(1, withAlpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

// Darkens the title bar and the tab row a little, so white captions read
// well on every skin.
void headerShade(QPainter& p, int strength) {
    // The strength is the alpha at the very top. With 70 the shade is 70 at y = 0, 46 at about y =
    // 31 and nothing at y = 104. It belongs after the artwork, which it darkens.
    QLinearGradient g(0, 0, 0, 104);
    g.setColorAt(0, QColor(0, 0, 0, strength));
    g.setColorAt(0.3, QColor(0, 0, 0, strength * 2 / 3));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRect(0, 0, W, 104), g);
}

// Soft shade under the bottom edge where the address line sits.
void footerShade(QPainter& p, int strength) {
    // Nothing at 60 pixels above the bottom, rising to the given alpha at the edge itself.
    QLinearGradient g(0, H - 60, 0, H);
    g.setColorAt(0, QColor(0, 0, 0, 0));
    g.setColorAt(1, QColor(0, 0, 0, strength));
    p.fillRect(QRect(0, H - 60, W, 60), g);
}

// Each quarter of the star is a curve whose control point is the centre, which pulls the sides
// inwards and leaves four sharp tips.
void sparkle(QPainter& p, QPointF c, qreal r, const QColor& colour) {
    QPainterPath star;
    star.moveTo(c.x(), c.y() - r);
    star.quadTo(c, QPointF(c.x() + r, c.y()));
    star.quadTo(c, QPointF(c.x(), c.y() + r));
    star.quadTo(c, QPointF(c.x() - r, c.y()));
    star.quadTo(c, QPointF(c.x(), c.y() - r));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(star);
    // The halo has a third of the star's alpha, so an alpha of 150 gives 50.
    glow(p, c, r * 0.9, withAlpha(colour, colour.alpha() / 3));
}

void snowflake(QPainter& p, QPointF c, qreal r, int alpha) {
    p.save();
    p.translate(c);
    // Small flakes would get hairlines, so the width never drops below 1 pixel: a radius of 3
    // would give 0.43 and is raised, while 10.5 gives 1.5.
    QPen pen(QColor(255, 255, 255, alpha), qMax(1.0, r / 7));
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // One arm with two side twigs is drawn upwards and then the painter turns by 60 degrees, so
    // six rounds complete the flake. The surrounding save and restore undo the move and the turns.
    for (int i = 0; i < 6; ++i) {
        p.drawLine(QPointF(0, 0), QPointF(0, -r));
        p.drawLine(QPointF(0, -r * 0.55), QPointF(r * 0.25, -r * 0.8));
        p.drawLine(QPointF(0, -r * 0.55), QPointF(-r * 0.25, -r * 0.8));
        p.rotate(60);
    }
    p.restore();
}

void chrysanthemum(QPainter& p, QPointF c, qreal r, int alpha) {
    // Length and width are fractions of the flower radius. The turn is in degrees and offsets a
    // ring against the one below, so that petals do not line up.
    struct Layer {
        int petals;
        qreal length;
        qreal width;
        QColor tip;
        QColor base;
        qreal turn;
    };
    // Rings run from longest to shortest because each is painted over the previous one. In another
    // order the long petals would bury the short ones.
    const Layer layers[] = {
        {34, 1.0, 0.13, QColor(0xf9, 0xc7, 0x4f), QColor(0xd9, 0x6a, 0x0b), 0},
        {26, 0.78, 0.14, QColor(0xfb, 0xd8, 0x6a), QColor(0xe2, 0x7d, 0x10), 5},
        {18, 0.55, 0.15, QColor(0xfd, 0xe6, 0x8c), QColor(0xe9, 0x92, 0x18), 9},
        {12, 0.33, 0.16, QColor(0xff, 0xef, 0xad), QColor(0xf0, 0xa5, 0x2a), 14},
    };
    p.save();
    p.translate(c);
    for (const Layer& l : layers) {
        for (int i = 0; i < l.petals; ++i) {
            // Saving per petal keeps the angles absolute; without it each rotation would add to
            // the last. The outer ring of 34 petals advances by about 10.6 degrees a petal.
            p.save();
            p.rotate(l.turn + i * 360.0 / l.petals);
            const qreal len = r * l.length;
            const qreal w = r * l.width;
            QLinearGradient g(0, 0, 0, -len);
            g.setColorAt(0, withAlpha(l.base, alpha));
            g.setColorAt(1, withAlpha(l.tip, alpha));
            QPainterPath petal;
            petal.moveTo(0, 0);
            // The petal points along negative y, which is up before rotation. The second curve
            // mirrors the first, so both sides bulge equally and meet at the tip.
            petal.cubicTo(w, -len * 0.3, w * 0.8, -len * 0.9, 0, -len);
            petal.cubicTo(-w * 0.8, -len * 0.9, -w, -len * 0.3, 0, 0);
            p.setPen(QPen(withAlpha(QColor(0x9c, 0x4a, 0x05), alpha / 2), 0.8));
            p.setBrush(g);
            p.drawPath(petal);
            p.restore();
        }
    }
    // The gradient radius is a little larger than the disc, 0.14 against 0.12 of the flower
    // radius, so the rim stops about 86 percent of the way to the darker colour.
    QRadialGradient heart(QPointF(0, 0), r * 0.14);
    heart.setColorAt(0, withAlpha(QColor(0xc9, 0x8a, 0x12), alpha));
    heart.setColorAt(1, withAlpha(QColor(0x8a, 0x52, 0x06), alpha));
    p.setPen(Qt::NoPen);
    p.setBrush(heart);
    p.drawEllipse(QPointF(0, 0), r * 0.12, r * 0.12);
    p.restore();
}

// The leaf is drawn along positive x and then turned. Angles are degrees clockwise on screen, so
// -160 points left and slightly up from the base.
void leaf(QPainter& p, QPointF base, qreal length, qreal angle, const QColor& colour) {
    p.save();
    p.translate(base);
    p.rotate(angle);
    QPainterPath path;
    path.moveTo(0, 0);
    path.cubicTo(length * 0.3, -length * 0.25, length * 0.75, -length * 0.2, length, 0);
    path.cubicTo(length * 0.75, length * 0.2, length * 0.3, length * 0.25, 0, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
    p.setPen(QPen(withAlpha(QColor(255, 255, 255), 40), 1));
    p.drawLine(QPointF(0, 0), QPointF(length * 0.95, 0));
    p.restore();
}

void pine(QPainter& p, qreal x, qreal bottom, qreal height, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const int tiers = 4;
    for (int t = 0; t < tiers; ++t) {
        // Each tier starts a fifth of the height lower and is wider than the one above. For a
        // height of 190 the tops lie at 0, 38, 76 and 114 below the tip, and the last tier ends at
        // 1.02 of the height, just past the bottom.
        const qreal top = bottom - height + t * height * 0.2;
        const qreal low = top + height * 0.42;
        const qreal half = height * (0.18 + 0.07 * t);
        QPolygonF tri({QPointF(x, top), QPointF(x + half, low), QPointF(x - half, low)});
        p.drawPolygon(tri);
    }
    // The trunk is painted after the tiers and so shows in front of them. It takes the alpha of
    // the tree so both fade equally.
    p.fillRect(QRectF(x - height * 0.04, bottom - height * 0.12, height * 0.08, height * 0.12),
               QColor(0x3b, 0x22, 0x12, colour.alpha()));
}

// 1 默认: the brand blue with soft light beams and two calm waves.
void skinDefault(QPainter& p) {
    verticalGradient(p, QRectF(0, 0, W, H), QColor(0x1f, 0x56, 0x9e), QColor(0x0c, 0x26, 0x4a));
    glow(p, QPointF(110, -30), 430, QColor(0x5a, 0xa9, 0xf8, 120));
    glow(p, QPointF(620, 470), 300, QColor(0x14, 0xa6, 0x9b, 70));
    // glow has left its gradient in the brush, so the beams set a new one in each round.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        // The top edges step by 120 pixels and the lower ones by 150, so the beams fan out towards
        // the bottom. Their alpha alternates between 7 and 12.
        QPolygonF beam({QPointF(180 + i * 120, 0), QPointF(250 + i * 120, 0),
                        QPointF(80 + i * 150, H), QPointF(20 + i * 150, H)});
        p.setBrush(QColor(255, 255, 255, 7 + (i % 2) * 5));
        p.drawPolygon(beam);
    }
    for (int k = 0; k < 2; ++k) {
        QPainterPath wave;
        const qreal y = 330 + k * 38;
        wave.moveTo(0, y);
        wave.cubicTo(160, y - 50, 330, y + 55, W, y - 25);
        // Following the image edges down and back closes the curve into an area that can be
        // filled. The second wave starts 38 pixels lower and overlaps the first, which deepens the
        // tint there.
        wave.lineTo(W, H);
        wave.lineTo(0, H);
        wave.closeSubpath();
        p.setBrush(QColor(0x4f, 0xa3, 0xf7, 22 + k * 10));
        p.drawPath(wave);
    }
    headerShade(p, 70);
}

// 2 蓝色灿烂: bright azure with a sunburst and sparkles.
void skinBrilliantBlue(QPainter& p, QRandomGenerator& rng) {
    QLinearGradient g(0, 0, W * 0.6, H);
    g.setColorAt(0, QColor(0x1e, 0x90, 0xe8));
    g.setColorAt(0.55, QColor(0x12, 0x5c, 0xc0));
    g.setColorAt(1, QColor(0x0a, 0x2f, 0x7d));
    p.fillRect(QRect(0, 0, W, H), g);
    const QPointF burst(585, 28);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 24; ++i) {
        // Rays start every 15 degrees and are 7.5 wide, so 24 of them fill the circle with equal
        // gaps in between.
        const qreal a0 = qDegreesToRadians(i * 15.0);
        const qreal a1 = qDegreesToRadians(i * 15.0 + 7.5);
        QPolygonF ray({burst, burst + QPointF(qCos(a0), qSin(a0)) * 900,
                       burst + QPointF(qCos(a1), qSin(a1)) * 900});
        p.setBrush(QColor(255, 255, 255, i % 2 ? 10 : 18));
        p.drawPolygon(ray);
    }
    glow(p, burst, 170, QColor(0xd6, 0xf0, 0xff, 150));
    glow(p, burst, 60, QColor(255, 255, 255, 200));
    for (int i = 0; i < 46; ++i) {
        const QPointF c(rng.bounded(W), rng.bounded(H));
        const qreal r = 2 + rng.bounded(6.0);
        // The alpha lies between 110 and 219, because the upper bound of bounded is exclusive.
        sparkle(p, c, r, QColor(255, 255, 255, 110 + rng.bounded(110)));
    }
    headerShade(p, 60);
    footerShade(p, 60);
}

// 3 沙滩里的沙: a sunset beach, sea and grained sand dunes.
void skinBeach(QPainter& p, QRandomGenerator& rng) {
    QLinearGradient sky(0, 0, 0, 215);
    sky.setColorAt(0, QColor(0x5b, 0x2a, 0x6e));
    sky.setColorAt(0.5, QColor(0xc4, 0x4a, 0x5a));
    sky.setColorAt(1, QColor(0xf2, 0x9b, 0x4c));
    p.fillRect(QRect(0, 0, W, 215), sky);
    // The sun is painted before the sea. Its disc reaches from y = 166 to 258, but the sea starts
    // at 205 and covers the rest, so it appears to be setting.
    glow(p, QPointF(470, 212), 150, QColor(0xff, 0xd5, 0x80, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xe0, 0x9a));
    p.drawEllipse(QPointF(470, 212), 46, 46);
    QLinearGradient sea(0, 205, 0, 275);
    sea.setColorAt(0, QColor(0x2f, 0x6f, 0x95));
    sea.setColorAt(1, QColor(0x17, 0x44, 0x63));
    // The sea overlaps the sky by 10 pixels and runs down to 280. The edge of the sand dips to
    // about 266 at most, so no gap opens between water and beach.
    p.fillRect(QRect(0, 205, W, 75), sea);
    for (int i = 0; i < 40; ++i) {
        const qreal y = 212 + rng.bounded(55.0);
        // The band of reflections shifts left by 0.6 pixels for each pixel down. At y = 212 the
        // glints start between x = 380 and 560, near y = 267 between 347 and 527.
        const qreal x = 380 + rng.bounded(180.0) - (y - 212) * 0.6;
        p.fillRect(QRectF(x, y, 12 + rng.bounded(40.0), 1.5), QColor(0xff, 0xd9, 0x9a, 90));
    }
    QPainterPath sand;
    sand.moveTo(0, 262);
    sand.cubicTo(180, 236, 360, 292, W, 250);
    sand.lineTo(W, H);
    sand.lineTo(0, H);
    sand.closeSubpath();
    QLinearGradient sandFill(0, 240, 0, H);
    sandFill.setColorAt(0, QColor(0xc8, 0x8a, 0x4e));
    sandFill.setColorAt(1, QColor(0x6e, 0x44, 0x22));
    p.setBrush(sandFill);
    p.drawPath(sand);
    QPainterPath dune;
    dune.moveTo(0, 350);
    dune.cubicTo(200, 310, 420, 400, W, 330);
    dune.lineTo(W, H);
    dune.lineTo(0, H);
    dune.closeSubpath();
    p.setBrush(QColor(0x5a, 0x36, 0x1a, 90));
    p.drawPath(dune);
    // Grains are scattered from y = 240 down, but the edge of the sand is curved and partly lower.
    // The clip keeps them off the sea.
    p.setClipPath(sand);
    for (int i = 0; i < 9000; ++i) {
        const QPointF c(rng.bounded(W), 240 + rng.bounded(H - 240));
        const bool light = rng.bounded(2) == 0;
        p.fillRect(QRectF(c, QSizeF(1, 1)),
                   light ? QColor(255, 230, 190, 50) : QColor(60, 30, 10, 60));
    }
    // The clip has to be lifted before headerShade, which paints above the sand and would
    // otherwise be cut away.
    p.setClipping(false);
    headerShade(p, 60);
}

// 4 菊花: golden chrysanthemums on a deep green ground.
void skinChrysanthemum(QPainter& p) {
    QRadialGradient g(QPointF(220, 180), 560);
    g.setColorAt(0, QColor(0x2c, 0x55, 0x3e));
    g.setColorAt(1, QColor(0x0c, 0x1f, 0x16));
    p.fillRect(QRect(0, 0, W, H), g);
    const QColor leafColour(0x3f, 0x7a, 0x4a, 200);
    // Leaves go first, so the flowers drawn at about the same points cover their stems.
    leaf(p, QPointF(560, 380), 150, -160, leafColour);
    leaf(p, QPointF(560, 380), 130, -110, QColor(0x2f, 0x63, 0x3a, 210));
    leaf(p, QPointF(96, 348), 100, 150, leafColour);
    glow(p, QPointF(560, 365), 230, QColor(0xf7, 0xb7, 0x3a, 60));
    chrysanthemum(p, QPointF(575, 372), 165, 245);
    // The two small flowers get an alpha of 150 against 245 for the large one, so they recede into
    // the ground.
    chrysanthemum(p, QPointF(612, 64), 70, 150);
    chrysanthemum(p, QPointF(96, 348), 58, 150);
    // Shade the flower behind the version labels so their white text reads.
    glow(p, QPointF(530, 360), 190, QColor(0x06, 0x12, 0x0c, 150));
    headerShade(p, 50);
}

// 5 圣诞节: deep red with snowflakes, pines and ornaments.
void skinChristmas(QPainter& p, QRandomGenerator& rng) {
    verticalGradient(p, QRectF(0, 0, W, H), QColor(0xb8, 0x1f, 0x2e), QColor(0x52, 0x0a, 0x12));
    glow(p, QPointF(330, 160), 380, QColor(0xff, 0x6b, 0x5b, 60));
    for (int i = 0; i < 55; ++i) {
        const QPointF c(rng.bounded(W), rng.bounded(H));
        snowflake(p, c, 3 + rng.bounded(9.0), 70 + rng.bounded(130));
    }
    for (int i = 0; i < 140; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 60 + rng.bounded(120)));
        const qreal r = 0.8 + rng.bounded(1.6);
        p.drawEllipse(QPointF(rng.bounded(W), rng.bounded(H)), r, r);
    }
    // The trees stand on the bottom edge, and the later, smaller ones are painted over the
    // tallest.
    pine(p, 600, H, 190, QColor(0x0d, 0x4d, 0x2c, 235));
    pine(p, 548, H, 130, QColor(0x12, 0x5e, 0x37, 225));
    pine(p, 640, H, 110, QColor(0x0a, 0x3d, 0x23, 235));
    // An ornament garland in the free corner right of the tabs.
    QPainterPath garland;
    garland.moveTo(498, 34);
    garland.quadTo(575, 80, 651, 40);
    p.setPen(QPen(QColor(0xf4, 0xd0, 0x6f, 200), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(garland);
    const QColor bulbs[] = {QColor(0xf4, 0xd0, 0x6f), QColor(0x3c, 0xc7, 0x6b),
                            QColor(0xff, 0xff, 0xff), QColor(0x5b, 0xb4, 0xff)};
    for (int i = 0; i < 7; ++i) {
        // The seven bulbs sit at 0.08 to 0.92 of the curve in steps of 0.14. pointAtPercent
        // accepts 0 to 1 only, so more bulbs need a smaller step.
        const QPointF c = garland.pointAtPercent(0.08 + i * 0.14);
        glow(p, c + QPointF(0, 9), 14, withAlpha(bulbs[i % 4], 110));
        // The brush is set after glow, not before, because glow replaces it.
        p.setBrush(bulbs[i % 4]);
        p.setPen(Qt::NoPen);
        p.drawEllipse(c + QPointF(0, 9), 5.5, 5.5);
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(c + QPointF(-1.8, 7.2), 1.6, 1.6);
    }
    headerShade(p, 55);
}

// 6 冰: faceted ice crystals from pale cyan to deep teal.
void skinIce(QPainter& p, QRandomGenerator& rng) {
    QLinearGradient g(0, 0, W, H);
    g.setColorAt(0, QColor(0x3d, 0xa5, 0xc4));
    g.setColorAt(0.5, QColor(0x1a, 0x6e, 0x8f));
    g.setColorAt(1, QColor(0x0b, 0x35, 0x52));
    p.fillRect(QRect(0, 0, W, H), g);
    const int cols = 13;
    const int rows = 9;
    // Neighbouring cells share these corner points, so the facets still fit together after the
    // points have been shifted at random. A grid of 13 by 9 cells needs one more point in each
    // direction.
    QPointF pts[rows + 1][cols + 1];
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            // Inner points move by up to 15 pixels either way. Points on the left and right border
            // keep their x, and those on the top and bottom their y, so the facets reach the image
            // edges.
            const qreal jx = (c == 0 || c == cols) ? 0 : rng.bounded(30.0) - 15;
            const qreal jy = (r == 0 || r == rows) ? 0 : rng.bounded(30.0) - 15;
            // The divisor is converted to qreal because an integer division would drop the
            // fractions.
            pts[r][c] = QPointF(c * W / qreal(cols) + jx, r * H / qreal(rows) + jy);
        }
    p.setPen(QPen(QColor(255, 255, 255, 38), 1));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // The diagonal that splits a cell alternates like a chessboard, which breaks up the
            // grid. Each branch lists two triangles sharing that diagonal.
            const bool flip = (r + c) % 2;
            QPolygonF a, b;
            if (flip) {
                a << pts[r][c] << pts[r][c + 1] << pts[r + 1][c + 1];
                b << pts[r][c] << pts[r + 1][c + 1] << pts[r + 1][c];
            } else {
                a << pts[r][c] << pts[r][c + 1] << pts[r + 1][c];
                b << pts[r][c + 1] << pts[r + 1][c + 1] << pts[r + 1][c];
            }
            // One triangle is lightened and the other darkened by a random amount, so every cell
            // seems to have two tilted faces.
            p.setBrush(QColor(255, 255, 255, rng.bounded(34)));
            p.drawPolygon(a);
            p.setBrush(QColor(0, 30, 60, rng.bounded(30)));
            p.drawPolygon(b);
        }
    // Shards rising from the lower right corner.
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    // Each row holds the x position, the height and the tilt in degrees. The shards stand on the
    // bottom edge.
    const qreal shards[][3] = {{560, 120, -12}, {600, 170, 6}, {520, 90, -30}, {640, 130, 20}};
    for (const auto& s : shards) {
        p.save();
        p.translate(s[0], H);
        p.rotate(s[2]);
        QPolygonF shard({QPointF(-18, 0), QPointF(0, -s[1]), QPointF(18, 0)});
        QLinearGradient sg(0, 0, 0, -s[1]);
        sg.setColorAt(0, QColor(0xd8, 0xf6, 0xff, 70));
        sg.setColorAt(1, QColor(0xff, 0xff, 0xff, 150));
        p.setBrush(sg);
        p.drawPolygon(shard);
        p.drawLine(QPointF(0, 0), QPointF(0, -s[1]));
        p.restore();
    }
    glow(p, QPointF(80, 40), 220, QColor(0xe6, 0xfb, 0xff, 60));
    headerShade(p, 80);
    footerShade(p, 50);
}

// 7 白纸: a sheet of grey drawing paper with fibres, ruled lines and a
// folded corner.
void skinPaper(QPainter& p, QRandomGenerator& rng) {
    verticalGradient(p, QRectF(0, 0, W, H), QColor(0x8d, 0x96, 0xa0), QColor(0x6b, 0x74, 0x80));
    for (int i = 0; i < 1400; ++i) {
        const QPointF a(rng.bounded(W), rng.bounded(H));
        // The bound is roughly two pi, so fibres point in all directions.
        const qreal ang = rng.bounded(6.283);
        const qreal len = 2 + rng.bounded(9.0);
        p.setPen(QPen(rng.bounded(2) ? QColor(255, 255, 255, 26) : QColor(40, 50, 60, 22), 0.8));
        p.drawLine(a, a + QPointF(qCos(ang), qSin(ang)) * len);
    }
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    // The ruled lines start at y = 128, below the dark band that ends at 100.
    for (int y = 128; y < H - 10; y += 26)
        p.drawLine(0, y, W, y);
    p.setPen(QPen(QColor(0xe0, 0x6b, 0x6b, 120), 1.5));
    p.drawLine(22, 100, 22, H);
    // Folded lower right corner.
    const QPolygonF fold({QPointF(W - 58, H), QPointF(W, H - 58), QPointF(W, H)});
    p.setPen(Qt::NoPen);
    // The dark triangle fills the corner as if the paper were missing there. The lighter flap
    // shares its long edge and points back onto the sheet, which makes the corner look turned
    // over.
    p.setBrush(QColor(0x3c, 0x44, 0x4e));
    p.drawPolygon(fold);
    const QPolygonF flap({QPointF(W - 58, H), QPointF(W, H - 58), QPointF(W - 50, H - 50)});
    QLinearGradient fg(W - 58, H - 58, W - 29, H - 29);
    fg.setColorAt(0, QColor(0xc9, 0xcf, 0xd6));
    fg.setColorAt(1, QColor(0x9b, 0xa3, 0xad));
    p.setBrush(fg);
    p.drawPolygon(flap);
    // A graphite band carries the title bar and the tabs.
    QLinearGradient band(0, 0, 0, 100);
    band.setColorAt(0, QColor(0x3a, 0x42, 0x4c, 235));
    band.setColorAt(0.75, QColor(0x4e, 0x57, 0x62, 200));
    band.setColorAt(1, QColor(0x4e, 0x57, 0x62, 0));
    // This band takes the place of headerShade, which this skin does not call.
    p.fillRect(QRect(0, 0, W, 100), band);
}

// 8 彩光: aurora ribbons and coloured bokeh on a night-violet ground.
void skinColourLight(QPainter& p, QRandomGenerator& rng) {
    verticalGradient(p, QRectF(0, 0, W, H), QColor(0x1d, 0x0f, 0x3d), QColor(0x0b, 0x06, 0x1a));
    // The sign of the swing decides which way the ribbon bends first, so the middle one runs
    // against the other two.
    struct Ribbon {
        QColor colour;
        qreal y;
        qreal swing;
    };
    const Ribbon ribbons[] = {{QColor(0x2e, 0xe6, 0xc5), 150, 70},
                              {QColor(0xd9, 0x4b, 0xff), 230, -60},
                              {QColor(0x4f, 0x8c, 0xff), 310, 50}};
    p.setBrush(Qt::NoBrush);
    for (const Ribbon& r : ribbons) {
        QPainterPath path;
        // Both ends lie outside the image, which keeps the round caps out of view.
        path.moveTo(-20, r.y);
        path.cubicTo(180, r.y - r.swing * 1.8, 420, r.y + r.swing * 1.6, W + 20, r.y - r.swing);
        // Eleven faint strokes, from 90 pixels wide down to 10, lie on top of each other. The
        // middle receives them all and the rim just one, which gives a soft glow along the path.
        for (int wdt = 90; wdt > 2; wdt -= 8) {
            p.setPen(QPen(withAlpha(r.colour, 10), wdt, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(path);
        }
        p.setPen(QPen(withAlpha(r.colour.lighter(150), 90), 1.5));
        p.drawPath(path);
    }
    const QColor hues[] = {QColor(0xff, 0x5c, 0x8a), QColor(0xff, 0xc8, 0x3d),
                           QColor(0x3d, 0xe0, 0xff), QColor(0x9b, 0x6b, 0xff),
                           QColor(0x5b, 0xff, 0x9a)};
    for (int i = 0; i < 48; ++i) {
        const QPointF c(rng.bounded(W), rng.bounded(H));
        const qreal r = 6 + rng.bounded(26.0);
        // The bound must match the number of colours above.
        QColor hue = hues[rng.bounded(5)];
        QRadialGradient g(c, r);
        g.setColorAt(0, withAlpha(hue, 120));
        // The alpha falls slowly to half at 70 percent of the radius and then quickly to zero, so
        // each light reads as a soft disc rather than a point.
        g.setColorAt(0.7, withAlpha(hue, 60));
        g.setColorAt(1, withAlpha(hue, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
    headerShade(p, 40);
}

} // namespace

// Numbers 1 to 7 have their own case; 8 and any other number give the coloured lights. Skins 1 and
// 4 use no random details.
QImage drawSkin(int n) {
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The fixed seed makes a skin come out the same on each run, and adding the number gives each
    // skin its own sequence.
    QRandomGenerator rng(0x7a3b0000u + quint32(n));
    switch (n) {
    case 1:
        skinDefault(p);
        break;
    case 2:
        skinBrilliantBlue(p, rng);
        break;
    case 3:
        skinBeach(p, rng);
        break;
    case 4:
        skinChrysanthemum(p);
        break;
    case 5:
        skinChristmas(p, rng);
        break;
    case 6:
        skinIce(p, rng);
        break;
    case 7:
        skinPaper(p, rng);
        break;
    default:
        skinColourLight(p, rng);
        break;
    }
    return img;
}

QImage drawThumbnail(const QImage& skin) {
    QImage thumb(kThumbSize, kThumbSize, QImage::Format_RGB32);
    QPainter p(&thumb);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // Show the left part of the skin, where the title and the tabs are.
    const QRect source(0, 0, skin.height(), skin.height());
    // The source is a square as high as the skin, so it fits the square thumbnail without
    // distortion.
    p.drawImage(QRect(0, 0, kThumbSize, kThumbSize), skin, source);
    // A hint of the window: title line and three tab marks.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(QRectF(7, 5, 40, 4), 2, 2);
    // The three marks stand at x = 7, 25 and 43.
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(7 + i * 18, 14, 12, 10), 2, 2);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.setBrush(Qt::NoBrush);
    // The half pixel offset puts the 1 pixel frame exactly on the outermost row and column.
    p.drawRect(QRectF(0.5, 0.5, kThumbSize - 1, kThumbSize - 1));
    return thumb;
}

} // namespace assetgen
