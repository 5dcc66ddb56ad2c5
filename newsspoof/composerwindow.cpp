/*
 * Builds a fixed-size window in which a picture, two captions and a clock time are laid over a
 * template, and saves or copies the result as an image. The constructor creates the widgets
 * through buildLayout(), which also connects their signals, so the handlers can rely on the widget
 * pointers. Pictures arrive by dialog or by drop and are held in pictureBox_; save() and copy()
 * refuse to run while it is empty. Both raise the window before they capture the design area,
 * because the capture reads the screen where it can. Show events, move events and a timer keep the
 * outer size right.
 */
#include "newsspoof/composerwindow.h"

#include "newsspoof/core/bmpfile.h"
#include "newsspoof/core/dropextension.h"
#include "newsspoof/core/picturefile.h"
#include "newsspoof/core/savepath.h"
#include "newsspoof/core/texts.h"
#include "newsspoof/core/timetext.h"
#include "newsspoof/core/windowgeometry.h"
#include "newsspoof/coverlabel.h"
#include "newsspoof/picturebox.h"
#include "newsspoof/presslabel.h"
#include "skin/dialogs.h"
#include "skin/pictureformat.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

namespace tamberlo::newsspoof {
namespace {

// Changes a copy of the widget's own palette, so the other colour roles stay as they were.
void setTextColour(QWidget* w, const QColor& colour) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, colour);
    w->setPalette(palette);
}

// Sizes are in pixels because the labels have fixed pixel geometry; a point size would vary with
// the screen's resolution.
QFont pixelFont(const QFont& base, int pixels, bool bold, bool italic = false) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QLabel* stretchedPicture(QWidget* parent, const QString& resource, const QRect& geometry,
                         const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    // The picture fills the given rectangle exactly, so its proportions follow the geometry and
    // not the file.
    label->setScaledContents(true);
    label->setPixmap(QPixmap::fromImage(skinpaint::readPictureFile(resource)));
    return label;
}

PressLabel* caption(QWidget* parent, const QRect& geometry, const QString& name,
                    const QColor& colour) {
    auto* label = new PressLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    // Whatever the user types is shown as typed, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(texts::captionPlaceholder);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFont(pixelFont(label->font(), 29, true));
    setTextColour(label, colour);
    return label;
}

} // namespace

ComposerWindow::ComposerWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      clock_([] { return QTime::currentTime(); }) {
    setObjectName(QStringLiteral("composerWindow"));
    setWindowTitle(texts::windowTitle);
    // No frame is known yet, so the whole outer size serves as client size until
    // fitToOuterSizeAndCentre() takes the frame off.
    setFixedSize(kOuterWindowSize);
    move(50, 50);
    buildLayout();

    frameWatch_ = new QTimer(this);
    frameWatch_->setInterval(100);
    connect(frameWatch_, &QTimer::timeout, this, [this] {
        fitToOuterSizeAndCentre();
        // 30 checks at 100 ms make about three seconds, after which only move events and a new
        // show look at the frame.
        if (++frameChecks_ >= 30)
            frameWatch_->stop();
    });
}

