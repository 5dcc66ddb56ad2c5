/*
 * Runs a frameless window that does its own painting, title-bar buttons, dragging and show and
 * close effects. Elements call reportElementEvent, which turns their events into signals, except
 * that title-button clicks go to titleButtonActivated. The style flags decide which buttons exist;
 * rebuildTitleButtons creates them and layoutTitleButtons places them again on each resize. One
 * timer drives both effects through animation_ and frame_. A close with fade-out passes through
 * closeEvent twice: the first pass asks the hook and starts the fade, and finishAnimation then
 * calls close() again with closeApproved_ set.
 */
#include "skin/skinwindow.h"

#include "skin/accessibility.h"
#include "skin/modalloops.h"
#include "skin/painting.h"
#include "skin/skinelement.h"
#include "skin/skintitlebutton.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <QtMath>

namespace tamberlo {

namespace {
constexpr int RevealFrames = 10;
constexpr int FadeFrames = 8;
constexpr int FadeDurationMs = 160;
// Title-bar buttons from the right.
constexpr int ButtonOrder[] = {titleflag::Close, titleflag::Maximise, titleflag::Minimise,
                               titleflag::Menu, titleflag::Appearance};
constexpr int ButtonHeight = 24;
constexpr int RightMargin = 4;

int buttonWidth(int number) {
    return number == titleflag::Close ? 34 : 28;
}
} // namespace

SkinWindow::SkinWindow(QWidget* owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint) {
    // Qt no longer clears the background with this attribute, so paintEvent must cover every
    // pixel; the opaque fill in paintSkin does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    skinaccess::install();
    animationTimer_ = new QTimer(this);
    connect(animationTimer_, &QTimer::timeout, this, &SkinWindow::animationStep);
    rebuildTitleButtons();
}

SkinWindow::~SkinWindow() {
    // The child widgets are still alive here, as they are deleted later by the QWidget destructor.
    // QObject::destroyed comes too late for listeners that still need them.
    emit windowDestroyed();
}

SkinWindow* SkinWindow::hostOf(const QWidget* widget) {
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
        if (auto* host = qobject_cast<SkinWindow*>(w))
            return host;
        // The search ends at the first top-level window, so a widget inside a separate dialog is
        // not assigned to the skin window that owns the dialog. The cast has to come first because
        // a SkinWindow is itself a window.
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

void SkinWindow::setSkin(const QByteArray& picture, std::optional<quint32> background) {
    pictureBytes_ = picture;
    picture_ = skinpaint::decodePicture(picture);
    // paintSkin compares only the size of this cache, so without the reset a new picture of the
    // same size would go on showing the old one.
    scaled_ = QImage();
    if (background)
        background_ = *background;
    for (auto* button : std::as_const(titleButtons_))
        button->setLightBackground(titleBarIsLight());
    update();
}

void SkinWindow::setSkinPicture(const QByteArray& picture) {
    setSkin(picture);
}

void SkinWindow::setBackgroundColour(quint32 argb) {
    // Going through setSkin decodes the stored picture again, but it also brings the buttons'
    // light flag in line with the new colour.
    setSkin(pictureBytes_, argb);
}

void SkinWindow::setOpacity(int alpha) {
    opacity_ = std::clamp(alpha, 0, 255);
    // While an effect runs the value is just stored: animationStep reads opacity_ on every frame
    // and finishAnimation applies it at the end.
    if (animation_ == Animation::None)
        setWindowOpacity(opacity_ / 255.0);
}

void SkinWindow::setStyleFlags(int flags) {
    styleFlags_ = flags;
    rebuildTitleButtons();
    update();
}

QRect SkinWindow::titleBarRect() const {
    return QRect(0, 0, width(), TitleBarHeight);
}

SkinTitleButton* SkinWindow::titleButton(int number) const {
    return titleButtons_.value(number, nullptr);
}

void SkinWindow::setTitleButtonTip(int number, const QString& tip) {
    // Kept even when the button does not exist, so that rebuildTitleButtons can give it to a
    // button created later.
    titleTips_[number] = tip;
    if (auto* button = titleButton(number))
        button->setToolTip(tip);
}

void SkinWindow::rebuildTitleButtons() {
    QList<int> wanted;
    // Made left to right, so that Tab reaches them in reading order.
    for (auto it = std::rbegin(ButtonOrder); it != std::rend(ButtonOrder); ++it)
        if (styleFlags_ & *it)
            wanted << *it;
    QList<int> present = titleButtons_.keys();
    // The hash has no order, and wanted runs from the highest flag to the lowest, so sorting
    // downwards makes the lists comparable. Minimise and close, for example, give 16, 4 on both
    // sides.
    std::sort(present.begin(), present.end(), std::greater<int>());
    if (present != wanted) {
        // The old buttons are deleted at once, so a pointer from titleButton() must not be kept
        // across a change of flags. An unchanged set skips this and keeps its buttons.
        qDeleteAll(titleButtons_);
        titleButtons_.clear();
        for (int number : wanted) {
            auto* button = new SkinTitleButton(number, this);
            button->setToolTip(titleTips_.value(number));
            // Children added to a window that is already visible stay hidden until they are shown
            // explicitly.
            button->show();
            titleButtons_.insert(number, button);
        }
    }
    for (auto* button : std::as_const(titleButtons_))
        button->setLightBackground(titleBarIsLight());
    layoutTitleButtons();
}

void SkinWindow::layoutTitleButtons() {
    // Absent buttons leave no gap. In a window 400 wide, close takes x 362 to 396; minimise then
    // starts at 334 without a maximise button and at 306 with one.
    int right = width() - RightMargin;
    for (int number : ButtonOrder) {
        SkinTitleButton* button = titleButtons_.value(number, nullptr);
        if (!button)
            continue;
        const int w = buttonWidth(number);
        button->setGeometry(right - w, 0, w, ButtonHeight);
        // Keeps the buttons above elements that were placed in the title band.
        button->raise();
        right -= w;
    }
}

bool SkinWindow::titleBarIsLight() const {
    // With a picture the bar counts as dark whatever the picture shows, which gives white glyphs
    // and title text with a halo.
    return picture_.isNull() && skinpaint::isLight(skinpaint::colour(background_));
}

void SkinWindow::reportElementEvent(SkinElement* element, ElementEvent event) {
    const ElementKind kind = element->kind();
    // Just the click is diverted; presses, releases and hover changes of title buttons still go
    // out through the signals below. The kind is what makes the static_cast valid.
    if (kind == ElementKind::TitleButton && event == ElementEvent::Clicked) {
        titleButtonActivated(static_cast<SkinTitleButton*>(element)->number());
        return;
    }
    switch (event) {
    case ElementEvent::Clicked:
        emit elementClicked(element, kind);
        break;
    case ElementEvent::DoubleClicked:
        emit elementDoubleClicked(element, kind);
        break;
    case ElementEvent::Pressed:
        emit elementPressed(element, kind);
        break;
    case ElementEvent::Released:
        emit elementReleased(element, kind);
        break;
    case ElementEvent::Entered:
        emit elementEntered(element, kind);
        break;
    case ElementEvent::Left:
        emit elementLeft(element, kind);
        break;
    }
}

void SkinWindow::titleButtonActivated(int number) {
    // Close, minimise and maximise are carried out here and return without emitting a click
    // signal. Other numbers emit elementClicked, if the button exists, and then
    // titleButtonClicked.
    switch (number) {
    case titleflag::Close:
        close();
        return;
    case titleflag::Minimise:
        showMinimized();
        return;
    case titleflag::Maximise:
        if (isMaximized())
            showNormal();
        else
            showMaximized();
        return;
    default:
        if (SkinTitleButton* button = titleButton(number))
            emit elementClicked(button, ElementKind::TitleButton);
        emit titleButtonClicked(number);
        return;
    }
}

void SkinWindow::paintSkin(QPainter& painter, const QRect& rect) const {
    QColor base = skinpaint::colour(background_);
    base.setAlpha(255); // the window itself is opaque; opacity is the window's
    painter.fillRect(rect, base);
    // Also protects the divisions below, as a null picture has width and height 0.
    if (picture_.isNull())
        return;
    // Cover the whole window, anchored at the top-left corner, so that a
    // picture made for the window is drawn 1:1 and any other fills it.
    const double sx = double(rect.width()) / picture_.width();
    const double sy = double(rect.height()) / picture_.height();
    // The larger factor wins, so nothing stays uncovered and the excess is clipped. A 400x300
    // picture in a 600x300 window is scaled by 1.5 to 600x450 and loses its lowest 150 rows.
    const double scale = std::max(sx, sy);
    painter.save();
    painter.setClipRect(rect);
    if (qFuzzyCompare(scale, 1.0)) {
        painter.drawImage(rect.topLeft(), picture_);
    } else {
        // Scaled once per size: every repaint of an element repaints the
        // skin under it.
        const QSize size(qCeil(picture_.width() * scale), qCeil(picture_.height() * scale));
        if (scaled_.size() != size)
            scaled_ = picture_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(rect.topLeft(), scaled_);
    }
    painter.restore();
}

void SkinWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSkin(painter, rect());

    const bool light = titleBarIsLight();
    int textX = 10;
    if (styleFlags_ & titleflag::Icon) {
        QIcon icon = windowIcon();
        if (!icon.isNull())
            painter.drawPixmap(7, 12, icon.pixmap(16, 16));
        // The indent follows the flag, not the icon: with the flag set and no icon, the title
        // still starts further right.
        textX = 28;
    }
    if (styleFlags_ & titleflag::Title) {
        painter.setFont(skinpaint::font(12, true));
        // Ends up as the left edge of the leftmost button. At width 400 with just a close button
        // it is 362, so a title with the icon flag gets x 29 and width 329, stopping 4 px short of
        // the button.
        int right = width() - RightMargin;
        for (auto* button : std::as_const(titleButtons_))
            right = std::min(right, button->x());
        // Placed exactly as a label at (textX, 10, ..., 20) draws, so that a window
        // that also puts its own title label there overprints the same glyphs.
        const QRect textRect(textX + 1, 10, std::max(0, right - textX - 5), 20);
        const QColor colour = light ? QColor(0x33, 0x33, 0x33) : QColor(255, 255, 255);
        skinpaint::drawText(painter, textRect,
                            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, windowTitle(),
                            colour, light ? 0 : texteffect::Halo);
    }
    // A hairline frame keeps the edge visible on any desktop.
    painter.setPen(light ? QColor(0, 0, 0, 70) : QColor(0, 0, 0, 110));
    // A 1 px pen draws a rectangle's right and bottom edges one pixel beyond its size, hence the
    // -1 to keep them inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SkinWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTitleButtons();
}

void SkinWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::WindowIconChange ||
        event->type() == QEvent::WindowStateChange) {
        if (auto* button = titleButton(titleflag::Maximise))
            button->update();
        update();
    }
    QWidget::changeEvent(event);
}

