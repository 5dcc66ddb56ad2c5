/*
 * Drives the smaller skin elements one by one and checks their state, their signals and, where
 * looks matter, single pixels of a grabbed picture. Elements placed in a SkinWindow also report
 * clicks through the window's elementClicked, so the tests of tabs and links spy on the host too.
 * Other elements are tested alone, without a window. The balloon is different: showAt creates it,
 * current() names the one now open, and it is deleted when it goes.
 */
#include "skin/balloontip.h"
#include "skin/imagelist.h"
#include "skin/navigationtab.h"
#include "skin/skincheckbox.h"
#include "skin/skingroupbox.h"
#include "skin/skinhyperlink.h"
#include "skin/skinlabel.h"
#include "skin/skinprogressbar.h"
#include "skin/skintextbox.h"
#include "skin/skinwindow.h"
#include "skintestutil.h"
#include "support/recordingshell.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tamberlo;

// The position is clamped to the range: with 0..100, -5 gives 0 and 150 gives 100. For the
// reversed range 10..5 the expected position is the minimum, so 7 becomes 10.
TEST(ProgressBarTest, PositionStaysWithinTheRange) {
    struct Case {
        int minimum, maximum, set, expected;
    } cases[] = {{0, 100, 39, 39}, {0, 100, -5, 0}, {0, 100, 150, 100},
                 {10, 20, 5, 10},  {10, 5, 7, 10},  {0, 0, 3, 0}};
    for (const auto& c : cases) {
        SkinProgressBar bar;
        bar.setRange(c.minimum, c.maximum);
        bar.setPosition(c.set);
        EXPECT_EQ(bar.position(), c.expected) << c.minimum << ".." << c.maximum << " set " << c.set;
        // An empty range such as 0..0 must not divide by zero: a NaN would fail both comparisons.
        EXPECT_GE(bar.fraction(), 0.0);
        EXPECT_LE(bar.fraction(), 1.0);
    }
    // Narrowing the range pulls the position in.
    SkinProgressBar bar;
    bar.setPosition(80);
    bar.setRange(0, 50);
    EXPECT_EQ(bar.position(), 50);
}

TEST(ProgressBarTest, DrawsTheFilledShareInTheBarColours) {
    SkinProgressBar bar;
    bar.resize(348, 25);
    bar.setBarColours(0xFE80E000, 0xFE00FF00);
    bar.setBackgroundColour(0xFEFFFFFF);
    bar.setPosition(50);
    const QImage shot = bar.grab().toImage();
    // Half of the 348-pixel width ends at 174, so x = 40 falls in the filled half and x = 300 in
    // the empty one.
    const QColor filled = shot.pixelColor(40, 18); // lower half, under the gloss
    const QColor empty = shot.pixelColor(300, 12);
    EXPECT_GT(filled.green(), 180);
    EXPECT_LT(filled.blue(), 60);
    EXPECT_EQ(empty, QColor(255, 255, 255));
}

TEST(NavigationTabTest, AClickSelectsTheTabAndUnselectsItsNeighbours) {
    SkinWindow w;
    w.resize(500, 200);
    QList<NavigationTab*> tabs;
    for (int i = 0; i < 6; ++i) {
        auto* tab = new NavigationTab(QStringLiteral("页%1").arg(i + 1), &w);
        tab->setGeometry(i * 80 + 10, 30, 80, 75);
        tabs << tab;
    }
    tabs[0]->setSelected(true);
    w.show();
    QSignalSpy clicked(&w, &SkinWindow::elementClicked);
    bool selectedWhenReported = false;
    // The signal has to come after the selection changes, because a handler that reads
    // isSelected() would otherwise see the old state.
    QObject::connect(&w, &SkinWindow::elementClicked, [&](SkinElement* e, ElementKind) {
        selectedWhenReported = static_cast<NavigationTab*>(e)->isSelected();
    });
    QTest::mouseClick(tabs[3], Qt::LeftButton);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][1].value<ElementKind>(), ElementKind::NavigationTab);
    EXPECT_TRUE(selectedWhenReported);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tabs[i]->isSelected(), i == 3) << i;
    // The owner may put the selection back (the about tab does).
    tabs[3]->setSelected(false);
    tabs[0]->setSelected(true);
    EXPECT_TRUE(tabs[0]->isSelected());
}

