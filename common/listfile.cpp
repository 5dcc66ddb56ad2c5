#include "listfile.h"

#include "gbk.h"

#include <QStringDecoder>
#include <cstring>

namespace tamberlo {
namespace {

bool isGbkLeadByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x81 && b <= 0xFE;
}

} // namespace

QList<QByteArray> splitGbk(const QByteArray& text, const QByteArray& separator) {
    QList<QByteArray> parts;
    if (text.isEmpty() || separator.isEmpty())
        return parts;
    qsizetype start = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const char* data = text.constData();
    const qsizetype sepSize = separator.size();
    // Compared in place: a copy of the rest at every byte would make long
    // lists quadratic.
    while (i < n) {
        if (n - i >= sepSize && std::memcmp(data + i, separator.constData(), sepSize) == 0) {
            parts.append(text.mid(start, i - start));
            i += separator.size();
            start = i;
        } else if (isGbkLeadByte(text[i]) && i + 1 < n) {
            i += 2; // the trail byte may be '|' or any other ASCII value
        } else {
            ++i;
        }
    }
    if (start < n)
        parts.append(text.mid(start));
    return parts;
}

QList<QStringList> parseListFile(const QByteArray& gbkText) {
    QList<QStringList> lines;
    const QByteArray text = bytesBeforeNul(gbkText);
    // One decoder for the whole file: making one per field costs more than
    // the decoding itself.
    QStringDecoder decoder("GBK");
    const QList<QByteArray> split = splitGbk(text, QByteArrayLiteral("\r\n"));
    lines.reserve(split.size());
    for (const QByteArray& line : split) {
        QStringList fields;
        for (const QByteArray& field : splitGbk(line, QByteArrayLiteral("|"))) {
            if (!decoder.isValid()) {
                fields << QString::fromLocal8Bit(field);
                continue;
            }
            decoder.resetState();
            fields << decoder.decode(field);
        }
        lines << fields;
    }
    return lines;
}

} // namespace tamberlo
