#pragma once

#include "newsspoof/core/displaymode.h"

#include <QImage>
#include <QMargins>
#include <QTime>
#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace tamberlo::newsspoof {

class CoverLabel;
class PictureBox;
class PressLabel;

// The composer of the news picture: the news-frame template with the user's
// picture, two caption lines and the clock on it, and the buttons that save
// or copy what the design area shows.
class ComposerWindow : public QWidget {
    Q_OBJECT
public:
    explicit ComposerWindow(QWidget* parent = nullptr);

    QByteArray pictureData() const;
    DisplayMode displayMode() const;
    // The design area as the screen shows it now (616x440).
    QImage captureDesignArea();

    // Tests fix the clock the time label reads.
    void setClockForTesting(std::function<QTime()> clock) { clock_ = std::move(clock); }

signals:
    // The window was closed (close box or "退出"); the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void fitToOuterSizeAndCentre();

    void addPictureByDialog();
    void takeDroppedFiles(const QString& text, bool onCoverLabel);
    void showModeMenu(QPoint globalPos);
    void editCaption(QLabel* caption, const QString& prompt, const QString& title);
    void refreshTime();

    void save();
    void copy();
    void announceScreenshot();
    void raiseWithoutActivating();
    bool screenCanBeRead() const;
    QImage drawnDesignArea() const;
    QImage screenDesignArea() const;

    static constexpr int kRestackWaitMs = 1000;

    QPushButton* saveButton_ = nullptr;
    QGroupBox* group_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* screenshotButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLabel* templateBox_ = nullptr;
    PictureBox* pictureBox_ = nullptr;
    CoverLabel* coverLabel_ = nullptr;
    PressLabel* captionA_ = nullptr;
    QLabel* stripA_ = nullptr;
    QLabel* stripB_ = nullptr;
    PressLabel* captionB_ = nullptr;
    PressLabel* timeLabel_ = nullptr;
    QLabel* clockBlock_ = nullptr;
    QMenu* modeMenu_ = nullptr;

    QString lastConfirmedPath_;
    std::function<QTime()> clock_;
    QTimer* frameWatch_ = nullptr;
    int frameChecks_ = 0;
    QMargins fittedFrame_;
    bool fitted_ = false;
};

} // namespace tamberlo::newsspoof
