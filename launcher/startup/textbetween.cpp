/*
 * Cuts the text between two markers; for "x=12;" with "x=" and ";" the start is found at 0, the
 * cut runs from 2 to 4 and gives "12".
 */
#include "textbetween.h"

namespace tamberlo::launcher {

QString textBetween(const QString& text, QString start, QString end) {
    static const QString quoteWord = QStringLiteral("#引号");
    start.replace(quoteWord, QStringLiteral("\""));
    end.replace(quoteWord, QStringLiteral("\""));
    // An empty marker would match at once, wherever the search begins.
    if (start.isEmpty() || end.isEmpty())
        return QString();
    const qsizetype s = text.indexOf(start, 0, Qt::CaseInsensitive);
    if (s < 0)
        return QString();
    const qsizetype from = s + start.size();
    const qsizetype e = text.indexOf(end, from, Qt::CaseInsensitive);
    if (e < 0)
        return QString();
    return text.mid(from, e - from);
}

} // namespace tamberlo::launcher
