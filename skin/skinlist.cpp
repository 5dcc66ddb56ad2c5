/*
 * Shows rows that can be selected and scrolled, either stacked with columns and an optional header
 * (view type 0) or as tiles (view type 1). Row numbers start at 1 and 0 means no row, so data is
 * read at row - 1. The lists rows_ and layouts_ run in parallel and must change together. The
 * scroll bar's value is the pixel offset that painting and hit testing share. Shortened texts are
 * cached per row and rebuilt by layoutOf() when the available width or the look_ counter has
 * changed.
 */
#include "skin/skinlist.h"

#include "skin/accessibility.h"
#include "skin/imagelist.h"
#include "skin/painting.h"
#include "skin/skinwindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace tamberlo {

namespace {
constexpr int HeaderHeight = 24;
// Must agree with the 8px width in the style sheet set by the constructor, since text and tiles
// keep clear of the bar by this amount.
constexpr int ScrollBarWidth = 8;
constexpr int TileWidth = 100;
constexpr int TextPadding = 6;
} // namespace

SkinList::SkinList(QWidget* parent) : SkinElement(ElementKind::List, parent) {
    setFont(skinpaint::font(12));
    setFocusPolicy(Qt::StrongFocus);
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(0,0,0,70); border-radius: 3px;"
        " min-height: 24px; margin: 1px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(0,0,0,120); }"
        "QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"));
    scrollBar_->hide();
    // Rows are painted from the bar's value, so scrolling by the user or by code needs nothing
    // more than this repaint.
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this] { update(); });
}

SkinList::~SkinList() = default;

// Makes the cached layouts stale by moving the counter on instead of clearing them. The cost does
// not grow with the number of rows, and a row is laid out again only when it is next painted.
void SkinList::relayOut() {
    ++look_;
    update();
}

void SkinList::setViewType(int type) {
    // Values other than 1 select the stacked rows.
    viewType_ = type == 1 ? 1 : 0;
    relayOut();
    updateScrollBar();
    update();
}

void SkinList::addColumn(const QString& title, int width) {
    columns_.append({title, width});
    relayOut();
    updateScrollBar();
    update();
}

int SkinList::columnWidth(int column) const {
    return column >= 0 && column < columns_.size() ? columns_[column].width : 0;
}

QString SkinList::columnTitle(int column) const {
    return column >= 0 && column < columns_.size() ? columns_[column].title : QString();
}

void SkinList::setImageList(std::shared_ptr<const ImageList> images) {
    // The icon size enters the row height, the tile size and the left edge of the text, so both
    // the layouts and the scroll range depend on this. Null is allowed and means no icons.
    images_ = std::move(images);
    relayOut();
    updateScrollBar();
    update();
}