void ComposerWindow::buildLayout() {
    group_ = new QGroupBox(texts::designGroup, this);
    group_->setObjectName(QStringLiteral("designGroup"));
    group_->setGeometry(8, 8, 632, 496);

    // The save button sits in the button row of the group box but belongs to
    // the window, so it has to lie above the box.
    saveButton_ = new QPushButton(texts::saveButton, this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    // These are window coordinates. With the group box at (8, 8), this is (120, 464) inside it,
    // between the copy button, which ends at x 112, and the screenshot button, which starts at
    // 232.
    saveButton_->setGeometry(128, 472, 104, 24);
    saveButton_->raise();

    copyButton_ = new QPushButton(texts::copyButton, group_);
    copyButton_->setObjectName(QStringLiteral("copyButton"));
    copyButton_->setGeometry(8, 464, 104, 24);
    screenshotButton_ = new QPushButton(texts::screenshotButton, group_);
    screenshotButton_->setObjectName(QStringLiteral("screenshotButton"));
    screenshotButton_->setGeometry(232, 464, 104, 24);
    exitButton_ = new QPushButton(texts::exitButton, group_);
    exitButton_->setObjectName(QStringLiteral("exitButton"));
    exitButton_->setGeometry(344, 464, 104, 24);

    statusLabel_ = new QLabel(texts::welcome, group_);
    statusLabel_->setObjectName(QStringLiteral("statusLabel"));
    statusLabel_->setGeometry(464, 464, 160, 24);
    statusLabel_->setTextFormat(Qt::PlainText);
    statusLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColour(statusLabel_, Qt::red);

    // The design area: the template at natural size and everything on it.
    templateBox_ = new QLabel(group_);
    templateBox_->setObjectName(QStringLiteral("templateBox"));
    templateBox_->setGeometry(8, 16, 616, 440);
    templateBox_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    templateBox_->setPixmap(
        QPixmap::fromImage(skinpaint::readPictureFile(QStringLiteral(":/skorrin/template.jpg"))));

    pictureBox_ = new PictureBox(templateBox_);
    pictureBox_->setObjectName(QStringLiteral("pictureBox"));
    pictureBox_->setGeometry(7, 60, 281, 209);
    pictureBox_->setAcceptDrops(true);

    // A child of the picture box that covers nearly all of it, so it takes presses and drops until
    // it is hidden. That is why both widgets are connected to the picture handlers below.
    coverLabel_ = new CoverLabel(pictureBox_);
    coverLabel_->setObjectName(QStringLiteral("coverLabel"));
    coverLabel_->setGeometry(1, 3, 279, 205);
    coverLabel_->setText(texts::coverText);
    coverLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    coverLabel_->setWordWrap(true);
    coverLabel_->setFont(pixelFont(coverLabel_->font(), 24, false, true));
    setTextColour(coverLabel_, Qt::red);
    coverLabel_->setAcceptDrops(true);

    stripA_ = stretchedPicture(templateBox_, QStringLiteral(":/skorrin/strip_a.bmp"),
                               QRect(128, 350, 344, 45), QStringLiteral("captionAStrip"));
    stripB_ = stretchedPicture(templateBox_, QStringLiteral(":/skorrin/strip_b.bmp"),
                               QRect(122, 395, 494, 45), QStringLiteral("captionBStrip"));
    clockBlock_ = stretchedPicture(templateBox_, QStringLiteral(":/skorrin/clock_block.bmp"),
                                   QRect(24, 397, 96, 32), QStringLiteral("clockBlock"));

    // Created after the pictures, so drawn over them.
    captionA_ = caption(templateBox_, QRect(128, 352, 488, 40), QStringLiteral("captionA"),
                        QColor(255, 255, 0));
    // This caption is a child of its strip, so its position is relative to (122, 395). It lands at
    // (128, 400) in the template, with the same left edge as captionA_.
    captionB_ = caption(stripB_, QRect(6, 5, 488, 40), QStringLiteral("captionB"), Qt::white);

    timeLabel_ = new PressLabel(templateBox_);
    timeLabel_->setObjectName(QStringLiteral("timeLabel"));
    timeLabel_->setGeometry(8, 400, 112, 32);
    timeLabel_->setTextFormat(Qt::PlainText);
    timeLabel_->setText(texts::timePlaceholder);
    timeLabel_->setAlignment(Qt::AlignCenter);
    timeLabel_->setFont(pixelFont(timeLabel_->font(), 20, true));
    setTextColour(timeLabel_, Qt::white);

    modeMenu_ = new QMenu(this);
    modeMenu_->setObjectName(QStringLiteral("pictureModeMenu"));
    const std::pair<QString, DisplayMode> modes[] = {{texts::modeCentre, DisplayMode::Centre},
                                                     {texts::modeStretch, DisplayMode::Stretch},
                                                     {texts::modeTopLeft, DisplayMode::TopLeft}};
    for (const auto& [text, mode] : modes) {
        // A lambda cannot capture a structured binding in C++17, so the mode is copied into a
        // plain variable first. The lambda keeps that value after the loop ends.
        const DisplayMode chosen = mode;
        connect(modeMenu_->addAction(text), &QAction::triggered, this,
                [this, chosen] { pictureBox_->setDisplayMode(chosen); });
    }

    // The cover reacts to the left button only; the mode menu opens from the picture box itself.
    connect(coverLabel_, &PressLabel::pressed, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            addPictureByDialog();
    });
    connect(pictureBox_, &PictureBox::pressed, this,
            [this](Qt::MouseButton button, QPoint globalPos) {
                if (button == Qt::LeftButton)
                    addPictureByDialog();
                else if (button == Qt::RightButton)
                    showModeMenu(globalPos);
            });
    // Both drops take the same path; the flag only selects the title of the refusal message.
    connect(coverLabel_, &PressLabel::filesDropped, this,
            [this](const QString& text) { takeDroppedFiles(text, true); });
    connect(pictureBox_, &PictureBox::filesDropped, this,
            [this](const QString& text) { takeDroppedFiles(text, false); });
    connect(captionA_, &PressLabel::pressed, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            editCaption(captionA_, texts::captionPrompt, texts::messageTitle);
    });
    connect(captionB_, &PressLabel::pressed, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            editCaption(captionB_, texts::captionBPrompt, QString());
    });
    connect(timeLabel_, &PressLabel::pressed, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            refreshTime();
    });

    connect(saveButton_, &QPushButton::clicked, this, &ComposerWindow::save);
    connect(copyButton_, &QPushButton::clicked, this, &ComposerWindow::copy);
    connect(screenshotButton_, &QPushButton::clicked, this, &ComposerWindow::announceScreenshot);
    // Leaving by the button goes through close(), so closeEvent() runs and closed() is emitted
    // just as for the close box.
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);
}

