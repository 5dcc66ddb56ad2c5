/*
 * Builds the D-Bus messages a tray host sends, unpacks the replies, and can run a watcher for
 * tests that need one. Most functions leave the sending to the caller; the check for a registered
 * host sends its own query and waits up to 5 seconds. The fake watcher is a Python child that
 * takes its mode as an argument, prints "ready", and ends when its input closes.
 */
#include "support/statusnotifieritems.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QDir>
#include <QThread>

namespace tamberlo::test {

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

// The watcher's property `name`, asked for.
QDBusMessage watcherPropertyQuery(const QString& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcher, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    // Get takes the interface and then the property; the watcher's interface has the same name as
    // its service.
    get.setArguments({kWatcher, name});
    return get;
}

} // namespace

QDBusMessage registeredItemsQuery() {
    return watcherPropertyQuery(QStringLiteral("RegisteredStatusNotifierItems"));
}

QStringList registeredItemsIn(const QDBusMessage& reply) {
    // Get wraps the value in a variant, hence the two unwrapping steps. An error reply holds no
    // such variant and gives an empty list.
    return reply.arguments().value(0).value<QDBusVariant>().variant().toStringList();
}

bool statusNotifierHostRegistered(const QDBusConnection& bus) {
    const QDBusMessage reply = bus.call(
        watcherPropertyQuery(QStringLiteral("IsStatusNotifierHostRegistered")), QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage &&
           reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

QDBusMessage itemCall(const QString& item, const QString& method, int x, int y) {
    // ":1.42/tray/item" splits into service ":1.42" and path "/tray/item", the slash staying with
    // the path as D-Bus requires; a bare ":1.42" gets the default path.
    const qsizetype slash = item.indexOf(u'/');
    const QString service = slash < 0 ? item : item.left(slash);
    const QString path = slash < 0 ? QStringLiteral("/StatusNotifierItem") : item.mid(slash);
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.kde.StatusNotifierItem"), method);
    call.setArguments({x, y});
    return call;
}

FakeStatusNotifierWatcher::FakeStatusNotifierWatcher(Host host) {
    const char* mode = host == Host::Registered ? "host"
                       : host == Host::None     ? "no-host"
                                                : "untold";
    // Only the error output is passed through; standard output stays readable for the "ready"
    // line.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("/usr/bin/python3"),
                   {QDir(qEnvironmentVariable("TAMBERLO_SOURCE_DIR"))
                        .filePath(QStringLiteral("tests/support/statusnotifierwatcher.py")),
                    QString::fromLatin1(mode)});
    QByteArray said;
    // The output is gathered because the word may arrive in pieces. The 10 seconds apply to each
    // wait, and a child that exits early ends the loop with ready_ still false.
    while (!ready_ && process_.waitForReadyRead(10000)) {
        said += process_.readAll();
        ready_ = said.contains("ready");
    }
}

FakeStatusNotifierWatcher::~FakeStatusNotifierWatcher() {
    process_.closeWriteChannel(); // it ends when its input closes
    if (!process_.waitForFinished(10000))
        process_.kill();
    process_.waitForFinished(10000);
    // Its name is gone from the bus before the next test asks for it.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // At most 200 pauses of 10 ms, about 2 seconds.
    for (int i = 0;
         i < 200 && bus.isConnected() && bus.interface()->isServiceRegistered(kWatcher).value();
         ++i)
        QThread::msleep(10);
}

} // namespace tamberlo::test
