/*
 * Paints a text with an optional fill behind it, using the font, alignment, wrapping and effect
 * stored by the setters. Font changes rebuild the whole font from family, size and weight, so
 * changing one keeps the other two. It keeps the base's title-bar dragging, so a label lying there
 * moves the window.
 */
#include "skin/skinlabel.h"

#include "skin/accessibility.h"
#include "skin/painting.h"

#include <QPainter>

namespace tamberlo {

SkinLabel::SkinLabel(const QString& text, QWidget* parent)
    : SkinElement(ElementKind::Label, parent), text_(text) {
    setFont(skinpaint::font(pixelSize_, bold_, family_));
}

void SkinLabel::setText(const QString& text) {
    // Setting the same text again neither repaints nor makes a screen reader announce the name
    // once more.
    if (text == text_)
        return;
    text_ = text;
    update();
    skinaccess::notify(this, QAccessible::NameChanged);
}

void SkinLabel::setColour(quint32 argb) {
    colour_ = argb;
    update();
}

void SkinLabel::setBold(bool bold) {
    bold_ = bold;
    setFont(skinpaint::font(pixelSize_, bold_, family_));
    update();
}

void SkinLabel::setFontFace(const QString& family, int pixelSize) {
    family_ = family;
    // Zero and negative sizes fall back to 12 pixels.
    pixelSize_ = pixelSize > 0 ? pixelSize : 12;
    setFont(skinpaint::font(pixelSize_, bold_, family_));
    update();
}

void SkinLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void SkinLabel::setWordWrap(bool wrap) {
    wordWrap_ = wrap;
    update();
}

void SkinLabel::setBackgroundColour(quint32 argb) {
    background_ = argb;
    update();
}

void SkinLabel::setTextEffect(int effect) {
    effect_ = effect;
    update();
}

QSize SkinLabel::sizeHint() const {
    const QFontMetrics fm(font());
    // Measures the text without wrapping, even when word wrap is on. A text of 40 x 16 gives a
    // hint of 44 x 20.
    return fm.size(0, skinpaint::plainLines(text_)) + QSize(4, 4);
}

void SkinLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Filled before the check for an empty text, so a label without text still shows its
    // background.
    if (qAlpha(background_))
        p.fillRect(rect(), skinpaint::colour(background_));
    if (text_.isEmpty())
        return;
    p.setFont(font());
    int flags = int(alignment_);
    if (wordWrap_)
        flags |= Qt::TextWordWrap;
    skinpaint::drawText(p, rect().adjusted(1, 0, -1, 0), flags, text_, skinpaint::colour(colour_),
                        effect_);
}

} // namespace tamberlo
