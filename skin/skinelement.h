#pragma once

#include "skin/elementkind.h"

#include <QWidget>

namespace tamberlo {

class SkinWindow;

// Base of every skinned element. It tracks the hover and pressed state and
// reports clicked, double-clicked, pressed, released, entered and left (left
// mouse button) to the skin window that holds it, whichever parent it has.
class SkinElement : public QWidget {
    Q_OBJECT
public:
    ElementKind kind() const { return kind_; }
    bool isHovered() const { return hovered_; }
    bool isPressed() const { return pressed_; }
    // The skin window this element is drawn on; nullptr while not in one.
    SkinWindow* host() const;

    // Simulates a full left click: pressed, released, clicked.
    void click();
    // Does what a double-click does: reports it to the element and the host.
    void doubleClick();

signals:
    void clicked();
    void doubleClicked();

protected:
    SkinElement(ElementKind kind, QWidget* parent);

    // Hooks for subclasses; the base has already updated the state.
    virtual void handleClick() {}
    virtual void handleDoubleClick() {}
    // Elements that follow the mouse (lists) consume presses for themselves.
    virtual bool dragsWindowFromTitleBar() const;
    // Where the keyboard focus mark goes while the element has the focus;
    // an empty rectangle draws none.
    virtual QRectF focusMarkRect() const;

    bool event(QEvent* event) override;
    // Enter and Space click an element that takes the focus from Tab.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    ElementKind kind_;
    bool hovered_ = false;
    bool pressed_ = false;
    bool dragging_ = false;
    QPoint pressGlobal_;
};

} // namespace tamberlo
