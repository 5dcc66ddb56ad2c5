#include "platform/os/sharedlibrary.h"

#include <windows.h>

namespace tamberlo::os {

void* loadLibrary(const char* fileName) {
    // A plain name is looked for in the program's own directory first.
    return reinterpret_cast<void*>(::LoadLibraryA(fileName));
}

void* librarySymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

void unloadLibrary(void* library) {
    ::FreeLibrary(static_cast<HMODULE>(library));
}

const char* curlLibraryName() {
    // libcurl's stable interface as its MinGW builds name it.
    return "libcurl-4.dll";
}

} // namespace tamberlo::os
