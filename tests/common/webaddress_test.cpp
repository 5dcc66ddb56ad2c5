#include "common/webaddress.h"

#include <QUrl>
#include <gtest/gtest.h>

using namespace tamberlo;

namespace {

// What a browser or curl would send, and what a strict parse then accepts.
TEST(WebAddress, EncodedAsABrowserWouldSendIt) {
    const struct {
        const char* written;
        const char* sent;
    } cases[] = {
        {"http://host/QQ tool.exe", "http://host/QQ%20tool.exe"},
        {"  http://host/a b  ", "http://host/a%20b"},
        {"http://host/{x}", "http://host/%7Bx%7D"},
        {"http://host/a^b|c\\d", "http://host/a%5Eb%7Cc%5Cd"},
        {"http://host/<\"q\">`", "http://host/%3C%22q%22%3E%60"},
        {"http://host/100%", "http://host/100%25"},
        {"http://host/5%zz", "http://host/5%25zz"},
        {"http://host/%E5%B7%A5%2F.exe", "http://host/%E5%B7%A5%2F.exe"}, // escapes stay
        {"http://host/工具.exe", "http://host/%E5%B7%A5%E5%85%B7.exe"},
        {"http://host/p?q=a b&r=1#frag ment", "http://host/p?q=a%20b&r=1#frag%20ment"},
        {"http://host/tab\there", "http://host/tab%09here"},
        {"http://host:8640/plain/c01.exe", "http://host:8640/plain/c01.exe"},
    };
    for (const auto& c : cases) {
        const QString sent = encodedAddress(QString::fromUtf8(c.written));
        EXPECT_EQ(sent, QString::fromUtf8(c.sent)) << c.written;
        EXPECT_TRUE(QUrl(sent, QUrl::StrictMode).isValid()) << c.written;
    }
    // Not made into an address: a blank in the host or the scheme stays refused.
    for (const char* refused : {"http://bad host/c.exe", "ht tp://host/c.exe"}) {
        const QUrl url(encodedAddress(QString::fromUtf8(refused)), QUrl::StrictMode);
        EXPECT_TRUE(!url.isValid() || url.host().isEmpty()) << refused;
    }
}

} // namespace
