#pragma once

namespace tamberlo::os {

// Shared libraries loaded at run time by their file name: on Linux found the
// dynamic linker's way; on Windows beside the program or in the system folder,
// never in the current folder or PATH. Loading touches no Qt, so it may run
// before the application object exists.
void* loadLibrary(const char* fileName);
void* librarySymbol(void* library, const char* name);
void unloadLibrary(void* library);

// The file name of libcurl's stable interface on this system.
const char* curlLibraryName();

} // namespace tamberlo::os
