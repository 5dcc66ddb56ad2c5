#pragma once

#include <QByteArray>
#include <QObject>
#include <QRect>
#include <QString>
#include <QWindow>

class QProcess;

namespace tamberlo::launcher {

// The side panel's browser program ("radiobrowser" beside the launcher) as a
// child process whose window lives inside a window of the launcher's. What
// it reports is read as lines of bounded length; what the browser engine
// prints goes to the category "tamberlo.webpanel" (debug level), never to
// the console.
class RadioBrowserProcess : public QObject {
    Q_OBJECT
public:
    explicit RadioBrowserProcess(QObject* parent = nullptr);
    // Asks a running program to end and gives it a moment to do so.
    ~RadioBrowserProcess() override;

    // The program beside the launcher (or in the build's run directory for a
    // program run from the build tree); empty when there is none.
    static QString program();

    // Starts the program with its window at `geometry` inside `parent`,
    // loading `address`. False when the program cannot be started; a running
    // one is ended first.
    bool start(WId parent, const QRect& geometry, const QString& address);
    // Closes the program's input, so it ends; kills it if it has not ended
    // within two seconds. Nothing more is reported from it.
    void stop();
    bool running() const { return process_ != nullptr; }
    qint64 processId() const;

signals:
    // A load finished at `address` (the browser's address afterwards).
    void loaded(bool ok, const QString& address);
    // The program ended without being asked to.
    void ended();

private:
    void readReports();

    QProcess* process_ = nullptr;
    QByteArray pending_;
};

} // namespace tamberlo::launcher
