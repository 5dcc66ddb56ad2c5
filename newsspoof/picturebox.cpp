/*
 * Shows a picture from its file bytes and reports presses and drops as signals. New data, a new
 * mode and a resize all lead to decodeShown(), which rebuilds picture_ from data_, and painting
 * uses only that cached image. A drop merely emits its text; the data changes through
 * setPictureData() alone.
 */
#include "newsspoof/picturebox.h"

#include "newsspoof/core/picturedecode.h"
#include "newsspoof/filedrop.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tamberlo::newsspoof {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
}

void PictureBox::setPictureData(const QByteArray& data) {
    data_ = data;
    decodeShown();
}

// The cached image is scaled or clipped for one mode, so it has to be decoded again here.
void PictureBox::setDisplayMode(DisplayMode mode) {
    mode_ = mode;
    decodeShown();
}

void PictureBox::decodeShown() {
    // Only what the box shows is decoded, so a photo of many megapixels
    // takes no more memory than the box itself.
    picture_ = decodeShownPicture(data_, mode_, clientRect().size());
    update();
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    decodeShown();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    paintPicture(painter, clientRect(), picture_, mode_);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so without the adjustment
    // the right and bottom edges would be cut off.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit pressed(event->button(), event->globalPosition().toPoint());
}

void PictureBox::dragEnterEvent(QDragEnterEvent* event) {
    acceptsFileDrag(event);
}

void PictureBox::dragMoveEvent(QDragMoveEvent* event) {
    acceptsFileDrag(event);
}

void PictureBox::dropEvent(QDropEvent* event) {
    const QString text = takeFileDrop(event);
    if (!text.isEmpty())
        emit filesDropped(text);
}

} // namespace tamberlo::newsspoof