TEST(NavigationTabTest, FacesComeFromTheHalvesOfTheFacePicture) {
    QImage face(160, 75, QImage::Format_ARGB32);
    face.fill(QColor(200, 0, 0));
    for (int y = 0; y < 75; ++y)
        for (int x = 80; x < 160; ++x)
            face.setPixelColor(x, y, QColor(0, 0, 200));
    NavigationTab tab(QStringLiteral("首页"));
    // The tab is as large as one half of the 160 by 75 picture, so pixel (4, 4) can be compared
    // without any scaling.
    tab.resize(80, 75);
    tab.setFacePicture(test::pngBytes(face));
    ASSERT_TRUE(tab.hasFacePicture());

    EXPECT_NE(tab.grab().toImage().pixelColor(4, 4), QColor(200, 0, 0)) << "plain: no face";
    // The event is sent by hand, as no real pointer enters the tab.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(&tab, &enter);
    EXPECT_EQ(tab.grab().toImage().pixelColor(4, 4), QColor(200, 0, 0)) << "hover: left half";
    // The tab is still hovered here, so the selected face has to win over the hover face.
    tab.setSelected(true);
    EXPECT_EQ(tab.grab().toImage().pixelColor(4, 4), QColor(0, 0, 200)) << "selected: right half";
}

TEST(ImageListTest, PicturesTakeIndexesAndSitOnWhite) {
    ImageList images(QSize(30, 30));
    QImage half(30, 30, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 15; ++x)
            half.setPixelColor(x, y, Qt::blue);
    EXPECT_EQ(images.add(test::pngBytes(half)), 0);
    // Bytes without a picture still use up an index and show as a white image, so the pictures
    // added later are numbered as if it were there.
    EXPECT_EQ(images.add(QByteArray()), 1);
    EXPECT_EQ(images.add(test::solidPng(QSize(60, 60), Qt::red)), 2);
    EXPECT_EQ(images.count(), 3);

    EXPECT_TRUE(images.hasPicture(0));
    EXPECT_FALSE(images.hasPicture(1));
    EXPECT_EQ(images.image(0).size(), QSize(30, 30));
    EXPECT_EQ(images.image(0).pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(images.image(0).pixelColor(25, 5), QColor(Qt::white)) << "transparent becomes white";
    EXPECT_EQ(images.image(1).pixelColor(15, 15), QColor(Qt::white));
    EXPECT_EQ(images.image(2).size(), QSize(30, 30)) << "scaled to the icon size";
    // With three entries, 3 is one past the end; this index and -1 give a null image.
    EXPECT_TRUE(images.image(3).isNull());
    EXPECT_TRUE(images.image(-1).isNull());
}

TEST(HyperlinkTest, OpensOnlyWebTargetsThroughTheShell) {
    // The recorder is not passed to the link, but the addresses that the link opens end up in it.
    test::RecordingShell shell;
    SkinWindow w;
    auto* link = new SkinHyperlink(QStringLiteral("反馈"), &w);
    link->setGeometry(490, 8, 30, 20);
    w.resize(651, 445);
    w.show();
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    struct Case {
        const char* target;
        bool opened;
    } cases[] = {{"http://example.com/feedback", true},
                 {"https://example.com/a?b=1", true},
                 {"", false},
                 {"file:///etc/passwd", false},
                 {"C:\\tool\\c01.exe", false},
                 {"tencent://message/?uin=1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // Fresh spies in each round make the counts of one refer to a single click.
        QSignalSpy opened(link, &SkinHyperlink::targetOpened);
        QSignalSpy clicked(&w, &SkinWindow::elementClicked);
        link->setTarget(QString::fromUtf8(c.target));
        QTest::mouseClick(link, Qt::LeftButton);
        // The signal is emitted for a refused target too; its second argument tells whether the
        // target was opened.
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0][1].toBool(), c.opened);
        EXPECT_EQ(clicked.size(), 1);
    }
    EXPECT_EQ(shell.openedAddresses(),
              (QStringList{"http://example.com/feedback", "https://example.com/a?b=1"}));
}

TEST(CheckBoxTest, AClickTogglesIt) {
    SkinCheckBox box(QStringLiteral("下次不再询问"));
    box.resize(100, 24);
    QSignalSpy toggled(&box, &SkinCheckBox::toggled);
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_TRUE(box.isChecked());
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_FALSE(box.isChecked());
    box.setChecked(false); // no change, no signal
    ASSERT_EQ(toggled.size(), 2);
    EXPECT_TRUE(toggled[0][0].toBool());
}

