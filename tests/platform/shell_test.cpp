/*
 * Checks which addresses are passed on for opening and in what form. A RecordingShell takes the
 * place of shell() while it lives, so openWebAddress and openChat end in its list and the tests
 * compare that list. Its destructor brings the earlier shell back, which is why each recorder is a
 * local variable.
 */
#include "platform/shell.h"
#include "support/recordingshell.h"

#include <gtest/gtest.h>

using namespace tamberlo;

namespace {

TEST(Shell, OnlyWebAddressesFromOutsideAreOpened) {
    const struct {
        const char* address;
        bool opened;
    } cases[] = {
        {"http://example.org/", true},
        {"HTTPS://example.org/a?b=c", true},
        {"  http://example.org/  ", true},
        {"https://127.0.0.1:8640/forum/", true},
        {"", false},
        {"file:///usr/bin/xterm", false},
        {"/usr/bin/xterm", false},
        {"xterm", false},
        {"javascript:alert(1)", false},
        {"tencent://message/?uin=1", false},
        {"ftp://example.org/tool.exe", false},
        {"http://", false},
        {"mailto:a@b.c", false},
    };
    for (const auto& c : cases) {
        // A new recorder for each row, so the count is that row's own: 0 or 1.
        tamberlo::test::RecordingShell rec;
        EXPECT_EQ(openWebAddress(QString::fromLatin1(c.address)), c.opened) << c.address;
        EXPECT_EQ(rec.openedAddresses().size(), c.opened ? 1 : 0) << c.address;
        EXPECT_EQ(isWebAddress(QString::fromLatin1(c.address)), c.opened) << c.address;
    }
}

// A blank or a brace from a server is sent as a browser would send it.
TEST(Shell, WebAddressesAreOpenedPercentEncoded) {
    tamberlo::test::RecordingShell rec;
    EXPECT_TRUE(openWebAddress(QStringLiteral(" http://example.org/a b{c}?q=x y ")));
    EXPECT_EQ(rec.openedAddresses(),
              QStringList{QStringLiteral("http://example.org/a%20b%7Bc%7D?q=x%20y")});
    // A blank in the path is encoded, but one in the host name is refused.
    EXPECT_FALSE(openWebAddress(QStringLiteral("http://exa mple.org/")));
    EXPECT_FALSE(openWebAddress(QStringLiteral("http://example.org/") + QString(8192, u'a')));
    EXPECT_EQ(rec.openedAddresses().size(), 1);
}

TEST(Shell, ChatAddressIsComposedByTheProgram) {
    tamberlo::test::RecordingShell rec;
    EXPECT_EQ(chatAddress("800100200"),
              QStringLiteral("tencent://message/?uin=800100200&Site=QQ&Menu=yes"));
    // openWebAddress refuses this scheme; here only the number comes from the caller.
    EXPECT_TRUE(openChat("123"));
    EXPECT_EQ(rec.openedAddresses(),
              QStringList{QStringLiteral("tencent://message/?uin=123&Site=QQ&Menu=yes")});
}

TEST(Shell, TestShellIsRemovedWithItsOwner) {
    // Taken before the recorder exists, to compare with afterwards.
    Shell* real = &shell();
    {
        tamberlo::test::RecordingShell rec;
        EXPECT_EQ(&shell(), &rec);
    }
    EXPECT_EQ(&shell(), real);
}

} // namespace
