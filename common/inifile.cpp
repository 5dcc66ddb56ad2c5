#include "inifile.h"

#include "files.h"
#include "gbk.h"

#include <QHash>
#include <QList>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

namespace tamberlo {
namespace {

bool isGbkLeadByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x81 && b <= 0xFE;
}

// One line of the file, kept as its bytes so that untouched lines are written
// back exactly as they were.
struct IniLine {
    QByteArray bytes;
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    QString name; // section or key name, trimmed
    QByteArray value;
};

// The bytes of one line (without its line end) by position in the content.
struct LineSpan {
    qsizetype start = 0;
    qsizetype length = 0;
};

// Calls `f` for each line of `content`: lines end at "\n", a "\r" before it
// belongs to the line end.
template <typename F> void forEachLine(const QByteArray& content, F f) {
    const char* p = content.constData();
    const qsizetype n = content.size();
    qsizetype start = 0;
    while (start < n) {
        const void* hit = std::memchr(p + start, '\n', size_t(n - start));
        qsizetype nl = hit ? static_cast<const char*>(hit) - p : n;
        qsizetype end = nl;
        if (end > start && p[end - 1] == '\r')
            --end;
        f(LineSpan{start, end - start});
        start = nl + 1;
    }
}

// What a line is, found without copying it: the name and value ranges are
// positions in the content. Names are trimmed; the value is trimmed.
struct LineShape {
    IniLine::Kind kind = IniLine::Kind::Other;
    LineSpan name;
    LineSpan value;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

LineSpan trimmed(const char* p, LineSpan s) {
    qsizetype a = s.start, b = s.start + s.length;
    while (a < b && isBlank(p[a]))
        ++a;
    while (b > a && isBlank(p[b - 1]))
        --b;
    return {a, b - a};
}

// First `c` in [from, end) that is not the second byte of a double-byte
// character; -1 when there is none.
qsizetype findGbk(const char* p, qsizetype from, qsizetype end, char c) {
    for (qsizetype i = from; i < end;) {
        if (p[i] == c)
            return i;
        i += (isGbkLeadByte(p[i]) && i + 1 < end) ? 2 : 1;
    }
    return -1;
}

LineShape shapeOf(const QByteArray& content, LineSpan line) {
    const char* p = content.constData();
    LineShape shape;
    const LineSpan t = trimmed(p, line);
    if (t.length == 0 || p[t.start] == ';')
        return shape;
    const qsizetype end = t.start + t.length;
    if (p[t.start] == '[') {
        const qsizetype close = findGbk(p, t.start + 1, end, ']');
        if (close > t.start) {
            shape.kind = IniLine::Kind::Section;
            shape.name = trimmed(p, {t.start + 1, close - t.start - 1});
        }
        return shape;
    }
    const qsizetype eq = findGbk(p, line.start, line.start + line.length, '=');
    if (eq < 0)
        return shape;
    shape.kind = IniLine::Kind::Entry;
    shape.name = trimmed(p, {line.start, eq - line.start});
    shape.value = trimmed(p, {eq + 1, line.start + line.length - eq - 1});
    return shape;
}

QByteArray bytesOf(const QByteArray& content, LineSpan s) {
    return content.mid(s.start, s.length);
}

QString nameOf(const QByteArray& content, LineSpan s) {
    return fromGbk(QByteArray::fromRawData(content.constData() + s.start, s.length));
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
        const qsizetype step = isGbkLeadByte(value[i]) ? 2 : 1;
        if (i + step > kMaxIniValueBytes)
            break;
        i += step;
    }
    return value.left(i);
}

// A value in a matching pair of double or single quotes is read without them.
LineSpan unquoted(const char* p, LineSpan v) {
    if (v.length >= 2) {
        const char first = p[v.start];
        const char last = p[v.start + v.length - 1];
        if ((first == '"' || first == '\'') && last == first)
            return {v.start + 1, v.length - 2};
    }
    return v;
}

// Every value of one file content, looked up by section and key name (case
// folded). The first section of a name and the first key of a name in it
// win, as for the writer below. Built in one pass over the content.
struct IniIndex {
    QByteArray content;
    QHash<QString, QHash<QString, LineSpan>> sections;
};

std::shared_ptr<const IniIndex> buildIndex(const QByteArray& content) {
    auto index = std::make_shared<IniIndex>();
    index->content = content;
    QHash<QString, LineSpan>* current = nullptr;
    forEachLine(content, [&](LineSpan line) {
        const LineShape shape = shapeOf(content, line);
        if (shape.kind == IniLine::Kind::Section) {
            const QString name = nameOf(content, shape.name).toCaseFolded();
            current = index->sections.contains(name) ? nullptr : &index->sections[name];
        } else if (shape.kind == IniLine::Kind::Entry && current) {
            const QString name = nameOf(content, shape.name).toCaseFolded();
            if (!current->contains(name))
                current->insert(name, shape.value);
        }
    });
    return index;
}

// Reading several keys of one file parses it once: the file is read on every
// call (nothing read is cached), and a content seen lately reuses its index.
class IndexCache {
public:
    std::shared_ptr<const IniIndex> indexFor(const QByteArray& content) {
        {
            std::lock_guard lock(mutex_);
            for (auto& entry : entries_)
                if (entry && entry->content == content)
                    return entry;
        }
        auto index = buildIndex(content);
        std::lock_guard lock(mutex_);
        entries_[next_] = index;
        next_ = (next_ + 1) % entries_.size();
        return index;
    }

private:
    std::mutex mutex_;
    std::array<std::shared_ptr<const IniIndex>, 4> entries_;
    size_t next_ = 0;
};

IndexCache& indexCache() {
    static IndexCache cache;
    return cache;
}

IniLine classify(const QByteArray& raw) {
    IniLine line;
    line.bytes = raw;
    const LineShape shape = shapeOf(raw, LineSpan{0, raw.size()});
    line.kind = shape.kind;
    if (shape.kind != IniLine::Kind::Other)
        line.name = nameOf(raw, shape.name);
    if (shape.kind == IniLine::Kind::Entry)
        line.value = bytesOf(raw, shape.value);
    return line;
}

QList<IniLine> parseIni(const QByteArray& content) {
    QList<IniLine> lines;
    forEachLine(content, [&](LineSpan s) { lines << classify(bytesOf(content, s)); });
    return lines;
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
    const QByteArray content = readWholeFile(path);
    if (content.isEmpty())
        return defaultValue;
    const std::shared_ptr<const IniIndex> index = indexCache().indexFor(content);
    const auto s = index->sections.constFind(section.toCaseFolded());
    if (s == index->sections.constEnd())
        return defaultValue;
    const auto k = s->constFind(key.toCaseFolded());
    if (k == s->constEnd())
        return defaultValue;
    const LineSpan value = unquoted(index->content.constData(), *k);
    return fromGbk(limitValue(bytesOf(index->content, value)));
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
