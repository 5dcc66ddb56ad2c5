/*
 * Draws photos with known colours at known places and keeps them on disk for the whole process, so
 * a repeated request costs only a hash lookup.
 */
#include "testphoto.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace tamberlo::test {

QString quarterPhoto(QSize size, const char* format) {
    static QTemporaryDir dir;
    static QHash<QString, QString> made;
    // The key doubles as the file name; lower-casing lets "JPG" and "jpg" share one file, such as
    // 40x30.jpg.
    const QString key = QStringLiteral("%1x%2.%3")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(QString::fromLatin1(format).toLower());
    if (made.contains(key))
        return made.value(key);

    // Three bytes a pixel keeps a 48-megapixel photo at 144 MB while drawn.
    QImage image(size, QImage::Format_RGB888);
    const int w = size.width(), h = size.height();
    QPainter painter(&image);
    painter.fillRect(0, 0, w / 2, h / 2, kPhotoTopLeft);
    // The right and bottom parts take the odd pixel: a width of 5 splits into 2 and 3, leaving no
    // undrawn column.
    painter.fillRect(w / 2, 0, w - w / 2, h / 2, kPhotoTopRight);
    painter.fillRect(0, h / 2, w / 2, h - h / 2, kPhotoBottomLeft);
    painter.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, kPhotoBottomRight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPhotoDisc);
    painter.drawEllipse(QPoint(w / 2, h / 2), h / 10, h / 10);
    painter.end();

    const QString path = dir.filePath(key);
    // A failed save is not remembered, so the next call tries again.
    if (!image.save(path, format, 90))
        return QString();
    made.insert(key, path);
    return path;
}

bool nearColour(const QColor& a, const QColor& b, int tolerance) {
    // Each channel must pass alone; alpha is ignored.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace tamberlo::test
