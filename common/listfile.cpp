#include "listfile.h"

#include "gbk.h"

#include <algorithm>
#include <cstring>

namespace tamberlo {
namespace {

bool isGbkLeadByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x81 && b <= 0xFE;
}

// The length of the first `maxBytes` bytes of a field that do not end inside
// a double-byte character.
qsizetype cutLength(const char* p, qsizetype n, qsizetype maxBytes) {
    if (n <= maxBytes)
        return n;
    qsizetype i = 0;
    while (i < maxBytes) {
        const qsizetype step = (isGbkLeadByte(p[i]) && i + 1 < n) ? 2 : 1;
        if (i + step > maxBytes)
            break;
        i += step;
    }
    return i;
}

} // namespace

qsizetype indexOfGbk(const QByteArray& text, const QByteArray& separator, qsizetype from) {
    const qsizetype n = text.size();
    const qsizetype m = separator.size();
    if (m == 0)
        return -1;
    const char* p = text.constData();
    const char* sep = separator.constData();
    qsizetype i = std::max<qsizetype>(from, 0);
    while (i < n) {
        // Compared in place: copying the rest of the text here would make
        // the split quadratic in the length of a line.
        if (p[i] == sep[0] && n - i >= m && std::memcmp(p + i, sep, size_t(m)) == 0)
            return i;
        i += (isGbkLeadByte(p[i]) && i + 1 < n) ? 2 : 1; // a trail byte may be any ASCII value
    }
    return -1;
}

QList<QByteArray> splitGbk(const QByteArray& text, const QByteArray& separator) {
    QList<QByteArray> parts;
    if (text.isEmpty() || separator.isEmpty())
        return parts;
    qsizetype start = 0;
    for (qsizetype at = indexOfGbk(text, separator, 0); at >= 0;
         at = indexOfGbk(text, separator, start)) {
        parts.append(text.mid(start, at - start));
        start = at + separator.size();
    }
    if (start < text.size())
        parts.append(text.mid(start));
    return parts;
}

QList<QStringList> parseListFile(const QByteArray& gbkText) {
    QList<QStringList> lines;
    const QByteArray text = bytesBeforeNul(gbkText);
    const char* p = text.constData();
    const qsizetype n = text.size();
    static const QByteArray lineEnd = QByteArrayLiteral("\r\n");
    static const QByteArray fieldEnd = QByteArrayLiteral("|");
    // Lines and fields are taken in place; only the decoded fields are kept.
    qsizetype start = 0;
    while (start < n && lines.size() < kMaxListLines) {
        qsizetype end = indexOfGbk(text, lineEnd, start);
        if (end < 0)
            end = n;
        const QByteArray line = QByteArray::fromRawData(p + start, end - start);
        QStringList fields;
        if (!line.isEmpty())
            fields.reserve(6);
        qsizetype from = 0;
        while (from < line.size() && fields.size() < kMaxListFields) {
            qsizetype bar = indexOfGbk(line, fieldEnd, from);
            if (bar < 0)
                bar = line.size();
            const char* field = p + start + from;
            const qsizetype kept = cutLength(field, bar - from, kMaxListFieldBytes);
            fields << (kept == 0 ? QString() : fromGbk(QByteArray::fromRawData(field, kept)));
            from = bar + 1;
        }
        lines << fields;
        start = end + lineEnd.size();
    }
    return lines;
}

} // namespace tamberlo
