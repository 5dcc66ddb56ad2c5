// INI reading on arbitrary bytes, against a plain line-by-line reading of the
// same rules: the first section of a name, the first key of a name in it,
// blanks trimmed, one pair of matching quotes dropped, the value cut at the
// byte limit. Input: file content, 0x00 0x01, section, 0x00 0x01, key.
#include "common/gbk.h"
#include "common/inifile.h"
#include "fuzzcheck.h"
#include "fuzzfile.h"
#include "fuzzinput.h"

#include <QFile>

namespace {

using namespace tamberlo;

bool lead(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x81 && b <= 0xFE;
}

qsizetype findChar(const QByteArray& s, qsizetype from, char c) {
    for (qsizetype i = from; i < s.size(); i += (lead(s[i]) && i + 1 < s.size()) ? 2 : 1)
        if (s[i] == c)
            return i;
    return -1;
}

QByteArray limited(const QByteArray& v) {
    qsizetype i = 0;
    while (i < v.size()) {
        const qsizetype step = lead(v[i]) ? 2 : 1;
        if (i + step > kMaxIniValueBytes)
            break;
        i += step;
    }
    return v.left(std::min(i, v.size()));
}

QString reference(const QByteArray& content, const QString& section, const QString& key,
                  const QString& fallback) {
    bool inSection = false;
    bool found = false;
    for (QByteArray line : content.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray t = line.trimmed();
        if (t.isEmpty() || t.startsWith(';'))
            continue;
        if (t.startsWith('[')) {
            const qsizetype close = findChar(t, 1, ']');
            if (close > 0) {
                if (inSection)
                    return fallback; // the first section of that name ended
                const QString name = fromGbk(t.mid(1, close - 1).trimmed());
                if (!found && name.compare(section, Qt::CaseInsensitive) == 0)
                    inSection = found = true;
            }
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = findChar(line, 0, '=');
        if (eq < 0)
            continue;
        if (fromGbk(line.left(eq).trimmed()).compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QByteArray v = line.mid(eq + 1).trimmed();
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        return fromGbk(limited(v));
    }
    return fallback;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = fuzzScratchPath("read.ini");
    const QList<QByteArray> parts = fuzzParts(data, size, 3);
    putFile(path, parts[0]);
    const QString fallback = QStringLiteral("\u0001default");
    const QString asked[][2] = {
        {fromGbk(parts[1]), fromGbk(parts[2])},
        {QStringLiteral("版本"), QStringLiteral("服务器最新版本")},
        {QStringLiteral("其他"), QStringLiteral("反馈地址")},
        {QStringLiteral("s"), QStringLiteral("k")},
    };
    for (const auto& a : asked) {
        const QString got = readIniValue(path, a[0], a[1], fallback);
        FUZZ_CHECK(got == reference(parts[0], a[0], a[1], fallback));
        // The same again: a second read must not differ from the first.
        FUZZ_CHECK(readIniValue(path, a[0], a[1], fallback) == got);
    }
    return 0;
}
