#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace tamberlo::newsspoof {

// The composer window's outer size, frame included.
inline constexpr QSize kOuterWindowSize(652, 557);

// Client size that gives `outer` with the window manager's frame.
QSize clientSizeForOuter(const QSize& outer, const QMargins& frame);

// Top-left corner of an outer rectangle of `outer` centred on `screen`.
QPoint centredTopLeft(const QRect& screen, const QSize& outer);

} // namespace tamberlo::newsspoof
