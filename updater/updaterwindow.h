#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;

namespace tamberlo::updater {

class UpdateSession;

// The updater's window: the update content, a link to the manual download,
// the progress bar and the "P%  DM/TM" label refreshed every second.
class UpdaterWindow : public QWidget {
    Q_OBJECT
public:
    explicit UpdaterWindow(UpdateSession& session, QWidget* parent = nullptr);

    // The creation steps after the start-up check: the session starts the
    // download, then the link gets its target and the content is fetched.
    void begin();

private:
    void tick();
    void openManualDownload();

    UpdateSession& session_;
    QPlainTextEdit* content_;
    QLabel* link_;
    QProgressBar* bar_;
    QLabel* label_;
    QTimer* timer_;
    QString manualAddress_;
};

} // namespace tamberlo::updater
