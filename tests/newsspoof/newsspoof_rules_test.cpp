#include "newsspoof/core/bmpfile.h"
#include "newsspoof/core/displaymode.h"
#include "newsspoof/core/dropextension.h"
#include "newsspoof/core/picturedecode.h"
#include "newsspoof/core/picturefile.h"
#include "newsspoof/core/savepath.h"
#include "newsspoof/core/startupcheck.h"
#include "newsspoof/core/timetext.h"
#include "newsspoof/core/windowgeometry.h"
#include "testphoto.h"
#include "updater/printqt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>

using namespace tamberlo;
using namespace tamberlo::newsspoof;
using tamberlo::test::nearColour;
using tamberlo::test::quarterPhoto;

namespace {

quint32 le32(const QByteArray& b, int at) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

quint16 le16(const QByteArray& b, int at) {
    return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8));
}

} // namespace

TEST(DropExtension, OnlyLowerCaseBmpJpgGifOfASingleFileAreAccepted) {
    struct Case {
        const char* text;
        const char* extension;
        bool accepted;
    };
    const Case cases[] = {
        {"/home/u/pictures/a.bmp", "bmp", true},
        {"/home/u/pictures/a.jpg", "jpg", true},
        {"/home/u/pictures/a.gif", "gif", true},
        {"/home/u/pictures/a.JPG", "JPG", false},
        {"/home/u/pictures/a.jpeg", "jpeg", false},
        {"/home/u/pictures/a.png", "png", false},
        // A name without "." is its own extension.
        {"/home/u/pictures/gif", "gif", true},
        {"/home/u/pictures/photo", "photo", false},
        // The last dot of the name counts, not a dot in a folder name.
        {"/home/u/my.jpg/photo", "photo", false},
        {"/home/u/pictures/a.tar.gif", "gif", true},
        // Several files: every path followed by "\r\n".
        {"/home/u/a.jpg\r\n/home/u/b.jpg\r\n", "jpg\r\n", false},
    };
    for (const Case& c : cases) {
        const QString ext = droppedExtension(QString::fromUtf8(c.text), QLatin1Char('/'));
        EXPECT_EQ(ext, QString::fromUtf8(c.extension)) << c.text;
        EXPECT_EQ(isSupportedDropExtension(ext), c.accepted) << c.text;
    }
}

TEST(DropExtension, BackslashSeparatorSplitsWindowsStylePaths) {
    EXPECT_EQ(droppedExtension(QStringLiteral("C:\\a.b\\photo"), QLatin1Char('\\')),
              QStringLiteral("photo"));
    EXPECT_EQ(droppedExtension(QStringLiteral("C:\\x\\a.bmp"), QLatin1Char('\\')),
              QStringLiteral("bmp"));
}

TEST(DropExtension, DroppedTextListsSeveralFilesEachEndedByCrLf) {
    // Names in the system's own spelling ("\\" on Windows).
    const auto native = [](const QString& path) { return QDir::toNativeSeparators(path); };
    EXPECT_EQ(droppedFileText({QUrl::fromLocalFile(QStringLiteral("/tmp/新闻 图.jpg"))}),
              native(QStringLiteral("/tmp/新闻 图.jpg")));
    EXPECT_EQ(droppedFileText({QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg")),
                               QUrl::fromLocalFile(QStringLiteral("/tmp/b.gif"))}),
              native(QStringLiteral("/tmp/a.jpg\r\n/tmp/b.gif\r\n")));
}

