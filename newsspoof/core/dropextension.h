#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QUrl>

namespace tamberlo::newsspoof {

// The text a file drop hands over: one file gives its full path; several
// files give every path followed by "\r\n". Paths use native separators.
QString droppedFileText(const QList<QUrl>& urls);

// The last piece after `separator`, then the last piece of that after ".".
// A name without "." is its own extension.
QString droppedExtension(const QString& droppedText, QChar separator);

// Only "bmp", "jpg" and "gif", case-sensitive.
bool isSupportedDropExtension(const QString& extension);

} // namespace tamberlo::newsspoof
