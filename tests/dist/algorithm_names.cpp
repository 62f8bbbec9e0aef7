// SPDX-License-Identifier: MIT
// Prints the names of the algorithms the program offers, one a line, in the drop-down box's
// order, for the checks of what dist/ says about the program.
#include "digest/algorithms.h"

#include <cstdio>

int main()
{
    for (const std::string_view name : algos_available())
        std::printf("%.*s\n", static_cast<int>(name.size()), name.data());
    return 0;
}
