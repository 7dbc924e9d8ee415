#pragma once

#include <algorithm>
#include <limits>
#include <vector>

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

// Edges are worked out in 64 bits: a rectangle far out (absurd figures
// laid out) must not overflow where its far edge is added up.
inline long right_of(const Rect& r) {
    return static_cast<long>(r.x) + r.width;
}
inline long bottom_of(const Rect& r) {
    return static_cast<long>(r.y) + r.height;
}

// The rectangle between those edges, held within what an int can say.
inline Rect rect_between(long x1, long y1, long x2, long y2) {
    constexpr long least = std::numeric_limits<int>::min(), most = std::numeric_limits<int>::max();
    x1 = std::clamp(x1, least, most);
    y1 = std::clamp(y1, least, most);
    return Rect{static_cast<int>(x1), static_cast<int>(y1),
                static_cast<int>(std::clamp(x2 - x1, 0L, most)),
                static_cast<int>(std::clamp(y2 - y1, 0L, most))};
}

// The pixels both hold; empty (all zero) when they share none.
inline Rect intersection(const Rect& a, const Rect& b) {
    const long x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
    const long x2 = std::min(right_of(a), right_of(b));
    const long y2 = std::min(bottom_of(a), bottom_of(b));
    if (x2 <= x1 || y2 <= y1) return Rect{};
    return rect_between(x1, y1, x2, y2);
}

inline bool intersects(const Rect& a, const Rect& b) {
    return a.x < right_of(b) && b.x < right_of(a) && a.y < bottom_of(b) && b.y < bottom_of(a) &&
           !is_empty(a) && !is_empty(b);
}

// The smallest rectangle holding both; an empty one adds nothing.
inline Rect bounding_box(const Rect& a, const Rect& b) {
    if (is_empty(a)) return b;
    if (is_empty(b)) return a;
    return rect_between(std::min(a.x, b.x), std::min(a.y, b.y), std::max(right_of(a), right_of(b)),
                        std::max(bottom_of(a), bottom_of(b)));
}

// What of `piece` lies outside `cover`, appended as up to four rectangles:
// above, below, left and right of it.
inline void add_difference(const Rect& piece, const Rect& cover, std::vector<Rect>& out) {
    if (!intersects(piece, cover)) {
        if (!is_empty(piece)) out.push_back(piece);
        return;
    }
    const long px2 = right_of(piece), py2 = bottom_of(piece);
    const long cx2 = right_of(cover), cy2 = bottom_of(cover);
    if (piece.y < cover.y) out.push_back(rect_between(piece.x, piece.y, px2, cover.y));
    if (cy2 < py2) out.push_back(rect_between(piece.x, cy2, px2, py2));
    const long top = std::max(piece.y, cover.y), bottom = std::min(py2, cy2);
    if (piece.x < cover.x) out.push_back(rect_between(piece.x, top, cover.x, bottom));
    if (cx2 < px2) out.push_back(rect_between(cx2, top, px2, bottom));
}

// The rectangle with `by` pixels more on every side.
inline Rect grown(const Rect& r, int by) {
    return rect_between(static_cast<long>(r.x) - by, static_cast<long>(r.y) - by, right_of(r) + by,
                        bottom_of(r) + by);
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
