#pragma once

#include <algorithm>
#include <limits>

// A rectangle of pixels: left, top, width and height. Empty when either
// extent is 0 or less.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

inline bool is_empty(const Rect& r) {
    return r.width <= 0 || r.height <= 0;
}

inline long area_of(const Rect& r) {
    return is_empty(r) ? 0 : static_cast<long>(r.width) * r.height;
}

// The pixels both hold; empty (all zero) when they share none.
inline Rect intersection(const Rect& a, const Rect& b) {
    const int x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
    const int x2 = std::min(a.x + a.width, b.x + b.width);
    const int y2 = std::min(a.y + a.height, b.y + b.height);
    if (x2 <= x1 || y2 <= y1) return Rect{};
    return Rect{x1, y1, x2 - x1, y2 - y1};
}

inline bool meets(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height && !is_empty(a) && !is_empty(b);
}

// The smallest rectangle holding both; an empty one adds nothing.
inline Rect box_holding(const Rect& a, const Rect& b) {
    if (is_empty(a)) return b;
    if (is_empty(b)) return a;
    const int x1 = std::min(a.x, b.x), y1 = std::min(a.y, b.y);
    const int x2 = std::max(a.x + a.width, b.x + b.width);
    const int y2 = std::max(a.y + a.height, b.y + b.height);
    return Rect{x1, y1, x2 - x1, y2 - y1};
}

// The rectangle with `by` pixels more on every side.
inline Rect grown(const Rect& r, int by) {
    return Rect{r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// A value held within the 16 bits of an X coordinate, or of an X extent.
inline short clamp16(long value) {
    return static_cast<short>(std::clamp<long>(value, std::numeric_limits<short>::min(),
                                               std::numeric_limits<short>::max()));
}
inline unsigned short clamp16_extent(long value) {
    return static_cast<unsigned short>(
        std::clamp<long>(value, 0, std::numeric_limits<unsigned short>::max()));
}
