#pragma once
// What a status-notifier host asks over D-Bus (KDE Plasma, GNOME with the
// AppIndicator extension): the watcher's list of registered items, and calls
// on one item. Messages only, for each test to send as its process allows
// (one that serves the item itself must not block on the reply).

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace tamberlo::test {

// The watcher's RegisteredStatusNotifierItems property, asked for.
QDBusMessage registeredItemsQuery();
// The item names in the reply to that.
QStringList registeredItemsIn(const QDBusMessage& reply);

// Whether the watcher on `bus` has a host registered with it: a program's
// tray icon decides once, as it is first made, between the status-notifier
// item and an embedded icon window by this, so a test starts the program
// only once the host is in, as a desktop's is long before any program.
// Blocks: only for a process that serves no item.
bool statusNotifierHostRegistered(const QDBusConnection& bus);

// METHOD (Activate, SecondaryActivate, ContextMenu) at the screen point x, y
// on an item registered as "SERVICE" or "SERVICE/PATH".
QDBusMessage itemCall(const QString& item, const QString& method, int x, int y);

// A watcher of the test's making on the session bus, served by a program of
// its own (statusnotifierwatcher.py) while this lives: with a host
// registered, with none, or without the property that tells.
class FakeStatusNotifierWatcher {
public:
    enum class Host { Registered, None, Untold };
    explicit FakeStatusNotifierWatcher(Host host);
    ~FakeStatusNotifierWatcher();
    FakeStatusNotifierWatcher(const FakeStatusNotifierWatcher&) = delete;
    FakeStatusNotifierWatcher& operator=(const FakeStatusNotifierWatcher&) = delete;
    // It owns the watcher's name.
    bool ready() const { return ready_; }

private:
    QProcess process_;
    bool ready_ = false;
};

} // namespace tamberlo::test
