/*
 * Pays the cost of the first text drawing early by painting one mixed sample, regular then bold,
 * into a throwaway image; configuration loading goes to the platform layer.
 */
#include "skin/fontwarmup.h"

#include "platform/os/fontsetup.h"
#include "skin/painting.h"

#include <QImage>
#include <QPainter>

namespace tamberlo {

void warmUpFonts() {
    QImage scratch(64, 32, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&scratch);
    const QString sample = QStringLiteral("Tamberlo v4 首页关于我们您");
    for (bool bold : {false, true}) {
        p.setFont(skinpaint::font(12, bold));
        p.drawText(0, 16, sample);
    }
}

void loadFontConfiguration() {
    os::loadFontConfiguration();
}

} // namespace tamberlo
