#pragma once

#include "platform/downloadsession.h"

#include <QObject>
#include <QString>

namespace tamberlo::updater {

// The updater's download of the new build, without any window: it owns the
// download session (the task record), turns its events into messages and
// runs the finishing steps. Its destruction is the program's exit hook: a
// task that still runs is destroyed.
class UpdateSession : public QObject {
    Q_OBJECT
public:
    explicit UpdateSession(QObject* parent = nullptr);
    ~UpdateSession() override;

    // Creation steps before the content fetch: deletes a leftover temporary
    // file (reporting a failure), fills the task settings and adds the task.
    void start();
    // The manual download address of "\gjxgx.ini" (the link's target).
    QString manualDownloadAddress() const;

    qint64 totalLength() const { return download_.totalLength(); }
    qint64 doneLength() { return download_.queryDoneLength(); }

    const TaskSettings& taskSettings() const { return download_.taskSettings(); }

signals:
    // A plain error message for the user; the handler may block (modal box).
    void messageRequested(const QString& text);
    // The download ended without a failed transfer, but the file fails the
    // executable check: nothing is installed. Comes before `finished`; the
    // handler may block (modal box).
    void buildRejected();
    // The task has ended and the finishing steps ran; `started` tells whether
    // the new build was put in place and started.
    void finished(bool started);

private:
    void taskEnded();

    DownloadSession download_;
    bool ended_ = false;
    bool transferFailed_ = false; // a failed transfer was already reported
};

} // namespace tamberlo::updater
