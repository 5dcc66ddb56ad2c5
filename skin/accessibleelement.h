#pragma once

#include <QAccessibleWidget>
#include <functional>

namespace tamberlo::skinaccess {

// Interface of one skinned element: a role, a name worked out from the
// element (an accessible name set by the window wins), an optional value
// text, the states the element adds, and a press action when it has one.
class ElementAccessible : public QAccessibleWidget {
public:
    struct Traits {
        QAccessible::Role role = QAccessible::Client;
        std::function<QString()> name;
        std::function<QString()> value;
        std::function<QString()> description;
        std::function<void(QAccessible::State&)> state;
        // Runs the press (or toggle) action; empty when the element has none.
        std::function<void()> press;
        bool toggles = false;
    };

    ElementAccessible(QWidget* widget, Traits traits);

    QAccessible::Role role() const override { return traits_.role; }
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    Traits traits_;
};

// Makes the interface of a simple element (anything but lists, windows and
// group boxes); nullptr when the object is none of them.
QAccessibleInterface* simpleElementInterface(QObject* object);

} // namespace tamberlo::skinaccess
