#pragma once

#include <QImage>
#include <QString>

namespace assetgen {

inline constexpr int kSkinWidth = 651;
inline constexpr int kSkinHeight = 445;
inline constexpr int kThumbSize = 122;

// Skin n (1..8) of the main window, 651x445.
QImage drawSkin(int n);

// The 122x122 thumbnail the appearance window shows for a skin.
QImage drawThumbnail(const QImage& skin);

} // namespace assetgen
