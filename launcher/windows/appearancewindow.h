#pragma once

#include "skin/skinwindow.h"

#include <QPointer>
#include <array>
#include <atomic>
#include <thread>

namespace tamberlo {
class SkinButton;
class SkinLabel;
class SkinPictureBox;
} // namespace tamberlo

namespace tamberlo::launcher {

class ColourChooser;

// "更改外观": eight shipped skins as thumbnails, a picture of the user's own
// and a plain colour for the main window. A choice is applied to the main
// window at once and kept in the skin files for the next start. Opening it
// retires the first-run skin hint.
class AppearanceWindow : public SkinWindow {
    Q_OBJECT
public:
    static constexpr int Width = 520;
    static constexpr int Height = 324;
    static constexpr int ThumbnailSide = 122;
    static const QString kTitle;
    static const QString kPictureFilter;
    // A picture of one's own is read only up to this size.
    static constexpr qint64 MaxOwnPictureBytes = 64 * 1024 * 1024;
    // What the plain box says when a chosen picture is turned away.
    static QString notAFileText();
    static QString tooLargeText();
    static QString unreadableText();
    static QString tooManyPixelsText();

    // `mainWindow` is the window whose look changes; `owner` keeps this one
    // above it (nullptr: a window of its own).
    AppearanceWindow(SkinWindow* mainWindow, QWidget* owner);
    ~AppearanceWindow() override;

    SkinPictureBox* thumbnail(int n) const { return thumbnails_[n - 1]; }
    SkinLabel* overlay(int n) const { return overlays_[n - 1]; }
    SkinButton* customButton() const { return custom_; }
    SkinButton* colourButton() const { return colourButton_; }
    ColourChooser* colourChooser() const { return chooser_; }

    // The choices, as the window's controls make them.
    void applySkin(int n);
    void chooseOwnPicture();
    void applyColour(quint32 bgr);

signals:
    // The in-use check has marked its result (0: no shipped skin in use).
    void inUseChecked(int n);

private:
    void startInUseCheck();
    void markInUse(int n);
    // Marks skin n (0: none) as the one in use on the overlays and for screen readers.
    void markShippedSkin(int n);
    void onEntered(SkinElement* element);
    void onLeft(SkinElement* element);
    void onPressed(SkinElement* element);
    void onClicked(SkinElement* element);
    int overlayNumber(const SkinElement* element) const;

    QPointer<SkinWindow> main_;
    std::array<SkinPictureBox*, 8> thumbnails_{};
    std::array<SkinLabel*, 8> overlays_{};
    SkinButton* custom_ = nullptr;
    SkinButton* colourButton_ = nullptr;
    ColourChooser* chooser_ = nullptr;

    // The in-use check: reads files on its own thread; the result comes back
    // as a queued call. The window stops and joins it before it goes.
    std::thread check_;
    std::atomic<bool> checkCancelled_{false};
    // A choice made before the check reported makes its result stale.
    bool choiceMade_ = false;
};

// Opens the window modally over the main window and returns when it has
// closed (the menu item "皮肤设置").
void execAppearanceWindow(SkinWindow* mainWindow);

// Opens the window without blocking, owned by the main window (the title
// bar's skin button). While one is open it is brought to the front instead.
AppearanceWindow* openAppearanceWindow(SkinWindow* mainWindow);

} // namespace tamberlo::launcher
