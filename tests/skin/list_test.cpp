/*
 * Drives a skin list inside a skin window with synthetic mouse input and direct calls, then checks
 * selection, signals, row geometry and text layout. Rows are numbered from 1 and columns from 0,
 * so row 0 in a result or signal means no row was hit. Clicks are aimed through the rectangles the
 * list itself reports, which ties hit testing to layout, including after scrolling and in tile
 * view. The image list tests at the picture level check that equal bytes share one picture while
 * keeping separate indexes.
 */
#include "skin/imagelist.h"
#include "skin/skinlist.h"
#include "skin/skinwindow.h"
#include "skintestutil.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <set>

using namespace tamberlo;

namespace {

// Two titled columns and five rows, built afresh for each test. The window has to be declared
// before the list, because members are initialised in declaration order and the list's initialiser
// takes the window's address.
struct ListFixture : ::testing::Test {
    SkinWindow window;
    SkinList* list = new SkinList(&window);

    void SetUp() override {
        window.resize(480, 360);
        list->setGeometry(13, 30, 450, 322);
        list->addColumn(QStringLiteral("网站名称"), 335);
        list->addColumn(QStringLiteral("收录时间"), 110);
        for (int i = 1; i <= 5; ++i) {
            const int row = list->addRow(QStringLiteral("站点%1").arg(i));
            // On an empty list the returned number equals the loop counter, so the first row is 1
            // and not 0.
            EXPECT_EQ(row, i);
            // addRow() filled column 0; the second column is set separately, giving 2014-01-01 in
            // row 1 up to 2014-01-05 in row 5.
            list->setCellText(row, 1, QStringLiteral("2014-01-0%1").arg(i));
        }
        window.show();
    }
    QPoint centreOf(int row) const { return list->rowRect(row).center(); }
};

} // namespace

TEST_F(ListFixture, RowsAreNumberedFromOneAndZeroMeansNoSelection) {
    EXPECT_EQ(list->selectedRow(), 0);
    QTest::mouseClick(list, Qt::LeftButton, {}, centreOf(3));
    EXPECT_EQ(list->selectedRow(), 3);
    EXPECT_EQ(list->cellText(3, 0), QStringLiteral("站点3"));
    EXPECT_EQ(list->cellText(3, 1), QStringLiteral("2014-01-03"));

    // A click below the last row selects nothing.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(100, list->height() - 5));
    EXPECT_EQ(list->selectedRow(), 0);

    list->setSelectedRow(5);
    EXPECT_EQ(list->selectedRow(), 5);
    list->clearSelection();
    EXPECT_EQ(list->selectedRow(), 0);

    // With five rows, 6 is the first number past the end. Row 2 is selected anew in each pass, so
    // the 0 must come from the out-of-range call and not from an earlier one.
    for (int outOfRange : {-1, 6, 100}) {
        list->setSelectedRow(2);
        list->setSelectedRow(outOfRange);
        EXPECT_EQ(list->selectedRow(), 0) << outOfRange;
    }

    list->setSelectedRow(4);
    list->clearRows();
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(list->selectedRow(), 0);
    // Asking for a row that is gone yields an empty string. QString's comparison treats null and
    // empty alike, so either passes.
    EXPECT_EQ(list->cellText(1, 0), QString());
}

TEST_F(ListFixture, DoubleClickReportsTheRowToTheListAndTheHost) {
    QSignalSpy rowSpy(list, &SkinList::rowDoubleClicked);
    QSignalSpy hostSpy(&window, &SkinWindow::elementDoubleClicked);
    QTest::mouseDClick(list, Qt::LeftButton, {}, centreOf(2));
    ASSERT_EQ(rowSpy.size(), 1);
    // The spy stores one argument list per emission: the first index picks the emission, the
    // second its argument.
    EXPECT_EQ(rowSpy[0][0].toInt(), 2);
    EXPECT_EQ(list->selectedRow(), 2);
    ASSERT_EQ(hostSpy.size(), 1);
    EXPECT_EQ(hostSpy[0][0].value<SkinElement*>(), list);
    EXPECT_EQ(hostSpy[0][1].value<ElementKind>(), ElementKind::List);

    // Below the rows: the host hears of it, the row signal does not.
    QTest::mouseDClick(list, Qt::LeftButton, {}, QPoint(100, list->height() - 5));
    EXPECT_EQ(rowSpy.size(), 1);
    // Row 2 was still selected from the first double click, so this shows that a double click on
    // the empty area clears the selection.
    EXPECT_EQ(list->selectedRow(), 0);
}

TEST_F(ListFixture, RightButtonReleaseReportsTheRowUnderTheMouse) {
    QSignalSpy spy(list, &SkinList::rightButtonReleased);
    QTest::mouseClick(list, Qt::RightButton, {}, centreOf(4));
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 4);
    QTest::mouseClick(list, Qt::RightButton, {}, QPoint(100, list->height() - 5));
    ASSERT_EQ(spy.size(), 2);
    // Unlike the row double click, this signal is also sent for the empty area, with 0 as the row.
    EXPECT_EQ(spy[1][0].toInt(), 0);
}

