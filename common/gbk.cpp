#include "gbk.h"

#include "platform/os/codepage.h"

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

// The code page is ASCII below 0x80, and most server fields are ASCII: they
// need no converter.
QString fromGbk(const QByteArray& bytes) {
    if (isAscii(bytes.constData(), bytes.size()))
        return QString::fromLatin1(bytes);
    return os::decodeGbk(bytes);
}

void loadGbkTables() {
    // Not ASCII, which fromGbk() converts without the tables.
    (void)os::decodeGbk(QByteArrayLiteral("\xc4\xe3"));
}

QByteArray toGbk(const QString& text) {
    if (isAscii(text))
        return text.toLatin1();
    return os::encodeGbk(text);
}

QByteArray bytesBeforeNul(const QByteArray& bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

QString serverText(const QByteArray& bytes) {
    return fromGbk(bytesBeforeNul(bytes));
}

} // namespace tamberlo
