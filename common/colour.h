#pragma once

#include <QtGlobal>

namespace tamberlo {

// Windows colour 0x00BBGGRR plus opacity to 0xAARRGGBB. Opacity 255 (or
// none) becomes 254, as the skinned elements expect.
quint32 argbFromColour(quint32 bgr, int opacity = 255);

// Builds a 0x00BBGGRR value.
constexpr quint32 rgbColour(int r, int g, int b) {
    return quint32(r & 0xFF) | (quint32(g & 0xFF) << 8) | (quint32(b & 0xFF) << 16);
}

} // namespace tamberlo
