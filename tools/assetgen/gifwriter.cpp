/*
 * Encodes an image as a single-frame GIF in memory and can pad it to an exact byte count. The
 * picture is reduced to 256 colours, its rows are joined without gaps, compressed with LZW and cut
 * into length-prefixed sub-blocks. The image block is built before the padding, because its size
 * decides how long the filling comment must be, although the comment precedes it in the output. An
 * empty array means that the requested size could not be met.
 */
#include "gifwriter.h"

#include <QHash>

namespace assetgen {
namespace {

// Packs variable-width codes least significant bit first, as GIF wants.
class BitPacker {
public:
    void put(int code, int width) {
        // Fewer than 8 bits remain between calls, so even a 12-bit code needs at most 19 bits of
        // the accumulator.
        acc_ |= quint32(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            out_.append(char(acc_ & 0xFF));
            acc_ >>= 8;
            bits_ -= 8;
        }
    }
    QByteArray finish() {
        if (bits_ > 0)
            out_.append(char(acc_ & 0xFF));
        acc_ = 0;
        bits_ = 0;
        return out_;
    }

private:
    QByteArray out_;
    quint32 acc_ = 0;
    int bits_ = 0;
};

// Emits the longest known sequence, then stores it with the next byte as a new code. The bytes 7,
// 7, 7 give 256 (clear), 7, 258 (the pair just stored) and 257 (end). Empty input gives just clear
// and end.
QByteArray lzw(const QByteArray& indices) {
    const int minCodeSize = 8;
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    BitPacker bits;
    QHash<quint32, int> table; // (prefix code << 8 | byte) -> code
    int next = end + 1;
    int width = minCodeSize + 1;
    bits.put(clear, width);
    int prefix = -1;
    for (char ch : indices) {
        const int c = quint8(ch);
        if (prefix < 0) {
            prefix = c;
            continue;
        }
        const quint32 key = (quint32(prefix) << 8) | quint32(c);
        if (auto it = table.constFind(key); it != table.constEnd()) {
            prefix = *it;
            continue;
        }
        bits.put(prefix, width);
        if (next < 4096) {
            table.insert(key, next++);
            // The width grows one entry after the codes fill it: storing code 512 makes `next` 513
            // and the width 10. A decoder builds its table one entry behind, so growing earlier
            // would put the two out of step.
            if (next > (1 << width) && width < 12)
                ++width;
        } else {
            // The clear code still goes out at the old width, since a decoder switches back to 9
            // bits only after reading it.
            bits.put(clear, width);
            table.clear();
            next = end + 1;
            width = minCodeSize + 1;
        }
        prefix = c;
    }
    if (prefix >= 0)
        bits.put(prefix, width);
    bits.put(end, width);
    return bits.finish();
}

// Low byte first: 349 is written as 0x5D 0x01.
void putWord(QByteArray& out, int v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

} // namespace

QByteArray encodeGif(const QImage& image, int exactSize) {
    QImage indexed =
        image.convertToFormat(QImage::Format_RGB32)
            .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QList<QRgb> palette = indexed.colorTable();
    // The header always announces 256 entries, so a shorter palette is filled up with black.
    palette.resize(256, qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    putWord(out, indexed.width());
    putWord(out, indexed.height());
    out.append(char(0xF7)); // global table, 8 bits per primary, 256 entries
    out.append(char(0));    // background index
    out.append(char(0));    // square pixels
    for (QRgb c : palette) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }

    QByteArray pixels;
    pixels.reserve(indexed.width() * indexed.height());
    // QImage pads scan lines to multiples of four bytes, so just the first width() bytes of each
    // row are copied.
    for (int y = 0; y < indexed.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(indexed.constScanLine(y)), indexed.width());
    const QByteArray data = lzw(pixels);

    QByteArray image_block;
    image_block.append(char(0x2C));
    putWord(image_block, 0);
    putWord(image_block, 0);
    putWord(image_block, indexed.width());
    putWord(image_block, indexed.height());
    image_block.append(char(0));
    image_block.append(char(8));
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray chunk = data.mid(i, 255);
        image_block.append(char(chunk.size()));
        image_block.append(chunk);
    }
    image_block.append(char(0));

    if (exactSize > 0) {
        // Comment extension: 0x21 0xFE, sub-blocks, terminator.
        int room = exactSize - int(out.size() + image_block.size() + 1);
        // An empty comment already takes 3 bytes, so a smaller gap cannot be filled.
        if (room < 3)
            return QByteArray();
        QByteArray comment;
        comment.append(char(0x21));
        comment.append(char(0xFE));
        room -= 3; // introducer, label, terminator
        const QByteArray text = "Tamberlo status picture";
        int written = 0;
        while (room > 0) {
            // A sub-block costs one length byte plus its data.
            int len = qMin(255, room - 1);
            if (len <= 0) {
                // One byte left cannot hold a sub-block: grow the previous one.
                return QByteArray();
            }
            // With 257 bytes left, a full block takes 256 and strands one. Shortened to 254 data
            // bytes it leaves 2, enough for a last block of one byte.
            if (room - 1 - len == 1)
                --len; // never leave a single byte behind
            comment.append(char(len));
            for (int i = 0; i < len; ++i)
                comment.append(text.at((written + i) % text.size()));
            written += len;
            room -= len + 1;
        }
        comment.append(char(0));
        out.append(comment);
    }
    out.append(image_block);
    out.append(char(0x3B));
    if (exactSize > 0 && out.size() != exactSize)
        return QByteArray();
    return out;
}

} // namespace assetgen