// Counts the lines a cell will show, with "\r\n" as one break, and stops at MaxCellLines. An empty
// text counts as 1 and "a\r\nb" as 2. It must split text the same way as shownLines(), because the
// row height comes from here and the painted lines from there.
int SkinList::lineCount(const QString& text) {
    int lines = 1;
    for (qsizetype i = 0; i < text.size() && lines < MaxCellLines; ++i) {
        if (text[i] == u'\r') {
            ++lines;
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (text[i] == u'\n') {
            ++lines;
        }
    }
    return lines;
}

// Gives back at least one line, which is empty for an empty text. A break at the end adds an empty
// line: "ab\r\n" gives "ab" and "".
QStringList SkinList::shownLines(const QString& text) {
    // Only the part that can show is copied: a line is scanned to its end,
    // but never copied past MaxShownLineLength characters.
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (lines.size() < MaxCellLines) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        lines << text.mid(start, std::min(end - start, MaxShownLineLength));
        if (end >= n)
            break;
        // Steps over "\r\n" as one break, or over a single "\r" or "\n".
        start = end + (text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n' ? 2 : 1);
    }
    return lines;
}

int SkinList::addRow(const QString& text, int icon) {
    Row row;
    row.cells << text;
    row.icon = icon;
    // A new row can only raise the maximum, so the other rows need not be counted again.
    maxLines_ = std::max(maxLines_, lineCount(text));
    rows_.append(row);
    layouts_.append(RowLayout{});
    updateScrollBar();
    update();
    skinaccess::notify(this, QAccessible::ObjectReorder);
    // The size after appending is also the number of the new row.
    return int(rows_.size());
}

// Rows outside the list and negative columns are ignored. Short rows are padded with empty cells
// up to the column, which may lie past the last one added; such a text is kept but not painted
// until its column exists.
void SkinList::setCellText(int row, int column, const QString& text) {
    if (row < 1 || row > rows_.size() || column < 0)
        return;
    QStringList& cells = rows_[row - 1].cells;
    while (cells.size() <= column)
        cells << QString();
    cells[column] = text;
    // The cached layout was made from the old text, so a blank one takes its place.
    layouts_[row - 1] = {};
    // Only the first cell counts towards the row height. The old text may have been the tallest,
    // so the maximum is found again over all rows.
    if (column == 0) {
        maxLines_ = 1;
        for (const Row& r : rows_)
            maxLines_ = std::max(maxLines_, lineCount(r.cells.value(0)));
    }
    updateScrollBar();
    update();
}

QString SkinList::cellText(int row, int column) const {
    if (row < 1 || row > rows_.size() || column < 0)
        return {};
    return rows_[row - 1].cells.value(column);
}

int SkinList::rowIcon(int row) const {
    return row >= 1 && row <= rows_.size() ? rows_[row - 1].icon : -1;
}

void SkinList::clearRows() {
    setRows({});
}

// Replaces all rows at once. Hover, selection and scroll position refer to the old rows and are
// reset before listeners are told, so a slot finds the list in its new state.
void SkinList::setRows(QList<Row> rows) {
    rows_ = std::move(rows);
    layouts_ = QList<RowLayout>(rows_.size());
    maxLines_ = 1;
    for (const Row& r : rows_)
        maxLines_ = std::max(maxLines_, lineCount(r.cells.value(0)));
    hovered_ = 0;
    const bool hadSelection = selected_ != 0;
    selected_ = 0;
    scrollBar_->setValue(0);
    updateScrollBar();
    update();
    skinaccess::notify(this, QAccessible::ObjectReorder);
    // With nothing selected before, there is no change to announce.
    if (hadSelection) {
        skinaccess::notifyRowSelected(this, 0);
        emit selectionChanged(0);
    }
}

// A number outside the list clears the selection. The row is scrolled into view even if it is
// selected already, but selectionChanged() is sent only for a real change.
void SkinList::setSelectedRow(int row) {
    if (row < 1 || row > rows_.size())
        row = 0;
    if (row && viewport().isValid()) {
        // Bring the row into view.
        const QRect r = rowRect(row);
        const QRect view = viewport();
        // Scrolls just far enough. In a view 100 high without a header, row 4 of rows 30 high
        // spans 90 to 119; the view ends at 99, so the offset grows by 20.
        if (r.top() < view.top())
            scrollBar_->setValue(scrollBar_->value() - (view.top() - r.top()));
        else if (r.bottom() > view.bottom())
            scrollBar_->setValue(scrollBar_->value() + (r.bottom() - view.bottom()));
    }
    if (row == selected_)
        return;
    selected_ = row;
    update();
    skinaccess::notifyRowSelected(this, selected_);
    emit selectionChanged(selected_);
}

void SkinList::activateRow(int row) {
    setSelectedRow(row);
    // A slot on selectionChanged() may have picked another row or emptied the list, and then there
    // is nothing left to activate.
    if (!selected_ || selected_ != row)
        return;
    QPointer<SkinList> self(this);
    // The row signal comes before the general double-click, in the same order as in
    // mouseDoubleClickEvent().
    emit rowDoubleClicked(row);
    if (self)
        doubleClick();
}

void SkinList::openRowMenu(int row) {
    setSelectedRow(row);
    // Clipping to the viewport keeps the menu position inside the list when the row is partly
    // hidden. Without a visible selected row the menu goes to the viewport's top left corner.
    const QRect r = selected_ ? rowRect(selected_) & viewport() : QRect();
    const QPoint at = r.isValid() ? r.bottomLeft() + QPoint(TextPadding, 0) : viewport().topLeft();
    emit rightButtonReleased(selected_, mapToGlobal(at));
}

void SkinList::setHoverColour(quint32 argb) {
    hoverColour_ = argb;
    update();
}

void SkinList::setSelectedColour(quint32 argb) {
    selectedColour_ = argb;
    update();
}

void SkinList::setBackgroundColour(quint32 argb) {
    background_ = argb;
    update();
}

void SkinList::setTextColour(quint32 argb) {
    textColour_ = argb;
    update();
}

bool SkinList::hasHeader() const {
    if (viewType_ != 0)
        return false;
    // One title that is not blank is enough to show the header over all columns.
    for (const Column& c : columns_)
        if (!c.title.trimmed().isEmpty())
            return true;
    return false;
}

int SkinList::headerHeight() const {
    return hasHeader() ? HeaderHeight : 0;
}

int SkinList::rowsPerPage() const {
    if (viewType_ == 1)
        return tilesPerLine() * std::max(1, viewport().height() / tileSize().height());
    // Counts whole rows and at least one, so Page Up and Page Down still move in a very low list:
    // a view 250 high with rows of 30 gives 8.
    return std::max(1, viewport().height() / rowHeight());
}

// All rows share one height, which lets rowRect(), rowAt() and paintEvent() find rows by
// arithmetic. With a line height of 16 and no icons, one line gives max(24, 8, 26) = 26, and three
// lines give 58.
int SkinList::rowHeight() const {
    const int lineH = QFontMetrics(font()).height();
    const int iconH = images_ ? images_->iconSize().height() : 0;
    return std::max({24, iconH + 8, maxLines_ * lineH + 10});
}

QSize SkinList::tileSize() const {
    const QSize icon = images_ ? images_->iconSize() : QSize(32, 32);
    const int lineH = QFontMetrics(font()).height();
    // Leaves room for the icon and two text lines. With 32 x 32 icons and a line height of 16 a
    // tile is 100 x 82.
    return QSize(std::max(TileWidth, icon.width() + 24), icon.height() + 2 * lineH + 18);
}

int SkinList::tilesPerLine() const {
    // The bar's width is taken off even while the bar is hidden. Otherwise showing it could change
    // the tiles per line, and with that the height that decides whether it shows. A width of 420
    // gives 408 / 100 = 4; the minimum of 1 keeps later divisions valid.
    return std::max(1, (width() - ScrollBarWidth - 4) / tileSize().width());
}

int SkinList::contentHeight() const {
    if (viewType_ == 1) {
        // Rounds up: 9 tiles at 4 per line make (9 + 3) / 4 = 3 lines.
        const int lines = (int(rows_.size()) + tilesPerLine() - 1) / tilesPerLine();
        return lines * tileSize().height() + 4;
    }
    return int(rows_.size()) * rowHeight();
}

QRect SkinList::viewport() const {
    // The area below the header in which rows scroll; the header itself stays in place.
    return QRect(0, headerHeight(), width(), std::max(0, height() - headerHeight()));
}

// Has to run after a change to the rows, the view type, the icons or the size. Narrowing the range
// also pulls the offset back when the content has become shorter.
void SkinList::updateScrollBar() {
    const QRect view = viewport();
    const int overflow = contentHeight() - view.height();
    scrollBar_->setGeometry(width() - ScrollBarWidth - 1, view.top() + 1, ScrollBarWidth,
                            std::max(0, view.height() - 2));
    // Content 250 high in a view of 200 gives offsets from 0 to 50.
    scrollBar_->setRange(0, std::max(0, overflow));
    scrollBar_->setPageStep(std::max(1, view.height()));
    scrollBar_->setSingleStep(viewType_ == 1 ? tileSize().height() / 2 : rowHeight());
    scrollBar_->setVisible(overflow > 0);
}

// Gives the row's place in widget coordinates with the scroll offset applied, so it may lie partly
// or wholly outside the viewport and callers clip it. A row that does not exist gives an empty
// rectangle.
QRect SkinList::rowRect(int row) const {
    if (row < 1 || row > rows_.size())
        return {};
    const QRect view = viewport();
    const int offset = scrollBar_->value();
    if (viewType_ == 1) {
        const QSize tile = tileSize();
        const int perLine = tilesPerLine();
        const int used = perLine * tile.width();
        // Centres the block of tiles. For a width of 420 with four tiles of 100, left is (420 - 8
        // - 400) / 2 = 6, and row 6 (i = 5) stands in the second column of the second line, at x =
        // 106.
        const int left = std::max(2, (width() - ScrollBarWidth - used) / 2);
        const int i = row - 1;
        return QRect(left + (i % perLine) * tile.width(),
                     view.top() + 2 + (i / perLine) * tile.height() - offset, tile.width(),
                     tile.height());
    }
    const int h = rowHeight();
    return QRect(0, view.top() + (row - 1) * h - offset, width(), h);
}

// Returns 0 over the header, the visible scroll bar and empty space.
int SkinList::rowAt(QPoint pos) const {
    if (!viewport().contains(pos))
        return 0;
    if (scrollBar_->isVisible() && scrollBar_->geometry().contains(pos))
        return 0;
    if (viewType_ == 1) {
        for (int row = 1; row <= rows_.size(); ++row)
            if (rowRect(row).contains(pos))
                return row;
        return 0;
    }
    // With no header, no scrolling and rows 26 high, y = 70 gives index 2, which is row 3.
    const int index = (pos.y() - viewport().top() + scrollBar_->value()) / rowHeight();
    return index >= 0 && index < rows_.size() ? index + 1 : 0;
}

void SkinList::setHovered(int row) {
    if (row == hovered_)
        return;
    // Only the two rows change.
    update(rowRect(hovered_));
    hovered_ = row;
    update(rowRect(hovered_));
}

// Returns the shortened texts of an existing row, rebuilding them only when they were made for
// another width or look. The reference points into layouts_ and must not be held across a change
// of the rows.
const SkinList::RowLayout& SkinList::layoutOf(int row, int textRight) const {
    RowLayout& layout = layouts_[row - 1];
    if (layout.textRight == textRight && layout.look == look_)
        return layout;
    ++layoutsMade_;
    layout = {};
    layout.textRight = textRight;
    layout.look = look_;
    const Row& data = rows_[row - 1];
    const QString first = data.cells.value(0);
    if (viewType_ == 1) {
        // Wrapped under the icon at paint time; at most what fits a tile.
        layout.firstLines << shownLines(first).join(u'\n');
        return layout;
    }
    const QFontMetrics fm(font());
    int x = TextPadding;
    if (images_)
        x += images_->iconSize().width() + TextPadding;
    const int columnRight = columns_.isEmpty() ? textRight : std::min(textRight, columns_[0].width);
    // The same left edge and widths are worked out again in paintEvent(); change both together or
    // the text is cut for the wrong space. With icons 32 wide and a first column of 120, x is 6 +
    // 32 + 6 = 44 and the text gets 120 - 44 - 6 = 70.
    const int firstWidth = columnRight - x - TextPadding;
    for (const QString& line : shownLines(first))
        layout.firstLines << fm.elidedText(line, Qt::ElideRight, firstWidth);
    int left = columns_.isEmpty() ? textRight : columns_[0].width;
    for (int c = 1; c < columns_.size(); ++c) {
        const int w = std::min(columns_[c].width, textRight - left);
        // A column too narrow for text still adds an empty entry, so that cells[c - 1] goes on
        // belonging to column c.
        layout.cells << (w > 2 * TextPadding
                             ? fm.elidedText(shownLines(data.cells.value(c)).join(u'\n'),
                                             Qt::ElideRight, w - 2 * TextPadding)
                             : QString());
        left += columns_[c].width;
    }
    return layout;
}

void SkinList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (qAlpha(background_))
        p.fillRect(rect(), skinpaint::colour(background_));
    const QFontMetrics fm(font());
    const QColor ink = skinpaint::colour(textColour_);
    QColor soft = ink;
    // Lines after the first are drawn at 60 percent of the ink's alpha: 230 becomes 138.
    soft.setAlpha(ink.alpha() * 6 / 10);
    // Part of the cache key: when the bar appears or goes, the texts are shortened again for the
    // new width.
    const int textRight = scrollBar_->isVisible() ? width() - ScrollBarWidth - 2 : width();

    if (hasHeader()) {
        QLinearGradient g(0, 0, 0, HeaderHeight);
        g.setColorAt(0, QColor(255, 255, 255, 200));
        g.setColorAt(1, QColor(236, 240, 245, 200));
        p.fillRect(QRect(0, 0, width(), HeaderHeight), g);
        p.setPen(QColor(0, 0, 0, 50));
        p.drawLine(0, HeaderHeight - 1, width(), HeaderHeight - 1);
        int x = 0;
        p.setFont(skinpaint::font(12, true));
        for (const Column& c : columns_) {
            p.setPen(ink);
            p.drawText(QRect(x + TextPadding, 0, c.width - 2 * TextPadding, HeaderHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, c.title);
            x += c.width;
            p.setPen(QColor(0, 0, 0, 40));
            p.drawLine(x - 1, 5, x - 1, HeaderHeight - 6);
        }
    }

    const QRect view = viewport();
    // Keeps a half-scrolled row from being drawn over the header.
    p.setClipRect(view);
    p.setFont(font());
    // Rows stand one under the other in view type 0: only those in view are visited.
    int firstRow = 1;
    int lastRow = int(rows_.size());
    if (viewType_ == 0 && !rows_.isEmpty()) {
        const int h = rowHeight();
        // With rows 26 high, an offset of 60 and a view of 100, this gives rows 3 to 7: row 3
        // starts at 52, and row 7 starts at 156, before the view ends at 160.
        firstRow = std::max(1, scrollBar_->value() / h + 1);
        lastRow = std::min(lastRow, (scrollBar_->value() + view.height()) / h + 1);
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        const QRect r = rowRect(row);
        // Tiles are all visited, so this drops the ones out of view before any text is laid out
        // for them.
        if (r.bottom() < view.top() || r.top() > view.bottom())
            continue;
        const Row& data = rows_[row - 1];
        const RowLayout& layout = layoutOf(row, textRight);
        QRect face = viewType_ == 1 ? r.adjusted(3, 3, -3, -3) : r.adjusted(1, 0, -1, -1);
        if (viewType_ == 0)
            face.setRight(textRight - 1);
        // The selected colour wins over the hover colour when a row is both.
        if (row == selected_)
            p.fillRect(face, skinpaint::colour(selectedColour_));
        else if (row == hovered_)
            p.fillRect(face, skinpaint::colour(hoverColour_));

        const QImage icon = images_ ? images_->image(data.icon) : QImage();
        if (viewType_ == 1) {
            const QSize iconSize = images_ ? images_->iconSize() : QSize();
            if (!icon.isNull())
                p.drawImage(QPoint(r.center().x() - iconSize.width() / 2, r.top() + 8), icon);
            p.setPen(ink);
            p.drawText(QRect(r.left() + 4, r.top() + 12 + iconSize.height(), r.width() - 8,
                             r.height() - iconSize.height() - 14),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                       layout.firstLines.value(0));
            continue;
        }
        int x = TextPadding;
        if (images_) {
            if (!icon.isNull())
                p.drawImage(QPoint(x, r.top() + (r.height() - icon.height()) / 2), icon);
            x += images_->iconSize().width() + TextPadding;
        }
        const int columnRight =
            columns_.isEmpty() ? textRight : std::min(textRight, columns_[0].width);
        const QStringList& lines = layout.firstLines;
        const int lineH = fm.height();
        // Centres the block of lines in the row: three lines of 16 in a row of 58 start 5 below
        // its top.
        int y = r.top() + (r.height() - lineH * int(lines.size())) / 2;
        for (int i = 0; i < lines.size(); ++i) {
            p.setPen(i == 0 ? ink : soft);
            p.drawText(QRect(x, y, columnRight - x - TextPadding, lineH),
                       Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
            y += lineH;
        }
        int left = columns_.isEmpty() ? textRight : columns_[0].width;
        for (int c = 1; c < columns_.size(); ++c) {
            const int w = std::min(columns_[c].width, textRight - left);
            if (w > 2 * TextPadding) {
                p.setPen(ink);
                p.drawText(QRect(left + TextPadding, r.top(), w - 2 * TextPadding, r.height()),
                           Qt::AlignLeft | Qt::AlignVCenter, layout.cells.value(c - 1));
            }
            left += columns_[c].width;
        }
    }
}

void SkinList::changeEvent(QEvent* event) {
    // The cached texts were cut to fit with the old font's metrics.
    if (event->type() == QEvent::FontChange)
        relayOut();
    SkinElement::changeEvent(event);
}

void SkinList::resizeEvent(QResizeEvent* event) {
    SkinElement::resizeEvent(event);
    // The width decides how many tiles fit on a line, and the height decides the overflow.
    updateScrollBar();
}

void SkinList::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Done before the base reports the press, so the window already finds the new selection. A
    // press on empty space clears it.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        setSelectedRow(rowAt(pos));
    // The right button stops here: it sets no pressed state and makes no click.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    SkinElement::mousePressEvent(event);
}

void SkinList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        // Names the row that is selected, which the right press has set, rather than the one under
        // the pointer now.
        emit rightButtonReleased(selected_, event->globalPosition().toPoint());
        return;
    }
    SkinElement::mouseReleaseEvent(event);
}

