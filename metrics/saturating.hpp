#pragma once

#include <concepts>
#include <limits>

// A double cut toward zero to an integer type and held within its range, so
// that no value (not even NaN, which gives 0) makes the conversion undefined.
template <std::integral Integer>
constexpr Integer saturating_truncate(double value) {
    constexpr double lowest = static_cast<double>(std::numeric_limits<Integer>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<Integer>::max());
    if (value != value) return 0;
    if (value <= lowest) return std::numeric_limits<Integer>::min();
    if (value >= highest) return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(value);
}
