// The code-page conversions on arbitrary bytes and arbitrary UTF-16: the
// same as the system's converter called directly (the ASCII shortcut changes
// nothing), the same as a fresh Qt converter where Qt has one for GBK (with
// ICU, not on Windows), and text that decoded cleanly encodes back to the
// same text.
#include "common/gbk.h"
#include "fuzzcheck.h"
#include "platform/os/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tamberlo;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringDecoder fresh("GBK");
    const QString text = fromGbk(bytes);
    FUZZ_CHECK(text == os::decodeGbk(bytes));
    if (fresh.isValid())
        FUZZ_CHECK(text == QString(fresh.decode(bytes)));
    const QByteArray encoded = toGbk(text);
    FUZZ_CHECK(encoded == os::encodeGbk(text));
    QStringEncoder freshEncoder("GBK");
    if (freshEncoder.isValid())
        FUZZ_CHECK(encoded == QByteArray(freshEncoder.encode(text)));
    if (!text.contains(QChar(0xFFFD)))
        FUZZ_CHECK(fromGbk(encoded) == text);
    FUZZ_CHECK(serverText(bytes) == fromGbk(bytesBeforeNul(bytes)));

    const QString utf16 =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2));
    FUZZ_CHECK(toGbk(utf16) == os::encodeGbk(utf16));
    QStringEncoder third("GBK");
    if (third.isValid())
        FUZZ_CHECK(toGbk(utf16) == QByteArray(third.encode(utf16)));
    return 0;
}
