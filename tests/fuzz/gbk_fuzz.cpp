// The code-page conversions on arbitrary bytes and arbitrary UTF-16: the
// same as a fresh converter, and text that decoded cleanly encodes back to
// the same text.
#include "common/gbk.h"
#include "fuzzcheck.h"

#include <QStringDecoder>
#include <QStringEncoder>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tamberlo;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringDecoder fresh("GBK");
    const QString text = fromGbk(bytes);
    FUZZ_CHECK(text == QString(fresh.decode(bytes)));
    const QByteArray encoded = toGbk(text);
    QStringEncoder freshEncoder("GBK");
    FUZZ_CHECK(encoded == QByteArray(freshEncoder.encode(text)));
    if (!text.contains(QChar(0xFFFD)))
        FUZZ_CHECK(fromGbk(encoded) == text);
    FUZZ_CHECK(serverText(bytes) == fromGbk(bytesBeforeNul(bytes)));

    const QString utf16 =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2));
    QStringEncoder third("GBK");
    FUZZ_CHECK(toGbk(utf16) == QByteArray(third.encode(utf16)));
    return 0;
}
