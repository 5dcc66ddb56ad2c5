#include "inifile.h"

#include "files.h"
#include "gbk.h"
#include "listfile.h"

#include <QList>

namespace tamberlo {
namespace {

// One line of the file, kept as its bytes so that untouched lines are written
// back exactly as they were.
struct IniLine {
    QByteArray bytes;
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    QString name; // section or key name, trimmed
    QByteArray value;
};

IniLine classify(const QByteArray& raw) {
    IniLine line;
    line.bytes = raw;
    const QByteArray t = raw.trimmed();
    if (t.startsWith('[')) {
        const qsizetype close = t.indexOf(']');
        if (close > 0) {
            line.kind = IniLine::Kind::Section;
            line.name = fromGbk(t.mid(1, close - 1).trimmed());
        }
        return line;
    }
    if (t.isEmpty() || t.startsWith(';'))
        return line;
    const QList<QByteArray> parts = splitGbk(raw, QByteArrayLiteral("="));
    const qsizetype eq = parts.isEmpty() ? -1 : parts.first().size();
    if (eq < 0 || eq >= raw.size())
        return line;
    line.kind = IniLine::Kind::Entry;
    line.name = fromGbk(raw.left(eq).trimmed());
    line.value = raw.mid(eq + 1).trimmed();
    return line;
}

QList<IniLine> parseIni(const QByteArray& content) {
    QList<IniLine> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype nl = content.indexOf('\n', start);
        if (nl < 0)
            nl = content.size();
        QByteArray raw = content.mid(start, nl - start);
        if (raw.endsWith('\r'))
            raw.chop(1);
        lines << classify(raw);
        start = nl + 1;
    }
    return lines;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Cuts at the byte limit without splitting a double-byte character.
QByteArray limitValue(const QByteArray& value) {
    if (value.size() <= kMaxIniValueBytes)
        return value;
    qsizetype i = 0;
    while (i < kMaxIniValueBytes) {
        const auto b = static_cast<unsigned char>(value[i]);
        const qsizetype step = (b >= 0x81 && b <= 0xFE) ? 2 : 1;
        if (i + step > kMaxIniValueBytes)
            break;
        i += step;
    }
    return value.left(i);
}

// Index range [first, end) of the entries of the first section named `section`.
bool findSection(const QList<IniLine>& lines, const QString& section, qsizetype& header,
                 qsizetype& end) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == IniLine::Kind::Section && sameName(lines[i].name, section)) {
            header = i;
            end = i + 1;
            while (end < lines.size() && lines[end].kind != IniLine::Kind::Section)
                ++end;
            return true;
        }
    }
    return false;
}

} // namespace

QString readIniValue(const QString& path, const QString& section, const QString& key,
                     const QString& defaultValue) {
    const QList<IniLine> lines = parseIni(readWholeFile(path));
    qsizetype header = 0, end = 0;
    if (!findSection(lines, section, header, end))
        return defaultValue;
    for (qsizetype i = header + 1; i < end; ++i) {
        if (lines[i].kind == IniLine::Kind::Entry && sameName(lines[i].name, key))
            return fromGbk(limitValue(lines[i].value));
    }
    return defaultValue;
}

bool writeIniValue(const QString& path, const QString& section, const QString& key,
                   const QString& value) {
    QList<IniLine> lines = parseIni(readWholeFile(path));
    const QByteArray entry = toGbk(key) + '=' + toGbk(value);
    qsizetype header = 0, end = 0;
    if (findSection(lines, section, header, end)) {
        bool replaced = false;
        for (qsizetype i = header + 1; i < end && !replaced; ++i) {
            if (lines[i].kind == IniLine::Kind::Entry && sameName(lines[i].name, key)) {
                lines[i].bytes = entry;
                replaced = true;
            }
        }
        if (!replaced) {
            // After the section's last non-blank line, before blank separators.
            qsizetype at = end;
            while (at > header + 1 && lines[at - 1].bytes.trimmed().isEmpty())
                --at;
            lines.insert(at, classify(entry));
        }
    } else {
        if (!lines.isEmpty() && !lines.last().bytes.trimmed().isEmpty())
            lines << IniLine{};
        lines << classify('[' + toGbk(section) + ']') << classify(entry);
    }
    QByteArray out;
    for (const IniLine& line : lines)
        out += line.bytes + "\r\n";
    return writeWholeFile(path, out);
}

} // namespace tamberlo
