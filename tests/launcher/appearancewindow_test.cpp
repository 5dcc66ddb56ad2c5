// The appearance window: the eight shipped skins, a picture of one's own and
// a plain colour, what each does to the main window and to the skin files,
// the in-use check, and pictures the window must turn away or survive.

#include "common/colour.h"
#include "common/files.h"
#include "launcher/mainwindow/mainwindow.h"
#include "launcher/startup/homepagedata.h"
#include "launcher/startup/skinfiles.h"
#include "launcher/windows/appearancewindow.h"
#include "launcher/windows/colourchooser.h"
#include "skin/picturelimit.h"
#include "skin/skinbutton.h"
#include "skin/skinlabel.h"
#include "skin/skinpicturebox.h"
#include "skin/skintitlebutton.h"
#include "support/fakedialogs.h"
#include "support/temprundir.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace tamberlo::launcher {
namespace {

using test::FakeDialogs;
using test::TempRunDir;

// Encodes the picture in memory, with no file involved. Tests compare the result of separate calls
// byte for byte, so the same image has to give the same bytes each time.
QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Skin n of the fixture: a main-window-sized picture of its own colour.
QColor skinColour(int n) {
    // The eight hues are 45 apart and so all differ: skin 1 has hue 45 and value 130. The
    // remainder keeps skin 8 inside the hue range, since 360 becomes 0 (value 200).
    return QColor::fromHsv((n * 45) % 360, 200, 120 + n * 10);
}

// One flat colour at the main window's size, so that a single pixel read back from the window
// tells which skin is showing.
QByteArray skinPicture(int n) {
    QImage image(651, 445, QImage::Format_RGB32);
    image.fill(skinColour(n));
    return pngOf(image);
}

// The checksum PNG puts at the end of a chunk, worked out bit by bit, lowest bit first, without a
// table. Start value and result are both inverted, as the format asks; a chunk with another value
// would be rejected for its checksum and not for its size.
quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFF;
    for (char ch : data) {
        // The cast matters where char is signed: 0x89 would otherwise widen to 0xFFFFFF89 and
        // disturb the upper 24 bits.
        crc ^= quint8(ch);
        // One step for each bit of the byte. The inner mask is all ones when the lowest bit is set
        // and zero otherwise, so the polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A small PNG file whose header declares width x height RGBA pixels.
QByteArray pngDeclaring(quint32 width, quint32 height) {
    // Big-endian, the byte order of PNG numbers: 30000 is 0x7530 and becomes 00 00 75 30. The
    // explicit length of 4 keeps the zero bytes, at which a plain C string would end.
    auto be = [](quint32 v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(b, 4);
    };
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The length in front counts the data alone, while the checksum covers the type and the data.
    // An empty chunk therefore has length 0 but still a checksum over its four type letters.
    auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type) + data;
        png += be(quint32(data.size())) + body + be(crc32(body));
    };
    // The header is 13 bytes: two sizes of four bytes, then bit depth 8, colour type 6 (RGBA) and
    // three zeros. The length 5 is given because those zeros would end a C string.
    chunk("IHDR", be(width) + be(height) + QByteArray("\x08\x06\x00\x00\x00", 5));
    // qCompress puts a four-byte length of its own in front, which is no part of a zlib stream, so
    // it is cut off. The 4096 bytes inside are far fewer than a large declared size would need;
    // only the header claims the pixels.
    chunk("IDAT", qCompress(QByteArray(4096, '\0')).mid(4)); // a zlib stream
    chunk("IEND", QByteArray());
    return png;
}

// Two points of the main window that only the skin paints (right of the
// tabs, below the title bar).
const QPoint kSkinPoints[] = {{560, 60}, {620, 85}};

// Draws the widget into a picture and compares exact colours, so it fits flat skins and plain
// colours only. Both points must match.
void expectLook(QWidget& w, const QColor& colour) {
    const QImage shot = w.grab().toImage();
    for (QPoint p : kSkinPoints) {
        SCOPED_TRACE(QStringLiteral("at %1,%2").arg(p.x()).arg(p.y()).toStdString());
        EXPECT_EQ(shot.pixelColor(p).rgb(), colour.rgb());
    }
}

// Hands the widget the event directly, without moving a real pointer, so the handler has run by
// the time this returns.
void enter(QWidget* w) {
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(w, &e);
}

void leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

void press(QWidget* w) {
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(10, 10));
}

