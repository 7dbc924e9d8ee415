#pragma once

#include <X11/Xlib.h>

#include "kit/rect.hpp"

// Rectangles as the X protocol takes them.

// As an X rectangle: the corner held within 16 bits, the extents within
// 0..65535.
inline XRectangle x_rectangle(const Rect& r) {
    return XRectangle{clamp16(r.x), clamp16(r.y), clamp16_extent(r.width),
                      clamp16_extent(r.height)};
}

inline Rect rect_of(const XRectangle& r) {
    return Rect{r.x, r.y, r.width, r.height};
}
