/*
 * Presents windows, group boxes, message boxes and balloons to assistive technology. A container
 * lists its child widgets in order, but gathers its navigation tabs under a single tab list node,
 * placed where the first tab stands. That node is created on first need and remembered by its
 * QAccessible id. Container and tab list work out their children afresh on each call, so widgets
 * that come or go need no bookkeeping here.
 */
#include "skin/accessiblecontainer.h"

#include "skin/balloontip.h"
#include "skin/navigationtab.h"
#include "skin/skingroupbox.h"
#include "skin/skinmessagebox.h"
#include "skin/skinwindow.h"

#include <QMenu>
#include <QWidget>
#include <QWindow>

namespace tamberlo::skinaccess {

namespace {

// The widgets a container shows as children, in order: those that are
// neither windows nor menus (Qt's own rule for widget children).
QList<QWidget*> childWidgets(const QWidget* holder) {
    QList<QWidget*> list;
    for (QObject* o : holder->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow() && !qobject_cast<QMenu*>(w))
            list << w;
    }
    return list;
}

class MessageBoxAccessible : public ContainerAccessible {
public:
    explicit MessageBoxAccessible(SkinMessageBox* box)
        : ContainerAccessible(box, QAccessible::AlertMessage), box_(box) {}
    // Kinds of text not handled here, the name among them, go to ContainerAccessible, which
    // supplies the window title.
    QString text(QAccessible::Text t) const override {
        // Read when it opens: the title as the name, the message as the text.
        if (t == QAccessible::Description || t == QAccessible::Value)
            return box_->text();
        return ContainerAccessible::text(t);
    }

private:
    SkinMessageBox* box_;
};

class BalloonAccessible : public QAccessibleWidget {
public:
    explicit BalloonAccessible(BalloonTip* tip)
        : QAccessibleWidget(tip, QAccessible::ToolTip), tip_(tip) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name || t == QAccessible::Description)
            return tip_->text();
        return QAccessibleWidget::text(t);
    }

private:
    BalloonTip* tip_;
};

} // namespace

ContainerAccessible::ContainerAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role) {
}

ContainerAccessible::~ContainerAccessible() {
    // The container registered the tab list itself, so it also has to delete it. A zero id means
    // that none was ever made.
    if (tabListId_)
        QAccessible::deleteAccessibleInterface(tabListId_);
}

// Asking Qt creates the interface if there is none yet. The cast gives null when another class
// answers for the widget, as BalloonAccessible does for a balloon.
ContainerAccessible* ContainerAccessible::of(QWidget* holder) {
    if (!holder)
        return nullptr;
    return dynamic_cast<ContainerAccessible*>(QAccessible::queryAccessibleInterface(holder));
}

QString ContainerAccessible::text(QAccessible::Text t) const {
    // An accessible name set on the widget wins over the window title or caption.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        if (widget()->isWindow())
            return widget()->windowTitle();
        if (auto* box = qobject_cast<SkinGroupBox*>(widget()))
            return box->caption().trimmed();
    }
    return QAccessibleWidget::text(t);
}

// Finds direct children only; a tab nested inside another child widget is not included.
QList<NavigationTab*> ContainerAccessible::tabs() const {
    QList<NavigationTab*> list;
    for (QWidget* w : childWidgets(widget()))
        if (auto* tab = qobject_cast<NavigationTab*>(w))
            list << tab;
    return list;
}

// Null while there are no tabs. A node made earlier stays registered meanwhile and is used again
// when tabs return, so its id stays the same for whoever holds it.
TabListAccessible* ContainerAccessible::tabList() const {
    if (tabs().isEmpty())
        return nullptr;
    if (!tabListId_)
        tabListId_ = QAccessible::registerAccessibleInterface(new TabListAccessible(widget()));
    // The cast holds because this id is only ever given to the TabListAccessible registered above.
    return static_cast<TabListAccessible*>(QAccessible::accessibleInterface(tabListId_));
}