void SkinWindow::closeEvent(QCloseEvent* event) {
    // Must stay the first check: it lets the second pass after a fade skip the hook and the
    // closing signal, which have already run.
    if (closeApproved_) {
        event->accept();
        emit closed();
        return;
    }
    if (animation_ == Animation::FadeOut) {
        event->ignore(); // already on its way out
        return;
    }
    if (closeHook_ && !closeHook_()) {
        event->ignore();
        return;
    }
    emit closing();
    // A hidden or minimised window has nothing to fade, so it closes at once.
    if (closeEffect_ == windoweffect::FadeOut && isVisible() && !isMinimized()) {
        // The first pass refuses the event to keep the window on screen for the fade, so close()
        // returns false to its caller although the closing has begun.
        event->ignore();
        animation_ = Animation::FadeOut;
        frame_ = 0;
        animationTimer_->start(FadeDurationMs / FadeFrames);
        return;
    }
    event->accept();
    emit closed();
}

void SkinWindow::execModal(int effect, int durationMs) {
    // Set before the window is shown, because a change of modality on a visible window does not
    // take effect until it is shown again.
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &SkinWindow::closed, &loop, &QEventLoop::quit);
    // Ends the loop when the window is deleted without ever emitting closed.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    showWithEffect(effect, durationMs);
    // The lambda refers to loop, so this object is declared after it and is destroyed first.
    ModalLoop registered(this, [&loop] { loop.quit(); });
    loop.exec(QEventLoop::DialogExec);
}

