/*
 * Builds the text of the progress label and picks a font in which it fits its box. The font is
 * measured against the text at 100 percent as well as the current one, so both functions share one
 * format.
 */
#include "progresslabel.h"

#include "common/numbertext.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace tamberlo::updater {
namespace {

QString megabytes(qint64 bytes) {
    // For example 1572864 bytes are 1.5 megabytes and show as 2.
    return numberText(roundHalfAway(double(bytes) / 1048576.0, 0));
}

} // namespace

QString progressLabelText(int position, qint64 done, qint64 total) {
    return QString::number(position) + QStringLiteral("%  ") + megabytes(done) +
           QStringLiteral("M/") + megabytes(total) + QStringLiteral("M");
}

QFont progressLabelFont(const QFont& windowFont, const QSize& box, const QString& text,
                        qint64 total) {
    const QString widest = progressLabelText(100, total, total);
    const auto fits = [&](const QFont& font) {
        const QFontMetrics metrics(font);
        // Glyphs can reach past their advance width, so the larger of both measures counts.
        const int width =
            std::max({metrics.horizontalAdvance(widest), metrics.horizontalAdvance(text),
                      metrics.boundingRect(widest).width(), metrics.boundingRect(text).width()});
        return width <= box.width() && metrics.height() <= box.height();
    };
    // Narrower letters first, as a condensed face has them, then smaller
    // ones; below 6 pixels digits are no longer legible, so that is where it
    // stops.
    const int basePixels =
        windowFont.pixelSize() > 0 ? windowFont.pixelSize() : QFontMetrics(windowFont).height();
    QFont font = windowFont;
    // A 12 pixel font is tried at stretch 100, 90 and 80, then at 11 pixels. If nothing fits, the
    // last one tried is returned.
    for (int pixels = basePixels; pixels >= 6; --pixels) {
        if (pixels != basePixels)
            font.setPixelSize(pixels);
        for (int stretch : {100, 90, 80}) {
            font.setStretch(stretch == 100 ? windowFont.stretch() : stretch);
            if (fits(font))
                return font;
        }
    }
    return font;
}

} // namespace tamberlo::updater