TEST_F(ListFixture, HeaderOnlyWhenAColumnHasATitle) {
    SkinList untitled(&window);
    untitled.resize(200, 200);
    // A title of one blank counts as no title, so no header is drawn and row 1 starts at the very
    // top. The fixture's list has real titles, which push its first row down.
    untitled.addColumn(QStringLiteral(" "), 200);
    untitled.addRow(QStringLiteral("a"));
    EXPECT_EQ(untitled.rowRect(1).top(), 0);
    EXPECT_GT(list->rowRect(1).top(), 0);
}

TEST_F(ListFixture, ScrollingKeepsTheSelectedRowInView) {
    // The fixture already holds rows 1 to 5, so the numbering continues to 40.
    for (int i = 6; i <= 40; ++i)
        list->addRow(QStringLiteral("站点%1").arg(i));
    list->setSelectedRow(40);
    // The rectangle must be read after selecting, since selecting scrolls the list and rowRect()
    // follows the scroll position.
    const QRect r = list->rowRect(40);
    EXPECT_GE(r.top(), 0);
    EXPECT_LE(r.bottom(), list->height());
    // Clicking there must find row 40 again, which fails if hit testing and rowRect() use
    // different scroll offsets.
    QTest::mouseClick(list, Qt::LeftButton, {}, r.center());
    EXPECT_EQ(list->selectedRow(), 40);
}

TEST(SkinListTest, TwoLineRowsWithIconsAndTiles) {
    SkinWindow window;
    window.resize(620, 400);
    auto images = std::make_shared<ImageList>(QSize(30, 30));
    SkinList list(&window);
    list.setGeometry(0, 0, 450, 322);
    list.setImageList(images);
    list.addColumn(QString(), 445);
    const int icon = images->add(test::solidPng(QSize(16, 16), Qt::red));
    list.addRow(QStringLiteral("工具\r\n已下载  大小：1MB"), icon);
    EXPECT_EQ(list.rowIcon(1), icon);
    // The line break in the cell text makes two lines, so the row needs at least twice the font
    // height.
    EXPECT_GE(list.rowRect(1).height(), 2 * QFontMetrics(list.font()).height());

    // Tiles: rows flow left to right, then down.
    list.setViewType(1);
    list.addRow(QStringLiteral("b"), icon);
    list.addRow(QStringLiteral("c"), icon);
    EXPECT_EQ(list.rowRect(2).top(), list.rowRect(1).top());
    EXPECT_GT(list.rowRect(2).left(), list.rowRect(1).left());
    window.show();
    // Row 3 is hit through its tile rectangle, so hit testing has to follow the tile layout too.
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.rowRect(3).center());
    EXPECT_EQ(list.selectedRow(), 3);
}

TEST(SkinListTest, SetRowsReplacesEverythingAtOnce) {
    SkinWindow window;
    window.resize(480, 360);
    SkinList list(&window);
    list.setGeometry(0, 0, 450, 322);
    list.addColumn(QString(), 445);
    list.addRow(QStringLiteral("旧"));
    list.addRow(QStringLiteral("旧2"));
    list.setSelectedRow(2);
    // Measured while the rows have one line each; it is the yardstick for the taller rows and for
    // the return to one line below.
    const int oneLineHeight = list.rowRect(1).height();
    // Attached after row 2 was selected, so it counts just what setRows() emits.
    QSignalSpy selection(&list, &SkinList::selectionChanged);

    QList<SkinList::Row> rows;
    for (int i = 1; i <= 50; ++i)
        rows.append(
            {QStringList{QStringLiteral("工具%1\r\n未下载").arg(i), QStringLiteral("b")}, i});
    list.setRows(rows);
    EXPECT_EQ(list.rowCount(), 50);
    EXPECT_EQ(list.cellText(50, 0), QStringLiteral("工具50\r\n未下载"));
    EXPECT_EQ(list.cellText(50, 1), QStringLiteral("b"));
    EXPECT_EQ(list.rowIcon(50), 50);
    EXPECT_EQ(list.selectedRow(), 0);
    // Replacing two rows by fifty gives a single signal, carrying 0 because the old selection is
    // dropped.
    ASSERT_EQ(selection.size(), 1);
    EXPECT_EQ(selection[0][0].toInt(), 0);
    // Two-line rows are as tall as the same rows added one by one.
    SkinList added(&window);
    added.setGeometry(0, 0, 450, 322);
    added.addColumn(QString(), 445);
    for (const SkinList::Row& r : rows)
        added.addRow(r.cells[0], r.icon);
    // Comparing row 2 covers its own height and, through its top, the height of row 1 as well.
    EXPECT_EQ(list.rowRect(2), added.rowRect(2));
    EXPECT_GT(list.rowRect(1).height(), oneLineHeight);

    // Back to one-line rows: the row height follows.
    list.setRows({{QStringList{QStringLiteral("一行")}, -1}});
    EXPECT_EQ(list.rowRect(1).height(), oneLineHeight);
    // The last rows of a long list are drawn when scrolled to.
    list.setRows(rows);
    list.setSelectedRow(50);
    EXPECT_TRUE(list.rect().contains(list.rowRect(50).center()));
}

