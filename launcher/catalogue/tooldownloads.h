#pragma once

#include "launcher/catalogue/tooldownloadwindow.h"
#include "platform/downloadsession.h"

#include <QObject>

namespace tamberlo::launcher {

// The launcher's tool downloads for the whole run: its one download session
// (the task record), the messages of events 18 and 9 and the end-of-task
// steps. These do not depend on a window, so a window closed early changes
// nothing about how the task ends.
class ToolDownloads : public QObject {
    Q_OBJECT
public:
    // The program's instance, made on first use as a child of the application
    // object: it goes with it, and a task that still runs is stopped then.
    static ToolDownloads& instance();
    // Destroys the program's instance, if there is one, stopping a task that
    // still runs: the launcher's end does not wait for the application object.
    static void destroyInstance();

    // Starts fetching pending.source into pending.target + ".tmp". False,
    // starting nothing, while the previous download has not ended; its own
    // target and hooks stay in charge.
    bool start(const PendingDownload& pending, ToolDownloadHooks hooks);

    DownloadSession& session() { return session_; }

signals:
    // The end-of-task steps have run; `started` tells whether the tool was
    // put in place and started.
    void finished(bool started);

private:
    explicit ToolDownloads(QObject* parent);
    void taskEnded();

    DownloadSession session_;
    PendingDownload running_;
    ToolDownloadHooks hooks_;
};

} // namespace tamberlo::launcher
