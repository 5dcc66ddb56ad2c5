#include "platform/os/sharedlibrary.h"

#include <dlfcn.h>

namespace tamberlo::os {

void* loadLibrary(const char* fileName) {
    return ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
}

void* librarySymbol(void* library, const char* name) {
    return ::dlsym(library, name);
}

void unloadLibrary(void* library) {
    ::dlclose(library);
}

const char* curlLibraryName() {
    // The run-time name of libcurl's stable ABI, as every distribution ships it.
    return "libcurl.so.4";
}

} // namespace tamberlo::os
