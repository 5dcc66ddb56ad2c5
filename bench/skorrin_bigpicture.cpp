// Peak memory of Skorrin's picture box with a very large photo, against
// decoding the whole photo as a plain image read would.
//
//   bench_skorrin_bigpicture make FILE WIDTH HEIGHT   writes a colour JPEG
//   bench_skorrin_bigpicture box FILE                 the box, in all three modes
//   bench_skorrin_bigpicture whole FILE               one whole decode, no limit
#include "newsspoof/picturebox.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <cstdio>
#include <sys/resource.h>

using namespace tamberlo::newsspoof;

namespace {

// The highest resident size so far, in KiB on Linux. It never falls, so only the growth between
// two calls says what the step between them cost.
long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int make(const QString& path, int w, int h) {
    QImage image(w, h, QImage::Format_RGB888);
    QPainter painter(&image);
    const QColor quarters[] = {QColor(220, 30, 30), QColor(30, 200, 30), QColor(30, 30, 220),
                               QColor(230, 220, 30)};
    // i % 2 picks the column and i / 2 the row. Subtracting the half covers odd sizes: at w = 101
    // the right column starts at 50 and is 51 wide, reaching the last pixel.
    for (int i = 0; i < 4; ++i)
        painter.fillRect((i % 2) * (w / 2), (i / 2) * (h / 2), w - w / 2, h - h / 2, quarters[i]);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPoint(w / 2, h / 2), h / 10, h / 10);
    painter.end();
    return image.save(path, "JPG", 90) ? 0 : 1;
}

// An unreadable file gives empty bytes, which later show up as a null picture and exit code 1.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("make"))
        return make(args[2], args[3].toInt(), args[4].toInt());
    if (args.size() != 3)
        return 2;

    const long atStart = peakKb();
    const QByteArray data = readAll(args[2]);
    const long withFile = peakKb();
    std::printf("file %lld bytes; peak %ld KiB at start, %ld KiB with the file read\n",
                (long long)data.size(), atStart, withFile);

    if (args[1] == QLatin1String("whole")) {
        // Zero lifts Qt's limit on the memory of one decoded image, which would otherwise reject a
        // very large photo.
        QImageReader::setAllocationLimit(0);
        const QImage image = QImage::fromData(data);
        std::printf("whole decode %dx%d: peak %ld KiB\n", image.width(), image.height(),
                    peakKb());
        return image.isNull() ? 1 : 0;
    }

    PictureBox box;
    box.setGeometry(7, 60, 281, 209);
    box.setPictureData(data);
    bool all = true;
    // The modes share one process and its peak, so a later mode shows a rise only if it needs more
    // than everything before it.
    for (DisplayMode mode : {DisplayMode::Stretch, DisplayMode::Centre, DisplayMode::TopLeft}) {
        box.setDisplayMode(mode);
        // Grabbing renders the widget, so the memory used for painting is part of the peak printed
        // next.
        const QImage shown = box.grab().toImage();
        all = all && !box.picture().isNull();
        std::printf("mode %d: shown %dx%d, peak %ld KiB\n", int(mode), box.picture().width(),
                    box.picture().height(), peakKb());
    }
    return all ? 0 : 1;
}
