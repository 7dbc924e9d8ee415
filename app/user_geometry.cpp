/*
 * Lays a parsed geometry over an already computed placement. Sizes are settled before offsets,
 * because an offset from a far edge needs the window's final length. Without a geometry the
 * computed placement comes back with the default flags and gravity.
 */
#include "app/user_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Clamps before narrowing to int and never gives less than 1, as X refuses a window of zero width
// or height: 3 at scale 0.1 rounds to 0 and becomes 1.
int scaled_length(int length, double scale) {
    long scaled = std::lround(length * scale);
    return static_cast<int>(std::clamp(scaled, 1L, static_cast<long>(largest_geometry_number)));
}

// Where the window's near edge lies for an offset `offset` from the screen's
// near edge, or from the work area's far one (`area_end`) to the window's
// far border.
int edge(int offset, bool from_far_edge, int screen_start, int area_end, int length) {
    if (!from_far_edge) return screen_start + offset;
    // X draws the border outside the window's length, once on each side. An area end of 1000,
    // offset 10, length 300 and border 1 give 688.
    return area_end - offset - length - 2 * window_border;
}

int gravity_of(bool x_negative, bool y_negative) {
    if (x_negative) return y_negative ? SouthEastGravity : NorthEastGravity;
    return y_negative ? SouthWestGravity : NorthWestGravity;
}

}  // namespace

UserPlacement place_by_geometry(const WindowPlacement& computed,
                                const std::optional<Geometry>& geometry, const Rect& screen,
                                const Rect& work_area, double scale) {
    UserPlacement user{computed};
    if (!geometry) return user;
    WindowPlacement& window = user.placement;
    if (geometry->width) window.width = scaled_length(*geometry->width, scale);
    if (geometry->height) window.height = scaled_length(*geometry->height, scale);
    user.user_size = geometry->width || geometry->height;
    if (geometry->x) {
        window.x = edge(*geometry->x, geometry->x_negative, screen.x, work_area.x + work_area.width,
                        window.width);
        user.user_position = true;
    }
    if (geometry->y)
        window.y = edge(*geometry->y, geometry->y_negative, screen.y,
                        work_area.y + work_area.height, window.height);
    user.gravity = gravity_of(geometry->x_negative, geometry->y_negative);
    return user;
}
