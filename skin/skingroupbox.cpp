/*
 * Draws a one-pixel border, broken at the top by the caption if there is one, and takes in child
 * elements. The setters store a value and ask for a repaint, and the gap is measured anew in each
 * paintEvent().
 */
#include "skin/skingroupbox.h"

#include "skin/painting.h"

#include <QPainter>

namespace tamberlo {

SkinGroupBox::SkinGroupBox(const QString& caption, QWidget* parent)
    : SkinElement(ElementKind::GroupBox, parent), caption_(caption) {
    setFont(skinpaint::font(12));
}

void SkinGroupBox::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void SkinGroupBox::setBorderColour(quint32 argb) {
    border_ = argb;
    update();
}

void SkinGroupBox::setCaptionColour(quint32 argb) {
    captionColour_ = argb;
    update();
}

void SkinGroupBox::addElement(QWidget* element) {
    // setParent() hides a widget and moves it to (0, 0), so position and visibility are read first
    // and put back afterwards. The element must not be null.
    const QRect geometry = element->geometry();
    // isHidden() is the element's own flag; isVisible() would also be false merely because a
    // parent is not shown yet.
    const bool visible = !element->isHidden();
    element->setParent(this);
    element->setGeometry(geometry);
    element->setVisible(visible);
}

void SkinGroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QString caption = caption_.trimmed();
    const QFontMetrics fm(font());
    // The top edge runs through the middle of the caption: with a font height of 16 it lies at y =
    // 8.
    const int top = caption.isEmpty() ? 0 : fm.height() / 2;
    const QRect frame = rect().adjusted(0, top, -1, -1);
    p.setPen(skinpaint::colour(border_));
    if (caption.isEmpty()) {
        p.drawRect(frame);
        return;
    }
    // The top edge leaves a gap for the caption.
    const int captionLeft = 8;
    // Four pixels are left free on each side of the text: a caption 40 wide gives a gap from 8 to
    // 56, with the text from 12 to 52.
    const int captionWidth = fm.horizontalAdvance(caption_) + 8;
    p.drawLine(frame.topLeft(), QPoint(captionLeft, frame.top()));
    p.drawLine(QPoint(captionLeft + captionWidth, frame.top()), frame.topRight());
    p.drawLine(frame.topRight(), frame.bottomRight());
    p.drawLine(frame.bottomRight(), frame.bottomLeft());
    p.drawLine(frame.bottomLeft(), frame.topLeft());
    p.setFont(font());
    p.setPen(skinpaint::colour(captionColour_));
    p.drawText(QRect(captionLeft + 4, 0, captionWidth, fm.height()),
               Qt::AlignLeft | Qt::AlignVCenter, caption_);
}

} // namespace tamberlo
