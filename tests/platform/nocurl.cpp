// A stand-in for libcurl.so.4 that exports none of libcurl's functions: put
// first on the library path, it makes loading libcurl at run time fail.
extern "C" int tamberlo_not_libcurl() {
    return 0;
}
