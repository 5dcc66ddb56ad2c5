/*
 * Swaps the red and blue bytes and puts the clamped opacity on top: 0x00112233 at opacity 128
 * gives 0x80332211.
 */
#include "colour.h"

#include <algorithm>

namespace tamberlo {

quint32 argbFromColour(quint32 bgr, int opacity) {
    opacity = std::clamp(opacity, 0, 255);
    const quint32 alpha = opacity == 255 ? 254 : quint32(opacity);
    const quint32 r = bgr & 0xFF;
    const quint32 g = (bgr >> 8) & 0xFF;
    const quint32 b = (bgr >> 16) & 0xFF;
    return (alpha << 24) | (r << 16) | (g << 8) | b;
}

} // namespace tamberlo
