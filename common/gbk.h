#pragma once

#include <QByteArray>
#include <QString>

namespace tamberlo {

// Text of the system code page (GBK) both ways.
QString fromGbk(const QByteArray& bytes);
QByteArray toGbk(const QString& text);

// Loads the code page's conversion tables, which the first conversion of a
// process otherwise loads (through ICU on Linux: about a millisecond or
// more); each thread's own first conversion then finds them. Any thread.
void loadGbkTables();

// The bytes of a server answer up to the first NUL byte.
QByteArray bytesBeforeNul(const QByteArray& bytes);

// Server bytes as text: cut at the first NUL, decoded from GBK.
QString serverText(const QByteArray& bytes);

} // namespace tamberlo
