#pragma once

#include <X11/Xutil.h>

#include <optional>

#include "app/placement.hpp"
#include "options/geometry.hpp"

// The window's placement as -geometry asks for it, over the one the
// dashboard works out itself, and what the window manager is told of it.
struct UserPlacement {
    WindowPlacement placement;
    bool user_position = false;      // USPosition in place of PPosition
    bool user_size = false;          // USSize in place of PSize
    int gravity = NorthWestGravity;  // the corner the offsets count from
};

// The size given is at scale 1 and grows with the scale as the default size
// does; the offsets are the screen's pixels, a negative one counting from the
// right or bottom edge of `screen` to the window's border. What the geometry
// leaves out keeps `computed`'s value.
UserPlacement place_by_geometry(const WindowPlacement& computed,
                                const std::optional<Geometry>& geometry, const Rect& screen,
                                double scale);
