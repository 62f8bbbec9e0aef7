// SPDX-License-Identifier: MIT
// A fuzz target's verdict on one input: a property that does not hold says which, and aborts, so
// that libFuzzer keeps the input as a crash and stops.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void expect(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "property does not hold: %s\n", property);
    std::abort();
}
