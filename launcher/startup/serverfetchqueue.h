#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace tamberlo::launcher {

// Server files fetched one after the other on a worker thread, in the order
// they were asked for, so the server sees the requests in that order while
// the window goes on painting. Each answer is first prepared on the worker
// (parsing, file checks), then the result is handed to the user-interface
// thread. When the queue goes, answers still to come are dropped and a fetch
// under way is cancelled (it ends soon after, on its own).
class ServerFetchQueue : public QObject {
    Q_OBJECT
public:
    // Runs on the worker with the fetched bytes (empty on failure) and
    // returns what to do with them on the user-interface thread.
    using Prepare = std::function<std::function<void()>(const QByteArray& bytes)>;

    explicit ServerFetchQueue(QObject* parent = nullptr);
    ~ServerFetchQueue() override;

    // A file of the update server ("/kestrin/...").
    void fetchServerFile(const char* serverPath, Prepare prepare);
    void fetchAddress(const QString& address, Prepare prepare);

private:
    void applyReady();

    struct State;
    std::shared_ptr<State> state_;
};

} // namespace tamberlo::launcher