// Linux lists one directory per thread of the process here, so the count takes in threads started
// by the libraries as well as by the windows.
int threadCount() {
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

class AppearanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        run.makeCurrent(); // the main window reads its skin from here
        // Each skin has two files: b0n is the full picture that gets applied, a0n the 122 x 122
        // thumbnail. The thumbnail is darker, so the two never hold the same colour.
        for (int n = 1; n <= 8; ++n) {
            run.writeBytes(QStringLiteral("UI/skin/b0%1.png").arg(n), skinPicture(n));
            QImage thumb(122, 122, QImage::Format_RGB32);
            thumb.fill(skinColour(n).darker());
            run.writeBytes(QStringLiteral("UI/skin/a0%1.png").arg(n), pngOf(thumb));
        }
        // Skin 1 is in use at the start, on disk and in the window alike. Tests that expect no
        // change check both against skinPicture(1).
        run.writeBytes(QStringLiteral("UI/skin/skin.png"), skinPicture(1));
        main.resize(651, 445);
        main.setSkin(skinPicture(1));
    }

    // Reads from disk at each call, so it shows what the window has written so far and not what
    // the test put there.
    QByteArray file(const QString& name) const { return readWholeFile(run.file(name)); }
    QByteArray currentSkin() const { return file(QStringLiteral("UI/skin/skin.png")); }
    bool colourFileExists() const {
        return QFile::exists(run.file(QStringLiteral("UI/skin/Color.txt")));
    }

    // Opens the window and waits for its in-use check to report.
    std::unique_ptr<AppearanceWindow> openChecked(int* marked = nullptr) {
        // Connecting after the constructor loses nothing: the result of the check is queued and
        // arrives only when the wait below runs the event loop.
        auto w = std::make_unique<AppearanceWindow>(&main, nullptr);
        QSignalSpy spy(w.get(), &AppearanceWindow::inUseChecked);
        EXPECT_TRUE(spy.wait(10000));
        // On a timeout the caller's value stays as it was. Callers start it at -1, which keeps "no
        // report" apart from 0, the report that no shipped skin is in use.
        if (marked && !spy.isEmpty())
            *marked = spy.first().first().toInt();
        return w;
    }

    // Members are destroyed in reverse order, so the window goes first, while the fake dialogs and
    // the run directory still exist.
    TempRunDir run;
    FakeDialogs dialogs;
    SkinWindow main;
};

TEST_F(AppearanceTest, WindowLayout) {
    AppearanceWindow w(&main, nullptr);
    EXPECT_EQ(w.windowTitle(), QString(30, u' ') + QStringLiteral("更改外观"));
    EXPECT_EQ(w.size(), QSize(520, 324));
    EXPECT_FALSE(w.hasSkinPicture());
    EXPECT_EQ(w.backgroundColour(), argbFromColour(rgbColour(236, 236, 236)));
    EXPECT_EQ(w.opacity(), 230);
    EXPECT_EQ(w.styleFlags(), titleflag::Icon | titleflag::Title | titleflag::Close);

    // Two rows of four with no gaps: 15 + 122 = 137, 137 + 122 = 259, and the second row starts at
    // 40 + 122 = 162.
    const QPoint positions[] = {{15, 40},  {137, 40},  {259, 40},  {381, 40},
                                {15, 162}, {137, 162}, {259, 162}, {381, 162}};
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(w.thumbnail(n)->geometry(), QRect(positions[n - 1], QSize(122, 122)));
        EXPECT_TRUE(w.thumbnail(n)->hasPicture());
        // The overlay covers its thumbnail exactly. Once it is shown it lies under the pointer,
        // which is why the hover tests send the leave event to the overlay and not to the
        // thumbnail.
        EXPECT_EQ(w.overlay(n)->geometry(), w.thumbnail(n)->geometry());
        EXPECT_TRUE(w.overlay(n)->isHidden());
        EXPECT_EQ(w.overlay(n)->backgroundColour(), 0x96000000u); // black at opacity 150
        EXPECT_EQ(w.overlay(n)->colour(), argbFromColour(0xFFFFFF));
    }
    EXPECT_EQ(w.customButton()->caption(), QStringLiteral("自定义"));
    // The buttons adjoin, as 386 + 87 = 473 is where the colour button begins. The chooser lies
    // over the same corner: 460 + 43 and 473 + 30 both end at 503.
    EXPECT_EQ(w.customButton()->geometry(), QRect(386, 287, 87, 26));
    EXPECT_EQ(w.colourButton()->caption(), QStringLiteral(" "));
    EXPECT_EQ(w.colourButton()->geometry(), QRect(473, 287, 30, 26));
    EXPECT_EQ(w.colourChooser()->geometry(), QRect(460, 293, 43, 20));
    EXPECT_FALSE(w.colourChooser()->isHidden());
}

TEST_F(AppearanceTest, OverlayTextsPlainAndInUse) {
    const char16_t* const names[] = {u"默认",   u"蓝色灿烂", u"沙滩里的沙", u"菊花",
                                     u"圣诞节", u"冰",       u"白纸",       u"彩光"};
    // Both texts have four line breaks. Unmarked, all four come before the name; marked, three
    // come before it and one after, so the name moves up a line to make room for the mark.
    for (int n = 1; n <= 8; ++n) {
        const QString name = QString::fromUtf16(names[n - 1]);
        EXPECT_EQ(skinfiles::overlayText(n, false), QStringLiteral("\r\n\r\n\r\n\r\n") + name);
        EXPECT_EQ(skinfiles::overlayText(n, true),
                  QStringLiteral("\r\n\r\n\r\n") + name + QStringLiteral("\r\n[正在使用]"));
    }
}

