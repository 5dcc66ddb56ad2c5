#include "listfile.h"

#include "gbk.h"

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
    while (i < n) {
        if (text.sliced(i).startsWith(separator)) {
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
    for (const QByteArray& line : splitGbk(text, QByteArrayLiteral("\r\n"))) {
        QStringList fields;
        for (const QByteArray& field : splitGbk(line, QByteArrayLiteral("|")))
            fields << fromGbk(field);
        lines << fields;
    }
    return lines;
}

} // namespace tamberlo
