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
// does; the offsets are the screen's pixels, a positive one counting from the
// screen's left or top edge, a negative one from the right or bottom edge of
// the work area to the window's border, as the default placement keeps
// within the work area: "-0-0" puts the window beside a bottom panel, not
// under it. What the geometry leaves out keeps `computed`'s value.
UserPlacement place_by_geometry(const WindowPlacement& computed,
                                const std::optional<Geometry>& geometry, const Rect& screen,
                                const Rect& work_area, double scale);
