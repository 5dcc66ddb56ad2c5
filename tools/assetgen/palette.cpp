/*
 * Builds the caption font, sized in pixels so screen DPI cannot change it.
 */
#include "palette.h"

namespace assetgen {

QFont uiFont(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace assetgen
