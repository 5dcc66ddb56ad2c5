#pragma once

#include <QColor>
#include <QFont>

namespace assetgen {

// The product's colours: a deep blue brand colour, a teal companion and a
// warm accent, used across icons, buttons and the default skin.
namespace brand {
inline const QColor kDeep(0x16, 0x3a, 0x6b);
inline const QColor kBlue(0x23, 0x6b, 0xc4);
inline const QColor kSky(0x4f, 0xa3, 0xf7);
inline const QColor kTeal(0x14, 0xa6, 0x9b);
inline const QColor kAccent(0xf5, 0x8a, 0x1f);
inline const QColor kRed(0xe0, 0x4b, 0x4b);
inline const QColor kInk(0x2b, 0x33, 0x3d);
} // namespace brand

// The CJK sans font the pictures use for their few words.
QFont uiFont(int pixelSize, bool bold = false);

} // namespace assetgen
