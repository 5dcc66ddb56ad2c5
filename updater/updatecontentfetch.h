#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <thread>

namespace tamberlo::updater {

// The update content ("/kestrin/kestringxnr.txt") fetched on a worker thread,
// so that the window goes on while the server takes its time. The text is
// handed to the user-interface thread; going away cancels the fetch and
// waits the short moment the worker needs to notice.
class UpdateContentFetch : public QObject {
    Q_OBJECT
public:
    explicit UpdateContentFetch(QObject* parent = nullptr);
    ~UpdateContentFetch() override;

    // Starts the fetch once; `fetched` follows on this object's thread.
    void start();

signals:
    // The fetched text; empty when the fetch failed.
    void fetched(const QString& text);

private:
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

} // namespace tamberlo::updater
