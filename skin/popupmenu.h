#pragma once

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QMenu;
class QAction;

namespace tamberlo {

// Popup menu in the kit's look. Items, separators included, are addressed
// by their 1-based position in the order they were added.
class PopupMenu : public QObject {
    Q_OBJECT
public:
    explicit PopupMenu(QObject* parent = nullptr);
    ~PopupMenu() override;

    // A normal item; picture is file contents (empty or undecodable: no
    // picture). Returns the item's position.
    int addItem(const QString& text, const QByteArray& picture = {},
                std::function<void()> action = {});
    int addSeparator();
    // An item that opens another menu (not owned).
    int addSubmenu(const QString& text, PopupMenu* submenu, const QByteArray& picture = {});

    int itemCount() const;
    bool isSeparator(int position) const;
    void setItemEnabled(int position, bool enabled);
    bool isItemEnabled(int position) const;
    void setItemText(int position, const QString& text);
    QString itemText(int position) const;
    // Runs an item as if the user had chosen it (ignored when disabled).
    void trigger(int position);

    // Pops the menu up at the mouse cursor (or a screen point) and returns
    // at once; the chosen item's action runs from the event loop.
    void popupAtCursor();
    void popup(QPoint screenPos);
    bool isVisible() const;
    void close();
    QMenu* menu() const { return menu_; }

signals:
    void triggered(int position);

private:
    QAction* actionAt(int position) const;

    QMenu* menu_;
};

} // namespace tamberlo
