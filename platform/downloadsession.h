#pragma once

#include "platform/downloadmanager.h"

#include <QObject>
#include <QString>
#include <deque>
#include <memory>
#include <mutex>

namespace tamberlo {

class ThreadWake;

// A downloading program's task record and the way the manager's events
// reach the user-interface thread. The manager calls the event routine on
// its own threads; the session stores the total length there and hands the
// events that need the user (18, 9, 4) over as signals, one after the other:
// a handler may block in a modal box and the next event waits for it, so the
// end of a task never overtakes the message about a failed thread.
// Destroying the session is the exit hook: a task that still runs is stopped.
class DownloadSession : public QObject {
    Q_OBJECT
public:
    explicit DownloadSession(QObject* parent = nullptr);
    ~DownloadSession() override;

    // Fills the task settings (flags 4096, address, local file, the event
    // routine, one thread, no limit, 2000, 2000, 100, 20480) and adds the
    // task with the address percent-encoded (a blank as %20). An address
    // other than http, https or ftp is never handed to the manager: it ends the way a failed
    // transfer does (threadFailed, then taskEnded). Returns false, changing nothing, while a task
    // is busy.
    bool start(const QString& address, const QString& localFile);
    // From start() until taskEnded has been handled.
    bool busy() const { return busy_; }

    // Event 3's value; kept from the last task until the next event 3.
    qint64 totalLength() const { return record_.totalLength.load(); }
    // Asks the manager for the bytes received so far and keeps the answer.
    qint64 queryDoneLength();
    // Bytes received since the previous query.
    qint64 querySpeed() { return record_.holder.querySpeed(); }

    const TaskSettings& taskSettings() const { return record_.settings; }

signals:
    void fileExists();   // event 18
    void threadFailed(); // event 9
    // Event 4: the task has ended, successfully or not; the session is no
    // longer busy when this arrives.
    void taskEnded();

private:
    struct Relay;
    void onEvent(int code, qint64 value2);
    void post(int code);
    void takePosted();
    void drain();

    DownloadTaskRecord record_;
    std::shared_ptr<Relay> relay_;
    // Events handed over by the manager's threads: a queue under a plain
    // mutex and a wake of the user-interface thread, so no Qt object is made
    // or touched on the manager's threads.
    std::mutex postedMutex_;
    std::deque<int> posted_;
    ThreadWake* wake_ = nullptr;
    std::deque<int> pending_; // user-interface thread only
    bool draining_ = false;
    bool busy_ = false;
};

} // namespace tamberlo
