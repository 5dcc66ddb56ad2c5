#pragma once

namespace tamberlo::os {

// Shared libraries loaded at run time by their file name, found the system's
// way (beside the program first on Windows). Loading touches no Qt, so it may
// run before the application object exists.
void* loadLibrary(const char* fileName);
void* librarySymbol(void* library, const char* name);
void unloadLibrary(void* library);

// The file name of libcurl's stable interface on this system.
const char* curlLibraryName();

} // namespace tamberlo::os
