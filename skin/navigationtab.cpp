/*
 * Draws and drives one tab of a row: a picture above a shadowed caption, with a plate behind them
 * when the tab is hovered or selected. A row has no object of its own; it is the set of
 * NavigationTab children of one parent. A click selects the tab and clears its siblings, and the
 * arrow keys focus and click the neighbour found by position. The look is set through setters that
 * store a value and request a repaint.
 */
#include "skin/navigationtab.h"

#include "skin/accessibility.h"
#include "skin/painting.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace tamberlo {

NavigationTab::NavigationTab(const QString& caption, QWidget* parent)
    : SkinElement(ElementKind::NavigationTab, parent), caption_(caption) {
    setFont(skinpaint::font(12));
    setCursor(Qt::PointingHandCursor);
    // The Tab key reaches the element, but a mouse click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
}

void NavigationTab::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void NavigationTab::setIcon(const QByteArray& bytes) {
    icon_ = skinpaint::decodePicture(bytes);
    update();
}

void NavigationTab::setCaptionColour(quint32 argb) {
    captionColour_ = argb;
    update();
}

void NavigationTab::setBold(bool bold) {
    bold_ = bold;
    setFont(skinpaint::font(12, bold));
    update();
}

void NavigationTab::setFacePicture(const QByteArray& bytes) {
    const QImage face = skinpaint::decodePicture(bytes);
    // The picture holds the hover face on the left and the selected face on the right, so it needs
    // at least two columns. At an odd width the right half gets the extra one: 101 splits into 50
    // and 51. Clearing both faces brings back the plate drawn in paintEvent.
    if (face.isNull() || face.width() < 2) {
        hoverFace_ = QImage();
        selectedFace_ = QImage();
    } else {
        const int half = face.width() / 2;
        hoverFace_ = face.copy(0, 0, half, face.height());
        selectedFace_ = face.copy(half, 0, face.width() - half, face.height());
    }
    update();
}

void NavigationTab::setSelected(bool selected) {
    // handleClick calls this on every sibling, so the early return keeps unchanged tabs from
    // repainting and notifying.
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
    QAccessible::State changed;
    // The flag says which state changed, not its new value; selected_ is already updated when the
    // notification goes out.
    changed.selected = true;
    skinaccess::notifyStateChanged(this, changed);
}

QList<NavigationTab*> NavigationTab::row() const {
    QList<NavigationTab*> tabs;
    if (QWidget* parent = parentWidget())
        tabs = parent->findChildren<NavigationTab*>(Qt::FindDirectChildrenOnly);
    else
        tabs << const_cast<NavigationTab*>(this);
    // Children come in parent order, which need not match the screen, so they are sorted by x;
    // tabs with equal x keep their order.
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](NavigationTab* a, NavigationTab* b) { return a->x() < b->x(); });
    return tabs;
}

void NavigationTab::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (!step) {
        SkinElement::keyPressEvent(event);
        return;
    }
    const QList<NavigationTab*> tabs = row();
    const int next = int(tabs.indexOf(this)) + step;
    // The row does not wrap: Left on the first tab gives -1 and does nothing.
    if (next < 0 || next >= tabs.size())
        return;
    NavigationTab* tab = tabs[next];
    tab->setFocus(Qt::TabFocusReason);
    tab->click();
}

QRectF NavigationTab::focusMarkRect() const {
    return QRectF(rect()).adjusted(4.5, 3.5, -4.5, -1.5);
}

void NavigationTab::handleClick() {
    if (QWidget* parent = parentWidget()) {
        for (auto* sibling : parent->findChildren<NavigationTab*>(Qt::FindDirectChildrenOnly))
            if (sibling != this)
                sibling->setSelected(false);
    }
    // Siblings are cleared first, so two tabs are not selected at once. setSelected itself leaves
    // siblings alone, so code that calls it directly must clear them.
    setSelected(true);
}

void NavigationTab::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const bool hover = isHovered() && !selected_;
    if (selected_ || hover) {
        const QImage& face = selected_ ? selectedFace_ : hoverFace_;
        if (!face.isNull()) {
            p.drawImage(rect(), face);
        } else {
            // Own faces: a light glass plate, stronger for the selected tab.
            QPainterPath plate;
            plate.addRoundedRect(QRectF(rect()).adjusted(3.5, 2.5, -3.5, -0.5), 5, 5);
            QLinearGradient g(0, 0, 0, height());
            g.setColorAt(0, QColor(255, 255, 255, selected_ ? 150 : 70));
            g.setColorAt(1, QColor(255, 255, 255, selected_ ? 60 : 25));
            p.fillPath(plate, g);
            p.setPen(QPen(QColor(255, 255, 255, selected_ ? 190 : 110), 1));
            p.drawPath(plate);
        }
    }
    const int captionH = 20;
    if (!icon_.isNull()) {
        // An 80x80 tab leaves room for 64x52, so a 64x64 icon shrinks to 52x52 and lands at x =
        // 14, y = 6. Smaller icons keep their size and are centred.
        const QSize room(width() - 16, height() - captionH - 8);
        QSize size = icon_.size();
        if (size.width() > room.width() || size.height() > room.height())
            size = size.scaled(room, Qt::KeepAspectRatio);
        // The icon sinks by one pixel while the tab is pressed with the pointer still over it.
        const int press = isPressed() && isHovered() ? 1 : 0;
        p.drawImage(QRect(QPoint((width() - size.width()) / 2,
                                 6 + (room.height() - size.height()) / 2 + press),
                          size),
                    icon_);
    }
    p.setFont(font());
    skinpaint::drawText(p, QRect(0, height() - captionH - 3, width(), captionH),
                        Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, caption_,
                        skinpaint::colour(captionColour_), texteffect::Shadow);
}

} // namespace tamberlo
