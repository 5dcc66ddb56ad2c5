/*
 * Wraps a styled QMenu whose entries are addressed by position. The add methods append an action
 * and return the new count, which is that entry's 1-based position; the other item methods look
 * the action up again through actionAt, which gives null outside the range, so a bad position is
 * ignored or yields a false or empty answer. Nothing here removes entries, which keeps positions
 * stable.
 */
#include "skin/popupmenu.h"

#include "skin/painting.h"

#include <QCursor>
#include <QMenu>
#include <QPixmap>

namespace tamberlo {

namespace {

// The 30px left padding of items leaves room for the icon, and the separator's left margin matches
// it, so the line starts where the text does.
const char* const MenuStyle =
    "QMenu { background: #fbfcfe; border: 1px solid #8ea8c8; padding: 3px 0; }"
    "QMenu::item { padding: 5px 26px 5px 30px; color: #1f1f1f; background: transparent; }"
    "QMenu::item:selected { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
    " stop:0 #e3efff, stop:1 #cfe2fb); color: #0b3d91; }"
    "QMenu::item:disabled { color: #a0a0a0; }"
    "QMenu::item:disabled:selected { background: #eef1f5; }"
    "QMenu::icon { padding-left: 8px; }"
    "QMenu::separator { height: 1px; background: #d8e0ea; margin: 4px 8px 4px 30px; }"
    "QMenu::right-arrow { width: 8px; height: 8px; margin-right: 8px; }";

QIcon iconFrom(const QByteArray& bytes) {
    const QImage image = skinpaint::decodePicture(bytes);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QMenu* makeMenu() {
    auto* menu = new QMenu;
    menu->setStyleSheet(QString::fromLatin1(MenuStyle));
    menu->setFont(skinpaint::font(12));
    // By default QMenu hides leading and trailing separators and merges adjacent ones; here each
    // one added stays visible.
    menu->setSeparatorsCollapsible(false);
    return menu;
}

} // namespace

PopupMenu::PopupMenu(QObject* parent) : QObject(parent), menu_(makeMenu()) {
}

PopupMenu::~PopupMenu() {
    // The menu was made without a parent, so nothing else deletes it.
    delete menu_;
}

int PopupMenu::addItem(const QString& text, const QByteArray& picture,
                       std::function<void()> action) {
    QAction* a = menu_->addAction(iconFrom(picture), text);
    const int position = itemCount();
    // The position is captured by value. The item's own action runs before the signal, which is
    // emitted even when no action was given.
    connect(a, &QAction::triggered, this, [this, position, action] {
        if (action)
            action();
        emit triggered(position);
    });
    return position;
}

int PopupMenu::addSeparator() {
    menu_->addSeparator();
    return itemCount();
}

int PopupMenu::addSubmenu(const QString& text, PopupMenu* submenu, const QByteArray& picture) {
    // The action returned belongs to the submenu itself, so the text and icon set here are the
    // submenu's own. Destroying the submenu takes its entry out of this menu and shifts the later
    // positions down by one.
    QAction* a = menu_->addMenu(submenu->menu());
    a->setText(text);
    a->setIcon(iconFrom(picture));
    return itemCount();
}

int PopupMenu::itemCount() const {
    return int(menu_->actions().size());
}

QAction* PopupMenu::actionAt(int position) const {
    const QList<QAction*> actions = menu_->actions();
    return position >= 1 && position <= actions.size() ? actions[position - 1] : nullptr;
}

bool PopupMenu::isSeparator(int position) const {
    QAction* a = actionAt(position);
    return a && a->isSeparator();
}

void PopupMenu::setItemEnabled(int position, bool enabled) {
    if (QAction* a = actionAt(position))
        a->setEnabled(enabled);
}

bool PopupMenu::isItemEnabled(int position) const {
    QAction* a = actionAt(position);
    return a && a->isEnabled();
}

void PopupMenu::setItemText(int position, const QString& text) {
    if (QAction* a = actionAt(position); a && !a->isSeparator())
        a->setText(text);
}

QString PopupMenu::itemText(int position) const {
    QAction* a = actionAt(position);
    return a ? a->text() : QString();
}

void PopupMenu::trigger(int position) {
    QAction* a = actionAt(position);
    // Entries that open a submenu are skipped too, as they have nothing to run.
    if (a && !a->isSeparator() && a->isEnabled() && !a->menu())
        a->trigger();
}

void PopupMenu::popupAtCursor() {
    popup(QCursor::pos());
}

void PopupMenu::popup(QPoint screenPos) {
    menu_->popup(screenPos);
}

bool PopupMenu::isVisible() const {
    return menu_->isVisible();
}

void PopupMenu::close() {
    menu_->close();
}

} // namespace tamberlo