// The window keeps no copy of the picture data or the mode; pictureBox_ is the one place that
// holds them.
QByteArray ComposerWindow::pictureData() const {
    return pictureBox_->pictureData();
}

DisplayMode ComposerWindow::displayMode() const {
    return pictureBox_->displayMode();
}

// The outer size is fixed; the client area is what remains inside the
// window manager's frame, which is known only once the window is mapped.
void ComposerWindow::fitToOuterSizeAndCentre() {
    // Each margin is the distance between the client edge and the frame edge. A client area at
    // (51, 80) in a frame at (50, 50) gives left 1 and top 30. Before the window has a frame, all
    // four are 0.
    const QMargins frame(geometry().left() - frameGeometry().left(),
                         geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(),
                         frameGeometry().bottom() - geometry().bottom());
    // An unchanged frame ends the call here. Without this, every move by the user would put the
    // window back in the centre, since moveEvent() calls this method too.
    if (fitted_ && frame == fittedFrame_)
        return;
    // Recorded before the resize and move below, because the move can bring moveEvent() back into
    // this method.
    fitted_ = true;
    fittedFrame_ = frame;
    setFixedSize(clientSizeForOuter(kOuterWindowSize, frame));
    // move() places the frame's corner, not the client area's, so the centring uses the outer
    // size.
    if (QScreen* s = screen())
        move(centredTopLeft(s->availableGeometry(), kOuterWindowSize));
}

void ComposerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitToOuterSizeAndCentre();
    // The window manager puts its frame around the window a little later,
    // and need not move the window when it does, so there may be no event
    // telling: the frame is looked at again for a few seconds.
    frameChecks_ = 0;
    frameWatch_->start();
}

void ComposerWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Moves that come before the first fit, such as the one from the constructor's move(), are
    // left alone; showEvent() does the first fit.
    if (fitted_)
        fitToOuterSizeAndCentre();
}

void ComposerWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // Listeners run while the window is still up, since Qt hides it only after this handler
    // returns.
    emit closed();
}

// Loads the chosen file into the picture box, brings the time up to date and uncovers the box. If
// no path has ever been confirmed, the box gets empty data and the cover comes back.
void ComposerWindow::addPictureByDialog() {
    // The dialog keeps the last confirmed path; cancelling reuses it.
    const QString chosen = dialogs().openFileName(this, texts::openFilter);
    if (!chosen.isEmpty())
        lastConfirmedPath_ = chosen;
    const QString path = lastConfirmedPath_;

    // The file is read again even when the dialog was cancelled, so changes made to it on disk are
    // picked up.
    pictureBox_->setPictureData(path.isEmpty() ? QByteArray() : readPictureFile(path));
    refreshTime();
    coverLabel_->hide();
    if (!path.isEmpty()) {
        setWindowTitle(texts::titleWithFile + path + QLatin1Char(')'));
        dialogs().plainMessage(texts::modeHint, texts::messageTitle, PlainIcon::Information);
    } else {
        coverLabel_->show();
    }
}

void ComposerWindow::takeDroppedFiles(const QString& text, bool onCoverLabel) {
    // The check comes before anything is changed, so a refused drop leaves the current picture,
    // title and cover as they were.
    if (!isSupportedDropExtension(droppedExtension(text, QDir::separator()))) {
        dialogs().plainMessage(texts::unsupportedDrop,
                               onCoverLabel ? texts::messageTitle : QString(),
                               PlainIcon::Information);
        return;
    }
    pictureBox_->setPictureData(readPictureFile(text));
    setWindowTitle(texts::titleWithFile + text + QLatin1Char(')'));
    coverLabel_->hide();
}

void ComposerWindow::showModeMenu(QPoint globalPos) {
    // popup() returns at once; the choice arrives later through the actions connected in
    // buildLayout().
    modeMenu_->popup(globalPos + QPoint(3, 3));
}

