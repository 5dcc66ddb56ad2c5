// The text-between rule and the address line built with it.

#include "common/gbk.h"
#include "launcher/startup/homepagedata.h"
#include "launcher/startup/textbetween.h"

#include <gtest/gtest.h>

namespace tamberlo::launcher {
namespace {

// The start marker is sought first, then the end marker after it; without either the result is
// empty. In "]a[b]c" the first "]" lies before "[" and is passed over, giving "b". The word #引号
// stands for a double quote in the markers only, so id=#引号v#引号> matches id="v">, while the same
// word in the text is returned as it is.
TEST(TextBetween, Cases) {
    struct Case {
        const char* name;
        QString text, start, end, expected;
    };
    const Case cases[] = {
        {"both markers", "a[x]b", "[", "]", "x"},
        {"first start, first end after it", "<b>1</b><b>2</b>", "<b>", "</b>", "1"},
        {"end before start is skipped", "]a[b]c", "[", "]", "b"},
        {"missing start", "abc]", "[", "]", ""},
        {"missing end", "[abc", "[", "]", ""},
        {"end only before start", "]abc[", "[", "]", ""},
        {"adjacent markers", "x[]y", "[", "]", ""},
        {"case-insensitive markers", "<DIV>Text</Div>", "<div>", "</DIV>", "Text"},
        {"case kept in the result", "<p>MiXeD</p>", "<P>", "</P>", "MiXeD"},
        {"quote word in start", "id=\"v\">inner<", "id=#引号v#引号>", "<", "inner"},
        {"quote word in end", "value=\"42\" x", "value=#引号", "#引号", "42"},
        {"quote word in text is literal", "a#引号b", "a", "b", "#引号"},
        {"empty text", "", "[", "]", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textBetween(c.text, c.start, c.end), c.expected);
    }
}

TEST(AddressLine, Cases) {
    struct Case {
        const char* name;
        QString page, expected;
    };
    // The line runs from the first "您", which it keeps, to the next "</div>". So
    // "您好！<div>您的IP</div>" gives "您好！<div>您的IP", inner tag included. If either marker is missing,
    // "您" alone is returned.
    const Case cases[] = {
        {"markers present",
         "<html><div class=\"r\">您的IP是：[1.2.3.4] 来自：北京市 联通</div></html>",
         "您的IP是：[1.2.3.4] 来自：北京市 联通"},
        {"missing start", "<div>IP 1.2.3.4</div>", "您"},
        {"missing end", "<div>您的IP是：1.2.3.4", "您"},
        {"upper-case end marker", "<DIV>您来自：上海</DIV>", "您来自：上海"},
        {"first 您 wins", "您好！<div>您的IP</div>", "您好！<div>您的IP"},
        {"empty page", "", "您"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(addressLine(toGbk(c.page)), c.expected);
    }
}

TEST(AddressLine, PageCutAtNulAndDecodedAsGbk) {
    QByteArray page = toGbk(QStringLiteral("<div>您在广州</div>"));
    // "<div>" takes five bytes, so index 5 is just before "您".
    page.insert(5, QByteArray("\0", 1)); // a NUL ends the text before "您"
    EXPECT_EQ(addressLine(page), QStringLiteral("您"));
    // The same page without the NUL gives the full text, so the cut alone caused the fallback.
    EXPECT_EQ(addressLine(toGbk(QStringLiteral("<div>您在广州</div>"))),
              QStringLiteral("您在广州"));
}

} // namespace
} // namespace tamberlo::launcher
