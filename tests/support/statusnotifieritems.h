#pragma once
// What a status-notifier host asks over D-Bus (KDE Plasma, GNOME with the
// AppIndicator extension): the watcher's list of registered items, and calls
// on one item. Messages only, for each test to send as its process allows
// (one that serves the item itself must not block on the reply).

#include <QDBusMessage>
#include <QString>
#include <QStringList>

namespace tamberlo::test {

// The watcher's RegisteredStatusNotifierItems property, asked for.
QDBusMessage registeredItemsQuery();
// The item names in the reply to that.
QStringList registeredItemsIn(const QDBusMessage& reply);

// METHOD (Activate, SecondaryActivate, ContextMenu) at the screen point x, y
// on an item registered as "SERVICE" or "SERVICE/PATH".
QDBusMessage itemCall(const QString& item, const QString& method, int x, int y);

} // namespace tamberlo::test
