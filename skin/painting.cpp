#include "skin/painting.h"

#include <QPainter>
#include <QRect>

namespace tamberlo::skinpaint {

QColor colour(quint32 argb) {
    return QColor::fromRgba(argb);
}

QImage decodePicture(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QFont font(int pixelSize, bool bold, const QString& family) {
    QFont f;
    QStringList families;
    if (!family.isEmpty())
        families << family;
    families << QStringLiteral("Microsoft YaHei") << QStringLiteral("Noto Sans CJK SC")
             << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Droid Sans Fallback")
             << QStringLiteral("sans-serif");
    f.setFamilies(families);
    f.setPixelSize(pixelSize > 0 ? pixelSize : 12);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QString plainLines(const QString& text) {
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

bool isLight(const QColor& c) {
    // Perceived brightness; transparent colours count by what shows through
    // (assumed to be the skin, which is usually mid-dark).
    const double luma = 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
    return luma > 150;
}

void drawText(QPainter& painter, const QRect& rect, int flags, const QString& text,
              const QColor& colour, int effect) {
    const QString lines = plainLines(text);
    if (effect == 3) {
        QColor halo = isLight(colour) ? QColor(0, 0, 0) : QColor(255, 255, 255);
        halo.setAlphaF(isLight(colour) ? 0.28 : 0.55);
        painter.setPen(halo);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy)
                    painter.drawText(rect.translated(dx, dy), flags, lines);
    } else if (effect == 4) {
        QColor shadow = isLight(colour) ? QColor(0, 0, 0, 140) : QColor(255, 255, 255, 150);
        painter.setPen(shadow);
        painter.drawText(rect.translated(1, 1), flags, lines);
    }
    painter.setPen(colour);
    painter.drawText(rect, flags, lines);
}

} // namespace tamberlo::skinpaint