TEST(SavePath, JpgIsAppendedUnlessItStartsWithinTheLastFiveBytes) {
    struct Case {
        const char* chosen;
        const char* saved;
    };
    const Case cases[] = {
        {"/tmp/news", "/tmp/news.jpg"},
        {"/tmp/news.jpg", "/tmp/news.jpg"},
        {"/tmp/news.JPG", "/tmp/news.JPG.jpg"},
        {"/tmp/news.jpg1", "/tmp/news.jpg1"},
        {"/tmp/news.jpg12", "/tmp/news.jpg12.jpg"},
        {"/tmp/news.jpg.bak", "/tmp/news.jpg.bak.jpg"},
        {"/tmp/news.bmp", "/tmp/news.bmp.jpg"},
        {"/tmp/新闻.jpg", "/tmp/新闻.jpg"},
        // One character after ".jpg" that takes several bytes in the
        // system's encoding is too far (one that cannot be encoded is one byte).
        {"/tmp/news.jpg图", QFile::encodeName(QStringLiteral("图")).size() > 1
                                ? "/tmp/news.jpg图.jpg"
                                : "/tmp/news.jpg图"},
        // Shorter than five bytes: searched from the start.
        {".jpg", ".jpg"},
        {"a", "a.jpg"},
        {"jpg", "jpg.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(savePathWithJpg(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.saved))
            << c.chosen;
}

TEST(TimeText, HoursAndMinutesWithoutLeadingZeros) {
    const std::pair<QTime, const char*> cases[] = {
        {QTime(9, 5), "9:5"},     {QTime(0, 0), "0:0"},       {QTime(23, 59), "23:59"},
        {QTime(14, 30), "14:30"}, {QTime(10, 0, 59), "10:0"}, {QTime(0, 9), "0:9"},
    };
    for (const auto& [time, text] : cases)
        EXPECT_EQ(timeText(time), QString::fromLatin1(text)) << text;
}

TEST(StartupCheck, OnlyTheTokenShowsTheWindow) {
    EXPECT_EQ(startupAction(LaunchCheck::Accepted), StartupAction::ShowWindow);
    EXPECT_EQ(startupAction(LaunchCheck::NoArgument), StartupAction::RefuseWithMessage);
    EXPECT_EQ(startupAction(LaunchCheck::WrongToken), StartupAction::EndSilently);
}

TEST(WindowGeometry, ClientSizeLeavesTheFrameInsideTheOuterSize) {
    EXPECT_EQ(clientSizeForOuter(kOuterWindowSize, QMargins()), QSize(652, 557));
    EXPECT_EQ(clientSizeForOuter(kOuterWindowSize, QMargins(3, 26, 3, 3)), QSize(646, 528));
    EXPECT_EQ(centredTopLeft(QRect(0, 0, 1280, 1024), kOuterWindowSize), QPoint(314, 233));
    EXPECT_EQ(centredTopLeft(QRect(1280, 20, 1920, 1060), kOuterWindowSize), QPoint(1914, 271));
}

// A 3x2 picture with six distinct colours: row and colour order both show.
TEST(BmpFile, SmallCaptureByteForByte) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0x10, 0x20, 0x30));
    image.setPixel(1, 0, qRgb(0x11, 0x21, 0x31));
    image.setPixel(2, 0, qRgb(0x12, 0x22, 0x32));
    image.setPixel(0, 1, qRgb(0xa0, 0xb0, 0xc0));
    image.setPixel(1, 1, qRgb(0xa1, 0xb1, 0xc1));
    image.setPixel(2, 1, qRgb(0xa2, 0xb2, 0xc2));

    const unsigned char expected[] = {
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,               // file header
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, // info header
        24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        // bottom row first, blue-green-red, 9 bytes padded to 12
        0xc0, 0xb0, 0xa0, 0xc1, 0xb1, 0xa1, 0xc2, 0xb2, 0xa2, 0, 0, 0, 0x30, 0x20, 0x10, 0x31, 0x21,
        0x11, 0x32, 0x22, 0x12, 0, 0, 0};
    const QByteArray bytes = bmpFileBytes(image);
    ASSERT_EQ(bytes.size(), qsizetype(sizeof expected));
    EXPECT_EQ(std::memcmp(bytes.constData(), expected, sizeof expected), 0);
}

