#pragma once

namespace tamberlo::os {

// Reads the system's font configuration, where it has one to read (fontconfig),
// so that the first text drawn does not wait for it. Touches no Qt.
void loadFontConfiguration();

} // namespace tamberlo::os
