/*
 * Keeps each icon and its decode result in two parallel lists, which must grow together because
 * one index addresses both. Adding first looks for the same bytes, by buffer identity and then by
 * hash, and repeats the earlier entry on a hit. Otherwise the picture is decoded, scaled and
 * centred on white.
 */
#include "skin/imagelist.h"

#include "skin/painting.h"

#include <QPainter>

namespace tamberlo {

int ImageList::add(const QByteArray& bytes) {
    int shared = -1;
    if (lastIndex_ >= 0 && bytes.constData() == lastBytes_.constData() &&
        bytes.size() == lastBytes_.size())
        shared = lastIndex_;
    else if (const auto it = byBytes_.constFind(bytes); it != byBytes_.constEnd())
        shared = it.value();
    if (shared >= 0) {
        images_.append(images_[shared]); // implicitly shared pixels
        decoded_.append(decoded_[shared]);
        lastBytes_ = bytes;
        lastIndex_ = shared;
        return int(images_.size()) - 1;
    }
    QImage icon(iconSize_, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::white);
    const QImage picture = skinpaint::decodePicture(bytes);
    if (!picture.isNull()) {
        QPainter p(&icon);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Smaller pictures are enlarged as well. In a 32x32 icon a 64x32 picture becomes 32x16 and
        // starts 8 pixels down.
        const QSize size = picture.size() == iconSize_
                               ? iconSize_
                               : picture.size().scaled(iconSize_, Qt::KeepAspectRatio);
        p.drawImage(QRect(QPoint((iconSize_.width() - size.width()) / 2,
                                 (iconSize_.height() - size.height()) / 2),
                          size),
                    picture);
    }
    images_.append(icon);
    decoded_.append(!picture.isNull());
    const int index = int(images_.size()) - 1;
    // Bytes that failed to decode are recorded too, so adding them again skips another decoding
    // attempt.
    byBytes_.insert(bytes, index);
    lastBytes_ = bytes;
    lastIndex_ = index;
    return index;
}

QImage ImageList::image(int index) const {
    return index >= 0 && index < images_.size() ? images_[index] : QImage();
}

bool ImageList::hasPicture(int index) const {
    return index >= 0 && index < decoded_.size() && decoded_[index];
}

} // namespace tamberlo
