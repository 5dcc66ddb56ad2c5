/*
 * Shows a balloon whose tail points at a screen position, and closes it on a timeout, on a click,
 * or when the window it follows stays hidden. The constructor starts the timer and calls layOut,
 * which settles size, side, tail position and window mask; bodyRect and outline derive the shape
 * from these for both mask and painting. After stayAbove, eventFilter shifts the balloon along
 * with that window and raises it again.
 */
#include "skin/balloontip.h"

#include "skin/accessibility.h"
#include "skin/messageicon.h"
#include "skin/painting.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace tamberlo {

// Balloons delete themselves on closing; the guarded pointer then becomes null by itself.
QPointer<BalloonTip> BalloonTip::current_;

namespace {
constexpr int TailHeight = 12;
constexpr int TailHalfWidth = 9;
constexpr int Radius = 6;
constexpr int Padding = 10;
constexpr int IconSide = 18;
constexpr int MaxTextWidth = 300;

int iconKind(int icon) {
    // Balloon icon numbers to the message icon kinds.
    switch (icon) {
    case 1:
        return 64;
    case 2:
        return 48;
    case 3:
        return 16;
    // Kind 0 means no icon: layOut then reserves no room for one and paintEvent draws none.
    default:
        return 0;
    }
}
} // namespace

BalloonTip* BalloonTip::showAt(QPoint screenPos, const QString& text, int icon, int timeoutMs) {
    if (current_)
        current_->close();
    auto* tip = new BalloonTip(screenPos, text, icon, timeoutMs);
    current_ = tip;
    tip->show();
    // Read out as it appears.
    skinaccess::notify(tip, QAccessible::Alert);
    return tip;
}

BalloonTip* BalloonTip::current() {
    return current_.data();
}

BalloonTip::BalloonTip(QPoint screenPos, const QString& text, int icon, int timeoutMs)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      anchor_(screenPos), text_(text), icon_(icon) {
    // The balloon is deleted after it closes, so a caller must not hold on to the plain pointer
    // that showAt returns.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    skinaccess::install();
    setFont(skinpaint::font(12));
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &QWidget::close);
    timer_->start(timeoutMs);
    // Comes after setFont, because the text is measured with the widget's font.
    layOut();
}

void BalloonTip::layOut() {
    const QSize textRect = skinpaint::textBlockSize(text_, font(), MaxTextWidth);
    // The 8 is the gap between icon and text. A text of 120 by 16 with an icon gives iconW 26, w
    // 168, bodyH 38 and h 50.
    const int iconW = iconKind(icon_) ? IconSide + 8 : 0;
    const int w = textRect.width() + iconW + 2 * Padding + 2;
    const int bodyH = std::max(textRect.height(), iconW ? IconSide : 0) + 2 * Padding;
    const int h = bodyH + TailHeight;

    // Below the point with the tail up, unless the screen ends there.
    QScreen* screen = QGuiApplication::screenAt(anchor_);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    // With h 50, an anchor at y 1000 and a screen area ending at 1039, 1050 does not fit, so the
    // balloon goes above the anchor with its top at 950.
    tailUp_ = anchor_.y() + h <= area.bottom();
    // The tail sits near the left end of the balloon, pointing at the anchor.
    int left = anchor_.x() - 24;
    // The inner max keeps the upper bound from falling below the lower one, as clamp requires; a
    // balloon wider than the screen starts at its left edge.
    left = std::clamp(left, area.left(), std::max(area.left(), area.right() - w));
    // Makes up for the shift at the screen's edge and keeps the tail off the rounded corners. With
    // w 168, an anchor at x 1900 and an area from 0 to 1919, left becomes 1751 and the tail sits
    // at 149, within 15 to 153.
    tailX_ = std::clamp(anchor_.x() - left, Radius + TailHalfWidth, w - Radius - TailHalfWidth);
    const int top = tailUp_ ? anchor_.y() : anchor_.y() - h;
    setGeometry(left, top, w, h);
    // Must follow setGeometry and the tail fields, since outline() reads the new width and height
    // as well as tailUp_ and tailX_.
    setMask(QRegion(outline().toFillPolygon().toPolygon(), Qt::WindingFill));
}

