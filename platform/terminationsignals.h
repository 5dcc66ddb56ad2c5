#pragma once

#include <QObject>

class QSocketNotifier;

namespace tamberlo {

// SIGTERM and SIGINT (the session ending, `kill`, Ctrl+C) as a signal on the
// user-interface thread: the handler only writes a byte to a pipe, so the
// program ends between two events, never in the middle of a file write.
// One instance at a time; the previous handlers come back when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    // A signal came (several that came together are told once).
    void requested();

private:
    void drain();

    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tamberlo
