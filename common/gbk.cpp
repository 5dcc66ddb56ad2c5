#include "gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tamberlo {

QString fromGbk(const QByteArray& bytes) {
    QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        return QString::fromLocal8Bit(bytes);
    return decoder.decode(bytes);
}

QByteArray toGbk(const QString& text) {
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return text.toLocal8Bit();
    return encoder.encode(text);
}

QByteArray bytesBeforeNul(const QByteArray& bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

QString serverText(const QByteArray& bytes) {
    return fromGbk(bytesBeforeNul(bytes));
}

} // namespace tamberlo
