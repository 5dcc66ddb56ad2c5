#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <atomic>

namespace tamberlo::launcher {

// The launcher's look on disk: the eight shipped skins in "\UI\skin" (a0N
// thumbnails, b0N skin pictures), the current skin picture "skin.png" and,
// while a plain colour is in use, "Color.txt".
namespace skinfiles {

inline constexpr int kSkinCount = 8;

// Name of skin n (1..8).
QString skinName(int n);
QString thumbnailPath(int n);
QString skinPicturePath(int n);
QString currentSkinPath();
QString colourFilePath();

// The in-use form of an overlay text for skin n or the plain one.
QString overlayText(int n, bool inUse);

// The colour file's text: the 0x00BBGGRR value in decimal, no line break.
QByteArray colourText(quint32 bgr);

// Keeps a choice for the next start. Write and delete failures are not
// reported: the window already shows the new look for this run.
void keepShippedSkin(int n);
void keepOwnPicture(const QByteArray& picture);
void keepColour(quint32 bgr);

// The shipped skin (1..8) whose picture is byte for byte the current skin
// picture; 0 for none, for an empty or missing current picture, or when
// `cancelled` became true on the way. Reads files only; safe on any thread.
int skinInUse(const std::atomic<bool>& cancelled);

} // namespace skinfiles

} // namespace tamberlo::launcher
