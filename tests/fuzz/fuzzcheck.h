#pragma once

#include <cstdio>
#include <cstdlib>

// A property that must hold for every input: stops the run where the fuzzer
// (or the corpus replay) can see it.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
