// Whether a program must keep the D-Bus library from starting a session bus
// of its own: only when the desktop has none, neither an address in the
// environment nor the user bus socket in the runtime directory.

#include "platform/sessionbus.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tamberlo {
namespace {

// A listening Unix socket at `path`, as the user bus is.
class ListeningSocket {
public:
    explicit ListeningSocket(const QString& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        // At most one byte less than the field is copied into the zeroed address, so the path
        // stays terminated. A longer path would be cut and bound under another name.
        std::memcpy(addr.sun_path, p.constData(),
                    std::min<size_t>(p.size(), sizeof addr.sun_path - 1));
        // Evaluated left to right: bind and listen are not tried without a descriptor, and ok_ is
        // true only when all three steps worked.
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
              ::listen(fd_, 1) == 0;
    }
    ~ListeningSocket() {
        // Closing does not remove the socket's file; that goes with the temporary folder it lies
        // in.
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return ok_; }

private:
    int fd_ = -1;
    bool ok_ = false;
};

TEST(SessionBus, NoBusAddressOnlyWhereTheDesktopHasNoBus) {
    // Declared before the socket, so the socket is closed before its folder is deleted.
    QTemporaryDir withSocket, withFile, empty;
    ListeningSocket bus(withSocket.filePath(QStringLiteral("bus")));
    ASSERT_TRUE(bus.ok());
    // An ordinary file under the name the socket would have, to show that existence alone does not
    // count as a bus.
    QFile notASocket(withFile.filePath(QStringLiteral("bus")));
    ASSERT_TRUE(notASocket.open(QIODevice::WriteOnly));
    notASocket.close();

    const struct {
        const char* what;
        QByteArray address;
        QString runtimeDir;
        // Empty means that nothing needs to be set. A given address decides by itself, so
        // "disabled:" stays even where a bus socket exists; only without an address is the runtime
        // directory looked at.
        QByteArray expected;
    } cases[] = {
        {"address given", "unix:path=/run/user/1000/bus", empty.path(), {}},
        {"address given, user bus too", "unix:abstract=/tmp/dbus-x", withSocket.path(), {}},
        {"user bus socket", {}, withSocket.path(), {}},
        {"no address, empty runtime directory", {}, empty.path(), "disabled:"},
        {"no address, a file named bus", {}, withFile.path(), "disabled:"},
        {"no address, no runtime directory", {}, {}, "disabled:"},
        {"no address, runtime directory gone",
         {},
         empty.filePath(QStringLiteral("gone")),
         "disabled:"},
        {"marked by the program that started this one", "disabled:", withSocket.path(),
         "disabled:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(noBusAddressFor(c.address, c.runtimeDir), c.expected);
    }
}

TEST(SessionBus, AppliedToTheEnvironmentOnlyWithoutABus) {
    const QByteArray savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir empty;

    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/somewhere/bus");
    EXPECT_FALSE(avoidStartingSessionBus());
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/somewhere/bus");

    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Pointed at an empty folder because the real one may hold a user bus, which would make the
    // next call return false.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(empty.path()));
    EXPECT_TRUE(avoidStartingSessionBus());
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
    // A second call (a program it started) keeps it so.
    EXPECT_TRUE(avoidStartingSessionBus());
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "disabled:");

    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing. Putting the value back and then unsetting it if null restores either state. Only
    // EXPECT checks stand above, so a failure cannot skip this.
    qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress);
    if (savedAddress.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    if (savedRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace
} // namespace tamberlo