void SkinList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const int row = rowAt(event->position().toPoint());
    setSelectedRow(row);
    if (row)
        emit rowDoubleClicked(row);
    // The base goes on to emit the general double-click and marks the element pressed for the
    // release that follows.
    SkinElement::mouseDoubleClickEvent(event);
}

void SkinList::mouseMoveEvent(QMouseEvent* event) {
    setHovered(rowAt(event->position().toPoint()));
    SkinElement::mouseMoveEvent(event);
}

void SkinList::leaveEvent(QEvent* event) {
    setHovered(0);
    SkinElement::leaveEvent(event);
}

void SkinList::wheelEvent(QWheelEvent* event) {
    // With nothing to scroll, the event is left to the parent.
    if (!scrollBar_->isVisible()) {
        event->ignore();
        return;
    }
    const int steps = event->angleDelta().y() / 120;
    // One notch (120) moves one and a half steps: with rows 26 high that is 3 * 26 / 2 = 39
    // pixels.
    scrollBar_->setValue(scrollBar_->value() - steps * 3 * scrollBar_->singleStep() / 2);
    // The rows have moved under a pointer that stands still, so the hovered row is looked up
    // again.
    setHovered(rowAt(event->position().toPoint()));
    event->accept();
}

void SkinList::keyPressEvent(QKeyEvent* event) {
    const int step = viewType_ == 1 ? tilesPerLine() : 1;
    const int count = rowCount();
    // Holds the target within 1 to count, so moves past an end stop at the first or last row. An
    // empty list is left alone, as clamp() needs a lower bound that is not above the upper one.
    auto go = [this, count](int row) {
        if (count)
            setSelectedRow(std::clamp(row, 1, count));
    };
    switch (event->key()) {
    case Qt::Key_Up:
        // Up and Down move by a whole line of tiles: with four per line, Up from row 6 goes to row
        // 2. Without a selection both start at row 1.
        go(selected_ ? selected_ - step : 1);
        return;
    case Qt::Key_Down:
        go(selected_ ? selected_ + step : 1);
        return;
    case Qt::Key_Left:
        if (viewType_ == 1)
            go(selected_ - 1);
        else
            event->ignore();
        return;
    case Qt::Key_Right:
        if (viewType_ == 1)
            go(selected_ ? selected_ + 1 : 1);
        else
            event->ignore();
        return;
    case Qt::Key_Home:
        go(1);
        return;
    case Qt::Key_End:
        go(count);
        return;
    case Qt::Key_PageUp:
        go(selected_ - rowsPerPage());
        return;
    case Qt::Key_PageDown:
        go(selected_ + rowsPerPage());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // These keys are used up even without a selection, so the base does not turn them into a
        // plain click.
        if (selected_ && !event->isAutoRepeat())
            activateRow(selected_);
        return;
    case Qt::Key_Menu:
        openRowMenu(selected_);
        return;
    case Qt::Key_F10:
        // Shift+F10 acts like the Menu key; F10 without Shift goes to the base.
        if (event->modifiers() & Qt::ShiftModifier) {
            openRowMenu(selected_);
            return;
        }
        break;
    default:
        break;
    }
    SkinElement::keyPressEvent(event);
}

QRectF SkinList::focusMarkRect() const {
    // On the row in hand; on the whole list while none is.
    const QRect view = viewport();
    // A selected row that is scrolled out of view leaves no valid rectangle here, so the mark goes
    // round the whole viewport then as well.
    const QRect row = selected_ ? rowRect(selected_) & view : QRect();
    QRectF mark = QRectF(row.isValid() ? row : view).adjusted(2.5, 1.5, -2.5, -1.5);
    if (scrollBar_->isVisible())
        mark.setRight(std::min(mark.right(), qreal(scrollBar_->x()) - 1.5));
    return mark;
}

void SkinList::focusInEvent(QFocusEvent* event) {
    update();
    SkinElement::focusInEvent(event);
    // The screen reader goes on to the row in hand.
    if (selected_)
        skinaccess::notifyRowSelected(this, selected_);
}

void SkinList::focusOutEvent(QFocusEvent* event) {
    update();
    SkinElement::focusOutEvent(event);
}

} // namespace tamberlo