TEST(BmpFile, DesignAreaSizeGivesTheFixedHeaderValues) {
    QImage image(616, 440, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    image.setPixel(0, 439, qRgb(0xfe, 0x80, 0x01)); // bottom-left: first pixel stored
    const QByteArray bytes = bmpFileBytes(image);
    ASSERT_EQ(bytes.size(), 813174);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(le32(bytes, 2), 813174u);
    EXPECT_EQ(le32(bytes, 6), 0u);
    EXPECT_EQ(le32(bytes, 10), 54u);
    EXPECT_EQ(le32(bytes, 14), 40u);
    EXPECT_EQ(le32(bytes, 18), 616u);
    EXPECT_EQ(le32(bytes, 22), 440u);
    EXPECT_EQ(le16(bytes, 26), 1);
    EXPECT_EQ(le16(bytes, 28), 24);
    EXPECT_EQ(le32(bytes, 30), 0u);
    EXPECT_EQ(le32(bytes, 34), 813120u);
    for (int at = 38; at < 54; at += 4)
        EXPECT_EQ(le32(bytes, at), 0u) << at;
    EXPECT_EQ(bytes.mid(54, 6), QByteArray("\x01\x80\xfe\x03\x02\x01", 6));
}

TEST(BmpFile, IndexedAndAlphaImagesAreWrittenAsOpaqueColour) {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0x40, 0x50, 0x60, 0xff));
    EXPECT_EQ(bmpFileBytes(image).mid(54), QByteArray("\x60\x50\x40\x00", 4));
}

// Display modes drawn into a known picture: the box is 100x50, white.
class DisplayModeDrawing : public ::testing::Test {
protected:
    static QImage draw(const QImage& picture, DisplayMode mode) {
        QImage box(100, 50, QImage::Format_RGB32);
        box.fill(Qt::white);
        QPainter painter(&box);
        paintPicture(painter, box.rect(), picture, mode);
        return box;
    }
    // Left half red, right half blue; a green pixel in the top-left corner.
    static QImage halves(int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w / 2; ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        image.setPixel(0, 0, qRgb(0, 255, 0));
        return image;
    }
};

TEST_F(DisplayModeDrawing, TargetRectangles) {
    struct Case {
        DisplayMode mode;
        QSize picture;
        QRect target;
    };
    const Case cases[] = {
        {DisplayMode::TopLeft, QSize(300, 300), QRect(0, 0, 300, 300)},
        {DisplayMode::Stretch, QSize(10, 400), QRect(0, 0, 100, 50)},
        {DisplayMode::Centre, QSize(20, 10), QRect(40, 20, 20, 10)},
        {DisplayMode::Centre, QSize(100, 50), QRect(0, 0, 100, 50)},
        // Wider than the box: scale 0.5, proportions kept.
        {DisplayMode::Centre, QSize(200, 40), QRect(0, 15, 100, 20)},
        // Taller: scale 0.25.
        {DisplayMode::Centre, QSize(80, 200), QRect(40, 0, 20, 50)},
        // The 281x209 picture box's client area with a 4:3 photo.
        {DisplayMode::Centre, QSize(800, 600), QRect(1, 0, 276, 207)},
    };
    for (const Case& c : cases) {
        const QSize area = c.picture == QSize(800, 600) ? QSize(279, 207) : QSize(100, 50);
        EXPECT_EQ(pictureTargetRect(c.mode, area, c.picture), c.target)
            << int(c.mode) << " " << c.picture.width() << "x" << c.picture.height();
    }
}

TEST_F(DisplayModeDrawing, CentreScalesALargePictureDownKeepingItsProportions) {
    const QImage out = draw(halves(200, 40), DisplayMode::Centre);
    // Drawn into 0,15 100x20: white above and below, red left, blue right.
    EXPECT_EQ(out.pixel(50, 5), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(50, 44), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(20, 25), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(80, 25), qRgb(0, 0, 255));
}

