// Draws the pictures of the news frame that the composer shows: the 616x440
// template and the three small bitmaps stretched over it (caption strips and
// the clock block). Run at build time; writes into the given directory.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

QFont frameFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void drawBackdrop(QPainter& p) {
    QRadialGradient studio(QPointF(430, 170), 420);
    studio.setColorAt(0, QColor(0x1c, 0x4f, 0x9c));
    studio.setColorAt(0.55, QColor(0x0c, 0x24, 0x58));
    studio.setColorAt(1, QColor(0x03, 0x0a, 0x22));
    p.fillRect(QRect(0, 0, 616, 440), studio);

    // Light beams across the studio wall.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        QPainterPath beam;
        const double x = 260 + i * 70;
        beam.moveTo(x, 0);
        beam.lineTo(x + 28, 0);
        beam.lineTo(x - 90, 345);
        beam.lineTo(x - 130, 345);
        beam.closeSubpath();
        p.setBrush(QColor(255, 255, 255, 10 + (i % 2) * 6));
        p.drawPath(beam);
    }

    // A globe of latitude and longitude lines behind the anchor desk.
    const QPointF centre(462, 178);
    const double r = 128;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 190, 255, 70), 1.2));
    p.drawEllipse(centre, r, r);
    for (int i = 1; i < 6; ++i) {
        const double w = r * (1 - i / 6.0);
        p.drawEllipse(centre, w, r);
    }
    for (int i = -2; i <= 2; ++i) {
        const double y = centre.y() + i * r / 3.0;
        const double half = std::sqrt(std::max(0.0, r * r - (y - centre.y()) * (y - centre.y())));
        p.drawLine(QPointF(centre.x() - half, y), QPointF(centre.x() + half, y));
    }

    // City skyline along the bottom of the wall.
    p.setPen(Qt::NoPen);
    const int heights[] = {38, 62, 50, 84, 44, 70, 96, 58, 40, 76, 52, 66, 34, 88, 48};
    int x = 300;
    for (int i = 0; x < 616; ++i) {
        const int w = 18 + (i * 7) % 13;
        const int h = heights[i % 15];
        p.setBrush(QColor(0x06, 0x14, 0x38, 220));
        p.drawRect(x, 345 - h, w, h);
        p.setBrush(QColor(255, 214, 120, 90));
        for (int wy = 345 - h + 6; wy < 340; wy += 9)
            for (int wx = x + 4; wx < x + w - 4; wx += 6)
                if ((wx + wy + i) % 3)
                    p.drawRect(wx, wy, 2, 3);
        x += w + 3;
    }

    // Faint lettering on the wall.
    p.setPen(QColor(255, 255, 255, 26));
    p.setFont(frameFont(64, true));
    p.drawText(QRect(300, 88, 316, 90), Qt::AlignCenter, QStringLiteral("NEWS"));
}

void drawTopBar(QPainter& p) {
    QLinearGradient bar(0, 0, 0, 44);
    bar.setColorAt(0, QColor(0, 0, 0, 150));
    bar.setColorAt(1, QColor(0, 0, 0, 40));
    p.fillRect(QRect(0, 0, 616, 44), bar);

    // Channel bug.
    p.setPen(Qt::NoPen);
    QLinearGradient red(0, 8, 0, 38);
    red.setColorAt(0, QColor(0xe8, 0x2a, 0x2a));
    red.setColorAt(1, QColor(0x9e, 0x0c, 0x0c));
    p.setBrush(red);
    p.drawRoundedRect(QRectF(8, 8, 58, 30), 5, 5);
    p.setPen(Qt::white);
    p.setFont(frameFont(20, true));
    p.drawText(QRect(8, 8, 58, 30), Qt::AlignCenter, QStringLiteral("TBN"));
    p.setFont(frameFont(17, true));
    p.drawText(QRect(74, 8, 160, 30), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("新闻频道"));

    // Live marker on the right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd0, 0x10, 0x10));
    p.drawRoundedRect(QRectF(514, 11, 92, 24), 4, 4);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(528, 23), 5, 5);
    p.setPen(Qt::white);
    p.setFont(frameFont(15, true));
    p.drawText(QRect(538, 11, 66, 24), Qt::AlignCenter, QStringLiteral("直播 LIVE"));
}

