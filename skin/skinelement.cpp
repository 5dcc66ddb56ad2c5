/*
 * Turns Qt mouse, key, focus and paint events into the states and reports that skinned elements
 * share. A click runs in a fixed order: the host hears Pressed and Released, then the subclass
 * hook runs, then clicked() is emitted, and the host hears Clicked last. A press that grows into a
 * title-bar drag clears the pressed state, so its release makes no click. Handlers may delete the
 * element, which is why the mouse paths check it between steps.
 */
#include "skin/skinelement.h"

#include "skin/accessibility.h"
#include "skin/painting.h"
#include "skin/skinwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace tamberlo {

SkinElement::SkinElement(ElementKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    skinaccess::install();
}

SkinWindow* SkinElement::host() const {
    return SkinWindow::hostOf(this);
}

bool SkinElement::dragsWindowFromTitleBar() const {
    return true;
}

// Sends the reports of a real click but leaves pressed_ alone, so the element is not drawn as held
// down. The host is looked up again for each report, which therefore goes to the window that holds
// the element at that moment.
void SkinElement::click() {
    if (auto* h = host())
        h->reportElementEvent(this, SkinWindow::ElementEvent::Pressed);
    if (auto* h = host())
        h->reportElementEvent(this, SkinWindow::ElementEvent::Released);
    handleClick();
    emit clicked();
    if (auto* h = host())
        h->reportElementEvent(this, SkinWindow::ElementEvent::Clicked);
}

void SkinElement::doubleClick() {
    // The hook, a slot or the host may delete this element; the guarded pointer turns null then,
    // and the remaining steps are skipped.
    QPointer<SkinElement> self(this);
    handleDoubleClick();
    if (!self)
        return;
    emit doubleClicked();
    if (!self)
        return;
    if (auto* h = host())
        h->reportElementEvent(this, SkinWindow::ElementEvent::DoubleClicked);
}

QRectF SkinElement::focusMarkRect() const {
    return QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
}

bool SkinElement::event(QEvent* event) {
    // The base call runs paintEvent() first. A painter that a subclass opens there must be
    // finished by its return, because a second one is opened on the same widget below.
    const bool handled = QWidget::event(event);
    // The mark goes over whatever the element drew.
    if (event->type() == QEvent::Paint && hasFocus() && focusPolicy() != Qt::NoFocus) {
        const QRectF mark = focusMarkRect();
        if (!mark.isEmpty()) {
            QPainter painter(this);
            skinpaint::drawFocusMark(painter, mark);
        }
    }
    return handled;
}

void SkinElement::keyPressEvent(QKeyEvent* event) {
    const bool activates = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                           event->key() == Qt::Key_Space;
    // The keypad Enter key carries KeypadModifier, so that one is allowed; with Ctrl, Alt or Shift
    // held the key goes on to QWidget.
    if (activates && (focusPolicy() & Qt::TabFocus) &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        // Repeats are consumed without a click, so a held key clicks once.
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SkinElement::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void SkinElement::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void SkinElement::enterEvent(QEnterEvent* event) {
    // Set before the report, so the window already finds isHovered() true.
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
    if (auto* h = host())
        h->reportElementEvent(this, SkinWindow::ElementEvent::Entered);
}

void SkinElement::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
    if (auto* h = host())
        h->reportElementEvent(this, SkinWindow::ElementEvent::Left);
}

void SkinElement::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    dragging_ = false;
    pressGlobal_ = event->globalPosition().toPoint();
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    update();
    event->accept();
    // The window may react by hiding or deleting this element.
    if (auto* h = host())
        h->reportElementEvent(this, SkinWindow::ElementEvent::Pressed);
}

void SkinElement::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || dragging_ || !dragsWindowFromTitleBar())
        return;
    const QPoint global = event->globalPosition().toPoint();
    // Small jitter during a click must not start a drag. With a start distance of 10, a move by
    // (6, 5) counts as 11 and passes, while (4, 5) counts as 9 and does not.
    if ((global - pressGlobal_).manhattanLength() < QApplication::startDragDistance())
        return;
    SkinWindow* h = host();
    // The place of the press decides, not where the pointer is now: a press below the bar that is
    // pulled onto it does not move the window.
    if (!h || !h->titleBarRect().contains(h->mapFromGlobal(pressGlobal_)))
        return;
    // A plain element lying on the title bar moves the window like the bar.
    dragging_ = true;
    pressed_ = false;
    update();
    h->beginTitleDrag(pressGlobal_);
}

void SkinElement::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Kept because the flag is cleared before the host is told, and the check further down still
    // needs it.
    const bool wasPressed = pressed_;
    pressed_ = false;
    dragging_ = false;
    update();
    QPointer<SkinElement> self(this);
    if (auto* h = host())
        h->reportElementEvent(this, SkinWindow::ElementEvent::Released);
    // No click follows when a drag took the press over or when the button comes up outside the
    // element, which lets the user back out of a click.
    if (!self || !wasPressed || !rect().contains(event->position().toPoint()))
        return;
    handleClick();
    if (!self)
        return;
    emit clicked();
    if (!self)
        return;
    if (auto* h = host())
        h->reportElementEvent(this, SkinWindow::ElementEvent::Clicked);
}

void SkinElement::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The second press of a double-click: count it as pressed again so that
    // its release completes a click as well.
    pressed_ = true;
    update();
    // Comes last, since its handlers may delete the element.
    doubleClick();
}

} // namespace tamberlo
