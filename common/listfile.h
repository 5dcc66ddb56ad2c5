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

// Lines past this many are not kept: a tool catalogue has tens of lines, and
// a server answer of millions of empty lines must not become millions of
// rows. The lines kept stay in their places (tool numbers follow them).
inline constexpr qsizetype kMaxListLines = 10000;

// Bytes of a field past this many are not decoded: no list shows that much
// of a field, and the longest address a list may hold (kMaxAddressLength)
// still fits, so a longer one stays recognisably too long.
inline constexpr qsizetype kMaxListFieldBytes = 32 * 1024;

// The first kMaxListLines lines of a list file, each split into decoded
// fields (at most kMaxListFields of them, each cut after kMaxListFieldBytes
// bytes, never inside a double-byte character).
QList<QStringList> parseListFile(const QByteArray& gbkText);

} // namespace tamberlo
