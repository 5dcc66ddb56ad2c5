#include "gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tamberlo {

namespace {

bool isAscii(const char* p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

bool isAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

// The code page is ASCII below 0x80. Opening a converter costs far more than
// decoding a short field, and a list file can hold millions of fields: each
// thread keeps one converter of each direction.
QString fromGbk(const QByteArray& bytes) {
    if (isAscii(bytes.constData(), bytes.size()))
        return QString::fromLatin1(bytes);
    thread_local QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        return QString::fromLocal8Bit(bytes);
    decoder.resetState();
    return decoder.decode(bytes);
}

QByteArray toGbk(const QString& text) {
    if (isAscii(text))
        return text.toLatin1();
    thread_local QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return text.toLocal8Bit();
    encoder.resetState();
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