TEST(GroupBoxTest, HoldsElementsAndHidesThemWithIt) {
    SkinWindow w;
    w.resize(651, 445);
    auto* page = new SkinGroupBox(QStringLiteral(" "), &w);
    page->setGeometry(0, 96, 651, 349);
    page->setBorderColour(0xFEFFFFFF);
    auto* label = new SkinLabel(QStringLiteral("当前使用版本：v4.0.5"), &w);
    label->setGeometry(432, 300, 209, 20);
    page->addElement(label);
    EXPECT_EQ(label->parentWidget(), page);
    // The numbers stay the same but now count from the page's corner at (0, 96), so the label's
    // top is at 396 in the window.
    EXPECT_EQ(label->geometry(), QRect(432, 300, 209, 20));
    w.show();
    EXPECT_TRUE(label->isVisible());
    page->hide();
    EXPECT_FALSE(label->isVisible());
    page->show();
    EXPECT_TRUE(label->isVisible());
    // The host is still the window, although the label's direct parent is now the page.
    EXPECT_EQ(label->host(), &w);
    // The page's border is drawn in its colour and the skin shows inside.
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.pixelColor(300, 96), QColor(255, 255, 255));
}

TEST(TextBoxTest, MultiLineReadOnlyText) {
    SkinTextBox box;
    box.resize(207, 184);
    box.setText(QStringLiteral("第一行\r\n第二行"));
    EXPECT_EQ(box.text(), QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(box.editor()->document()->blockCount(), 2);
    box.setReadOnly(true);
    EXPECT_TRUE(box.isReadOnly());
    box.show();
    QTest::keyClicks(box.editor(), QStringLiteral("x"));
    EXPECT_EQ(box.text(), QStringLiteral("第一行\n第二行"));
    box.setReadOnly(false);
    // Typing goes in at the cursor, so it is moved to the end first to get the x after the last
    // line.
    box.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(box.editor(), QStringLiteral("x"));
    EXPECT_EQ(box.text(), QStringLiteral("第一行\n第二行x"));
}

TEST(LabelTest, DrawsItsBackgroundAndTextColour) {
    SkinLabel label(QStringLiteral("\r\n\r\n\r\n默认\r\n[正在使用]"));
    label.resize(122, 122);
    // The top byte is the opacity, 0x96 or 150.
    label.setBackgroundColour(0x96000000);
    label.setColour(0xFEFFFFFF);
    label.setAlignment(Qt::AlignCenter);
    QImage canvas(122, 122, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    label.render(&canvas);
    // Black at 150 of 255 over white.
    EXPECT_NEAR(canvas.pixelColor(2, 2).red(), 255 - 150, 10);
    // White text below the middle (the leading line breaks push it down),
    // nothing in the top rows.
    auto whiteIn = [&](QRect r) {
        // The blended background is near 105 and the limit is 230, so only pixels close to the
        // text's white are counted.
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += canvas.pixelColor(x, y).red() > 230;
        return n;
    };
    EXPECT_GT(whiteIn(QRect(0, 61, 122, 61)), 20);
    EXPECT_EQ(whiteIn(QRect(0, 0, 122, 30)), 0);
}

TEST(BalloonTipTest, PointsAtTheSpotAndGoesAwayOnAClickOrLater) {
    // A QPointer turns null when its object is deleted, so the waits below see the balloon
    // destroyed and not merely hidden.
    QPointer<BalloonTip> tip = BalloonTip::showAt(
        QPoint(586, 70), QStringLiteral("亲，试试点这里吧，选择您喜欢的皮肤吧！"), 0);
    ASSERT_TRUE(tip);
    EXPECT_EQ(BalloonTip::current(), tip.data());
    EXPECT_TRUE(tip->isVisible());
    const QRect g = tip->geometry();
    EXPECT_TRUE(g.adjusted(-1, -1, 1, 1).contains(QPoint(586, 70)));
    // The balloon may lie below the point or above it, so either its top or its bottom edge must
    // be at 70.
    EXPECT_TRUE(g.top() == 70 || g.bottom() == 70) << "the tail ends at the point";

    // Another balloon replaces it.
    QPointer<BalloonTip> second = BalloonTip::showAt(QPoint(100, 100), QStringLiteral("b"), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tip; }, 1000));
    EXPECT_EQ(BalloonTip::current(), second.data());
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !second; }, 1000));
    EXPECT_EQ(BalloonTip::current(), nullptr);

    // The last argument is the lifetime, 50 ms here; nothing clicks this balloon, so it has to go
    // by itself.
    QPointer<BalloonTip> timed = BalloonTip::showAt(QPoint(50, 50), QStringLiteral("c"), 3, 50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timed; }, 2000));
}
