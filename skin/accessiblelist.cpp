/*
 * Presents a skin list as a tree whose column titles come first and rows after them.
 * ListAccessible makes a title or row item when it is first asked for, registers it with
 * QAccessible and keeps its id in items_, through which indexOfChild later finds its position
 * again. An item holds just a position and a guarded pointer to the list, and reads text, geometry
 * and state from the list on each query, so it has to check that its position still exists.
 * Actions on a row go back to the SkinList.
 */
#include "skin/accessiblelist.h"

#include "skin/painting.h"
#include "skin/skinlist.h"

#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace tamberlo::skinaccess {

namespace {

// An invalid rectangle, such as a row clipped away entirely, becomes a null one; translating it
// would give an empty area a place on the screen.
QRect toScreen(const SkinList* list, const QRect& r) {
    return r.isValid() ? QRect(list->mapToGlobal(r.topLeft()), r.size()) : QRect();
}

// What a row and a column title have in common: a leaf of the list that
// stands for a position in it, not for an object of its own.
class ListPartAccessible : public QAccessibleInterface {
public:
    explicit ListPartAccessible(SkinList* list) : list_(list) {}

    // With no object to find it by, an item is reached through the id that ListAccessible
    // registers for it.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(list_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QPointer<SkinList> list_;
};

// One row of the list. Its default action does what a double-click on it
// does; its menu action what the right button does.
class RowAccessible : public ListPartAccessible, public QAccessibleActionInterface {
public:
    RowAccessible(SkinList* list, int row) : ListPartAccessible(list), row_(row) {}