TEST_F(AppearanceTest, OpeningDeletesTheHintMarkerAndCopesWithoutIt) {
    // The marker is empty because its existence alone carries the meaning.
    run.writeBytes(QStringLiteral("temporarypf"), QByteArray());
    {
        AppearanceWindow w(&main, nullptr);
        EXPECT_FALSE(QFile::exists(run.file(QStringLiteral("temporarypf"))));
    }
    AppearanceWindow again(&main, nullptr); // no marker: nothing to complain about
    EXPECT_TRUE(dialogs.plain.empty());
    EXPECT_TRUE(dialogs.skin.empty());
}

TEST_F(AppearanceTest, InUseCheckMarksTheSkinWhoseBytesAreTheCurrentSkin) {
    struct Case {
        const char* what;
        QByteArray current;
        int marked;
    };
    // Changing the last byte keeps the length and every earlier byte equal, so the check can tell
    // the two apart only by comparing to the very end.
    QByteArray sameLengthOtherBytes = skinPicture(4);
    sameLengthOtherBytes[sameLengthOtherBytes.size() - 1] ^= 1;
    // A match needs equal length and equal bytes. The longer file begins with the whole of b04 and
    // must still count as a different picture.
    const Case cases[] = {
        {"skin 3", skinPicture(3), 3},
        {"skin 8", skinPicture(8), 8},
        {"own picture", pngOf(QImage(20, 20, QImage::Format_RGB32)), 0},
        {"same length, one byte differs", sameLengthOtherBytes, 0},
        {"b04 followed by more", skinPicture(4) + "x", 0},
        {"empty (a colour in use)", QByteArray(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run.writeBytes(QStringLiteral("UI/skin/skin.png"), c.current);
        int marked = -1;
        auto w = openChecked(&marked);
        EXPECT_EQ(marked, c.marked);
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ(w->overlay(n)->text(), skinfiles::overlayText(n, n == c.marked)) << n;
    }
    // With no current skin at all the check must still report, and report 0, or whoever waits for
    // it would wait in vain.
    QFile::remove(run.file(QStringLiteral("UI/skin/skin.png")));
    int marked = -1;
    openChecked(&marked);
    EXPECT_EQ(marked, 0) << "missing current skin";
}

TEST_F(AppearanceTest, HoverShowsOneOverlayWithInUseMarkOnlyOnTheSkinInUse) {
    // Written before the window opens, because the check compares the file as part of opening.
    run.writeBytes(QStringLiteral("UI/skin/skin.png"), skinPicture(3));
    auto w = openChecked();
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        enter(w->thumbnail(n));
        // Looks at all eight overlays after each entry, so one left open from the previous
        // thumbnail would show up.
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(!w->overlay(k)->isHidden(), k == n) << k;
        const QString text = w->overlay(n)->text();
        EXPECT_EQ(text.contains(QStringLiteral("[正在使用]")), n == 3);
        EXPECT_TRUE(text.contains(skinfiles::skinName(n)));
        leave(w->overlay(n));
        EXPECT_TRUE(w->overlay(n)->isHidden());
    }
    EXPECT_EQ(w->overlay(3)->text(), QStringLiteral("\r\n\r\n\r\n沙滩里的沙\r\n[正在使用]"));
}

TEST_F(AppearanceTest, PressOnAnOverlayAppliesThatSkin) {
    // Left over from a plain colour. Applying a skin has to delete it, as it stands for a colour
    // in use.
    run.writeBytes(QStringLiteral("UI/skin/Color.txt"), "255");
    run.writeBytes(QStringLiteral("UI/skin/skin.png"), skinPicture(3));
    auto w = openChecked();
    enter(w->thumbnail(5));
    press(w->overlay(5));

    // The current skin is a byte-for-byte copy of b05. The in-use check at a later opening relies
    // on that to recognise it.
    EXPECT_EQ(currentSkin(), file(QStringLiteral("UI/skin/b05.png")));
    EXPECT_FALSE(colourFileExists());
    // The mark moves from 3 to 5 at once, without a second check of the files.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(w->overlay(n)->text(), skinfiles::overlayText(n, n == 5)) << n;
    EXPECT_EQ(main.skinPictureBytes(), skinPicture(5));
    expectLook(main, skinColour(5));
}

TEST_F(AppearanceTest, ChoiceBeforeTheCheckReportsIsNotOverwrittenByIt) {
    run.writeBytes(QStringLiteral("UI/skin/skin.png"), skinPicture(3));
    // Built directly and not through openChecked, which would let the result arrive before the
    // choice is made.
    AppearanceWindow w(&main, nullptr);
    QSignalSpy spy(&w, &AppearanceWindow::inUseChecked);
    w.applySkin(6); // before the queued result is delivered
    ASSERT_TRUE(spy.wait(10000));
    // The check was started with skin 3 on disk, so a late result taken at face value would put
    // the mark back on 3.
    EXPECT_EQ(w.overlay(3)->text(), skinfiles::overlayText(3, false));
    EXPECT_EQ(w.overlay(6)->text(), skinfiles::overlayText(6, true));
}

TEST_F(AppearanceTest, MissingSkinFileGivesAnEmptyLookAndAnEmptyCurrentSkin) {
    QFile::remove(run.file(QStringLiteral("UI/skin/b07.png")));
    QFile::remove(run.file(QStringLiteral("UI/skin/a07.png")));
    AppearanceWindow w(&main, nullptr);
    EXPECT_FALSE(w.thumbnail(7)->hasPicture());
    // The missing file counts as an empty picture: skin.png is emptied instead of keeping skin 1,
    // so the disk agrees with the window, which has lost its picture too.
    w.applySkin(7);
    EXPECT_TRUE(QFile::exists(run.file(QStringLiteral("UI/skin/skin.png"))));
    EXPECT_TRUE(currentSkin().isEmpty());
    EXPECT_FALSE(main.hasSkinPicture());
}

TEST_F(AppearanceTest, OwnPictureIsAppliedAndKept) {
    QImage own(651, 445, QImage::Format_RGB32);
    own.fill(QColor(12, 200, 34));
    const QByteArray ownBytes = pngOf(own);
    run.writeBytes(QStringLiteral("mine.PNG"), ownBytes);
    // The number is red + 256 x green + 65536 x blue, so 65280 = 255 x 256 is pure green.
    run.writeBytes(QStringLiteral("UI/skin/Color.txt"), "65280");
    dialogs.openAnswers.push_back(run.file(QStringLiteral("mine.PNG")));

    auto w = openChecked();
    w->customButton()->click();

    ASSERT_EQ(dialogs.openFilters.size(), 1);
    EXPECT_EQ(dialogs.openFilters[0],
              QStringLiteral("所有图片文件(*.JPG;*.BMP;*.PNG)|*.JPG;*.BMP;*.PNG|JPG图片文件(*.JPG)|"
                             "*.JPG|BMP图片文件(*.BMP)|*.BMP|PNG图片文件(*.PNG)|*.PNG|"
                             "所有文件(*.*)|*.*"));
    // The chosen file is kept byte for byte, not decoded and encoded again.
    EXPECT_EQ(currentSkin(), ownBytes);
    EXPECT_FALSE(colourFileExists());
    expectLook(main, QColor(12, 200, 34));
    // Choosing a picture of one's own does not touch the marks, so skin 1 keeps the one it got at
    // opening until the next window runs its check.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(w->overlay(n)->text(), skinfiles::overlayText(n, n == 1)) << "unchanged";
}

TEST_F(AppearanceTest, CancelledFileDialogChangesNothing) {
    run.writeBytes(QStringLiteral("UI/skin/Color.txt"), "65280");
    AppearanceWindow w(&main, nullptr);
    w.customButton()->click(); // no answer queued: cancelled
    EXPECT_EQ(dialogs.openFilters.size(), 1);
    EXPECT_EQ(currentSkin(), skinPicture(1));
    EXPECT_EQ(file(QStringLiteral("UI/skin/Color.txt")), QByteArray("65280"));
    EXPECT_EQ(main.skinPictureBytes(), skinPicture(1));
}

TEST_F(AppearanceTest, OwnPictureIdenticalToASkinIsMarkedAtTheNextOpening) {
    run.writeBytes(QStringLiteral("copy.png"), skinPicture(2));
    dialogs.openAnswers.push_back(run.file(QStringLiteral("copy.png")));
    {
        // This window must be gone before the next one opens, since only a new opening runs the
        // check again.
        AppearanceWindow w(&main, nullptr);
        w.chooseOwnPicture();
    }
    int marked = -1;
    auto w = openChecked(&marked);
    // The check goes by content, not by where the picture came from: copy.png has the bytes of
    // b02.
    EXPECT_EQ(marked, 2);
    EXPECT_TRUE(w->overlay(2)->text().endsWith(QStringLiteral("[正在使用]")));
}

// Pictures the window must survive: one the host cannot draw is kept as
// chosen and shows the background colour; one whose declared size the
// decoder refuses leaves everything as it was.
TEST_F(AppearanceTest, BadPictures) {
    struct Case {
        const char* what;
        QByteArray bytes;
        bool kept;
    };
    // Sixty bytes hold the 8-byte signature and the 25-byte header chunk, so the truncated file
    // still declares a modest size and is kept. At four bytes a pixel 30000 x 30000 needs 3.6
    // thousand million bytes, and 100000 x 100000 needs 40 thousand million, more than 32 bits can
    // count.
    const Case cases[] = {
        {"not a picture", QByteArray("this is no picture at all"), true},
        {"truncated PNG", skinPicture(6).left(60), true},
        {"PNG declaring 30000x30000", pngDeclaring(30000, 30000), false},
        {"PNG declaring 100000x100000", pngDeclaring(100000, 100000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument is the background colour, which shows only when there is no picture
        // to draw. Seeing it later proves the bad picture was taken and the old skin dropped.
        main.setSkin(skinPicture(4), argbFromColour(rgbColour(10, 20, 30)));
        run.writeBytes(QStringLiteral("UI/skin/skin.png"), skinPicture(4));
        // Tells the two outcomes apart: a kept picture deletes this file, a refused one leaves the
        // "1" in it.
        run.writeBytes(QStringLiteral("UI/skin/Color.txt"), "1");
        run.writeBytes(QStringLiteral("bad.png"), c.bytes);
        dialogs.openAnswers.push_back(run.file(QStringLiteral("bad.png")));

        // The fake dialogs live for the whole test, so messages from the previous case must be
        // cleared before counting.
        dialogs.plain.clear();
        AppearanceWindow w(&main, nullptr);
        w.customButton()->click();

        if (c.kept) {
            EXPECT_TRUE(dialogs.plain.empty());
            EXPECT_EQ(currentSkin(), c.bytes);
            EXPECT_FALSE(colourFileExists());
            EXPECT_FALSE(main.hasSkinPicture());
            expectLook(main, QColor(10, 20, 30));
        } else {
            // Told, not silently dropped.
            ASSERT_EQ(dialogs.plain.size(), 1u);
            EXPECT_EQ(dialogs.plain[0].text, AppearanceWindow::tooManyPixelsText());
            EXPECT_EQ(dialogs.plain[0].title, QStringLiteral("Tamberlo"));
            EXPECT_EQ(currentSkin(), skinPicture(4));
            EXPECT_EQ(file(QStringLiteral("UI/skin/Color.txt")), QByteArray("1"));
            EXPECT_EQ(main.skinPictureBytes(), skinPicture(4));
            expectLook(main, skinColour(4));
        }
        EXPECT_TRUE(w.isEnabled());
    }
}

// Only a regular file of at most 64 MiB is read: a device that never ends,
// a directory or a file too large leaves everything as it was and says why.
TEST_F(AppearanceTest, OnlyRegularFilesUpToTheBoundAreRead) {
    QFile huge(run.file(QStringLiteral("huge.png")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // Growing the file without writing gives it the length of one byte over the bound while taking
    // next to no disk space.
    ASSERT_TRUE(huge.resize(AppearanceWindow::MaxOwnPictureBytes + 1)); // sparse
    huge.close();
    QDir(run.path()).mkpath(QStringLiteral("folder.png"));
    struct Case {
        const char* what;
        QString path;
        QString text;
    };
    // A vector, because the device case is added only on systems that have one.
    std::vector<Case> cases = {
        {"a directory", run.file(QStringLiteral("folder.png")), AppearanceWindow::notAFileText()},
        {"one byte over 64 MiB", huge.fileName(), AppearanceWindow::tooLargeText()},
        {"a file that is not there", run.file(QStringLiteral("gone.png")),
         AppearanceWindow::unreadableText()},
    };
    if (QFileInfo::exists(QStringLiteral("/dev/zero"))) // where the system has one
        cases.push_back({"a device that never ends", QStringLiteral("/dev/zero"),
                         AppearanceWindow::notAFileText()});
    EXPECT_TRUE(AppearanceWindow::tooLargeText().contains(QStringLiteral("64 MB")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from skin 4 on disk and in the window, so that any change can be
        // put down to that case.
        run.writeBytes(QStringLiteral("UI/skin/skin.png"), skinPicture(4));
        main.setSkin(skinPicture(4));
        dialogs.plain.clear();
        dialogs.openAnswers.push_back(c.path);
        AppearanceWindow w(&main, nullptr);
        w.customButton()->click();
        // Stops the test when no message came, as the next line reads the first one.
        ASSERT_EQ(dialogs.plain.size(), 1u);
        EXPECT_EQ(dialogs.plain[0].text, c.text);
        EXPECT_EQ(currentSkin(), skinPicture(4));
        EXPECT_EQ(main.skinPictureBytes(), skinPicture(4));
    }
}

// The declared-size rule agrees with the decoder: what it turns away is what
// the decoder refuses to allocate (checked at a lowered limit so that the
// pictures stay small).
TEST(PictureLimit, AgreesWithTheDecoder) {
    // The limit holds for the whole process. It is put back below so that later tests decode under
    // the usual one.
    const int oldLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1); // 1 MiB
    struct Case {
        QSize size;
        QImage::Format format;
        bool exceeds;
    };
    // The limit itself still passes: 512 x 512 x 4 is 1048576 bytes, exactly 1 MiB, while 513 x
    // 512 x 4 is 1050624. In grey, 1024 x 257 holds only about a quarter of a MiB but counts as
    // 1052672 bytes and is refused.
    const Case cases[] = {
        {{512, 512}, QImage::Format_ARGB32, false}, // exactly 1 MiB
        {{513, 512}, QImage::Format_ARGB32, true},
        {{512, 513}, QImage::Format_RGB32, true},
        // Counted at four bytes a pixel, as the decoder does, whatever the format.
        {{1024, 256}, QImage::Format_Grayscale8, false},
        {{1024, 257}, QImage::Format_Grayscale8, true},
        {{513, 512}, QImage::Format_RGB888, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 format %3")
                         .arg(c.size.width())
                         .arg(c.size.height())
                         .arg(int(c.format))
                         .toStdString());
        QImage image(c.size, c.format);
        image.fill(Qt::gray);
        const QByteArray bytes = pngOf(image);
        // Rule and decoder are given the same bytes and must agree; if they drifted apart, a
        // picture could pass the rule and then fail to load.
        EXPECT_EQ(skinpaint::exceedsDecodeLimit(bytes), c.exceeds);
        EXPECT_EQ(QImage::fromData(bytes).isNull(), c.exceeds);
    }
    QImageReader::setAllocationLimit(oldLimit);
    EXPECT_TRUE(skinpaint::exceedsDecodeLimit(pngDeclaring(30000, 30000)));
    EXPECT_TRUE(QImage::fromData(pngDeclaring(30000, 30000)).isNull());
    // Bytes with no readable size do not count as too large. That is how a file that is no picture
    // comes to be kept as chosen while an oversized one is refused.
    EXPECT_FALSE(skinpaint::exceedsDecodeLimit(QByteArray()));
    EXPECT_FALSE(skinpaint::exceedsDecodeLimit("no picture"));
}

TEST_F(AppearanceTest, PaletteColourIsAppliedAndKeptAsDecimalText) {
    struct Case {
        const char* what;
        int swatch; // palette index; -1: the full dialog
        std::optional<quint32> dialogAnswer;
        QColor shown;
        QByteArray text;
    };
    // Red is the lowest byte, so 255 is pure red and 0xFF0000 is blue, written as 16711680. The
    // odd colour is 1 + 2 x 256 + 3 x 65536 = 197121, which would come out differently if any two
    // channels were swapped.
    const Case cases[] = {
        {"pure red from the palette", 16, {}, QColor(255, 0, 0), "255"},
        {"black from the palette", 0, {}, QColor(0, 0, 0), "0"},
        {"white from the palette", 39, {}, QColor(255, 255, 255), "16777215"},
        {"blue from the full dialog", -1, 0xFF0000u, QColor(0, 0, 255), "16711680"},
        {"an odd colour from the full dialog", -1, rgbColour(1, 2, 3), QColor(1, 2, 3), "197121"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run.writeBytes(QStringLiteral("UI/skin/skin.png"), skinPicture(2));
        main.setSkin(skinPicture(2));
        AppearanceWindow w(&main, nullptr);
        // Shown for real, because the chooser counts as visible only while its window is.
        w.show();
        w.colourButton()->click();
        ColourPalette* palette = w.colourChooser()->palette();
        ASSERT_NE(palette, nullptr);
        EXPECT_TRUE(w.colourChooser()->isVisible());
        if (c.swatch >= 0) {
            QTest::mouseClick(palette, Qt::LeftButton, {},
                              ColourPalette::swatchRect(c.swatch).center());
        } else {
            // The answer must be queued before the click, which asks for the colour and applies it
            // before returning.
            dialogs.colourAnswers.push_back(c.dialogAnswer);
            QTest::mouseClick(palette, Qt::LeftButton, {}, palette->moreRect().center());
        }
        EXPECT_TRUE(w.colourChooser()->isHidden());
        // The file stays in place but empty: this is how a plain colour in use is told from a
        // picture.
        EXPECT_TRUE(QFile::exists(run.file(QStringLiteral("UI/skin/skin.png"))));
        EXPECT_TRUE(currentSkin().isEmpty());
        EXPECT_EQ(file(QStringLiteral("UI/skin/Color.txt")), c.text);
        EXPECT_FALSE(main.hasSkinPicture());
        expectLook(main, c.shown);
    }
}

TEST_F(AppearanceTest, ClickOnTheChooserLeavesThePaletteOpen) {
    AppearanceWindow w(&main, nullptr);
    w.show();
    // The click goes to the native window, so that window has to be on the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Through the window, as the display delivers it: the release after the
    // press that opened the palette goes to the palette.
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, w.colourChooser()->geometry().center());
    // Delivers whatever the click left queued, so a palette that closes a moment later is caught
    // too.
    QCoreApplication::processEvents();
    ASSERT_NE(w.colourChooser()->palette(), nullptr);
    EXPECT_TRUE(w.colourChooser()->palette()->isVisible());
}

TEST_F(AppearanceTest, CancelledPaletteOrDialogChangesNothing) {
    AppearanceWindow w(&main, nullptr);
    w.show();
    w.colourChooser()->openPalette();
    ASSERT_NE(w.colourChooser()->palette(), nullptr);
    QTest::keyClick(w.colourChooser()->palette(), Qt::Key_Escape);
    // The palette does not vanish within the key press, so the test waits until the chooser has
    // let go of it before opening another.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.colourChooser()->palette() == nullptr; }));

    w.colourChooser()->openPalette();
    QTest::mouseClick(w.colourChooser()->palette(), Qt::LeftButton, {},
                      w.colourChooser()->palette()->moreRect().center()); // dialog cancelled
    // Just one request: Escape closed the first palette without asking for a colour, and only the
    // second one led to the full dialog.
    EXPECT_EQ(dialogs.colourRequests.size(), 1u);
    EXPECT_EQ(currentSkin(), skinPicture(1));
    EXPECT_FALSE(colourFileExists());
    EXPECT_TRUE(main.hasSkinPicture());
    // The chooser hides only after a colour has been chosen, so here it stays available.
    EXPECT_FALSE(w.colourChooser()->isHidden());
}

TEST_F(AppearanceTest, RedThenReopenMarksNoSkin) {
    {
        AppearanceWindow w(&main, nullptr);
        w.applyColour(rgbColour(255, 0, 0));
    }
    EXPECT_EQ(file(QStringLiteral("UI/skin/Color.txt")), QByteArray("255"));
    EXPECT_TRUE(currentSkin().isEmpty());
    int marked = -1;
    auto w = openChecked(&marked);
    // The colour left skin.png empty, and an empty file matches none of the eight skins.
    EXPECT_EQ(marked, 0);
    for (int n = 1; n <= 8; ++n)
        EXPECT_FALSE(w->overlay(n)->text().contains(QStringLiteral("[正在使用]"))) << n;
}

TEST_F(AppearanceTest, FailedWritesKeepTheNewLookForThisRun) {
    // A directory where the current skin file belongs: every write fails.
    QFile::remove(run.file(QStringLiteral("UI/skin/skin.png")));
    // The directory has something inside, so it cannot simply be removed or replaced by a file of
    // the same name.
    QDir().mkpath(run.file(QStringLiteral("UI/skin/skin.png/blocked")));
    AppearanceWindow w(&main, nullptr);
    w.applySkin(8);
    // The window takes the new look even though nothing could be saved, and no message appears for
    // it.
    expectLook(main, skinColour(8));
    w.applyColour(rgbColour(0, 0, 255));
    expectLook(main, QColor(0, 0, 255));
    EXPECT_TRUE(dialogs.plain.empty());
    EXPECT_TRUE(dialogs.skin.empty());
}

TEST_F(AppearanceTest, ClosingRightAfterOpeningLeavesNoThreadBehind) {
    // Big skin files keep the check busy while the window goes.
    QByteArray big(8 * 1024 * 1024, 'x');
    for (int n = 1; n <= 8; ++n) {
        // Only the first byte differs, '1' to '8', so the files have equal length and yet none
        // matches another.
        big[0] = char('0' + n);
        run.writeBytes(QStringLiteral("UI/skin/b0%1.png").arg(n), big);
    }
    run.writeBytes(QStringLiteral("UI/skin/skin.png"), big); // b08, found last
    { AppearanceWindow warmUp(&main, nullptr); }
    QCoreApplication::processEvents();
    // Counted after one window has come and gone, so threads that the first opening starts and
    // keeps are already included.
    const int before = threadCount();
    for (int i = 0; i < 5; ++i) {
        auto* w = new AppearanceWindow(&main, nullptr);
        delete w;
        // Compared straight after the delete, with no event loop in between: the check's thread
        // must have ended by the time the destructor returns.
        EXPECT_EQ(threadCount(), before) << i;
    }
    QCoreApplication::processEvents(); // a result queued to a gone window is dropped
    // A check cancelled from the start gives 0, the same answer as no match. With the flag cleared
    // the same files give 8, which shows that the 0 came from the flag.
    std::atomic<bool> cancelled{true};
    EXPECT_EQ(skinfiles::skinInUse(cancelled), 0);
    cancelled = false;
    EXPECT_EQ(skinfiles::skinInUse(cancelled), 8);
}

// The main window: the skin button opens the window, its look follows the
// choices, and a restart shows the same look.
class MainWindowAppearanceTest : public AppearanceTest {
protected:
    // Builds a main window that takes its look from the files in the run directory. A second call
    // after the first window is gone therefore stands for a restart.
    std::unique_ptr<MainWindow> startLauncher() {
        return std::make_unique<MainWindow>(HomePageData{});
    }
};

TEST_F(MainWindowAppearanceTest, SkinButtonOpensTheWindowOwnedByTheMainWindow) {
    run.writeBytes(QStringLiteral("temporarypf"), QByteArray());
    auto w = startLauncher();
    w->titleButton(titleflag::Appearance)->click();
    // Finding it among the children also shows who owns it: the appearance window goes when the
    // main window does.
    auto* appearance = w->findChild<AppearanceWindow*>();
    ASSERT_NE(appearance, nullptr);
    EXPECT_TRUE(appearance->isVisible());
    EXPECT_FALSE(appearance->isModal());
    EXPECT_EQ(appearance->parentWidget(), w.get());
    EXPECT_FALSE(QFile::exists(run.file(QStringLiteral("temporarypf"))));

    // A second click brings the open one forward.
    w->titleButton(titleflag::Appearance)->click();
    // Counts the children, since a second window would also go unnoticed if it merely lay over the
    // first.
    EXPECT_EQ(w->findChildren<AppearanceWindow*>().size(), 1);

    // Its choices reach this main window.
    appearance->applySkin(4);
    expectLook(*w, skinColour(4));
    // Deleting a child takes it off its parent's list, so the main window will not delete it
    // again.
    delete appearance;

    // The next start shows no hint.
    auto next = startLauncher();
    next->present();
    // The hint depends on the marker file, which opening the appearance window removed.
    EXPECT_TRUE(dialogs.balloons.empty());
}

TEST_F(MainWindowAppearanceTest, RestartShowsTheChosenLook) {
    QImage own(651, 445, QImage::Format_RGB32);
    own.fill(QColor(250, 128, 0));
    QImage(own).save(run.file(QStringLiteral("own.bmp")), "BMP");

    struct Case {
        const char* what;
        std::function<void(AppearanceWindow&)> choose;
        QColor look;
    };
    // The cases share one run directory and build on each other, so the last one also proves that
    // a skin clears the plain colour saved just before it.
    const Case cases[] = {
        {"shipped skin 5", [](AppearanceWindow& a) { a.applySkin(5); }, skinColour(5)},
        {"own BMP picture",
         [&](AppearanceWindow& a) {
             dialogs.openAnswers.push_back(run.file(QStringLiteral("own.bmp")));
             a.chooseOwnPicture();
         },
         QColor(250, 128, 0)},
        {"plain colour", [](AppearanceWindow& a) { a.applyColour(rgbColour(0, 128, 255)); },
         QColor(0, 128, 255)},
        {"shipped skin 2 after a colour", [](AppearanceWindow& a) { a.applySkin(2); },
         skinColour(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            auto w = startLauncher();
            // Declared after the main window that is its parent, so it is destroyed first and is
            // not deleted a second time by the parent.
            AppearanceWindow a(w.get(), w.get());
            c.choose(a);
            expectLook(*w, c.look);
        }
        // The earlier main window is gone by now, so the look can only come from the files. For
        // the BMP case that means BMP data in a file named skin.png, read by its content and not
        // by its name.
        auto restarted = startLauncher();
        expectLook(*restarted, c.look);
    }
}

TEST_F(MainWindowAppearanceTest, BadCurrentSkinStillStarts) {
    // The two ways a picture can fail: bytes that are no picture, and a declared size the decoder
    // refuses. Both must lead to the same plain start.
    for (const QByteArray& bytes : {QByteArray("garbage"), pngDeclaring(30000, 30000)}) {
        run.writeBytes(QStringLiteral("UI/skin/skin.png"), bytes);
        auto w = startLauncher();
        EXPECT_FALSE(w->hasSkinPicture());
        // 0xEC is 236, the same grey the layout test expects as the appearance window's own
        // background.
        expectLook(*w, QColor(0xEC, 0xEC, 0xEC));
    }
}

TEST_F(AppearanceTest, ThumbnailsAreReachedNamedAndAppliedFromTheKeyboard) {
    run.writeBytes(QStringLiteral("UI/skin/skin.png"), skinPicture(3));
    auto w = openChecked();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Read by the skin's name, the one in use said so.
    for (int n = 1; n <= 8; ++n) {
        QAccessibleInterface* thumb = QAccessible::queryAccessibleInterface(w->thumbnail(n));
        EXPECT_EQ(thumb->role(), QAccessible::Graphic);
        EXPECT_EQ(thumb->text(QAccessible::Name), skinfiles::skinName(n));
        // The description is empty for the other seven, so a screen reader announces the state
        // only where it applies.
        EXPECT_EQ(thumb->text(QAccessible::Description),
                  n == 3 ? QStringLiteral("正在使用") : QString());
    }
    // Tab goes from one thumbnail to the next; Enter applies the one in hand.
    w->thumbnail(1)->setFocus(Qt::TabFocusReason);
    // Five Tabs lead from thumbnail 1 to 6. Each key goes to the widget that has the focus, so one
    // wrong stop fails at the step where it happens.
    for (int n = 2; n <= 6; ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w->thumbnail(n));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(currentSkin(), file(QStringLiteral("UI/skin/b06.png")));
    EXPECT_EQ(main.skinPictureBytes(), skinPicture(6));
    // The accessible description follows the choice at once, as the overlay texts do, without
    // reopening the window.
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(w->thumbnail(6))->text(QAccessible::Description),
        QStringLiteral("正在使用"));
    // Escape closes the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

} // namespace
} // namespace tamberlo::launcher