TEST_F(DisplayModeDrawing, CentreLeavesASmallPictureAtNaturalSizeInTheMiddle) {
    const QImage out = draw(halves(20, 10), DisplayMode::Centre);
    EXPECT_EQ(out.pixel(40, 20), qRgb(0, 255, 0)); // the picture's corner pixel
    EXPECT_EQ(out.pixel(39, 20), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(45, 25), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(55, 25), qRgb(0, 0, 255));
    EXPECT_EQ(out.pixel(60, 25), qRgb(255, 255, 255));
}

TEST_F(DisplayModeDrawing, TopLeftShowsOnlyTheTopLeftPart) {
    const QImage out = draw(halves(400, 200), DisplayMode::TopLeft);
    EXPECT_EQ(out.pixel(0, 0), qRgb(0, 255, 0));
    // The red half is 200 wide, so the whole box is red apart from the corner.
    EXPECT_EQ(out.pixel(99, 49), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(50, 25), qRgb(255, 0, 0));
}

TEST_F(DisplayModeDrawing, StretchFillsTheBoxWithoutKeepingProportions) {
    const QImage out = draw(halves(20, 200), DisplayMode::Stretch);
    EXPECT_EQ(out.pixel(10, 2), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(10, 47), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(90, 25), qRgb(0, 0, 255));
}

TEST_F(DisplayModeDrawing, DrawingIsCutAtTheAreaEdges) {
    QImage box(30, 30, QImage::Format_RGB32);
    box.fill(Qt::white);
    QPainter painter(&box);
    paintPicture(painter, QRect(10, 10, 10, 10), halves(100, 100), DisplayMode::TopLeft);
    painter.end();
    EXPECT_EQ(box.pixel(10, 10), qRgb(0, 255, 0));
    EXPECT_EQ(box.pixel(19, 19), qRgb(255, 0, 0));
    EXPECT_EQ(box.pixel(20, 20), qRgb(255, 255, 255));
    EXPECT_EQ(box.pixel(25, 15), qRgb(255, 255, 255));
}

TEST(PictureFile, CreatesAndReplacesTheWholeContent) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("新闻.jpg"));
    ASSERT_TRUE(writePictureFile(path, QByteArray(1000, 'a')));
    ASSERT_TRUE(writePictureFile(path, QByteArray("BM12")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("BM12"));
}

TEST(PictureFile, UnwritableNamesFail) {
    QTemporaryDir dir;
    EXPECT_FALSE(writePictureFile(dir.filePath(QStringLiteral("missing/a.jpg")), "BM"));
    EXPECT_FALSE(writePictureFile(QString(), "BM"));
    EXPECT_FALSE(writePictureFile(dir.path(), "BM")); // a folder's name
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing"))));
}

namespace {

// Sets the image readers' allocation limit for one test and puts it back.
class AllocationLimit {
public:
    explicit AllocationLimit(int megabytes) : saved_(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(megabytes);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(saved_); }

private:
    int saved_;
};

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ShownCase {
    DisplayMode mode;
    QSize size;
    // Points of the decoded image and the photo's colour there.
    std::vector<std::pair<QPoint, QColor>> points;
};

// The picture box's client area, 279x207, with a 4:3 photo.
const QSize kBoxArea(279, 207);
const ShownCase kFourThreeCases[] = {
    // Natural size from the corner: only the red top-left quarter shows.
    {DisplayMode::TopLeft,
     {279, 207},
     {{{5, 5}, test::kPhotoTopLeft}, {{273, 201}, test::kPhotoTopLeft}}},
    {DisplayMode::Stretch,
     {279, 207},
     {{{30, 30}, test::kPhotoTopLeft},
      {{249, 30}, test::kPhotoTopRight},
      {{30, 177}, test::kPhotoBottomLeft},
      {{249, 177}, test::kPhotoBottomRight},
      {{139, 103}, test::kPhotoDisc}}},
    // Scaled by min(279/w, 207/h), proportions kept.
    {DisplayMode::Centre,
     {276, 207},
     {{{30, 30}, test::kPhotoTopLeft},
      {{246, 30}, test::kPhotoTopRight},
      {{30, 177}, test::kPhotoBottomLeft},
      {{246, 177}, test::kPhotoBottomRight},
      {{138, 103}, test::kPhotoDisc}}},
};

void expectShown(const QImage& image, const ShownCase& c) {
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), c.size);
    for (const auto& [at, colour] : c.points)
        EXPECT_TRUE(nearColour(QColor(image.pixel(at)), colour))
            << at.x() << "," << at.y() << " is " << QColor(image.pixel(at)).name().toStdString();
}

} // namespace

