#pragma once

#include <QString>

namespace tamberlo::launcher {

// "服务器最新版本" of gjxgx.ini, with the own version as default.
QString announcedVersion();

// True when the announced version differs from the own one in any byte
// (an older or malformed value counts as different too).
bool newVersionAnnounced();

// The skin hint balloon at creation of the main window: only while the
// first-run marker exists and no other version is announced.
bool showSkinHintAtStart();

// The skin hint when the new-version window goes: whenever the marker exists.
bool skinHintMarkerPresent();

} // namespace tamberlo::launcher