void drawPictureFrame(QPainter& p) {
    // A lit frame around the picture-in-picture window (its box is 7,60 281x209).
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 60), 6));
    p.drawRect(QRectF(4, 57, 287, 215));
    p.setPen(QPen(QColor(0xcf, 0xe3, 0xff), 2));
    p.drawRect(QRectF(5, 58, 285, 213));
    p.fillRect(QRect(7, 60, 281, 209), QColor(0x10, 0x18, 0x30));
    p.setPen(QColor(0xcf, 0xe3, 0xff));
    p.setFont(frameFont(12, true));
    p.drawText(QRect(8, 272, 280, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("现场画面"));
}

void drawLowerThird(QPainter& p) {
    // Caption A band: the strip covers 128..472, the band runs on to the edge.
    QLinearGradient band(0, 348, 0, 395);
    band.setColorAt(0, QColor(0x12, 0x2e, 0x6e));
    band.setColorAt(1, QColor(0x06, 0x14, 0x3a));
    p.fillRect(QRect(0, 347, 616, 48), band);

    // "Breaking" tag left of caption A.
    QLinearGradient red(0, 347, 0, 395);
    red.setColorAt(0, QColor(0xee, 0x30, 0x24));
    red.setColorAt(1, QColor(0xa8, 0x0c, 0x0c));
    p.fillRect(QRect(0, 347, 124, 48), red);
    p.setPen(Qt::white);
    p.setFont(frameFont(22, true));
    p.drawText(QRect(0, 347, 124, 48), Qt::AlignCenter, QStringLiteral("新闻快讯"));

    // Gold rules above the band and between the two lines.
    p.fillRect(QRect(0, 344, 616, 3), QColor(0xf2, 0xc2, 0x3a));
    p.fillRect(QRect(0, 394, 616, 2), QColor(0xf2, 0xc2, 0x3a));

    // Clock corner under the tag.
    QLinearGradient dark(0, 396, 0, 440);
    dark.setColorAt(0, QColor(0x2a, 0x2e, 0x38));
    dark.setColorAt(1, QColor(0x10, 0x12, 0x18));
    p.fillRect(QRect(0, 396, 122, 44), dark);
    p.fillRect(QRect(0, 396, 4, 44), QColor(0xe0, 0x1c, 0x1c));
}

QImage templatePicture() {
    QImage image(616, 440, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawBackdrop(p);
    drawTopBar(p);
    drawPictureFrame(p);
    drawLowerThird(p);
    return image;
}

QImage verticalGradient(int w, int h, const QGradientStops& stops) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, h);
    g.setStops(stops);
    p.fillRect(image.rect(), g);
    return image;
}

// 4x45, stretched behind caption A: deep blue with a bright top edge.
QImage captionAStrip() {
    return verticalGradient(4, 45,
                            {{0, QColor(0x5d, 0x8d, 0xe6)},
                             {0.08, QColor(0x2a, 0x5c, 0xc4)},
                             {0.55, QColor(0x16, 0x3a, 0x8e)},
                             {1, QColor(0x0a, 0x1c, 0x52)}});
}

// 61x12, stretched behind caption B: blue running into near black.
QImage captionBStrip() {
    QImage image(61, 12, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient across(0, 0, 61, 0);
    across.setColorAt(0, QColor(0x1e, 0x4f, 0xb0));
    across.setColorAt(1, QColor(0x08, 0x12, 0x30));
    p.fillRect(image.rect(), across);
    QLinearGradient shine(0, 0, 0, 12);
    shine.setColorAt(0, QColor(255, 255, 255, 70));
    shine.setColorAt(0.5, QColor(255, 255, 255, 0));
    shine.setColorAt(1, QColor(0, 0, 0, 60));
    p.fillRect(image.rect(), shine);
    return image;
}

// 11x11, stretched behind the clock: a red block with a lighter top.
QImage clockBlock() {
    return verticalGradient(11, 11,
                            {{0, QColor(0xf0, 0x4a, 0x3a)},
                             {0.5, QColor(0xc4, 0x14, 0x14)},
                             {1, QColor(0x86, 0x08, 0x08)}});
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output-directory\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    const bool ok =
        templatePicture().save(out.filePath(QStringLiteral("template.jpg")), "JPG", 92) &&
        captionAStrip().save(out.filePath(QStringLiteral("strip_a.bmp")), "BMP") &&
        captionBStrip().save(out.filePath(QStringLiteral("strip_b.bmp")), "BMP") &&
        clockBlock().save(out.filePath(QStringLiteral("clock_block.bmp")), "BMP");
    return ok ? 0 : 1;
}
