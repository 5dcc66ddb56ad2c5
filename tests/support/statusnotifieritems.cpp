#include "support/statusnotifieritems.h"

#include <QDBusVariant>

namespace tamberlo::test {

namespace {
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
}

QDBusMessage registeredItemsQuery() {
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcher, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({kWatcher, QStringLiteral("RegisteredStatusNotifierItems")});
    return get;
}

QStringList registeredItemsIn(const QDBusMessage& reply) {
    return reply.arguments().value(0).value<QDBusVariant>().variant().toStringList();
}

bool statusNotifierHostRegistered(const QDBusConnection& bus) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcher, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({kWatcher, QStringLiteral("IsStatusNotifierHostRegistered")});
    const QDBusMessage reply = bus.call(get, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage &&
           reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

QDBusMessage itemCall(const QString& item, const QString& method, int x, int y) {
    const qsizetype slash = item.indexOf(u'/');
    const QString service = slash < 0 ? item : item.left(slash);
    const QString path = slash < 0 ? QStringLiteral("/StatusNotifierItem") : item.mid(slash);
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.kde.StatusNotifierItem"), method);
    call.setArguments({x, y});
    return call;
}

} // namespace tamberlo::test