void SkinWindow::showWithEffect(int effect, int durationMs) {
    if (effect != windoweffect::RevealFromTop || isVisible()) {
        show();
        return;
    }
    animation_ = Animation::Reveal;
    frame_ = 0;
    // The one-row mask and zero opacity are set before show(), so the full window does not flash
    // up ahead of the first frame.
    setMask(QRect(0, 0, width(), 1));
    setWindowOpacity(0.0);
    show();
    // The default 200 ms gives a step every 20 ms. Durations below 10 would divide to 0, which the
    // lower bound turns into 1 ms.
    animationTimer_->start(std::max(1, durationMs / RevealFrames));
}

bool SkinWindow::isAnimating() const {
    return animation_ != Animation::None;
}

void SkinWindow::animationStep() {
    ++frame_;
    if (animation_ == Animation::Reveal) {
        const double t = double(frame_) / RevealFrames;
        // Adding 0.5 rounds to the nearest row, and at least one row stays visible. For a height
        // of 250, frame 3 of 10 shows 75 rows.
        setMask(QRect(0, 0, width(), std::max(1, int(height() * t + 0.5))));
        setWindowOpacity(opacity_ / 255.0 * t);
        // Repaint: draws the newly revealed band and gets the new shape to
        // the display server even when nothing else is drawn.
        update();
        if (frame_ >= RevealFrames)
            finishAnimation();
    } else if (animation_ == Animation::FadeOut) {
        // Runs from 7/8 down to 0 and multiplies the window's own opacity, so a half-transparent
        // window fades from its own level.
        const double t = 1.0 - double(frame_) / FadeFrames;
        setWindowOpacity(opacity_ / 255.0 * std::max(0.0, t));
        update();
        if (frame_ >= FadeFrames)
            finishAnimation();
    } else {
        animationTimer_->stop();
    }
}

