#pragma once

#include <curl/curl.h>

namespace tamberlo {

// The functions of libcurl that the transfers use, resolved at run time.
struct CurlApi {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
};

// libcurl, loaded and initialised by the first transfer instead of at
// program start: the library brings some two dozen others (TLS, Kerberos,
// LDAP, SSH, IDN), and loading them all costs more than building the
// launcher's main window; the launcher loads it on its fetch thread while
// the window is prepared. Null when the library cannot be loaded (every
// transfer then fails). Safe from any thread.
const CurlApi* loadCurl();

// For code that runs only after loadCurl() succeeded.
inline const CurlApi& curlApi() {
    return *loadCurl();
}

} // namespace tamberlo