void ComposerWindow::editCaption(QLabel* label, const QString& prompt, const QString& title) {
    // The time is renewed before the dialog opens, so it changes even if no text is entered.
    refreshTime();
    const std::optional<QString> entered = dialogs().inputText(this, prompt, title, label->text());
    // No value leaves the caption alone, while an empty string is a value and clears it.
    if (entered)
        label->setText(*entered);
}

void ComposerWindow::refreshTime() {
    QFont font = timeLabel_->font();
    // A point size replaces the 20-pixel size set in buildLayout(); bold survives because the font
    // is copied from the label.
    font.setPointSize(26);
    timeLabel_->setFont(font);
    timeLabel_->setText(timeText(clock_()));
}

void ComposerWindow::raiseWithoutActivating() {
    // Restacking alone does not take the focus. Painting at once puts the
    // newly uncovered parts on the screen before anything reads it back.
    raise();
    repaint();
    // A window manager restacks in its own time: until it has, the screen
    // still shows whatever covered the window. Waiting ends as soon as the
    // screen shows what the design area draws, and is bounded in case
    // something the window manager keeps above stays there.
    if (!screenCanBeRead())
        return;
    // Taken once, before the loop, as the image the screen has to match.
    const QImage drawn = drawnDesignArea();
    QElapsedTimer waited;
    waited.start();
    // The comparison is exact in size and pixels, so one differing pixel keeps the wait going.
    // After kRestackWaitMs the method returns without a match and the caller captures anyway.
    while (screenDesignArea() != drawn && waited.elapsed() < kRestackWaitMs) {
        // Clicks and keys stay queued, so the user cannot start a second save or copy from inside
        // this loop, while paint events still get through.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(10);
    }
}

// Has to be true before screenDesignArea() is called, because that method uses screen() without a
// check of its own.
bool ComposerWindow::screenCanBeRead() const {
    return screen() && QGuiApplication::platformName() != QLatin1String("offscreen") && isVisible();
}

QImage ComposerWindow::drawnDesignArea() const {
    // grab() renders the box with its children even if other windows cover it. On a scaled display
    // the result has more pixels than the box has units, so it is brought back to the box's size.
    return templateBox_->grab()
        .toImage()
        .scaled(templateBox_->size())
        .convertToFormat(QImage::Format_RGB32);
}

QImage ComposerWindow::screenDesignArea() const {
    const QSize size = templateBox_->size();
    // grabWindow() counts from the window's own corner, while the box is nested in the group box,
    // so its origin is mapped up to the window.
    const QPoint at = templateBox_->mapTo(this, QPoint(0, 0));
    return screen()
        ->grabWindow(winId(), at.x(), at.y(), size.width(), size.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage ComposerWindow::captureDesignArea() {
    QImage shot;
    if (screenCanBeRead())
        shot = screenDesignArea();
    // Without a screen to read from, the widgets draw themselves.
    if (shot.size() != templateBox_->size())
        shot = drawnDesignArea();
    return shot;
}

void ComposerWindow::save() {
    if (pictureBox_->pictureData().isEmpty()) {
        dialogs().plainMessage(texts::noPictureToSave, texts::messageTitle, PlainIcon::Error);
        return;
    }
    const QString chosen = dialogs().saveFileName(this, texts::saveFilter);
    if (chosen.isEmpty())
        return;
    // Only after the file dialog has closed, as the dialog may have covered the design area that
    // is about to be read.
    raiseWithoutActivating();
    const QString path = savePathWithJpg(chosen);
    if (!writePictureFile(path, bmpFileBytes(captureDesignArea()))) {
        dialogs().plainMessage(texts::saveFailed, texts::messageTitle, PlainIcon::Error);
        return;
    }
    // Reached only once the file has been written; the earlier returns leave the status text
    // unchanged.
    statusLabel_->setText(texts::saving);
}

void ComposerWindow::copy() {
    if (pictureBox_->pictureData().isEmpty()) {
        dialogs().plainMessage(texts::noPictureToCopy, QString(), PlainIcon::Error);
        return;
    }
    // Same order as in save(): the window has to be on top before its pixels are read.
    raiseWithoutActivating();
    QGuiApplication::clipboard()->setImage(captureDesignArea());
    statusLabel_->setText(texts::copying);
}

void ComposerWindow::announceScreenshot() {
    dialogs().plainMessage(texts::notAvailable, texts::notAvailableTitle, PlainIcon::Information);
}

} // namespace tamberlo::newsspoof
