/*
 * Shows a text as a link and hands its target to openWebAddress() when clicked. The base calls
 * handleClick() for mouse and keyboard clicks alike, and targetOpened() passes the result on
 * before clicked() is emitted. Hover and press only alter the underline and the ink at paint time.
 */
#include "skin/skinhyperlink.h"

#include "platform/shell.h"
#include "skin/accessibility.h"
#include "skin/painting.h"

#include <QPainter>

namespace tamberlo {

SkinHyperlink::SkinHyperlink(const QString& text, QWidget* parent)
    : SkinElement(ElementKind::Hyperlink, parent), text_(text) {
    setFont(skinpaint::font(12));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void SkinHyperlink::setText(const QString& text) {
    text_ = text;
    update();
    // Sent after text_ is stored, so a screen reader that asks for the name in response gets the
    // new one.
    skinaccess::notify(this, QAccessible::NameChanged);
}

void SkinHyperlink::setTarget(const QString& address) {
    // The address is not drawn, so no repaint is needed.
    target_ = address;
}

void SkinHyperlink::setColour(quint32 argb) {
    colour_ = argb;
    update();
}

void SkinHyperlink::setTextEffect(int effect) {
    effect_ = effect;
    update();
}

void SkinHyperlink::setHandCursor(bool hand) {
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SkinHyperlink::handleClick() {
    const bool opened = openWebAddress(target_);
    emit targetOpened(target_, opened);
}

void SkinHyperlink::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f = font();
    f.setUnderline(isHovered());
    p.setFont(f);
    QColor ink = skinpaint::colour(colour_);
    // A keyboard click leaves isPressed() false, so it does not darken the ink.
    if (isPressed() && isHovered())
        ink = ink.darker(130);
    skinpaint::drawText(p, rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_,
                        ink, effect_);
}

} // namespace tamberlo
