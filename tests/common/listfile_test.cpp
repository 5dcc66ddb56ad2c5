#include "common/gbk.h"
#include "common/listfile.h"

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

TEST(ListFile, TextEndsAtTheFirstNul) {
    EXPECT_EQ(parseListFile(QByteArray("a|b\r\n\0c|d", 10)), (QList<QStringList>{{"a", "b"}}));
}

} // namespace
