/*
 * Turns a download's names and numbers into the strings the window shows, keeping no state. The
 * caption list also serves the lines rebuilt on each tick, so its order must stay that of the info
 * labels.
 */
#include "launcher/catalogue/tooldownloadtexts.h"

#include "common/numbertext.h"
#include "common/progressposition.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace tamberlo::launcher {

QStringList toolDownloadCaptions() {
    return {QStringLiteral("正在下载文件名："), QStringLiteral("下载文件的大小："),
            QStringLiteral("已完成文件大小："), QStringLiteral("下载文件速度："),
            QStringLiteral("剩余时间：")};
}

QString downloadFileName(const QString& source) {
    // "x/y/b.exe" gives "b.exe"; an address ending in a slash gives an empty name.
    const qsizetype slash = source.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? source : source.mid(slash + 1);
}

QString fileNameLine(const QString& caption, const QString& fileName, const QFont& font,
                     int width) {
    // More than any label shows, even at one pixel a character.
    constexpr qsizetype kKept = 512;
    // A name of 1024 characters stays whole; a longer one becomes 512 + 1 + 512 = 1025 before it
    // is measured.
    QString name = fileName.size() > 2 * kKept
                       ? fileName.left(kKept) + QChar(0x2026) + fileName.right(kKept)
                       : fileName;
    // Replaced one for one, so that no character in the name can break the single line.
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    const QFontMetrics fm(font);
    return caption +
           fm.elidedText(name, Qt::ElideMiddle, std::max(0, width - fm.horizontalAdvance(caption)));
}

DownloadTickTexts downloadTickTexts(qint64 total, qint64 done, qint64 speed) {
    const QStringList captions = toolDownloadCaptions();
    DownloadTickTexts t;
    t.position = progressPosition(done, total);
    t.sizeLine = captions[1] + sizeText(total) + QStringLiteral("MB");
    t.doneLine = captions[2] + sizeText(done) + QStringLiteral("MB");
    // Rounded before it is used as divisor: 5 bytes give 0.0 and skip the division. With 10240000
    // bytes left at 102400, speedKb is 100 and remaining is 102.
    const double speedKb = roundHalfAway(double(speed) / 1024.0, 2);
    t.speedLine = captions[3] + numberText(speedKb) + QStringLiteral(" kb/s");
    qint64 remaining = 0;
    if (speedKb > 0.0)
        remaining = qint64(std::trunc(double(total - done) / speedKb / 1000.0));
    // timeText shows the dashes for 0 and for a negative count alike.
    t.timeLine = captions[4] + timeText(remaining);
    return t;
}

QString percentText(int barPosition) {
    return QStringLiteral("已完成：") + QString::number(barPosition) + QStringLiteral("%");
}

} // namespace tamberlo::launcher