// A 48-megapixel photo decoded whole would take 192 MB; with the readers
// held to 16 MB it still shows in every mode, so nothing near that is taken.
TEST(ShownPicture, A48MegapixelJpegShowsInEveryModeWithinASmallAllocationLimit) {
    const QString photo = quarterPhoto(QSize(8000, 6000), "JPG");
    ASSERT_FALSE(photo.isEmpty());
    const QByteArray data = fileBytes(photo);
    const AllocationLimit limit(16);
    for (const ShownCase& c : kFourThreeCases) {
        SCOPED_TRACE(int(c.mode));
        expectShown(decodeShownPicture(data, c.mode, kBoxArea), c);
        EXPECT_EQ(QImageReader::allocationLimit(), 16);
    }
}

// A format whose reader can neither scale nor clip is decoded whole: the
// limit makes room for that one read only.
TEST(ShownPicture, ABitmapLargerThanTheLimitShowsAndTheLimitIsPutBack) {
    const QString photo = quarterPhoto(QSize(2000, 1500), "BMP");
    ASSERT_FALSE(photo.isEmpty());
    const QByteArray data = fileBytes(photo); // 12 MB once decoded
    const AllocationLimit limit(8);
    for (const ShownCase& c : kFourThreeCases) {
        SCOPED_TRACE(int(c.mode));
        expectShown(decodeShownPicture(data, c.mode, kBoxArea), c);
        EXPECT_EQ(QImageReader::allocationLimit(), 8);
    }
}

TEST(ShownPicture, SmallPicturesNoPicturesAndClaimsTooLargeToDecode) {
    // Smaller than the box: natural size in "左上" and "居中", stretched in "拉伸".
    const QByteArray small = fileBytes(quarterPhoto(QSize(80, 60), "PNG"));
    EXPECT_EQ(decodeShownPicture(small, DisplayMode::TopLeft, kBoxArea).size(), QSize(80, 60));
    EXPECT_EQ(decodeShownPicture(small, DisplayMode::Centre, kBoxArea).size(), QSize(80, 60));
    EXPECT_EQ(decodeShownPicture(small, DisplayMode::Stretch, kBoxArea).size(), kBoxArea);

    EXPECT_TRUE(decodeShownPicture("plain text", DisplayMode::Stretch, kBoxArea).isNull());
    EXPECT_TRUE(decodeShownPicture(QByteArray(), DisplayMode::Stretch, kBoxArea).isNull());

    // A bitmap header claiming 20000x20000 pixels (1.6 GB to decode) in a
    // file of a few bytes: refused without a whole decode, limit unchanged.
    QByteArray header(54, '\0');
    header[0] = 'B';
    header[1] = 'M';
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = char((v >> (8 * i)) & 0xff);
    };
    put32(2, 54 + 16);
    put32(10, 54);
    put32(14, 40);
    put32(18, 20000);
    put32(22, 20000);
    header[26] = 1;
    header[28] = 24;
    const int before = QImageReader::allocationLimit();
    for (DisplayMode mode : {DisplayMode::TopLeft, DisplayMode::Stretch, DisplayMode::Centre})
        EXPECT_TRUE(decodeShownPicture(header + QByteArray(16, '\x7f'), mode, kBoxArea).isNull());
    EXPECT_EQ(QImageReader::allocationLimit(), before);
}
