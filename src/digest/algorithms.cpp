// SPDX-License-Identifier: MIT
#include "digest/algorithms.h"

#include <algorithm>

const std::array<std::string_view, ALGORITHMS.size()>& algos_available()
{
    // Built once, on the first call; later calls return the same array, since a function-local
    // static is initialised only once.
    static const auto sorted = [] {
        std::array<std::string_view, ALGORITHMS.size()> names;
        std::ranges::transform(ALGORITHMS, names.begin(), &Algorithm::name);
        std::ranges::sort(names);
        return names;
    }();
    return sorted;
}

const Algorithm* find_algorithm(std::string_view name)
{
    // Compares `name` with each entry's name in table order; the first exact match wins.
    const auto found = std::ranges::find(ALGORITHMS, name, &Algorithm::name);
    // The pointer refers into the constant table, so it stays valid for the whole program.
    return found == ALGORITHMS.end() ? nullptr : &*found;
}
