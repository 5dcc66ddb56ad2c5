// Writing one key into arbitrary INI content, then reading: the key reads
// back as written and another key keeps its value. Input: content, section,
// key, value, other section, other key, cut at 0x00 0x01. Names and values
// that no INI line can hold (line breaks, blanks at the ends, "]" in a
// section, "=" in a key, quotes around a value, text the code page cannot
// hold) are left out.
#include "common/gbk.h"
#include "common/inifile.h"
#include "fuzzcheck.h"
#include "fuzzfile.h"
#include "fuzzinput.h"

namespace {

using namespace tamberlo;

bool storable(const QString& s) {
    return fromGbk(toGbk(s)) == s && !s.contains(QChar(0xFFFD)) && !s.contains(QLatin1Char('\n')) &&
           !s.contains(QLatin1Char('\r')) && !s.contains(QChar(0)) &&
           toGbk(s).trimmed() == toGbk(s);
}

bool sectionOk(const QString& s) {
    return storable(s) && !s.contains(QLatin1Char(']'));
}

bool keyOk(const QString& k) {
    return storable(k) && !k.contains(QLatin1Char('=')) && !k.startsWith(QLatin1Char('[')) &&
           !k.startsWith(QLatin1Char(';'));
}

bool valueOk(const QString& v) {
    const bool quoted = v.size() >= 2 &&
                        (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
                        v.back() == v.front();
    return storable(v) && !quoted && toGbk(v).size() <= kMaxIniValueBytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = fuzzScratchPath("roundtrip.ini");
    const QList<QByteArray> parts = fuzzParts(data, size, 6);
    const QString section = fromGbk(parts[1]), key = fromGbk(parts[2]), value = fromGbk(parts[3]);
    const QString otherSection = fromGbk(parts[4]), otherKey = fromGbk(parts[5]);
    if (!sectionOk(section) || !keyOk(key) || !valueOk(value))
        return 0;
    putFile(path, parts[0]);
    const QString fallback = QStringLiteral("\u0001default");
    const QString before = readIniValue(path, otherSection, otherKey, fallback);

    FUZZ_CHECK(writeIniValue(path, section, key, value));
    FUZZ_CHECK(readIniValue(path, section, key, fallback) == value);
    const bool same = otherSection.compare(section, Qt::CaseInsensitive) == 0 &&
                      otherKey.compare(key, Qt::CaseInsensitive) == 0;
    if (!same)
        FUZZ_CHECK(readIniValue(path, otherSection, otherKey, fallback) == before);
    return 0;
}
