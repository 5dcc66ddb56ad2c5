#include "common/gbk.h"
#include "common/listfile.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace tamberlo;

namespace {

struct SplitCase {
    const char* name;
    QString text;
    QList<QStringList> expected;
};

TEST(ListFile, SplitsLinesAndFields) {
    const SplitCase cases[] = {
        {"empty text gives no lines", "", {}},
        {"one line", "a|b|c", {{"a", "b", "c"}}},
        {"trailing CRLF gives no empty last line", "a|b\r\nc|d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"empty middle line", "a\r\n\r\nb", {{"a"}, {}, {"b"}}},
        {"consecutive separators give empty members", "a||c", {{"a", "", "c"}}},
        {"separator at the end gives no empty member", "a|b|", {{"a", "b"}}},
        {"leading separator gives empty member", "|a", {{"", "a"}}},
        {"four fields",
         "工具|1.2MB|2026-01-02|http://x/c.exe",
         {{"工具", "1.2MB", "2026-01-02", "http://x/c.exe"}}},
        {"five fields",
         "工具|1MB|t|http://x|注意&事项",
         {{"工具", "1MB", "t", "http://x", "注意&事项"}}},
        {"six fields", "a|b|c|d|e|f", {{"a", "b", "c", "d", "e", "f"}}},
        {"lone LF is not a line break", "a\nb|c", {{"a\nb", "c"}}},
        {"fields past the sixteenth are not kept",
         "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18\r\nx",
         {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"},
          {"x"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseListFile(toGbk(c.text)), c.expected) << c.name;
}

TEST(ListFile, NeverSplitsInsideADoubleByteCharacter) {
    // Each of these encodes with '|' (0x7C) as its second byte.
    const QString chars = QStringLiteral("亅坾晐貄");
    for (QChar ch : chars)
        ASSERT_EQ(toGbk(QString(ch)).at(1), '|') << QString(ch).toStdString();
    const QString line = QStringLiteral("亅工具|坾大小|晐时间|http://a/貄.exe");
    EXPECT_EQ(parseListFile(toGbk(line)),
              (QList<QStringList>{{"亅工具", "坾大小", "晐时间", "http://a/貄.exe"}}));
    // A trail byte '\r' cannot occur (trail bytes are >= 0x40), but a lead
    // byte right before "\r\n" at the end must not swallow the break.
    EXPECT_EQ(splitGbk(QByteArray("a\xD8|b"), "|").size(), 1);
}

// List files up to the fetch cap; the bound is far above the expected time
// and a split that copies the rest of the text at every byte misses it.
TEST(ListFile, AnswersUpToTheFetchCapAreSplitQuickly) {
    constexpr qsizetype kCap = 16 * 1024 * 1024;
    QByteArray lines;
    while (lines.size() < kCap - 64)
        lines += "tool|1MB|2026|http://x/c.exe|note\r\n";
    const struct {
        const char* name;
        QByteArray text;
        qsizetype lines;
        qsizetype fieldsOfFirst;
    } cases[] = {
        {"one line of 1 MiB", QByteArray(1024 * 1024, 'a'), 1, 1},
        {"one line of 16 MiB", QByteArray(kCap, 'a'), 1, 1},
        {"16 MiB of double-byte characters", QByteArray(kCap, '\xD6'), 1, 1},
        {"16 MiB of line ends", QByteArray(kCap, '\n').replace("\n\n", "\r\n"), kMaxListLines, 0},
        {"16 MiB of short lines", lines, kMaxListLines, 5},
        {"one line of 16 MiB of field separators", QByteArray(kCap, '|'), 1, kMaxListFields},
    };
    for (const auto& c : cases) {
        QElapsedTimer t;
        t.start();
        const QList<QStringList> parsed = parseListFile(c.text);
        EXPECT_LT(t.elapsed(), 10000) << c.name;
        ASSERT_EQ(parsed.size(), c.lines) << c.name;
        EXPECT_EQ(parsed.first().size(), c.fieldsOfFirst) << c.name;
    }
}

// A list keeps its first kMaxListLines lines in their places, and of a field
// only its first kMaxListFieldBytes bytes, never half a character.
TEST(ListFile, KeepsTheFirstLinesAndTheStartOfEachField) {
    QByteArray numbered;
    for (int n = 1; n <= kMaxListLines + 5; ++n)
        numbered += QByteArray::number(n) + "|x\r\n";
    const QList<QStringList> lines = parseListFile(numbered);
    ASSERT_EQ(lines.size(), kMaxListLines);
    EXPECT_EQ(lines[0], (QStringList{"1", "x"}));
    EXPECT_EQ(lines.last(), (QStringList{QString::number(kMaxListLines), "x"}));

    const QString doubleByte(kMaxListFieldBytes, u'中'); // two bytes each
    const struct {
        const char* name;
        QByteArray line;
        QStringList expected;
    } cases[] = {
        {"a field of exactly the bound",
         QByteArray(kMaxListFieldBytes, 'a') + "|b",
         {QString(kMaxListFieldBytes, u'a'), "b"}},
        {"a longer field, then the next",
         QByteArray(kMaxListFieldBytes + 9, 'a') + "|b",
         {QString(kMaxListFieldBytes, u'a'), "b"}},
        {"double-byte characters: an even cut",
         toGbk(doubleByte) + "|b",
         {doubleByte.left(kMaxListFieldBytes / 2), "b"}},
        {"double-byte characters after one byte: the half character goes",
         "a" + toGbk(doubleByte) + "|b",
         {QStringLiteral("a") + doubleByte.left(kMaxListFieldBytes / 2 - 1), "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseListFile(c.line), QList<QStringList>{c.expected}) << c.name;
}

TEST(ListFile, TextEndsAtTheFirstNul) {
    EXPECT_EQ(parseListFile(QByteArray("a|b\r\n\0c|d", 10)), (QList<QStringList>{{"a", "b"}}));
}

} // namespace
