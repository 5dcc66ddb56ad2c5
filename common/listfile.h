#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tamberlo {

// Splits GBK list text into lines at "\r\n" and lines into fields at "|".
// Consecutive separators give empty members, a separator at the very end
// gives no empty last member, empty text gives no lines, and the second byte
// of a double-byte character is never taken as a separator.
QList<QByteArray> splitGbk(const QByteArray& text, const QByteArray& separator);

// Lines of a list file, each split into decoded fields.
QList<QStringList> parseListFile(const QByteArray& gbkText);

} // namespace tamberlo
