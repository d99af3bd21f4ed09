// A property every fuzz target states: when it fails, the input is a finding
// (libFuzzer keeps it as a crash file), with the reason on standard error.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                          \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__,   \
                         #condition);                                                  \
            std::abort();                                                              \
        }                                                                              \
    } while (false)
