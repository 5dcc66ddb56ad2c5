// Whether the notification area is a status-notifier host, asked on a private
// session bus (run under dbus-run-session) where a watcher of the test's
// making answers. A watcher alone is no host: Qt then embeds its icon in the
// X11 tray, where a click is no activation.

#include "platform/statusnotifier.h"
#include "support/statusnotifieritems.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace tamberlo {
namespace {

using Host = test::FakeStatusNotifierWatcher::Host;

TEST(StatusNotifierTray, InUseOnlyWithAHostRegisteredWithTheWatcher) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        << "needs a session bus of its own (dbus-run-session)";
    const struct {
        const char* what;
        std::optional<Host> watcher; // none: no watcher on the bus
        bool inUse;
    } cases[] = {
        {"no watcher", std::nullopt, false},
        {"a watcher, no host registered", Host::None, false},
        {"a watcher with a host", Host::Registered, true},
        {"a watcher that does not tell", Host::Untold, false},
        {"the watcher gone again", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<test::FakeStatusNotifierWatcher> watcher;
        if (c.watcher) {
            watcher = std::make_unique<test::FakeStatusNotifierWatcher>(*c.watcher);
            ASSERT_TRUE(watcher->ready()) << "the watcher never took its name";
        }
        EXPECT_EQ(statusNotifierTrayInUse(), c.inUse);
    }
}

} // namespace
} // namespace tamberlo
