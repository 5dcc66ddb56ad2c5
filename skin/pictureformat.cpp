/*
 * Recognises encoded pictures by their leading bytes and decodes them with a reader pinned to that
 * format, while unrecognised bytes are left to Qt's own detection.
 */
#include "skin/pictureformat.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <array>
#include <utility>

namespace tamberlo::skinpaint {

const char* pictureFormatOf(const QByteArray& bytes) {
    // Each signature is compared up to its terminating zero, so one that contains a zero byte
    // would be cut short there.
    static constexpr std::array<std::pair<const char*, const char*>, 4> signatures{{
        {"\x89PNG\r\n\x1a\n", "png"},
        {"GIF8", "gif"},
        {"\xff\xd8\xff", "jpg"},
        {"BM", "bmp"},
    }};
    for (const auto& [signature, format] : signatures)
        if (bytes.startsWith(signature))
            return format;
    return nullptr;
}

void readAsTheirFormat(QImageReader& reader, const QByteArray& bytes) {
    if (const char* format = pictureFormatOf(bytes)) {
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
    }
}

QImage readPicture(const QByteArray& bytes) {
    // The reader uses the buffer and the buffer uses this array, so they are declared in that
    // order and destroyed in reverse.
    QByteArray data = bytes; // shared, not copied
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    readAsTheirFormat(reader, bytes);
    return reader.read();
}

QImage readPictureFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readPicture(file.readAll());
}

} // namespace tamberlo::skinpaint
