/*
 * Turns mouse presses and file drops on a label into signals and leaves the reaction to the
 * receiver. Qt delivers drag and drop events only after setAcceptDrops(true), which the
 * constructor does not call.
 */
#include "newsspoof/presslabel.h"

#include "newsspoof/filedrop.h"

#include <QDropEvent>
#include <QMouseEvent>

namespace tamberlo::newsspoof {

PressLabel::PressLabel(QWidget* parent) : QLabel(parent) {
}

void PressLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit pressed(event->button(), event->globalPosition().toPoint());
}

void PressLabel::dragEnterEvent(QDragEnterEvent* event) {
    acceptsFileDrag(event);
}

void PressLabel::dragMoveEvent(QDragMoveEvent* event) {
    acceptsFileDrag(event);
}

void PressLabel::dropEvent(QDropEvent* event) {
    const QString text = takeFileDrop(event);
    if (!text.isEmpty())
        emit filesDropped(text);
}

} // namespace tamberlo::newsspoof
