#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;

namespace tamberlo::updater {

class UpdateContentFetch;
class UpdateSession;

// The updater's window: the update content, a link to the manual download,
// the progress bar and the "P%  DM/TM" label refreshed every second.
class UpdaterWindow : public QWidget {
    Q_OBJECT
public:
    explicit UpdaterWindow(UpdateSession& session, QWidget* parent = nullptr);

    // The creation steps after the start-up check: the session starts the
    // download, then the link gets its target and the content fetch starts
    // (the window does not wait for it).
    void begin();

private:
    void tick();
    void openManualDownload();
    void tellBuildRejected();

    UpdateSession& session_;
    QPlainTextEdit* content_;
    QLabel* link_;
    QProgressBar* bar_;
    QLabel* label_;
    QTimer* timer_;
    UpdateContentFetch* contentFetch_;
    QString manualAddress_;
};

} // namespace tamberlo::updater
