#include "platform/curlapi.h"

#include <dlfcn.h>
#include <mutex>

namespace tamberlo {
namespace {

template <typename F> bool resolve(void* library, const char* name, F& slot) {
    slot = reinterpret_cast<F>(dlsym(library, name));
    return slot != nullptr;
}

const CurlApi* load() {
    // The run-time name of libcurl's stable ABI, as every distribution ships it.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    static CurlApi api;
    const bool complete = resolve(library, "curl_global_init", api.global_init) &&
                          resolve(library, "curl_easy_init", api.easy_init) &&
                          resolve(library, "curl_easy_setopt", api.easy_setopt) &&
                          resolve(library, "curl_easy_perform", api.easy_perform) &&
                          resolve(library, "curl_easy_getinfo", api.easy_getinfo) &&
                          resolve(library, "curl_easy_cleanup", api.easy_cleanup) &&
                          resolve(library, "curl_easy_strerror", api.easy_strerror) &&
                          resolve(library, "curl_multi_init", api.multi_init) &&
                          resolve(library, "curl_multi_add_handle", api.multi_add_handle) &&
                          resolve(library, "curl_multi_remove_handle", api.multi_remove_handle) &&
                          resolve(library, "curl_multi_perform", api.multi_perform) &&
                          resolve(library, "curl_multi_poll", api.multi_poll) &&
                          resolve(library, "curl_multi_wakeup", api.multi_wakeup) &&
                          resolve(library, "curl_multi_info_read", api.multi_info_read) &&
                          resolve(library, "curl_multi_cleanup", api.multi_cleanup);
    // The library stays loaded for the life of the process.
    if (!complete || api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &api;
}

} // namespace

const CurlApi* loadCurl() {
    static std::once_flag once;
    static const CurlApi* api = nullptr;
    std::call_once(once, [] { api = load(); });
    return api;
}

} // namespace tamberlo
