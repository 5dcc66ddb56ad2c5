#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace tamberlo::launcher {

// The window that announces a newer version: its content is fetched on a
// worker thread while a spinner turns; its button starts the updater.
class NewVersionWindow : public QDialog {
    Q_OBJECT
public:
    explicit NewVersionWindow(QWidget* mainWindow);
    // Abandons a running fetch; after a close by the user, points the
    // first-run balloon tip at the appearance button.
    ~NewVersionWindow() override;

    // True once the button asked for the launcher to end.
    bool endRequested() const { return endRequested_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Mailbox;
    void startFetch();
    void applyContent(const QByteArray& content);
    void spin();
    void startUpdate();
    void openManualDownload();

    QPointer<QWidget> mainWindow_;
    std::shared_ptr<Mailbox> mailbox_;
    QWidget* body_;
    QPlainTextEdit* content_;
    QLabel* spinner_;
    QTimer* timer_;
    QLabel* link_;
    QPushButton* button_;
    QLabel* releaseCaption_;
    QLabel* releaseTime_;
    bool endRequested_ = false;
};

} // namespace tamberlo::launcher