TEST(ImageListTest, IdenticalBytesShareOnePicture) {
    ImageList icons(QSize(30, 30));
    const QByteArray red = test::solidPng(QSize(30, 30), Qt::red);
    // This constructor copies the bytes, so a match with red can come from comparing content but
    // not from a shared buffer.
    const QByteArray redCopy(red.constData(), red.size()); // same bytes, another buffer
    const QByteArray blue = test::solidPng(QSize(30, 30), Qt::blue);
    const int a = icons.add(red);
    const int b = icons.add(red);
    const int c = icons.add(blue);
    const int d = icons.add(redCopy);
    const int e = icons.add(QByteArray());
    EXPECT_EQ(icons.count(), 5);
    // Duplicates and the empty picture still get indexes of their own, so callers can keep one
    // index per added entry.
    EXPECT_EQ(std::set<int>({a, b, c, d, e}).size(), 5u);
    // QImage copies that share pixel data have the same cache key, so equal keys mean one picture
    // is stored for both.
    EXPECT_EQ(icons.image(a).cacheKey(), icons.image(b).cacheKey());
    EXPECT_EQ(icons.image(a).cacheKey(), icons.image(d).cacheKey());
    EXPECT_NE(icons.image(a).cacheKey(), icons.image(c).cacheKey());
    EXPECT_EQ(icons.image(c).pixel(15, 15), QColor(Qt::blue).rgb());
    EXPECT_EQ(icons.image(d).pixel(15, 15), QColor(Qt::red).rgb());
    EXPECT_TRUE(icons.hasPicture(d));
    EXPECT_FALSE(icons.hasPicture(e));
    // Five additions hold three different byte strings: red (a, b, d), blue (c) and the empty one
    // (e), which counts although it has no picture.
    EXPECT_EQ(icons.distinctPictureCount(), 3);
}

namespace {

// Sends the move straight to the widget, so the handler has run on return and the real cursor does
// not matter.
void moveMouse(QWidget* w, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

} // namespace

// A server may send a field of millions of characters: a row shows what
// fits, is laid out once for its width, and a paint or a hover change lays
// out nothing again.
TEST(SkinListTest, LongTextsAreLaidOutOncePerWidth) {
    SkinWindow window;
    window.resize(480, 360);
    SkinList list(&window);
    list.setGeometry(0, 0, 450, 322);
    list.addColumn(QStringLiteral("网站名称"), 335);
    list.addColumn(QStringLiteral("收录时间"), 110);
    // 1 << 20 is 1,048,576 characters.
    const QString huge(1 << 20, u'长');
    QList<SkinList::Row> rows;
    for (int i = 0; i < 40; ++i)
        rows.append({QStringList{huge + QStringLiteral("\r\n第二行"), huge}, -1});
    // Line breaks beyond what a row shows do not make the rows taller.
    rows[1].cells[0] = QString(1 << 20, u'\n');
    list.setRows(rows);
    window.show();
    const int lineH = QFontMetrics(list.font()).height();
    // Holds although row 2 begins with a million line breaks: height is capped at MaxCellLines
    // lines, with up to 10 pixels for spacing.
    EXPECT_LE(list.rowRect(1).height(), SkinList::MaxCellLines * lineH + 10);

    (void)list.grab();
    // grab() paints at once, so the counter now holds the layouts of one full paint. It is
    // cumulative, and the later checks compare against this value.
    const int shownRows = list.rowLayoutsMade();
    EXPECT_GT(shownRows, 3);
    EXPECT_LT(shownRows, 40) << "only the rows in view";

    // Hover moves and repaints draw what was laid out.
    for (int row = 1; row <= 4; ++row) {
        moveMouse(&list, list.rowRect(row).center());
        EXPECT_EQ(list.hoveredRow(), row);
        (void)list.grab();
    }
    EXPECT_EQ(list.rowLayoutsMade(), shownRows);

    // A changed text lays out its row again; a new width every row in view.
    list.setCellText(3, 1, QStringLiteral("2014"));
    (void)list.grab();
    EXPECT_EQ(list.rowLayoutsMade(), shownRows + 1);
    list.resize(400, 322);
    (void)list.grab();
    // The total already includes the first paint and the one changed row, so laying out the
    // visible rows again at least doubles it.
    EXPECT_GE(list.rowLayoutsMade(), 2 * shownRows);
    EXPECT_EQ(list.cellText(5, 1), huge) << "the row keeps its whole text";
}
