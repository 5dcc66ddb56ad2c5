/*
 * Checks that over-long lines are broken for display by inserting line feeds, while short text
 * passes unchanged. Lengths are counted in UTF-16 units, as QString does.
 */
#include "common/longlines.h"

#include <QList>
#include <gtest/gtest.h>

using namespace tamberlo;

namespace {

TEST(LongLines, OnlyLinesPastTheLimitAreBroken) {
    // Two units long, so "abc" plus the pair is five units at a limit of four: the break moves
    // behind the pair and that line runs one unit over.
    const QString pair = QString::fromUtf16(u"\U0001F600"); // a surrogate pair
    const struct {
        const char* name;
        QString text;
        qsizetype maxLine;
        QString expected;
    } cases[] = {
        {"short text unchanged", "ab\ncd", 4, "ab\ncd"},
        {"line of exactly the limit unchanged", "abcd\nefgh", 4, "abcd\nefgh"},
        {"long line broken every limit", "abcdefghij", 4, "abcd\nefgh\nij"},
        {"each line counted from its own start", "ab\nabcdef", 4, "ab\nabcd\nef"},
        {"a pair is never split", "abc" + pair + "d", 4, "abc" + pair + "\nd"},
        {"empty", "", 4, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(breakLongLines(c.text, c.maxLine), c.expected) << c.name;
}

TEST(LongLines, NothingIsLostFromAHugeLine) {
    const QString line(8 * 1024 * 1024, QChar(0x516C));
    const QString shown = breakLongLines(line);
    // Taking out the inserted breaks must give back the input exactly.
    EXPECT_EQ(QString(shown).remove(QLatin1Char('\n')), line);
    for (const QStringView piece : QStringView(shown).split(QLatin1Char('\n')))
        ASSERT_LE(piece.size(), kMaxShownLine);
}

} // namespace
