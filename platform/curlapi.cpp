/*
 * Loads libcurl at run time and hands out a table of its functions. The table is published only
 * when every symbol was found and the global initialisation succeeded. The outcome is kept for the
 * whole process, so a failed load is not tried again.
 */
#include "platform/curlapi.h"

#include "platform/os/sharedlibrary.h"

#include <mutex>

namespace tamberlo {
namespace {

// The cast takes the slot's type on trust, so name and slot must belong together; the macro below
// ensures that by building both from one word.
template <typename F> bool resolve(void* library, const char* name, F& slot) {
    slot = reinterpret_cast<F>(os::librarySymbol(library, name));
    return slot != nullptr;
}

const CurlApi* load() {
    void* library = os::loadLibrary(os::curlLibraryName());
    if (!library)
        return nullptr;
    static CurlApi api;
    // Each member is named after its function without the "curl_" prefix.
#define TAMBERLO_RESOLVE(member) resolve(library, "curl_" #member, api.member)
    // The chain stops at the first missing symbol and leaves the later members null.
    const bool complete = TAMBERLO_RESOLVE(global_init) && TAMBERLO_RESOLVE(easy_init) &&
                          TAMBERLO_RESOLVE(easy_setopt) && TAMBERLO_RESOLVE(easy_perform) &&
                          TAMBERLO_RESOLVE(easy_getinfo) && TAMBERLO_RESOLVE(easy_cleanup) &&
                          TAMBERLO_RESOLVE(easy_strerror) && TAMBERLO_RESOLVE(multi_init) &&
                          TAMBERLO_RESOLVE(multi_add_handle) &&
                          TAMBERLO_RESOLVE(multi_remove_handle) &&
                          TAMBERLO_RESOLVE(multi_perform) && TAMBERLO_RESOLVE(multi_poll) &&
                          TAMBERLO_RESOLVE(multi_wakeup) && TAMBERLO_RESOLVE(multi_info_read) &&
                          TAMBERLO_RESOLVE(multi_cleanup);
#undef TAMBERLO_RESOLVE
    if (!complete) {
        os::unloadLibrary(library); // not libcurl after all
        return nullptr;
    }
    // Once initialised, the library stays loaded for the life of the process.
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &api;
}

} // namespace

const CurlApi* loadCurl() {
    static std::once_flag once;
    static const CurlApi* api = nullptr;
    // Threads that arrive during the load wait here, so none reads api before it is set.
    std::call_once(once, [] { api = load(); });
    return api;
}

} // namespace tamberlo
