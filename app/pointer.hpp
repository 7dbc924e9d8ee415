#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "widgets/core_grid.hpp"
#include "widgets/layout_needs.hpp"

// The core the grid names is the one under the pointer. Motion events say
// where the pointer goes; when the layout changes under a pointer at rest
// (a new size, a new count of cores) no event says it, and the pointer is
// asked for once.

// Where the pointer is on a window of this size, or nullopt when it is
// outside it or on another screen. One round trip.
std::optional<XPoint> pointer_on_window(Display* display, Window window, WindowSize size);

// Points the grid at the core under `point`, none without one; true when
// that changed the core it names.
bool point_grid_at(XCoreGrid& grid, std::optional<XPoint> point);
