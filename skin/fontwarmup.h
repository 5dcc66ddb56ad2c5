#pragma once

namespace tamberlo {

// Lays out and draws sample text (Latin and CJK, regular and bold) in the
// kit's fonts on the calling thread. The first text of a process otherwise
// spends tens of milliseconds listing the system's fonts, opening the CJK
// faces and loading their shaping tables; a program can do it while it waits
// for something else (the launcher: its first server fetch) instead of while
// its first window is built. Font engines are cached per thread, so call it
// on the thread that will show the windows. Needs the application object.
void warmUpFonts();

// The part of that which needs no Qt: loads the system's font configuration
// and caches. Safe on any thread, also before the application object exists.
void loadFontConfiguration();

} // namespace tamberlo
