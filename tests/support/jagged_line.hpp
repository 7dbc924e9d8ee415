#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

// A jagged line like a sparkline, from a fixed seed: `count` points `step`
// pixels apart from column `left`, each at a row from `low` to `high`.
inline std::vector<XPoint> jagged_line(uint32_t seed, int count, int left, int step, int low,
                                       int high) {
    std::vector<XPoint> points;
    for (int k = 0; k < count; ++k) {
        seed = seed * 1103515245u + 12345u;
        int y = low + static_cast<int>((seed >> 16) % static_cast<uint32_t>(high - low + 1));
        points.push_back(XPoint{static_cast<short>(left + k * step), static_cast<short>(y)});
    }
    return points;
}
