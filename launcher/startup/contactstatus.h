#pragma once

#include "platform/httpconnection.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace tamberlo::launcher {

// What the status label of support contact 1 or 2 says.
enum class ContactState { Unknown, Online, Offline };

// "收录客服① [未知]", "收录客服② [在线]", ...
QString contactStatusText(int contact, ContactState state);

// The status-picture address for an account: the service's address +
// "/pa?p=1:" + account + ":13". A service address that already ends in "/pa"
// (as deployment settings once had to) gets only the query.
QString statusPictureAddress(const QString& service, const QString& account);

// Period of the status poll ("时钟1").
inline constexpr int kStatusPollPeriodMs = 5000;

// When the poll's first tick comes, in milliseconds: drawn anew each time,
// anywhere in [0, periodMs), so that launchers started together (autostart
// at login across an office, a network coming back) do not poll in step for
// the rest of the day.
int firstStatusTickDelayMs(int periodMs = kStatusPollPeriodMs);

// Length of the picture the status service returns for an online account.
inline constexpr int kStatusPictureBytes = 2693;

// Online only when the service returned exactly the reference picture; an
// empty answer or a missing reference is never online.
bool isOnlinePicture(const QByteArray& body, const QByteArray& reference);

// One status check every time startCheck() is called, each on its own worker
// thread. Only the newest check reports: a check still running when the next
// one starts is abandoned, asks nothing more of the service and its results
// are dropped. Every request gives up after requestTimeoutMs, so a check ends
// well within the poll period even when the service stalls, and the
// destructor waits at most that long for the threads still running.
//
// The checks ask over one kept connection, handed from each check's worker
// to the next, so a launcher polling all day holds one connection to the
// service instead of opening two every five seconds. A request that fails or
// times out drops it; the next check connects again.
class ContactStatusPoller : public QObject {
    Q_OBJECT
public:
    struct Settings {
        QString service;       // status-picture service address
        QStringList accounts;  // contact 1, contact 2
        QString referencePath; // the stored online picture
        long requestTimeoutMs = 2000;
    };

    explicit ContactStatusPoller(Settings settings, QObject* parent = nullptr);
    ~ContactStatusPoller() override;
    ContactStatusPoller(const ContactStatusPoller&) = delete;
    ContactStatusPoller& operator=(const ContactStatusPoller&) = delete;

    void startCheck();

    // Worker threads not yet joined (running, or ended and not yet reaped).
    int threadCount() const { return int(checks_.size()); }
    // Checks whose thread is still at work, abandoned ones included.
    int runningChecks() const;

signals:
    // On the thread that owns the poller; contact is 1 or 2.
    void statusChecked(int contact, bool online);

private:
    struct Check;
    void reapEnded();

    Settings settings_;
    std::vector<std::unique_ptr<Check>> checks_;
    SharedHttpConnection connection_;
    quint64 current_ = 0;
};

} // namespace tamberlo::launcher