QPainterPath BalloonTip::outline() const {
    const QRectF body = bodyRect();
    QPainterPath path;
    path.addRoundedRect(body, Radius, Radius);
    QPainterPath tail;
    // The tail's base reaches one pixel into the body, so that the union is a single outline with
    // no border line across the joint.
    if (tailUp_) {
        tail.moveTo(tailX_ - TailHalfWidth, body.top() + 1);
        tail.lineTo(tailX_, 0.5);
        tail.lineTo(tailX_ + TailHalfWidth, body.top() + 1);
    } else {
        tail.moveTo(tailX_ - TailHalfWidth, body.bottom() - 1);
        tail.lineTo(tailX_, height() - 0.5);
        tail.lineTo(tailX_ + TailHalfWidth, body.bottom() - 1);
    }
    tail.closeSubpath();
    return path.united(tail);
}

// The half-pixel inset keeps the one-pixel border inside the window. At height 50 with the tail
// up, the body runs from 12.5 to 49.5.
QRectF BalloonTip::bodyRect() const {
    return tailUp_ ? QRectF(0.5, TailHeight + 0.5, width() - 1, height() - TailHeight - 1)
                   : QRectF(0.5, 0.5, width() - 1, height() - TailHeight - 1);
}

void BalloonTip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The window is shaped to the balloon (no compositor needed); the edge
    // pixels blend into the pale desk colour instead of the desktop.
    p.fillRect(rect(), QColor(233, 242, 252));
    const QRectF body = bodyRect();
    const QPainterPath path = outline();

    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, QColor(255, 255, 255));
    fill.setColorAt(1, QColor(233, 242, 252));
    p.setPen(QPen(QColor(76, 126, 186), 1));
    p.setBrush(fill);
    p.drawPath(path);

    QRect content = body.toRect().adjusted(Padding, Padding, -Padding, -Padding);
    if (const int kind = iconKind(icon_)) {
        drawMessageIcon(p, QRectF(content.left(), content.top(), IconSide, IconSide), kind);
        // Padding, icon side and gap must equal those in layOut, or the text would wrap at another
        // width than the one measured.
        content.setLeft(content.left() + IconSide + 8);
    }
    p.setFont(font());
    skinpaint::drawText(p, content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text_,
                        QColor(0x22, 0x22, 0x22), 0);
}

void BalloonTip::stayAbove(QWidget* window) {
    if (above_)
        above_->removeEventFilter(this);
    above_ = window;
    if (!window)
        return;
    // The starting point from which eventFilter works out how far the window has moved.
    abovePos_ = window->pos();
    window->installEventFilter(this);
    watchNativeWindow();
    raiseSoon();
}

// Expose events arrive at the native window, not the widget, so it needs a filter of its own. The
// handle may be null or be replaced later; WinIdChange calls this again.
void BalloonTip::watchNativeWindow() {
    QWindow* handle = above_ ? above_->windowHandle() : nullptr;
    if (handle == aboveHandle_)
        return;
    if (aboveHandle_)
        aboveHandle_->removeEventFilter(this);
    aboveHandle_ = handle;
    if (handle)
        handle->installEventFilter(this);
}

void BalloonTip::raiseSoon() {
    // After the window's own requests have gone out, so that the balloon's
    // raise is the later one.
    QTimer::singleShot(0, this, [this] {
        // The balloon may have been hidden or closed since the call was queued.
        if (isVisible())
            raise();
    });
}

bool BalloonTip::eventFilter(QObject* watched, QEvent* event) {
    if (above_ && watched == above_) {
        switch (event->type()) {
        case QEvent::Move:
            // The anchor moves by the same distance as the window: from (100, 100) to (130, 90)
            // adds (30, -10). layOut then runs in full, so the balloon may change sides near the
            // screen's end.
            anchor_ += above_->pos() - abovePos_;
            abovePos_ = above_->pos();
            layOut();
            raiseSoon();
            break;
        case QEvent::Hide:
            // Gone for good (to the tray, say), not just while its native
            // window is being replaced.
            QTimer::singleShot(0, this, [this] {
                if (!above_ || !above_->isVisible())
                    close();
            });
            break;
        case QEvent::WinIdChange:
            watchNativeWindow();
            raiseSoon();
            break;
        case QEvent::Show:
        case QEvent::WindowActivate:
        case QEvent::ZOrderChange:
            raiseSoon();
            break;
        default:
            break;
        }
    } else if (aboveHandle_ && watched == aboveHandle_ && event->type() == QEvent::Expose) {
        raiseSoon();
    }
    // The filter only watches: the events handled above still reach the window they were meant
    // for.
    return QWidget::eventFilter(watched, event);
}

void BalloonTip::mousePressEvent(QMouseEvent* event) {
    event->accept();
    close();
}

} // namespace tamberlo
