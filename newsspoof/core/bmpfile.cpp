/*
 * Builds a bitmap file in memory: bmpFileBytes() writes the header fields at fixed offsets through
 * put16() and put32(), low byte first, then copies the pixels from the last row to the first.
 */
#include "newsspoof/core/bmpfile.h"

namespace tamberlo::newsspoof {
namespace {

void put16(char* at, quint16 v) {
    at[0] = char(v & 0xff);
    at[1] = char(v >> 8);
}

void put32(char* at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        at[i] = char((v >> (8 * i)) & 0xff);
}

} // namespace

QByteArray bmpFileBytes(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const quint32 width = quint32(rgb.width());
    const quint32 height = quint32(rgb.height());
    // Rounds up to a multiple of 4: 5 pixels need 15 bytes and get 16.
    const quint32 rowBytes = (width * 3 + 3) / 4 * 4;
    const quint32 imageSize = rowBytes * height;
    const quint32 headerSize = 14 + 40;

    // Starts as all zeros, which the unwritten header fields and the row padding rely on.
    QByteArray out(qsizetype(headerSize + imageSize), '\0');
    char* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, headerSize + imageSize);
    put32(p + 10, headerSize);
    put32(p + 14, 40);
    put32(p + 18, width);
    // A positive height tells readers that the bottom row comes first.
    put32(p + 22, height);
    put16(p + 26, 1);
    put16(p + 28, 24);
    put32(p + 34, imageSize);
    // Compression, resolution and colour counts stay 0.

    char* row = p + headerSize;
    for (int y = int(height) - 1; y >= 0; --y, row += rowBytes) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (quint32 x = 0; x < width; ++x) {
            row[3 * x] = char(qBlue(line[x]));
            row[3 * x + 1] = char(qGreen(line[x]));
            row[3 * x + 2] = char(qRed(line[x]));
        }
    }
    return out;
}

} // namespace tamberlo::newsspoof
