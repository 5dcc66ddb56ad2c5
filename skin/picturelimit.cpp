#include "skin/picturelimit.h"

#include "skin/pictureformat.h"

#include <QBuffer>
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
    readAsTheirFormat(reader, bytes);
    const QSize size = reader.size();
    if (!size.isValid())
        return false;
    // The decoder counts four bytes a pixel whatever the picture's format.
    return qint64(size.width()) * size.height() * 4 > qint64(limitMb) * 1024 * 1024;
}

} // namespace tamberlo::skinpaint
