#include "skin/picturelimit.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace tamberlo::skinpaint {

bool exceedsDecodeLimit(const QByteArray& bytes) {
    const int limitMb = QImageReader::allocationLimit();
    if (bytes.isEmpty() || limitMb <= 0)
        return false;
    QByteArray data = bytes; // shared, not copied
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid())
        return false;
    int bits = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
    if (bits <= 0)
        bits = 32;
    const qint64 lineBytes = (qint64(size.width()) * bits + 31) / 32 * 4;
    return lineBytes * size.height() > qint64(limitMb) * 1024 * 1024;
}

} // namespace tamberlo::skinpaint
