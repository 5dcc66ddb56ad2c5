#pragma once

#include <QByteArray>
#include <QString>

namespace tamberlo::os {

// Text of the GBK code page (Windows code page 936) both ways, whatever the
// system's own code page is. Characters GBK cannot hold become '?'.
QString decodeGbk(const QByteArray& bytes);
QByteArray encodeGbk(const QString& text);

} // namespace tamberlo::os
