#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace tamberlo::launcher {

// The main window's look at start: the current skin picture, and when that
// file is empty the plain colour the user chose last, so a colour choice
// survives a restart.
struct StartSkin {
    QByteArray picture;
    std::optional<quint32> colour; // ARGB
};

// Takes the skin picture from the files read ahead when it is among them.
StartSkin loadStartSkin();
QString startSkinPath();

// The colour file's text ("255" is pure red: 0x00BBGGRR in decimal) as
// ARGB; nothing for anything but a plain decimal number up to 0xFFFFFF.
std::optional<quint32> colourFromText(const QByteArray& text);

} // namespace tamberlo::launcher