void SkinWindow::finishAnimation() {
    animationTimer_->stop();
    const Animation finished = animation_;
    // Reset before close() below, so that slots on closed find isAnimating() false and a
    // setOpacity call there takes effect directly.
    animation_ = Animation::None;
    if (finished == Animation::Reveal) {
        clearMask();
        setWindowOpacity(opacity_ / 255.0);
        update();
        return;
    }
    // The fade is over: let the approved close through, then get the
    // opacity back for a later show.
    closeApproved_ = true;
    const bool closed = close();
    // Cleared again so that a later close request, after the window has been shown once more, asks
    // the hook. This writes to the window after closed was emitted, so slots on that signal must
    // use deleteLater() rather than delete.
    closeApproved_ = false;
    if (closed)
        setWindowOpacity(opacity_ / 255.0);
}

void SkinWindow::beginTitleDrag(QPoint globalPos) {
    if (isMaximized())
        return;
    // There is no handle before the native window exists, and startSystemMove() returns false
    // where the platform cannot do the move.
    if (QWindow* handle = windowHandle(); handle && handle->startSystemMove())
        return;
    // No window manager move: follow the mouse ourselves.
    dragging_ = true;
    // Keeps the grabbed point under the mouse: a press at (500, 300) on a window at (480, 290)
    // stores (20, 10), and moving the mouse to (600, 400) puts the window at (580, 390).
    dragOffset_ = globalPos - frameGeometry().topLeft();
    // Moves and the release keep arriving when the mouse leaves the window; mouseReleaseEvent
    // gives the grab back.
    grabMouse();
}

void SkinWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && titleBarRect().contains(event->position().toPoint())) {
        beginTitleDrag(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void SkinWindow::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        move(event->globalPosition().toPoint() - dragOffset_);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void SkinWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        releaseMouse();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SkinWindow::keyPressEvent(QKeyEvent* event) {
    // Escape with a modifier is passed on to QWidget. The close() here takes the usual route
    // through closeEvent, so the hook can still refuse it.
    if (event->key() == Qt::Key_Escape && closesOnEscape_ && !event->modifiers()) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SkinWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // Without the maximise flag a double click on the title bar does not resize the window,
    // matching the absent button.
    if (event->button() == Qt::LeftButton && (styleFlags_ & titleflag::Maximise) &&
        titleBarRect().contains(event->position().toPoint())) {
        titleButtonActivated(titleflag::Maximise);
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace tamberlo
