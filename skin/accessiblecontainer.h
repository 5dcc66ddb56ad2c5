#pragma once

#include <QAccessibleWidget>
#include <QList>
#include <QPointer>

namespace tamberlo {
class NavigationTab;
}

namespace tamberlo::skinaccess {

class TabListAccessible;

// Interface of a widget that holds skinned elements (a skin window, a group
// box or page panel): its child widgets in order, except that navigation
// tabs lying side by side are gathered under one page-tab list, as a tab bar
// holds its tabs.
class ContainerAccessible : public QAccessibleWidget {
public:
    ContainerAccessible(QWidget* widget, QAccessible::Role role);
    ~ContainerAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;

    // The list of this container's navigation tabs (nullptr without tabs).
    TabListAccessible* tabList() const;
    QList<NavigationTab*> tabs() const;

    // The container interface of the widget holding `widget`, if it has one.
    static ContainerAccessible* of(QWidget* holder);

private:
    QList<QAccessibleInterface*> children() const;
    mutable QAccessible::Id tabListId_ = 0;
};

// The page-tab list: a node of its own with no widget behind it.
class TabListAccessible : public QAccessibleInterface {
public:
    explicit TabListAccessible(QWidget* holder) : holder_(holder) {}

    bool isValid() const override { return holder_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::PageTabList; }
    QAccessible::State state() const override;

private:
    QList<NavigationTab*> tabs() const;
    QPointer<QWidget> holder_;
};

// Interfaces of skin windows, message boxes, group boxes and balloons;
// nullptr for other objects.
QAccessibleInterface* containerInterface(QObject* object);

} // namespace tamberlo::skinaccess
