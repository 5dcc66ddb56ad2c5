/*
 * Walks the text once, counting UTF-16 units since the last break, and copies whole runs only
 * where a break goes in.
 */
#include "longlines.h"

namespace tamberlo {

QString breakLongLines(const QString& text, qsizetype maxLine) {
    if (maxLine < 2 || text.size() <= maxLine)
        return text;
    QString out;
    qsizetype lineLength = 0;
    qsizetype copiedUpTo = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) {
            lineLength = 0;
            continue;
        }
        // Tested before counting: with maxLine 4, "abcdefghi" breaks at indexes 4 and 8, giving
        // "abcd", "efgh" and "i".
        if (lineLength >= maxLine && !c.isLowSurrogate()) {
            if (out.isEmpty())
                out.reserve(text.size() + text.size() / maxLine + 1);
            out.append(QStringView(text).mid(copiedUpTo, i - copiedUpTo));
            out.append(QLatin1Char('\n'));
            copiedUpTo = i;
            lineLength = 0;
        }
        ++lineLength;
    }
    if (copiedUpTo == 0)
        return text;
    out.append(QStringView(text).mid(copiedUpTo));
    return out;
}

} // namespace tamberlo