    // Rows count from 1; a row past the end after a reload is gone.
    bool isValid() const override { return list_ && row_ >= 1 && row_ <= list_->rowCount(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        // The first cell's lines as one text; further cells follow it.
        QStringList shown;
        // A list that reports no columns is still asked for cell 0, so its rows are not left
        // without a name.
        const int columns = std::max(1, list_->columnCount());
        for (int c = 0; c < columns; ++c) {
            // Line breaks and runs of spaces shrink to single spaces, and empty cells are skipped:
            // "a.txt", "" and "12 KB" are read as "a.txt  12 KB".
            QString cell = skinpaint::plainLines(list_->cellText(row_, c)).simplified();
            if (!cell.isEmpty())
                shown << cell;
        }
        if (t == QAccessible::Name)
            return shown.join(QStringLiteral("  "));
        return {};
    }

    QRect rect() const override {
        if (!isValid())
            return {};
        // The row is clipped to the area below the header. With a header of 24 and a list height
        // of 200, a row 20 high starting at 190 is reported 10 high.
        const QRect view(0, list_->headerHeight(), list_->width(),
                         list_->height() - list_->headerHeight());
        return toScreen(list_, list_->rowRect(row_) & view);
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = list_->selectedRow() == row_;
        // The list widget holds the real keyboard focus; the selected row stands in for it, in
        // keeping with ListAccessible::focusChild.
        s.focused = s.selected && list_->hasFocus();
        const QRect view(0, list_->headerHeight(), list_->width(),
                         list_->height() - list_->headerHeight());
        // A row scrolled out of view is offscreen only, while a hidden list makes its rows both
        // offscreen and invisible.
        if (!list_->isVisible() || !list_->rowRect(row_).intersects(view))
            s.offscreen = true;
        if (!list_->isVisible())
            s.invisible = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QStringList actionNames() const override {
        return {pressAction(), showMenuAction(), setFocusAction()};
    }
    QString localizedActionDescription(const QString& name) const override {
        if (name == pressAction())
            return QStringLiteral("打开");
        return QAccessibleActionInterface::localizedActionDescription(name);
    }
    void doAction(const QString& name) override {
        if (!isValid())
            return;
        // The press and the menu run on the next turn of the event loop, as a
        // click does: what they open may be modal, and the screen reader's call
        // must return first.
        const auto later = [list = list_.data(), row = row_](void (SkinList::*act)(int)) {
            // The closure captures the list and the row, not this item, which may be deleted
            // before the timer fires. The list as context cancels the call if the list is
            // destroyed. The row is tested again because a reload can come in between: row 8 is
            // dropped if only 5 rows remain.
            QTimer::singleShot(0, list, [list, row, act] {
                if (row <= list->rowCount())
                    (list->*act)(row);
            });
        };
        if (name == pressAction()) {
            later(&SkinList::activateRow);
        } else if (name == showMenuAction()) {
            later(&SkinList::openRowMenu);
        } else if (name == setFocusAction()) {
            // Runs at once, unlike the other two. Both calls are needed, as state() reports a row
            // as focused only when it is selected and the list has focus.
            list_->setFocus(Qt::OtherFocusReason);
            list_->setSelectedRow(row_);
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction())
            return {QStringLiteral("Return")};
        if (name == showMenuAction())
            return {QStringLiteral("Shift+F10")};
        return {};
    }

private:
    int row_;
};

// A column title of a list with a header.
class HeaderAccessible : public ListPartAccessible {
public:
    // Columns count from 0, whereas rows count from 1.
    HeaderAccessible(SkinList* list, int column) : ListPartAccessible(list), column_(column) {}

    bool isValid() const override { return list_ && column_ < list_->columnCount(); }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    void setText(QAccessible::Text, const QString&) override {}
    QString text(QAccessible::Text t) const override {
        return isValid() && t == QAccessible::Name ? list_->columnTitle(column_).trimmed()
                                                   : QString();
    }
    QRect rect() const override {
        if (!isValid())
            return {};
        // The left edge is the sum of the widths before it: with widths 120, 80 and 60, column 2
        // starts at 200.
        int left = 0;
        for (int c = 0; c < column_; ++c)
            left += list_->columnWidth(c);
        return toScreen(list_, QRect(left, 0, list_->columnWidth(column_), list_->headerHeight()));
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        if (!list_ || !list_->isVisible())
            s.invisible = true;
        return s;
    }

private:
    int column_;
};

} // namespace

ListAccessible::ListAccessible(SkinList* list) : QAccessibleWidget(list, QAccessible::List) {
}

// The registered items belong to QAccessible's cache, not to this object, and would outlive it if
// they were not deleted by id here.
ListAccessible::~ListAccessible() {
    for (QAccessible::Id id : std::as_const(items_))
        QAccessible::deleteAccessibleInterface(id);
}

// The cast holds because the constructor accepts nothing but a SkinList.
SkinList* ListAccessible::list() const {
    return static_cast<SkinList*>(widget());
}

int ListAccessible::headerCount() const {
    return list()->hasHeader() ? list()->columnCount() : 0;
}

// With three column titles row 1 has index 3, and without a header index 0. Being static, it
// repeats the rule of headerCount(), so the two must change together.
int ListAccessible::childIndexOfRow(const SkinList* list, int row) {
    return (list->hasHeader() ? list->columnCount() : 0) + row - 1;
}

// Asked of the list each time, so the role follows the header and not the role given to the
// constructor.
QAccessible::Role ListAccessible::role() const {
    return list()->hasHeader() ? QAccessible::Table : QAccessible::List;
}

QString ListAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return widget()->toolTip();
    return QAccessibleWidget::text(t);
}

int ListAccessible::childCount() const {
    return headerCount() + list()->rowCount();
}

QAccessibleInterface* ListAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    // Kept by what they stand for: column titles by -(column + 1), rows by number.
    const int headers = headerCount();
    // With three titles, index 1 gives key -2 (column 1) and index 4 gives key 2 (row 2). Key 0
    // does not occur. Row keys do not depend on the number of titles, so they stay right if that
    // changes.
    const int key = index < headers ? -(index + 1) : index - headers + 1;
    auto found = items_.constFind(key);
    if (found != items_.cend())
        return QAccessible::accessibleInterface(*found);
    QAccessibleInterface* item =
        key < 0 ? static_cast<QAccessibleInterface*>(new HeaderAccessible(list(), -key - 1))
                : new RowAccessible(list(), key);
    // Registering hands the item to QAccessible's cache. Its id must be stored, or the next
    // request would make a second item and indexOfChild would not know this one.
    items_.insert(key, QAccessible::registerAccessibleInterface(item));
    return item;
}

// Searches the items made so far and turns the key back into an index: with three titles, key -2
// gives 1 and key 2 gives 4. An item whose row or column has gone yields -1, though it is still
// stored.
int ListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (auto it = items_.cbegin(); it != items_.cend(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) != child)
            continue;
        if (!child->isValid())
            return -1;
        return it.key() < 0 ? -it.key() - 1 : childIndexOfRow(list(), it.key());
    }
    return -1;
}

QAccessibleInterface* ListAccessible::childAt(int x, int y) const {
    const QPoint local = list()->mapFromGlobal(QPoint(x, y));
    const int row = list()->rowAt(local);
    // Row 0 means that no row lies at the point. Only rows are looked up here, not column titles.
    return row ? child(childIndexOfRow(list(), row)) : nullptr;
}

// No child has the focus unless the list itself has it and a row is selected; a selected row of 0
// means none.
QAccessibleInterface* ListAccessible::focusChild() const {
    const int row = list()->selectedRow();
    if (!list()->hasFocus() || !row)
        return nullptr;
    return child(childIndexOfRow(list(), row));
}

} // namespace tamberlo::skinaccess
