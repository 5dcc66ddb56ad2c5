// Picture formats told by their first bytes, and what that is for: decoding
// the kit's pictures loads the decoder of their own format and no other
// image plugin (asked to find the format itself, Qt's reader loads every
// installed plugin, with their libraries, to ask each in turn).

#include "skin/picturecache.h"
#include "skin/pictureformat.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using tamberlo::skinpaint::PictureCache;
using tamberlo::skinpaint::pictureFormatOf;

namespace {

// The same 2x2 picture in the kit's four formats. Fixed bytes, not written
// by Qt here: its writer loads every plugin to find one for a format.
const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACAQMAAABIeJ9nAAAAA1BMVEUAi4sFZybyAAAADElEQVQI12NgYGAAAAAEAAEn"
    "NCcKAAAAAElFTkSuQmCC");
const QByteArray kBmp = QByteArray::fromBase64(
    "Qk2aAAAAAAAAAIoAAAB8AAAAAgAAAAIAAAABABgAAAAAABAAAAAAAAAAAAAAAAAAAAAAAAAAAAD/AAD/AAD/AAAAAAAA"
    "/0JHUnMAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAEAAAAAAAAAAAAAAAAAAAA"
    "i4sAi4sAAACLiwCLiwAAAA==");
const QByteArray kJpeg = QByteArray::fromBase64(
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgICAgMCAgIDAwMDBAYEBAQEBAgGBgUGCQgKCgkICQkKDA8MCgsOCwkJ"
    "DRENDg8QEBEQCgwSExIQEw8QEBD/2wBDAQMDAwQDBAgEBAgQCwkLEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQ"
    "EBAQEBAQEBAQEBAQEBAQEBAQEBD/wAARCAACAAIDAREAAhEBAxEB/8QAFAABAAAAAAAAAAAAAAAAAAAAB//EABQQAQAA"
    "AAAAAAAAAAAAAAAAAAD/xAAVAQEBAAAAAAAAAAAAAAAAAAAGCP/EABQRAQAAAAAAAAAAAAAAAAAAAAD/2gAMAwEAAhED"
    "EQA/ACw9SI//2Q==");
const QByteArray kGif =
    QByteArray::fromBase64("R0lGODlhAgACAPAAAACLiwAAACH5BAAAAAAALAAAAAACAAIAAAIChFEAOw==");

// The image plugins this process has loaded, by file name.
QStringList loadedImagePlugins() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList plugins;
    static const QRegularExpression plugin(QStringLiteral("imageformats/([^/\\s]+)$"));
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (const auto m = plugin.match(QString::fromUtf8(line)); m.hasMatch())
            if (!plugins.contains(m.captured(1)))
                plugins << m.captured(1);
    return plugins;
}

} // namespace

TEST(PictureFormatTest, ToldByTheFirstBytes) {
    const struct {
        const char* what;
        QByteArray bytes;
        const char* format;
    } cases[] = {
        {"PNG", kPng, "png"},
        {"GIF", kGif, "gif"},
        {"JPEG", kJpeg, "jpg"},
        {"BMP", kBmp, "bmp"},
        {"empty", QByteArray(), nullptr},
        {"text", QByteArray("not a picture"), nullptr},
        {"PNG signature cut short", kPng.left(5), nullptr},
        {"GIF signature cut short", QByteArray("GIF"), nullptr},
        {"TIFF", QByteArray("II*\0\x08\0\0\0", 8), nullptr},
        {"a picture's bytes further in", "x" + kPng, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const char* format = pictureFormatOf(c.bytes);
        if (!c.format)
            EXPECT_EQ(format, nullptr) << format;
        else
            EXPECT_STREQ(format, c.format);
    }
}

// Run as a program of its own: in the test programs that share a process,
// an earlier test's picture of unknown format has loaded every plugin.
TEST(PictureFormatTest, DecodingLoadsOnlyThePicturesOwnDecoders) {
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        GTEST_SKIP() << "no list of the process's loaded files here";
    PictureCache cache;
    cache.decodeInBackground({kBmp, kGif});
    for (const QByteArray& bytes : {kPng, kJpeg, kGif, kBmp}) {
        SCOPED_TRACE(pictureFormatOf(bytes));
        const QImage picture = cache.picture(bytes);
        ASSERT_EQ(picture.size(), QSize(2, 2));
        EXPECT_EQ(picture.pixelColor(1, 1).green(), 0x8b);
    }
    cache.waitForBackgroundWork();
    // PNG and BMP are Qt's own.
    QStringList unexpected;
    for (const QString& plugin : loadedImagePlugins())
        if (!plugin.contains(QLatin1String("qgif")) && !plugin.contains(QLatin1String("qjpeg")))
            unexpected << plugin;
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(u' ').toStdString();
}
