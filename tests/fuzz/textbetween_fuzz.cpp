// The text-between rule on arbitrary text and markers. Input: page bytes
// (GBK), start marker, end marker (UTF-8), cut at 0x00 0x01.
#include "common/gbk.h"
#include "fuzzcheck.h"
#include "fuzzinput.h"
#include "launcher/startup/textbetween.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tamberlo;
    const QList<QByteArray> parts = fuzzParts(data, size, 3);
    const QString text = serverText(parts[0]);
    const QString start = QString::fromUtf8(parts[1]);
    const QString end = QString::fromUtf8(parts[2]);
    const QString between = launcher::textBetween(text, start, end);
    if (!between.isEmpty()) {
        FUZZ_CHECK(between.size() < text.size());
        FUZZ_CHECK(text.contains(between));
    }
    QString s = start, e = end;
    s.replace(QStringLiteral("#引号"), QStringLiteral("\""));
    e.replace(QStringLiteral("#引号"), QStringLiteral("\""));
    // Found only after the start marker and before an end marker.
    const qsizetype at = text.indexOf(s, 0, Qt::CaseInsensitive);
    if (s.isEmpty() || e.isEmpty() || at < 0)
        FUZZ_CHECK(between.isEmpty());
    else if (!between.isEmpty())
        FUZZ_CHECK(text.mid(at + s.size()).startsWith(between) &&
                   text.mid(at + s.size() + between.size()).startsWith(e, Qt::CaseInsensitive));
    return 0;
}
