#include "skin/skinlabel.h"
#include "skin/skintitlebutton.h"
#include "skin/skinwindow.h"
#include "skintestutil.h"

#include <gtest/gtest.h>

using namespace tamberlo;

// Renders a host window and checks the pixels that make its look: the skin,
// the title text and a title-bar button face.

namespace {

const QColor SkinColour(40, 90, 160);
const QColor Background(0x33, 0x99, 0x66);

QImage render(SkinWindow& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int countNear(const QImage& image, const QRect& area, QColor target, int tolerance) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - target.red()) <= tolerance &&
                std::abs(c.green() - target.green()) <= tolerance &&
                std::abs(c.blue() - target.blue()) <= tolerance)
                ++n;
        }
    return n;
}

} // namespace

TEST(SkinDrawingTest, SkinPictureTitleTextAndButtonFace) {
    SkinWindow w;
    w.resize(320, 200);
    w.setWindowTitle(QStringLiteral("Tamberlo 工具箱"));
    w.setStyleFlags(titleflag::Title | titleflag::Close | titleflag::Minimise);
    w.setSkin(test::solidPng(QSize(320, 200), SkinColour), 0xFE000000 | Background.rgb());
    w.show();

    const QImage plain = render(w);
    // The skin fills the window, 1:1 for a picture of the window's size.
    EXPECT_EQ(plain.pixelColor(160, 120), SkinColour);
    EXPECT_EQ(plain.pixelColor(5, 190), SkinColour);
    // The title is drawn in white over the skin, where the title text goes.
    EXPECT_GT(countNear(plain, QRect(10, 10, 120, 20), Qt::white, 30), 20);
    EXPECT_EQ(countNear(plain, QRect(10, 40, 120, 20), Qt::white, 30), 0);
    // The frame line darkens the edge.
    EXPECT_LT(plain.pixelColor(0, 100).blue(), SkinColour.blue());

    // A hovered close button shows its red face with a white cross.
    SkinTitleButton* close = w.titleButton(titleflag::Close);
    ASSERT_NE(close, nullptr);
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(close, &enter);
    const QImage hovered = render(w);
    const QPoint faceCorner = close->geometry().topLeft() + QPoint(2, 2);
    EXPECT_EQ(hovered.pixelColor(faceCorner), QColor(232, 17, 35));
    EXPECT_GT(countNear(hovered, close->geometry(), Qt::white, 40), 6);
    // Not hovered: the skin shows through the button.
    EXPECT_EQ(plain.pixelColor(faceCorner), SkinColour);
}

TEST(SkinDrawingTest, SkinReplacementWithEmptyBytesAndWithAColour) {
    SkinWindow w;
    w.resize(240, 160);
    w.setStyleFlags(0);
    w.setSkin(test::solidPng(QSize(240, 160), SkinColour), 0xFE000000 | Background.rgb());
    w.show();
    EXPECT_EQ(render(w).pixelColor(120, 100), SkinColour);

    w.setSkin(QByteArray());
    EXPECT_FALSE(w.hasSkinPicture());
    EXPECT_EQ(render(w).pixelColor(120, 100), Background) << "no picture: the colour shows";

    w.setSkin(QByteArray(), 0xFEFF0000); // a plain colour chosen by the user
    EXPECT_EQ(render(w).pixelColor(120, 100), QColor(255, 0, 0));

    w.setSkin(QByteArray("not a picture"));
    EXPECT_FALSE(w.hasSkinPicture());
    EXPECT_EQ(render(w).pixelColor(120, 100), QColor(255, 0, 0));
}

TEST(SkinDrawingTest, ASmallPictureStillCoversTheWindow) {
    SkinWindow w;
    w.resize(300, 200);
    w.setStyleFlags(0);
    w.setSkin(test::solidPng(QSize(60, 20), SkinColour), 0xFEFFFFFF);
    w.show();
    const QImage shot = render(w);
    EXPECT_EQ(shot.pixelColor(290, 190), SkinColour);
    EXPECT_EQ(shot.pixelColor(10, 10), SkinColour);
}

TEST(SkinDrawingTest, PaleColourSkinsGetDarkTitleAndGlyphs) {
    SkinWindow w;
    w.resize(300, 120);
    w.setWindowTitle(QStringLiteral("工具箱下载工具"));
    w.setStyleFlags(titleflag::Title | titleflag::Close);
    w.setSkin(QByteArray(), 0xFEFFFFFF);
    w.show();
    const QImage shot = render(w);
    EXPECT_GT(countNear(shot, QRect(10, 10, 120, 20), QColor(0x33, 0x33, 0x33), 40), 20);
    EXPECT_GT(
        countNear(shot, w.titleButton(titleflag::Close)->geometry(), QColor(0x44, 0x44, 0x44), 40),
        4);
}

TEST(SkinDrawingTest, ATitleLabelOverTheDrawnTitleDoesNotDoubleIt) {
    // The main window draws its title and also puts a label "Tamberlo  v4.0.5"
    // (white, bold, halo) at (28, 10, 300, 20): the glyphs must coincide.
    auto shoot = [](int flags) {
        SkinWindow w;
        w.resize(651, 445);
        w.setWindowTitle(QStringLiteral("Tamberlo"));
        w.setStyleFlags(flags);
        w.setSkin(test::solidPng(QSize(651, 445), SkinColour));
        auto* title = new SkinLabel(QStringLiteral("Tamberlo  v4.0.5"), &w);
        title->setGeometry(28, 10, 300, 20);
        title->setColour(0xFEFFFFFF);
        title->setBold(true);
        title->setTextEffect(texteffect::Halo);
        w.show();
        return render(w);
    };
    const QImage withTitle = shoot(titleflag::Icon | titleflag::Title);
    const QImage labelOnly = shoot(titleflag::Icon);
    int differing = 0, white = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 28; x < 120; ++x) {
            const QColor a = withTitle.pixelColor(x, y), b = labelOnly.pixelColor(x, y);
            white += b.red() > 240 && b.green() > 240;
            differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) > 90;
        }
    EXPECT_GT(white, 40);
    EXPECT_LT(differing, white / 10);
}
