// Draws every picture the run directory delivers, plus the pictures the
// launcher carries inside it and the demo server's status pictures.
//   assetgen OUTDIR
// writes OUTDIR/run/UI/..., OUTDIR/embedded/*.png and OUTDIR/demo/pa/*.gif.

#include "gifwriter.h"
#include "icons.h"
#include "skins.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

namespace {

// Size of the messenger's online status picture that the launcher compares
// against; the delivered reference copy has exactly this length.
constexpr int kStatusPictureBytes = 2693;

// Creates missing parent folders and replaces an existing file. The result of mkpath is not
// checked, because a folder that is still missing makes the open below fail. A short write counts
// as a failure.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Encodes into memory instead of straight to a file, so the same bytes can be written to several
// places.
QByteArray encode(const QImage& img, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return bytes;
}

} // namespace

using namespace assetgen;

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is built, so this has to come
    // first. With the offscreen plugin the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object exists, because Qt removes the options it recognises
    // from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString run = out.filePath(QStringLiteral("run/UI"));
    bool ok = true;
    auto png = [&](const QString& path, const QImage& img) {
        // The write stands to the left of && so that it runs even when an earlier one failed; the
        // other way round, one failure would skip all later files.
        ok = writeBytes(path, encode(img, "PNG")) && ok;
    };
    auto bmp = [&](const QString& path, const QImage& img) {
        ok = writeBytes(path, encode(img, "BMP")) && ok;
    };

    for (int n = 1; n <= 8; ++n) {
        const QImage skin = drawSkin(n);
        // Skin 1 goes to two files from this one encoding, which keeps them identical.
        const QByteArray bytes = encode(skin, "PNG");
        ok = writeBytes(run + QStringLiteral("/skin/b0%1.png").arg(n), bytes) && ok;
        if (n == 1) // the delivered current skin is the default skin, byte for byte
            ok = writeBytes(run + QStringLiteral("/skin/skin.png"), bytes) && ok;
        png(run + QStringLiteral("/skin/a0%1.png").arg(n), drawThumbnail(skin));
    }

    // Tab 1 becomes the letter a and tab 6 the letter f.
    for (int tab = 1; tab <= 6; ++tab)
        png(run + QStringLiteral("/Navigation/%1.png").arg(QChar(u'a' + tab - 1)),
            drawNavigationIcon(tab));
    png(run + QStringLiteral("/Navigation/toolbar_hover.png"), drawTabFaces());

    // The order has to match drawShareIcon, which gets the index plus 1.
    const char* shareNames[] = {"fxa", "fxb", "fxc"};
    for (int i = 0; i < 3; ++i)
        png(run + QStringLiteral("/picture/%1.png").arg(QLatin1String(shareNames[i])),
            drawShareIcon(i + 1));
    png(run + QStringLiteral("/picture/a2.png"), drawHelpIcon());
    png(run + QStringLiteral("/picture/a4.png"), drawExitIcon());
    png(run + QStringLiteral("/picture/a05.png"), drawCustomButtonFace());
    png(run + QStringLiteral("/picture/a06.png"), drawColourButtonFace());

    // The number is padded to two digits, giving a01 to a13.
    for (int n = 1; n <= 13; ++n)
        bmp(run + QStringLiteral("/Icon/a%1.bmp").arg(n, 2, 10, QChar(u'0')), drawAssistantIcon(n));
    bmp(run + QStringLiteral("/Icon/aa.bmp"), drawNotDownloadedIcon());
    bmp(run + QStringLiteral("/Icon/bb.bmp"), drawDownloadedIcon());

    const QByteArray online = assetgen::encodeGif(drawStatusPicture(true), kStatusPictureBytes);
    const QByteArray offline = assetgen::encodeGif(drawStatusPicture(false), kStatusPictureBytes);
    // encodeGif returns empty bytes when a picture does not fit the fixed length, so the run stops
    // here before either status picture is written.
    if (online.isEmpty() || offline.isEmpty()) {
        std::fprintf(stderr, "assetgen: status picture does not fit %d bytes\n",
                     kStatusPictureBytes);
        return 1;
    }
    // The run copy and the demo copy come from the same bytes and therefore agree in length and
    // content.
    ok = writeBytes(run + QStringLiteral("/picture/online.gif"), online) && ok;
    ok = writeBytes(out.filePath(QStringLiteral("demo/pa/online.gif")), online) && ok;
    ok = writeBytes(out.filePath(QStringLiteral("demo/pa/offline.gif")), offline) && ok;

    png(out.filePath(QStringLiteral("embedded/icon.png")), drawProgramIcon(128));
    png(out.filePath(QStringLiteral("embedded/logo.png")), drawProgramIcon(62));
    png(out.filePath(QStringLiteral("embedded/placeholder.png")), drawRadioPlaceholder());

    ok = writeBytes(out.filePath(QStringLiteral("assetgen.stamp")), "done\n") && ok;
    // The exit code is 1 when a write failed, against 2 for wrong usage.
    return ok ? 0 : 1;
}
