/*
 * Polls whether two support contacts are online by fetching a status picture for each account and
 * comparing it with a stored one. Each check runs on a worker thread and posts its results back to
 * the poller's thread, where the check's number decides whether they still count. The list of
 * checks and the current number have no lock, so startCheck() belongs on the poller's thread;
 * workers share only the atomic flags and the connection with it.
 */
#include "contactstatus.h"

#include "common/files.h"
#include "platform/http.h"

#include <QMetaObject>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <thread>

namespace tamberlo::launcher {

QString contactStatusText(int contact, ContactState state) {
    const QString mark = contact == 1 ? QStringLiteral("①") : QStringLiteral("②");
    QString word;
    switch (state) {
    case ContactState::Unknown:
        word = QStringLiteral("[未知]");
        break;
    case ContactState::Online:
        word = QStringLiteral("[在线]");
        break;
    case ContactState::Offline:
        word = QStringLiteral("[离线]");
        break;
    }
    return QStringLiteral("收录客服") + mark + QLatin1Char(' ') + word;
}

QString statusPictureAddress(const QString& service, const QString& account) {
    // Trailing slashes go first so that a value ending in "/pa/" is also recognised as already
    // holding the path and does not get a second "/pa".
    QString base = service.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    // Settings written when the path was part of the value keep working.
    if (!base.endsWith(QLatin1String("/pa")))
        base += QStringLiteral("/pa");
    return base + QStringLiteral("?p=1:") + account + QStringLiteral(":13");
}

int firstStatusTickDelayMs(int periodMs) {
    // The upper bound is exclusive, so a period of 5000 gives 0 to 4999. A period of zero or less
    // leaves no range to draw from and gives 0.
    return periodMs > 0 ? int(QRandomGenerator::global()->bounded(periodMs)) : 0;
}

bool isOnlinePicture(const QByteArray& body, const QByteArray& reference) {
    // Without the first test, a missing reference and a failed request, both empty, would compare
    // equal and report the contact as online.
    return !reference.isEmpty() && body.size() == reference.size() && body == reference;
}

struct ContactStatusPoller::Check {
    quint64 id = 0;
    std::atomic<bool> abandoned{false};
    std::atomic<bool> ended{false};
    std::thread thread;
};

ContactStatusPoller::ContactStatusPoller(Settings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {
}

ContactStatusPoller::~ContactStatusPoller() {
    // All checks are flagged before the first join, so that they wind down side by side instead of
    // one after another.
    for (auto& c : checks_)
        c->abandoned = true;
    // Each request ends within its time-out, so this wait is bounded.
    for (auto& c : checks_)
        c->thread.join();
}

int ContactStatusPoller::runningChecks() const {
    return int(
        std::count_if(checks_.begin(), checks_.end(), [](const auto& c) { return !c->ended; }));
}

void ContactStatusPoller::reapEnded() {
    for (auto it = checks_.begin(); it != checks_.end();) {
        // The worker sets this flag as its last step, so the join in this branch hardly waits. A
        // thread must be joined before its Check is destroyed, as destroying a joinable
        // std::thread terminates the program.
        if ((*it)->ended) {
            (*it)->thread.join();
            it = checks_.erase(it);
        } else {
            ++it;
        }
    }
}

void ContactStatusPoller::startCheck() {
    reapEnded();
    // Older checks are only flagged, not waited for, so starting a new one does not block on a
    // stalled request.
    for (auto& c : checks_)
        c->abandoned = true;

    auto check = std::make_unique<Check>();
    check->id = ++current_;
    // The worker keeps this plain pointer. It stays valid when the vector grows or erases other
    // entries, because only the owning unique_ptr moves, not the Check.
    Check* raw = check.get();
    check->thread = std::thread([this, raw, s = settings_] {
        FetchLimits limits;
        limits.connectTimeoutMs = s.requestTimeoutMs;
        limits.totalTimeoutMs = s.requestTimeoutMs;
        limits.maxBytes = 64 * 1024; // far above the picture; anything bigger is not it
        const QByteArray reference = readWholeFile(s.referencePath);
        for (int i = 0; i < s.accounts.size() && !raw->abandoned; ++i) {
            const QByteArray body =
                connection_.get(statusPictureAddress(s.service, s.accounts[i]), limits);
            // The flag may have been set while the request was blocking, so it is tested again
            // before reporting.
            if (raw->abandoned)
                break;
            const bool online = isOnlinePicture(body, reference);
            // The poller outlives this thread (its destructor joins it);
            // the label texts are set on the poller's own thread.
            QMetaObject::invokeMethod(
                this,
                [this, id = raw->id, contact = i + 1, online] {
                    // Catches results already queued when a newer check began: if check 4 has
                    // posted and startCheck() then raises current_ to 5, the result of 4 is
                    // dropped here.
                    if (id == current_)
                        emit statusChecked(contact, online);
                },
                Qt::QueuedConnection);
        }
        raw->ended = true;
    });
    checks_.push_back(std::move(check));
}

} // namespace tamberlo::launcher
