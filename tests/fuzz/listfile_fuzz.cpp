// List-file splitting on arbitrary bytes: the same result as a plain
// byte-by-byte split of the same rules, and re-joining the fields gives the
// same lines again.
#include "common/gbk.h"
#include "common/listfile.h"
#include "fuzzcheck.h"

#include <QStringList>

namespace {

using namespace tamberlo;

// The rules read the slow and obvious way.
QList<QByteArray> plainSplit(const QByteArray& text, const QByteArray& sep) {
    QList<QByteArray> parts;
    qsizetype start = 0, i = 0;
    while (i < text.size()) {
        if (text.mid(i, sep.size()) == sep) {
            parts << text.mid(start, i - start);
            i += sep.size();
            start = i;
        } else {
            const auto b = static_cast<unsigned char>(text[i]);
            i += (b >= 0x81 && b <= 0xFE && i + 1 < text.size()) ? 2 : 1;
        }
    }
    if (start < text.size())
        parts << text.mid(start);
    return parts;
}

// The first kMaxListFieldBytes bytes of a field, without half a character.
QByteArray plainCut(const QByteArray& field) {
    qsizetype kept = 0, i = 0;
    while (i < field.size()) {
        const auto b = static_cast<unsigned char>(field[i]);
        i += (b >= 0x81 && b <= 0xFE && i + 1 < field.size()) ? 2 : 1;
        if (i > kMaxListFieldBytes)
            break;
        kept = i;
    }
    return field.left(kept);
}

QByteArray rejoin(const QList<QStringList>& lines) {
    QByteArray out;
    for (const QStringList& fields : lines) {
        out += toGbk(fields.join(QLatin1Char('|')));
        if (!fields.isEmpty() && fields.last().isEmpty())
            out += '|'; // a separator at the very end yields no member
        out += "\r\n";
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QStringList> parsed = parseListFile(bytes);

    const QByteArray text = bytesBeforeNul(bytes);
    FUZZ_CHECK(splitGbk(text, "\r\n") == plainSplit(text, "\r\n"));
    FUZZ_CHECK(splitGbk(text, "|") == plainSplit(text, "|"));
    QList<QStringList> expected;
    bool storable = true;
    for (const QByteArray& line : plainSplit(text, "\r\n").mid(0, kMaxListLines)) {
        QStringList fields;
        for (const QByteArray& field : plainSplit(line, "|").mid(0, kMaxListFields)) {
            fields << fromGbk(plainCut(field));
            storable = storable && fromGbk(toGbk(fields.last())) == fields.last() &&
                       !fields.last().contains(QChar(0xFFFD));
        }
        expected << fields;
    }
    FUZZ_CHECK(parsed == expected);
    if (storable)
        FUZZ_CHECK(parseListFile(rejoin(parsed)) == parsed);
    return 0;
}
