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

// Position of the first `separator` at or after `from` that does not start on
// the second byte of a double-byte character; -1 when there is none. Scans
// from the start of a character: `from` must be 0 or just after a separator.
qsizetype indexOfGbk(const QByteArray& text, const QByteArray& separator, qsizetype from = 0);

// Fields of a line past this many are not kept: no list uses more than six
// (enough to tell a line of exactly five fields), and a server line of
// millions of separators must not become millions of strings.
inline constexpr qsizetype kMaxListFields = 16;

// Lines of a list file, each split into decoded fields (at most
// kMaxListFields of them).
QList<QStringList> parseListFile(const QByteArray& gbkText);

} // namespace tamberlo
