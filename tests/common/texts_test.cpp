/*
 * Tables of inputs and expected results pin down the helpers for numbers, sizes, times, tool file
 * names, colours and the launch token. A test walks its table in a loop and calls the helper under
 * test with the values of a row. The checks are EXPECT rather than ASSERT, so a failing row does
 * not hide the rows after it, and the input streamed after the check tells which row failed.
 */
#include "common/colour.h"
#include "common/launchtoken.h"
#include "common/numbertext.h"
#include "common/toolfiles.h"

#include <gtest/gtest.h>

using namespace tamberlo;

namespace {

// 0.125 is exact in binary, so at two places it is a true half and must give 0.13, while 1.49 at
// one place goes to 1.5.
TEST(NumberText, RoundsHalvesAwayFromZero) {
    const struct {
        double value;
        int places;
        double expected;
    } cases[] = {
        {1.5, 0, 2},    {2.5, 0, 3},      {-1.5, 0, -2},
        {1.4999, 0, 1}, {0.125, 2, 0.13}, {1.49, 1, 1.5},
        {0.004, 2, 0},  {0.005, 2, 0.01}, {1572864.0 / 1048576, 0, 2},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(roundHalfAway(c.value, c.places), c.expected) << c.value;
}

// Trailing zeros and the sign of negative zero are dropped, and a whole number of 13 digits stays
// free of an exponent.
TEST(NumberText, WritesUpTo13SignificantDigits) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {1.5, "1.5"},
        {2.0, "2"},
        {0.05, "0.05"},
        {0, "0"},
        {-0.0, "0"},
        {1234567890123.0, "1234567890123"},
        {1.0 / 3.0, "0.3333333333333"},
        {100, "100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberText(c.value), QString::fromLatin1(c.expected)) << c.value;
}

// The result has at most two places: 5120 / 1024000 is 0.005 and rounds up to 0.01, while 5119
// falls just short and gives 0. The cast in the last row comes before the shift because 3 << 31
// does not fit a 32-bit int.
TEST(NumberText, SizeTextUsesMegabytesOf1024000) {
    const struct {
        qint64 bytes;
        const char* expected;
    } cases[] = {
        {1536000, "1.5"}, {1024000, "1"}, {0, "0"},         {1048576, "1.02"},
        {5120, "0.01"},   {5119, "0"},    {10240000, "10"}, {qint64(3) << 31, "6291.46"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sizeText(c.bytes), QString::fromLatin1(c.expected)) << c.bytes;
}

// Zero and negative times give dashes. Hours do not wrap into days: 90000 / 3600 is 25.
TEST(NumberText, TimeText) {
    const struct {
        qint64 seconds;
        const char* expected;
    } cases[] = {
        {0, "--时--分--秒"},      {-5, "--时--分--秒"},      {9, "00时00分09秒"},
        {10, "00时00分10秒"},     {59, "00时00分59秒"},      {60, "00时01分00秒"},
        {62, "00时01分02秒"},     {3725, "01时02分05秒"},    {90000, "25时00分00秒"},
        {219600, "61时00分00秒"}, {360000, "100时00分00秒"},
    };
    // The expected texts hold Chinese characters, so they need fromUtf8 where the other tables use
    // fromLatin1.
    for (const auto& c : cases)
        EXPECT_EQ(timeText(c.seconds), QString::fromUtf8(c.expected)) << c.seconds;
}

TEST(ToolFiles, NumbersAndNames) {
    const struct {
        int n;
        const char* text;
    } cases[] = {{1, "01"}, {9, "09"}, {10, "10"}, {11, "11"}, {99, "99"}, {100, "100"}};
    for (const auto& c : cases)
        EXPECT_EQ(toolNumberText(c.n), QString::fromLatin1(c.text)) << c.n;
    // Two digits are a minimum width, so 100 widens the name instead of being cut.
    EXPECT_EQ(toolFileName('c', 9), QStringLiteral("\\tool\\c09.exe"));
    EXPECT_EQ(toolFileName('c', 100), QStringLiteral("\\tool\\c100.exe"));
    EXPECT_EQ(toolFileName('b', 12), QStringLiteral("\\tool\\b12.exe"));
    EXPECT_EQ(toolFileName('a', 1), QStringLiteral("\\tool\\a01.exe"));
}

// Red and blue swap places and opacity becomes the top byte, capped at 254: 0x00123456 with 300
// gives 0xFE563412.
TEST(Colour, WindowsColourAndOpacityToArgb) {
    const struct {
        quint32 bgr;
        int opacity;
        quint32 argb;
    } cases[] = {
        {0x00FFFFFF, 255, 0xFEFFFFFF}, // white without opacity
        {0x000000FF, 255, 0xFEFF0000}, // red lives in the low byte
        {0x00FF0000, 128, 0x800000FF}, // blue in the high byte
        {0x00ECECEC, 200, 0xC8ECECEC},
        {rgbColour(128, 224, 0), 254, 0xFE80E000},
        {rgbColour(0, 255, 0), 0, 0x0000FF00},
        {0x00123456, 300, 0xFE563412}, // out of range opacity is clamped
    };
    for (const auto& c : cases)
        EXPECT_EQ(argbFromColour(c.bgr, c.opacity), c.argb) << std::hex << c.bgr;
    // Leaving the opacity out gives the same result as passing 255.
    EXPECT_EQ(argbFromColour(0x00FFFFFF), 0xFEFFFFFFu);
}

TEST(LaunchToken, ComparesTheFirstArgumentByteForByte) {
    const QByteArray token("tok-3");
    const struct {
        // argv[0] is the program name, so the token is looked for at index 1 and later arguments
        // do not count. An empty argument is a wrong token, not a missing one.
        std::vector<const char*> argv;
        LaunchCheck expected;
    } cases[] = {
        {{"prog"}, LaunchCheck::NoArgument},
        {{"prog", "tok-3"}, LaunchCheck::Accepted},
        {{"prog", "tok-3", "extra"}, LaunchCheck::Accepted},
        {{"prog", "TOK-3"}, LaunchCheck::WrongToken},
        {{"prog", "tok-3 "}, LaunchCheck::WrongToken},
        {{"prog", "tok-"}, LaunchCheck::WrongToken},
        {{"prog", ""}, LaunchCheck::WrongToken},
        {{"prog", "x", "tok-3"}, LaunchCheck::WrongToken},
    };
    // Unlike the argv of main, the vector has no null pointer at its end, so the count passed is
    // the one limit.
    for (const auto& c : cases)
        EXPECT_EQ(checkLaunchToken(int(c.argv.size()), c.argv.data(), token), c.expected)
            << c.argv.size();
}

} // namespace
