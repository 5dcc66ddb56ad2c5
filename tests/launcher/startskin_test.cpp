// The look the main window starts with: the current skin picture, or the
// colour the user chose when that picture is empty.

#include "common/colour.h"
#include "launcher/startup/startskin.h"
#include "support/temprundir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tamberlo::launcher {
namespace {

TEST(StartSkin, ColourText) {
    struct Case {
        const char* text;
        std::optional<quint32> expected;
    };
    const Case cases[] = {
        {"255", argbFromColour(0x0000FF)}, // pure red
        {"16711680", argbFromColour(0xFF0000)},
        {"0", argbFromColour(0)},
        {"16777215", argbFromColour(0xFFFFFF)},
        {" 65280\r\n", argbFromColour(0x00FF00)},
        {"16777216", std::nullopt},
        {"-1", std::nullopt},
        {"12ab", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(colourFromText(c.text), c.expected);
    }
    EXPECT_EQ(*colourFromText("255"), 0xFEFF0000u);
}

TEST(StartSkin, PictureFirstColourOnlyForAnEmptyPicture) {
    test::TempRunDir run;
    run.makeCurrent(); // the skin picture is read from the current directory
    run.writeBytes(QStringLiteral("UI/skin/Color.txt"), "255");

    run.writeBytes(QStringLiteral("UI/skin/skin.png"), "PNGBYTES");
    StartSkin s = loadStartSkin();
    EXPECT_EQ(s.picture, QByteArray("PNGBYTES"));
    EXPECT_FALSE(s.colour.has_value());

    run.writeBytes(QStringLiteral("UI/skin/skin.png"), QByteArray());
    s = loadStartSkin();
    EXPECT_TRUE(s.picture.isEmpty());
    EXPECT_EQ(s.colour, argbFromColour(0x0000FF));

    QFile::remove(run.file(QStringLiteral("UI/skin/Color.txt")));
    s = loadStartSkin();
    EXPECT_FALSE(s.colour.has_value());
}

} // namespace
} // namespace tamberlo::launcher
