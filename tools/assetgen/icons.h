#pragma once

#include <QImage>

namespace assetgen {

// Navigation tab icon for tab 1..6 ("a".."f"), 48x48 with transparency.
QImage drawNavigationIcon(int tab);
// Faces of a hovered (left half) and the selected (right half) tab, 160x75.
QImage drawTabFaces();

// Icon n (1..13) of the assistant list, 40x40 on white.
QImage drawAssistantIcon(int n);
// State icons of the external-files list, 30x30 on white.
QImage drawNotDownloadedIcon();
QImage drawDownloadedIcon();

// Share button images 1..3 ("fxa", "fxb", "fxc").
QImage drawShareIcon(int n);
// Menu pictures: help and feedback (also the contact buttons), exit.
QImage drawHelpIcon();
QImage drawExitIcon();
// Appearance window buttons: "自定义" face (87x26) and colour face (30x26).
QImage drawCustomButtonFace();
QImage drawColourButtonFace();

// The program icon at any size (128 for the tray, 62 for the about logo).
QImage drawProgramIcon(int size);
// Picture over the side panel's browser until the radio page has loaded.
QImage drawRadioPlaceholder();

// Messenger status pictures, 138x29: online and offline.
QImage drawStatusPicture(bool online);

} // namespace assetgen
