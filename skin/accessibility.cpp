/*
 * Connects the skinned widgets to QAccessible in both directions. The installed factory answers
 * Qt's requests by choosing an interface for an object, and the notify functions report changes.
 * Each of those first checks that someone listens, then builds its event on the stack and passes
 * it to send, which serves the listener before the platform.
 */
#include "skin/accessibility.h"

#include "skin/accessiblecontainer.h"
#include "skin/accessibleelement.h"
#include "skin/accessiblelist.h"
#include "skin/skinlist.h"

#include <QWidget>

namespace tamberlo::skinaccess {

namespace {

QAccessible::UpdateHandler listener = nullptr;

bool anyoneListens() {
    return listener || QAccessible::isActive();
}

// To the listener, then to the platform's bridge when one listens.
void send(QAccessibleEvent& event) {
    if (listener)
        listener(&event);
    if (QAccessible::isActive())
        QAccessible::updateAccessibility(&event);
}

QAccessibleInterface* factory(const QString&, QObject* object) {
    // Asked for the object's own class first; the kit's classes answer for
    // every class derived from them.
    if (auto* list = qobject_cast<SkinList*>(object))
        return new ListAccessible(list);
    // Null means the object is not a container, and the simple elements are tried next.
    if (QAccessibleInterface* iface = containerInterface(object))
        return iface;
    return simpleElementInterface(object);
}

} // namespace

void install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}

void setEventListener(QAccessible::UpdateHandler handler) {
    listener = handler;
}

void notify(QWidget* widget, QAccessible::Event event) {
    if (!anyoneListens())
        return;
    QAccessibleEvent e(widget, event);
    send(e);
}

void notifyStateChanged(QWidget* widget, QAccessible::State changed) {
    if (!anyoneListens())
        return;
    // The flags in changed mark what changed, not the new values; a receiver reads those from the
    // widget's interface, so the widget must be updated before this call.
    QAccessibleStateChangeEvent e(widget, changed);
    send(e);
}

void notifyValueChanged(QWidget* widget, int value) {
    if (!anyoneListens())
        return;
    QAccessibleValueChangeEvent e(widget, value);
    send(e);
}

void notifyRowSelected(SkinList* list, int row) {
    if (!anyoneListens())
        return;
    // Rows count from 1 here. For 0 the event names the list itself, with no child set.
    if (!row) {
        QAccessibleEvent e(list, QAccessible::SelectionRemove);
        send(e);
        return;
    }
    // Events carry a child index, which need not equal the row number.
    const int child = ListAccessible::childIndexOfRow(list, row);
    QAccessibleEvent selection(list, QAccessible::Selection);
    selection.setChild(child);
    send(selection);
    // Without this test a screen reader would be told that the focus moved into the list while it
    // is elsewhere.
    if (list->hasFocus()) {
        QAccessibleEvent focus(list, QAccessible::Focus);
        focus.setChild(child);
        send(focus);
    }
}

} // namespace tamberlo::skinaccess