QList<QAccessibleInterface*> ContainerAccessible::children() const {
    QList<QAccessibleInterface*> list;
    bool tabsPlaced = false;
    for (QWidget* w : childWidgets(widget())) {
        // The first tab adds the tab list and later ones add nothing: a label, two tabs and a
        // button give three children, namely label, tab list and button.
        if (qobject_cast<NavigationTab*>(w)) {
            if (!tabsPlaced)
                list << tabList();
            tabsPlaced = true;
            continue;
        }
        // Widgets without an interface are left out, so indexes count only what is really listed.
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w))
            list << iface;
    }
    return list;
}

int ContainerAccessible::childCount() const {
    // The count, child() and indexOfChild() all go through children(), which keeps their numbering
    // in step.
    return int(children().size());
}

QAccessibleInterface* ContainerAccessible::child(int index) const {
    // An index out of range, negative ones included, gives null.
    return children().value(index, nullptr);
}

int ContainerAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Compares pointers, which works because Qt keeps one interface per object; -1 when not found.
    // The const_cast only matches the list's element type.
    return int(children().indexOf(const_cast<QAccessibleInterface*>(child)));
}

QList<NavigationTab*> TabListAccessible::tabs() const {
    // Asks the container, so that both use the same rule for what counts as a tab. Without a
    // container the list is empty, and the count, child and rectangle follow from that.
    ContainerAccessible* holder = ContainerAccessible::of(holder_);
    return holder ? holder->tabs() : QList<NavigationTab*>{};
}

QWindow* TabListAccessible::window() const {
    return holder_ ? holder_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TabListAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(holder_);
}

QAccessibleInterface* TabListAccessible::child(int index) const {
    // For an index out of range the tab is null, and Qt answers a null object with a null
    // interface.
    return QAccessible::queryAccessibleInterface(tabs().value(index, nullptr));
}

int TabListAccessible::childCount() const {
    return int(tabs().size());
}

int TabListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // An object that is not a tab casts to null, which is never in the list, so the result is -1.
    return child ? int(tabs().indexOf(qobject_cast<NavigationTab*>(child->object()))) : -1;
}

// The point is in screen coordinates, as are the rectangles. Where tabs overlap, the first in
// child order is returned.
QAccessibleInterface* TabListAccessible::childAt(int x, int y) const {
    for (NavigationTab* tab : tabs()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(tab);
        if (iface && iface->rect().contains(x, y))
            return iface;
    }
    return nullptr;
}

QString TabListAccessible::text(QAccessible::Text) const {
    return {};
}

QRect TabListAccessible::rect() const {
    // Starts null, which a union ignores, so the result is the smallest rectangle around the tabs:
    // two of 80 by 20 side by side give 160 by 20. With no tabs it stays null.
    QRect r;
    for (NavigationTab* tab : tabs())
        r |= QRect(tab->mapToGlobal(QPoint(0, 0)), tab->size());
    return r;
}

QAccessible::State TabListAccessible::state() const {
    QAccessible::State s;
    if (!holder_ || !holder_->isVisible())
        s.invisible = true;
    return s;
}

// The first cast that matches decides, so the message box test must stay ahead of the one for
// SkinWindow: a box that is also a window would otherwise lose its message text. Null tells the
// factory to try the simple elements.
QAccessibleInterface* containerInterface(QObject* object) {
    if (auto* box = qobject_cast<SkinMessageBox*>(object))
        return new MessageBoxAccessible(box);
    if (auto* window = qobject_cast<SkinWindow*>(object))
        // A window with an owner is one of its dialogs.
        return new ContainerAccessible(window, window->parentWidget() ? QAccessible::Dialog
                                                                      : QAccessible::Window);
    if (auto* box = qobject_cast<SkinGroupBox*>(object))
        return new ContainerAccessible(box, QAccessible::Grouping);
    if (auto* tip = qobject_cast<BalloonTip*>(object))
        return new BalloonAccessible(tip);
    return nullptr;
}

} // namespace tamberlo::skinaccess
