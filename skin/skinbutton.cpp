/*
 * Draws and operates a push button with an optional picture beside its caption. Setters store a
 * value and ask for a repaint; paintEvent then works out the whole look afresh from the enabled,
 * pressed, hovered and focused states. Keyboard presses go through click(), and other keys go to
 * SkinElement.
 */
#include "skin/skinbutton.h"

#include "skin/accessibility.h"
#include "skin/painting.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace tamberlo {

SkinButton::SkinButton(const QString& caption, QWidget* parent)
    : SkinElement(ElementKind::Button, parent), caption_(caption) {
    setFocusPolicy(Qt::StrongFocus);
    setFont(skinpaint::font(12));
}

void SkinButton::setCaption(const QString& caption) {
    caption_ = caption;
    update();
    skinaccess::notify(this, QAccessible::NameChanged);
}

void SkinButton::setImage(const QByteArray& bytes) {
    image_ = skinpaint::decodePicture(bytes);
    update();
}

void SkinButton::setCaptionColour(quint32 argb) {
    captionColour_ = argb;
    update();
}

namespace {
// The caption as shown: "&Y" underlines Y, "&&" is an ampersand.
QString shownText(const QString& caption) {
    QString s = caption;
    // Doubled ampersands are parked as character 1 while the single ones are removed, then
    // restored: "A&&B &Yes" becomes "A&B Yes".
    s.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QChar(1), QLatin1Char('&'));
    return s;
}
} // namespace

QSize SkinButton::sizeHint() const {
    const QFontMetrics fm(font());
    // A 40 px caption needs 64 and gets the minimum of 72; with a 32 px wide picture, counted as
    // 18 plus a gap of 4, it needs 86.
    int w = fm.horizontalAdvance(shownText(caption_)) + 24;
    if (!image_.isNull())
        w += std::min(image_.width(), 18) + 4;
    return QSize(std::max(72, w), 26);
}

void SkinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset puts the 1 px border on pixel centres, so it is sharp and lies wholly
    // inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath face;
    face.addRoundedRect(r, 3, 3);

    // Dragging the pointer off a pressed button shows it raised again.
    const bool down = isPressed() && isHovered();
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    QColor border;
    if (!isEnabled()) {
        fill.setColorAt(0, QColor(245, 245, 245, 200));
        fill.setColorAt(1, QColor(232, 232, 232, 200));
        border = QColor(0, 0, 0, 50);
    } else if (down) {
        fill.setColorAt(0, QColor(196, 220, 244, 240));
        fill.setColorAt(1, QColor(214, 232, 250, 240));
        border = QColor(38, 110, 190);
    } else if (isHovered()) {
        fill.setColorAt(0, QColor(255, 255, 255, 250));
        fill.setColorAt(1, QColor(222, 238, 253, 250));
        border = QColor(64, 140, 220);
    } else {
        fill.setColorAt(0, QColor(255, 255, 255, 235));
        fill.setColorAt(1, QColor(234, 238, 243, 235));
        border = QColor(0, 0, 0, 80);
    }
    if (hasFocus() && isEnabled())
        border = QColor(38, 110, 190);
    p.fillPath(face, fill);
    p.setPen(QPen(border, 1));
    p.drawPath(face);

    // A caption of blanks counts as none, so the picture is centred by itself.
    const QString text = caption_.trimmed().isEmpty() ? QString() : caption_;
    const QFontMetrics fm(font());
    QSize icon;
    if (!image_.isNull()) {
        // Pictures are shrunk to fit but not enlarged: at height 26 the side is 20, so 40x20
        // becomes 20x10 while 16x16 keeps its size.
        const int side = std::min(height() - 6, 20);
        icon = image_.size().scaled(QSize(side, side), Qt::KeepAspectRatio);
        if (image_.width() <= side && image_.height() <= side)
            icon = image_.size();
    }
    // Measured without the mnemonic marks, since they take no room when drawn.
    const int textW = text.isEmpty() ? 0 : fm.horizontalAdvance(shownText(text));
    const int gap = (!icon.isEmpty() && textW) ? 4 : 0;
    const int total = icon.width() + gap + textW;
    // Centres picture and text as one group: in a width of 100, a 16 px picture, the gap of 4 and
    // 40 px of text start at 20, with the text at 40. A pressed button shifts both by one pixel
    // right and down.
    int x = (width() - total) / 2 + (down ? 1 : 0);
    const int yShift = down ? 1 : 0;
    if (!icon.isEmpty()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(QPoint(x, (height() - icon.height()) / 2 + yShift), icon), image_);
        x += icon.width() + gap;
    }
    if (textW) {
        // A colour value of 0 stands for the default dark ink; being disabled overrides either.
        QColor ink = captionColour_ ? skinpaint::colour(captionColour_) : QColor(0x22, 0x22, 0x22);
        if (!isEnabled())
            ink = QColor(0, 0, 0, 90);
        p.setFont(font());
        p.setPen(ink);
        p.drawText(QRect(x, yShift, textW + 2, height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text);
    }
}

void SkinButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Repeats from a held key are swallowed, so holding it clicks once.
        if (!event->isAutoRepeat())
            click();
        return;
    default:
        SkinElement::keyPressEvent(event);
    }
}

void SkinButton::focusInEvent(QFocusEvent* event) {
    // The border colour depends on focus, so gaining or losing it needs a repaint.
    update();
    SkinElement::focusInEvent(event);
}

void SkinButton::focusOutEvent(QFocusEvent* event) {
    update();
    SkinElement::focusOutEvent(event);
}

} // namespace tamberlo
