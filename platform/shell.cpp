/*
 * Sends addresses, documents and program starts through one replaceable Shell object, so a test's
 * object receives the calls that would otherwise reach the desktop functions. The target is looked
 * up anew on each call, so a replacement takes effect at once. Web addresses must pass a check
 * before the shell is asked; chat addresses are composed here with their own scheme and go
 * straight to it.
 */
#include "shell.h"

#include "common/webaddress.h"
#include "platform/desktop.h"

#include <QUrl>
#include <atomic>

namespace tamberlo {
namespace {

class DesktopShell : public Shell {
public:
    bool openAddress(const QString& address) override { return desktop::openAddress(address); }
    bool openDocument(const QString& path) override { return desktop::openDocument(path); }
    bool startProgram(const QString& path, const QStringList& arguments) override {
        return desktop::startDetached(path, arguments);
    }
};

std::atomic<Shell*> testShell{nullptr};

} // namespace

Shell& shell() {
    if (Shell* s = testShell.load())
        return *s;
    static DesktopShell desktop;
    return desktop;
}

void setShellForTesting(Shell* s) {
    testShell.store(s);
}

bool isWebAddress(const QString& address) {
    // Counted on the text as given, before percent-encoding can lengthen it.
    if (address.size() > kMaxAddressLength)
        return false;
    const QUrl url(encodedAddress(address), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool openWebAddress(const QString& address) {
    // Addresses from the server or from files: never a local program or file.
    if (!isWebAddress(address))
        return false;
    // Encoded the same way as in isWebAddress, so the text opened is the text that was checked.
    return shell().openAddress(encodedAddress(address));
}

QString chatAddress(const QString& account) {
    return QStringLiteral("tencent://message/?uin=") + account +
           QStringLiteral("&Site=QQ&Menu=yes");
}

bool openChat(const QString& account) {
    return shell().openAddress(chatAddress(account));
}

} // namespace tamberlo
