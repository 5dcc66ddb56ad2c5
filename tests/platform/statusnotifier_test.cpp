// Whether the notification area is a status-notifier host, asked on a private
// session bus (run under dbus-run-session) where the test plays the watcher
// from a connection and thread of its own, as another program would. A
// watcher alone is no host: Qt then embeds its icon in the X11 tray, where
// a click is no activation.

#include "platform/statusnotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace tamberlo {
namespace {

const QString kWatcherName = QStringLiteral("org.kde.StatusNotifierWatcher");

class Watcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)

public:
    explicit Watcher(bool host) : host_(host) {}
    bool hostRegistered() const { return host_; }

private:
    bool host_;
};

// A watcher of an older or odd kind, without the property.
class WatcherWithoutHostState : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
};

// Serves `watcher` under the watcher's name until destroyed.
class WatcherService {
public:
    explicit WatcherService(std::unique_ptr<QObject> watcher) : watcher_(std::move(watcher)) {
        thread_.start();
        watcher_->moveToThread(&thread_);
        bus_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection));
        registered_ = bus_->registerObject(QStringLiteral("/StatusNotifierWatcher"), watcher_.get(),
                                           QDBusConnection::ExportAllProperties) &&
                      bus_->registerService(kWatcherName);
    }
    ~WatcherService() {
        bus_->unregisterService(kWatcherName);
        bus_->unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        bus_.reset();
        QDBusConnection::disconnectFromBus(kConnection);
        thread_.quit();
        thread_.wait();
    }
    bool registered() const { return registered_; }

private:
    static inline const QString kConnection = QStringLiteral("watcher");
    std::unique_ptr<QObject> watcher_;
    QThread thread_;
    std::unique_ptr<QDBusConnection> bus_;
    bool registered_ = false;
};

TEST(StatusNotifierTray, InUseOnlyWithAHostRegisteredWithTheWatcher) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        << "needs a session bus of its own (dbus-run-session)";
    enum class Kind { None, WithoutHost, WithHost, WithoutHostState };
    const struct {
        const char* what;
        Kind kind;
        bool inUse;
    } cases[] = {
        {"no watcher", Kind::None, false},
        {"a watcher, no host registered", Kind::WithoutHost, false},
        {"a watcher with a host", Kind::WithHost, true},
        {"a watcher that cannot tell", Kind::WithoutHostState, false},
        {"the watcher gone again", Kind::None, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<WatcherService> service;
        if (c.kind == Kind::WithoutHostState)
            service = std::make_unique<WatcherService>(std::make_unique<WatcherWithoutHostState>());
        else if (c.kind != Kind::None)
            service = std::make_unique<WatcherService>(
                std::make_unique<Watcher>(c.kind == Kind::WithHost));
        if (service) {
            ASSERT_TRUE(service->registered());
        }
        EXPECT_EQ(statusNotifierTrayInUse(), c.inUse);
    }
}

} // namespace
} // namespace tamberlo

#include "statusnotifier_test.moc"
