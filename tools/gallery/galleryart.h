#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

// Pictures the gallery draws for itself, handed to the elements as PNG file
// contents exactly as the programs hand over picture files.
namespace gallery {

// A skin picture: a coloured band over a pale body, with soft light.
QByteArray skinPicture(QSize size, QColor top, QColor bottom);
// A 48x48 tab icon: a glossy tile with a simple sign (0..5).
QByteArray tabIcon(int sign, QColor colour);
// A small 16x16 sign for buttons and menu items.
QByteArray smallIcon(int sign, QColor colour);
// A list icon of the given size.
QByteArray listIcon(QSize size, QColor colour, bool downloaded);
// A tab face picture: hover face left, selected face right (160x75).
QByteArray tabFaces();

} // namespace gallery
