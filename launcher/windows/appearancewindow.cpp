/*
 * Lets the user pick a shipped skin, an own picture or a plain colour, and applies the choice at
 * once. Mouse and keyboard events of the elements end in applySkin, chooseOwnPicture or
 * applyColour; each sets choiceMade_, changes the main window if there is one, then keeps the
 * choice on disk. Meanwhile a worker thread looks for the shipped skin in use and posts its number
 * back, which counts only while choiceMade_ is false. The window is opened either modally or as a
 * single free-standing one.
 */
#include "appearancewindow.h"

#include "colourchooser.h"
#include "common/colour.h"
#include "common/files.h"
#include "common/rundir.h"
#include "common/serverfiles.h"
#include "launcher/startup/skinfiles.h"
#include "launcher/windows/launchericon.h"
#include "skin/dialogs.h"
#include "skin/picturelimit.h"
#include "skin/skinbutton.h"
#include "skin/skinlabel.h"
#include "skin/skinpicturebox.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QScreen>

namespace tamberlo::launcher {

namespace sf = skinfiles;

const QString AppearanceWindow::kTitle = QString(30, u' ') + QStringLiteral("更改外观");
// Label and patterns alternate, separated by bars; a new entry needs both parts.
const QString AppearanceWindow::kPictureFilter =
    QStringLiteral("所有图片文件(*.JPG;*.BMP;*.PNG)|*.JPG;*.BMP;*.PNG|JPG图片文件(*.JPG)|*.JPG|"
                   "BMP图片文件(*.BMP)|*.BMP|PNG图片文件(*.PNG)|*.PNG|所有文件(*.*)|*.*");

namespace {

constexpr int kOpacity = 230;
const quint32 kOverlayBackground = argbFromColour(rgbColour(0, 0, 0), 150);
const quint32 kWhite = argbFromColour(rgbColour(255, 255, 255));

// Two rows of four: 1 to 4 at y 40, 5 to 8 at y 162. Skin 6 gets column 6 - 5 = 1, so its x is
// ThumbnailSide + 15.
QPoint thumbnailPos(int n) {
    return n <= 4 ? QPoint((n - 1) * AppearanceWindow::ThumbnailSide + 15, 40)
                  : QPoint((n - 5) * AppearanceWindow::ThumbnailSide + 15, 162);
}

} // namespace

AppearanceWindow::AppearanceWindow(SkinWindow* mainWindow, QWidget* owner)
    : SkinWindow(owner), main_(mainWindow) {
    setWindowTitle(kTitle);
    setWindowIcon(launcherIcon());
    setFixedSize(Width, Height);
    // The modal form lives on the stack and must outlive its closing; openAppearanceWindow turns
    // this on for its heap window.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // 1. No skin picture: a light grey, slightly see-through window.
    setSkin(QByteArray(), argbFromColour(rgbColour(236, 236, 236)));
    setOpacity(kOpacity);

    // 2. Thumbnails, each with its overlay above it (hidden until hovered).
    for (int n = 1; n <= sf::kSkinCount; ++n) {
        const QRect r(thumbnailPos(n), QSize(ThumbnailSide, ThumbnailSide));
        auto* thumb = new SkinPictureBox(this);
        thumb->setGeometry(r);
        thumb->setPicture(readWholeFile(sf::thumbnailPath(n)));
        // Reached with Tab, applied with Enter or Space, read by its name.
        thumb->setFocusPolicy(Qt::TabFocus);
        thumb->setAccessibleName(sf::skinName(n));
        auto* over = new SkinLabel(sf::overlayText(n, false), this);
        over->setGeometry(r);
        over->setColour(kWhite);
        over->setBackgroundColour(kOverlayBackground);
        over->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        over->setCursor(Qt::PointingHandCursor);
        over->hide();
        thumbnails_[n - 1] = thumb;
        overlays_[n - 1] = over;
    }
    custom_ = new SkinButton(QStringLiteral("自定义"), this);
    custom_->setGeometry(386, 287, 87, 26);
    custom_->setImage(readWholeFile(runPath(u"\\UI\\picture\\a05.png")));
    colourButton_ = new SkinButton(QStringLiteral(" "), this);
    colourButton_->setGeometry(473, 287, 30, 26);
    colourButton_->setImage(readWholeFile(runPath(u"\\UI\\picture\\a06.png")));
    colourButton_->setToolTip(QStringLiteral("纯色背景"));

    chooser_ = new ColourChooser(this);
    chooser_->setObjectName(QStringLiteral("颜色选择器1"));
    chooser_->setGeometry(460, 293, 43, 20);
    connect(chooser_, &ColourChooser::colourChosen, this, &AppearanceWindow::applyColour);

    // 3. Element events.
    connect(this, &SkinWindow::elementEntered, this,
            [this](SkinElement* e, ElementKind) { onEntered(e); });
    connect(this, &SkinWindow::elementLeft, this,
            [this](SkinElement* e, ElementKind) { onLeft(e); });
    connect(this, &SkinWindow::elementPressed, this,
            [this](SkinElement* e, ElementKind) { onPressed(e); });
    connect(this, &SkinWindow::elementClicked, this,
            [this](SkinElement* e, ElementKind) { onClicked(e); });

    // 4. Which shipped skin is in use, found without holding up the window.
    startInUseCheck();

    // 6. The user has found the appearance window: no more hint at start.
    deleteFile(runPath(localfiles::kFirstRunMarker));
}

// The flag goes up before the join, so skinInUse stops at its next file and closing does not wait
// for all eight comparisons. The join is needed because the worker uses members of this window,
// and because destroying a joinable std::thread ends the program.
AppearanceWindow::~AppearanceWindow() {
    checkCancelled_ = true;
    if (check_.joinable())
        check_.join();
}

void AppearanceWindow::startInUseCheck() {
    check_ = std::thread([this] {
        const int n = sf::skinInUse(checkCancelled_);
        // A cancelled search returns 0, just like one without a match, so the flag is asked again
        // before posting.
        if (checkCancelled_)
            return;
        // Queued to this window: dropped if it is gone by then (it joins
        // this thread first, so the post itself never races its end).
        QMetaObject::invokeMethod(
            this, [this, n] { markInUse(n); }, Qt::QueuedConnection);
    });
}

// Runs on the window's own thread. The worker compared the picture file as it was earlier, so a
// choice made since then wins and the signal carries 0. The signal is sent in either case, also
// when no shipped skin matched.
void AppearanceWindow::markInUse(int n) {
    if (!choiceMade_ && n >= 1 && n <= sf::kSkinCount)
        markShippedSkin(n);
    emit inUseChecked(choiceMade_ ? 0 : n);
}

// Gives 0 for anything that is not an overlay, thumbnails included, which lets the callers use the
// number as a condition.
int AppearanceWindow::overlayNumber(const SkinElement* element) const {
    for (int n = 1; n <= sf::kSkinCount; ++n)
        if (element == overlays_[n - 1])
            return n;
    return 0;
}

// Entering thumbnail 3 shows overlay 3 and hides the other seven. The overlay covers the same
// rectangle and is raised, so from then on the mouse meets the overlay: leaving and pressing are
// handled there. Entering an overlay matches no thumbnail and changes nothing.
void AppearanceWindow::onEntered(SkinElement* element) {
    for (int n = 1; n <= sf::kSkinCount; ++n) {
        if (element != thumbnails_[n - 1])
            continue;
        for (int k = 1; k <= sf::kSkinCount; ++k)
            overlays_[k - 1]->setVisible(k == n);
        overlays_[n - 1]->raise();
        return;
    }
}

// Leaving a thumbnail is ignored on purpose: its overlay has just come between it and the mouse,
// and hiding it then would undo onEntered.
void AppearanceWindow::onLeft(SkinElement* element) {
    if (const int n = overlayNumber(element))
        overlays_[n - 1]->hide();
}

void AppearanceWindow::onPressed(SkinElement* element) {
    if (const int n = overlayNumber(element))
        applySkin(n);
}

void AppearanceWindow::onClicked(SkinElement* element) {
    for (int n = 1; n <= sf::kSkinCount; ++n)
        if (element == thumbnails_[n - 1])
            applySkin(n); // from the keyboard: the overlay takes the mouse
    if (element == custom_) {
        chooseOwnPicture();
    } else if (element == colourButton_) {
        chooser_->show();
        chooser_->raise();
        chooser_->openPalette();
    }
}

// The flag is set first, so a result of the in-use check still waiting in the event queue cannot
// move the mark back to the earlier skin.
void AppearanceWindow::applySkin(int n) {
    if (n < 1 || n > sf::kSkinCount)
        return;
    choiceMade_ = true;
    markShippedSkin(n);
    if (main_)
        main_->setSkin(readWholeFile(sf::skinPicturePath(n)));
    sf::keepShippedSkin(n);
}

// All eight texts are rewritten, which clears the former mark without having to remember where it
// was.
void AppearanceWindow::markShippedSkin(int n) {
    for (int k = 1; k <= sf::kSkinCount; ++k) {
        overlays_[k - 1]->setText(sf::overlayText(k, k == n));
        thumbnails_[k - 1]->setAccessibleDescription(k == n ? QStringLiteral("正在使用")
                                                            : QString());
    }
}

QString AppearanceWindow::notAFileText() {
    return QStringLiteral("所选的不是一个普通的图片文件，外观没有改变。");
}

QString AppearanceWindow::tooLargeText() {
    return QStringLiteral("图片文件超过 %1 MB，无法用作皮肤，外观没有改变。")
        .arg(MaxOwnPictureBytes / (1024 * 1024));
}

QString AppearanceWindow::unreadableText() {
    return QStringLiteral("无法读取所选的图片文件，外观没有改变。");
}

QString AppearanceWindow::tooManyPixelsText() {
    // The decoder's limit counts four bytes a pixel.
    const qint64 pixels = qint64(QImageReader::allocationLimit()) * 1024 * 1024 / 4;
    // A limit of 256 MB, for instance, gives 67108864 pixels; the message counts in units of 10000
    // and shows 6710.
    return QStringLiteral("图片的尺寸太大（超过 %1 万像素），无法用作皮肤，外观没有改变。")
        .arg(pixels / 10000);
}

void AppearanceWindow::chooseOwnPicture() {
    // The window may be deleted while the file dialog is open. The guarded pointer turns null
    // then, and it is tested before any member is touched.
    const QPointer<AppearanceWindow> self(this);
    const QString path = dialogs().openFileName(this, kPictureFilter);
    if (!self || path.isEmpty())
        return;
    // Read on this thread: the file is at most 64 MiB, and the skin it
    // becomes is decoded here anyway.
    const BoundedRead read = readRegularFile(path, MaxOwnPictureBytes);
    // Stays empty as long as the picture is acceptable. Every refusal leaves before choiceMade_ is
    // set, so the in-use check can still mark the shipped skin.
    QString refusal;
    switch (read.outcome) {
    case BoundedRead::Read:
        break;
    case BoundedRead::NotAFile:
        refusal = notAFileText();
        break;
    case BoundedRead::TooLarge:
        refusal = tooLargeText();
        break;
    case BoundedRead::Unreadable:
        refusal = unreadableText();
        break;
    }
    // A picture the decoder would refuse to allocate is turned away whole:
    // the look stays and nothing is kept.
    if (refusal.isEmpty() && skinpaint::exceedsDecodeLimit(read.bytes))
        refusal = tooManyPixelsText();
    if (!refusal.isEmpty()) {
        dialogs().plainMessage(refusal, QStringLiteral("Tamberlo"), PlainIcon::Error);
        return;
    }
    const QByteArray& picture = read.bytes;
    choiceMade_ = true;
    if (main_)
        main_->setSkin(picture);
    sf::keepOwnPicture(picture);
}

// The window takes ARGB, the file the unconverted value: pure red arrives as 0x0000FF and is kept
// as "255", which colourFromText converts at the next start.
void AppearanceWindow::applyColour(quint32 bgr) {
    choiceMade_ = true;
    chooser_->hide();
    if (main_)
        main_->setSkin(QByteArray(), argbFromColour(bgr));
    sf::keepColour(bgr);
}

namespace {

// Over the main window while it is on the screen, else in the middle of the
// screen.
void place(AppearanceWindow* w, SkinWindow* mainWindow) {
    // Starts out invalid and stays so without a visible main window or a screen; the window is
    // then not moved.
    QRect area;
    if (mainWindow && mainWindow->isVisible() && !mainWindow->isMinimized()) {
        area = mainWindow->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (area.isValid())
        w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

// The one free-standing window. The pointer clears itself when that window is deleted, so
// openAppearanceWindow never meets a dangling one.
QPointer<AppearanceWindow>& openWindow() {
    static QPointer<AppearanceWindow> window;
    return window;
}

} // namespace

// Returns after the modal run; the destructor then joins the worker.
void execAppearanceWindow(SkinWindow* mainWindow) {
    AppearanceWindow window(mainWindow, nullptr);
    place(&window, mainWindow);
    window.execModal(windoweffect::RevealFromTop);
}

AppearanceWindow* openAppearanceWindow(SkinWindow* mainWindow) {
    QPointer<AppearanceWindow>& open = openWindow();
    // A window that is hidden but not yet deleted is not reused. A visible one is brought forward
    // and keeps the main window it was created with.
    if (open && open->isVisible()) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* window = new AppearanceWindow(mainWindow, mainWindow);
    // Closing deletes the window, so callers must not hold the returned pointer beyond that.
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    open = window;
    place(window, mainWindow);
    window->showWithEffect(windoweffect::RevealFromTop);
    return window;
}

} // namespace tamberlo::launcher
