#include "newsspoof/core/picturedecode.h"

#include <QBuffer>
#include <QImageReader>
#include <optional>

namespace tamberlo::newsspoof {
namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

// The image readers' allocation limit is process-wide: raised for one read
// and put back after it.
class RaisedAllocationLimit {
public:
    explicit RaisedAllocationLimit(int megabytes) : saved_(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(megabytes);
    }
    ~RaisedAllocationLimit() { QImageReader::setAllocationLimit(saved_); }
    RaisedAllocationLimit(const RaisedAllocationLimit&) = delete;
    RaisedAllocationLimit& operator=(const RaisedAllocationLimit&) = delete;

private:
    int saved_;
};

// What the box shows of an already decoded whole picture.
QImage shownPart(const QImage& whole, DisplayMode mode, const QSize& area) {
    const QRect target = pictureTargetRect(mode, area, whole.size());
    if (target.size() == whole.size())
        return whole.copy(
            target.intersected(QRect(QPoint(0, 0), area)).translated(-target.topLeft()));
    return whole.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage decodeShownPicture(const QByteArray& data, DisplayMode mode, const QSize& area) {
    if (data.isEmpty() || area.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);

    const QSize full = reader.size();
    if (full.isEmpty()) {
        // A reader that cannot tell the size beforehand decodes it whole,
        // within the usual allocation limit.
        const QImage whole = reader.read();
        return whole.isNull() ? QImage() : shownPart(whole, mode, area);
    }

    const QRect target = pictureTargetRect(mode, area, full);
    const QRect visible = target.intersected(QRect(QPoint(0, 0), area));
    if (visible.isEmpty())
        return QImage();
    QSize wanted = target.size();
    std::optional<QImageIOHandler::ImageOption> option;
    if (target.size() != full) {
        reader.setScaledSize(target.size());
        option = QImageIOHandler::ScaledSize;
    } else if (visible.size() != full) {
        reader.setClipRect(visible.translated(-target.topLeft()));
        option = QImageIOHandler::ClipRect;
        wanted = visible.size();
    }

    // A reader that cannot scale or clip by itself decodes the whole picture
    // first; only then may the limit have to make room for it.
    std::optional<RaisedAllocationLimit> raised;
    if (option && !reader.supportsOption(*option)) {
        const qint64 wholeBytes = qint64(full.width()) * full.height() * 4;
        if (wholeBytes > kMaxWholeDecodeBytes)
            return QImage();
        const int neededMb = int(wholeBytes / kMegabyte) + 2;
        if (neededMb > QImageReader::allocationLimit() && QImageReader::allocationLimit() > 0)
            raised.emplace(neededMb);
    }
    QImage image = reader.read();
    if (image.isNull())
        return QImage();
    if (image.size() != wanted)
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace tamberlo::newsspoof
