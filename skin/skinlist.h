#pragma once

#include "skin/skinelement.h"

#include <QList>
#include <QStringList>
#include <memory>

class QScrollBar;

namespace tamberlo {

class ImageList;

// List (element kind 8). Rows are numbered from 1; a selected row of 0 means
// none. View type 0 draws rows with columns (a header when a column has a
// non-blank title), an icon before the first column's text, which may have
// two lines ("\r\n"); view type 1 draws tiles: the icon over the text.
// A left press selects the row under the mouse (or none); a double-click
// reports rowDoubleClicked and the host's element double-click; releasing
// the right button reports rightButtonReleased. From the keyboard: the arrow,
// Home, End and page keys move the selection, Enter does what a double-click
// does, the menu key and Shift+F10 what the right button does.
//
// A row is laid out (split into lines, cut, elided) once for a width and
// kept until its text, the width or the look changes; a paint only draws
// what was laid out. A cell shows at most MaxCellLines lines of at most
// MaxShownLineLength characters each, so a text of any length costs no more
// than that.
class SkinList : public SkinElement {
    Q_OBJECT
public:
    static constexpr quint32 DefaultHoverColour = 0x14000000;
    static constexpr quint32 DefaultSelectedColour = 0x32000000;
    // More characters than any row shows, at one pixel a character.
    static constexpr qsizetype MaxShownLineLength = 1024;
    static constexpr int MaxCellLines = 4;

    // A row: its cells (the first column first) and its icon index (-1: none).
    struct Row {
        QStringList cells;
        int icon = -1;
    };

    explicit SkinList(QWidget* parent = nullptr);
    ~SkinList() override;

    void setViewType(int type);
    int viewType() const { return viewType_; }

    void addColumn(const QString& title, int width);
    int columnCount() const { return int(columns_.size()); }
    QString columnTitle(int column) const; // 0-based

    // The icons of the rows; the list shares the set (null for none).
    void setImageList(std::shared_ptr<const ImageList> images);
    std::shared_ptr<const ImageList> imageList() const { return images_; }

    // Appends a row: the first column's text and an icon index (-1: none).
    // Returns its 1-based number.
    int addRow(const QString& text, int icon = -1);
    // Text of a cell; column 0 is the first. Out-of-range rows are ignored.
    void setCellText(int row, int column, const QString& text);
    QString cellText(int row, int column) const;
    int rowIcon(int row) const;
    int rowCount() const { return int(rows_.size()); }
    // Removes all rows and the selection.
    void clearRows();
    // Replaces all rows at once (no selection, scrolled to the top), so a
    // reloaded list is never seen half filled.
    void setRows(QList<Row> rows);

    int selectedRow() const { return selected_; }
    // Selects a row (0 or out of range: none) and scrolls it into view.
    void setSelectedRow(int row);
    void clearSelection() { setSelectedRow(0); }
    int hoveredRow() const { return hovered_; }
    // The row at a point of the list (0 when none).
    int rowAt(QPoint pos) const;
    // The rectangle of a row in list coordinates (for tests and tools).
    QRect rowRect(int row) const;
    // Selects a row and does what a double-click on it does (Enter).
    void activateRow(int row);
    // Selects a row and asks for its menu, placed under the row (menu key).
    void openRowMenu(int row);

    bool hasHeader() const;
    int headerHeight() const;
    int columnWidth(int column) const; // 0-based

    void setHoverColour(quint32 argb);
    void setSelectedColour(quint32 argb);
    // Background of the list (ARGB); alpha 0 (the default) is transparent.
    void setBackgroundColour(quint32 argb);
    void setTextColour(quint32 argb);

    // Row layouts made so far (for tests and tools): a paint that finds its
    // rows laid out makes none.
    int rowLayoutsMade() const { return layoutsMade_; }

signals:
    void selectionChanged(int row);
    void rowDoubleClicked(int row);
    void rightButtonReleased(int row, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool dragsWindowFromTitleBar() const override { return false; }
    QRectF focusMarkRect() const override;

private:
    struct Column {
        QString title;
        int width;
    };
    // What a paint draws of a row, for one width and look.
    struct RowLayout {
        int textRight = -1;
        int look = -1;
        QStringList firstLines; // view type 1: the one text under the icon
        QStringList cells;      // columns after the first
    };
    const RowLayout& layoutOf(int row, int textRight) const;
    void relayOut();
    int rowHeight() const;
    int rowsPerPage() const;
    QSize tileSize() const;
    int tilesPerLine() const;
    int contentHeight() const;
    QRect viewport() const;
    void updateScrollBar();
    void setHovered(int row);
    static int lineCount(const QString& text);
    static QStringList shownLines(const QString& text);

    int viewType_ = 0;
    QList<Column> columns_;
    QList<Row> rows_;
    std::shared_ptr<const ImageList> images_;
    int selected_ = 0;
    int hovered_ = 0;
    int maxLines_ = 1;                 // lines of the tallest first cell
    mutable QList<RowLayout> layouts_; // parallel to rows_
    int look_ = 0;                     // changes whenever every layout must go
    mutable int layoutsMade_ = 0;

    quint32 hoverColour_ = DefaultHoverColour;
    quint32 selectedColour_ = DefaultSelectedColour;
    quint32 background_ = 0;
    quint32 textColour_ = 0xE6000000;
    QScrollBar* scrollBar_ = nullptr;
};

} // namespace tamberlo
