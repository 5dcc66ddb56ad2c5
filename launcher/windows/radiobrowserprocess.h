#pragma once

#include <QByteArray>
#include <QObject>
#include <QRect>
#include <QString>
#include <QWindow>
#include <functional>
#include <optional>

class QProcess;

namespace tamberlo::launcher {

// The side panel's browser program ("radiobrowser" of the run directory) as a
// child process whose window lives inside a window of the launcher's. What
// it reports is read as lines of bounded length; what the browser engine
// prints goes to the category "tamberlo.webpanel" (debug level), never to
// the console.
//
// One browser program at a time in the whole launcher: a program that has
// been asked to end is given its grace (two seconds, then it is killed) on
// the event loop, never by holding the user-interface thread, and a new one
// starts only once it has gone.
class RadioBrowserProcess : public QObject {
    Q_OBJECT
public:
    explicit RadioBrowserProcess(QObject* parent = nullptr);
    // Asks a running program to end, as stop() does; it ends on its own time.
    ~RadioBrowserProcess() override;

    // The program of the run directory; empty when there is none there.
    static QString program();

    // Starts the program with its window at `geometry` inside `parent`,
    // loading `address`; while a program that was asked to end is still
    // there, it starts when that one has gone. False when there is no
    // program; a running one is ended first.
    bool start(WId parent, const QRect& geometry, const QString& address);
    // Closes the program's input, so it ends; kills it if it has not ended
    // within two seconds. A start still waiting is dropped. Nothing more is
    // reported from it.
    void stop();
    // Started, or waiting to start.
    bool running() const { return process_ != nullptr || waiting_.has_value(); }
    qint64 processId() const;

    // Whether a program asked to end has not ended yet.
    static bool anyEnding();
    // Calls `done` on the event loop once no program asked to end is left
    // (at once when there is none).
    static void whenAllEnded(QObject* context, std::function<void()> done);

signals:
    // A load finished at `address` (the browser's address afterwards).
    void loaded(bool ok, const QString& address);
    // The program ended without being asked to.
    void ended();

private:
    struct StartRequest {
        WId parent;
        QRect geometry;
        QString address;
    };
    void launch(const StartRequest& request);
    void startWhenOthersEnded();
    void readReports();

    QProcess* process_ = nullptr;
    std::optional<StartRequest> waiting_;
    QByteArray pending_;
};

} // namespace tamberlo::launcher
