#pragma once

#include <QAccessible>

class QWidget;

namespace tamberlo {
class SkinList;
}

// What assistive technology (a screen reader over AT-SPI, a test through
// QAccessible) learns about the skinned elements: every element and window of
// the kit answers with the role, name, state, value and actions that the
// matching Qt widget would have. The interfaces are made on demand, the first
// time something asks; nothing is made while no one listens.
namespace tamberlo::skinaccess {

// Installs the kit's interface factory; once per process, later calls do
// nothing. Skin windows and elements call it themselves.
void install();

// Hands every event the kit sends to `handler` as well, whether or not a
// platform bridge listens (tests, tools); nullptr stops it.
void setEventListener(QAccessible::UpdateHandler handler);

// Events: sent only while an assistive technology (or a listener) listens,
// since asking for an event's interface makes it.
void notify(QWidget* widget, QAccessible::Event event);
void notifyStateChanged(QWidget* widget, QAccessible::State changed);
void notifyValueChanged(QWidget* widget, int value);
// A row of a list became the selected (and, with the focus on the list, the
// focused) one; row 0: none.
void notifyRowSelected(SkinList* list, int row);

// The name a title-bar button is read with, by its number.
QString titleButtonName(int number, bool maximised = false);

} // namespace tamberlo::skinaccess
