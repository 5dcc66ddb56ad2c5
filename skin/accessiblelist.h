#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace tamberlo {
class SkinList;
}

namespace tamberlo::skinaccess {

// Interface of a skin list: a list of list items (a table when it has a
// column header, whose column titles come first), one item per row, named by
// the row's visible text. The items are made when first asked for and
// stand for a row number, so a reloaded list keeps them.
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(SkinList* list);
    ~ListAccessible() override;

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // Index of a row's item among the children (rows count from 1).
    static int childIndexOfRow(const SkinList* list, int row);

private:
    SkinList* list() const;
    int headerCount() const;
    mutable QHash<int, QAccessible::Id> items_;
};

} // namespace tamberlo::skinaccess
