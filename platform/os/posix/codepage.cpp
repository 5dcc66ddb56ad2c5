#include "platform/os/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tamberlo::os {

// Qt converts GBK through ICU here. Opening a converter costs far more than
// decoding a short field, and a list file can hold millions of fields: each
// thread keeps one converter of each direction.
QString decodeGbk(const QByteArray& bytes) {
    thread_local QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        return QString::fromLocal8Bit(bytes);
    decoder.resetState();
    return decoder.decode(bytes);
}

QByteArray encodeGbk(const QString& text) {
    thread_local QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return text.toLocal8Bit();
    encoder.resetState();
    return encoder.encode(text);
}

} // namespace tamberlo::os
