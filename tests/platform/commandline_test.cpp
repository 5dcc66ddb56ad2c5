/*
 * Compares the one string that a Windows program start would get with the expected text, character
 * by character, so nothing is started. The table passes a single argument at a time; the second
 * test takes the program alone and then with two arguments.
 */
#include "platform/commandline.h"

#include <gtest/gtest.h>

using namespace tamberlo;

namespace {

// The rules of the C run-time's split of a command line: backslashes are
// literal except before a quote, where they are halved.
TEST(WindowsCommandLine, EachArgumentComesBackWhole) {
    struct Case {
        const char* argument;
        const char* quoted;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"tamberlo-launch-5c1e", "tamberlo-launch-5c1e"},
        {"", "\"\""},
        {"with blank", "\"with blank\""},
        {"tab\there", "\"tab\there\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\dir\\", "C:\\dir\\"},
        {"C:\\my dir\\", "\"C:\\my dir\\\\\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"工具 箱", "\"工具 箱\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowsCommandLine(QStringLiteral("C:/run/tool/b12.exe"),
                                     {QString::fromUtf8(c.argument)}),
                  QStringLiteral("\"C:\\run\\tool\\b12.exe\" ") + QString::fromUtf8(c.quoted))
            << c.argument;
}

TEST(WindowsCommandLine, ProgramAloneIsQuotedWithBackslashes) {
    EXPECT_EQ(windowsCommandLine(QStringLiteral("C:/Program Files/T/Update.exe"), {}),
              QStringLiteral("\"C:\\Program Files\\T\\Update.exe\""));
    EXPECT_EQ(windowsCommandLine(QStringLiteral("C:/T/Update.exe"), {"a", "b c"}),
              QStringLiteral("\"C:\\T\\Update.exe\" a \"b c\""));
}

} // namespace
