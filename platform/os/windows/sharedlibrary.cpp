#include "platform/os/sharedlibrary.h"

#include <windows.h>

namespace tamberlo::os {

void* loadLibrary(const char* fileName) {
    // Beside the program and in the system folder only, for the library and
    // the libraries it needs: Windows' default search would go on to the
    // current folder and PATH, where anyone can leave a DLL of that name.
    return reinterpret_cast<void*>(::LoadLibraryExA(
        fileName, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32));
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
