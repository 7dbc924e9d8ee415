/*
 * Turns a pointer position into the core the grid names, and tells the caller whether that
 * changed, so that it redraws only when needed.
 */
#include "app/pointer.hpp"

#include <utility>

#include "widgets/core_grid_forms.hpp"

std::optional<XPoint> pointer_on_window(Display* display, Window window, WindowSize size) {
    Window root = 0, child = 0;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    // False when the pointer is on another screen, where x and y say nothing about this window.
    if (!XQueryPointer(display, window, &root, &child, &root_x, &root_y, &x, &y, &buttons))
        return std::nullopt;
    if (x < 0 || y < 0 || x >= size.width || y >= size.height) return std::nullopt;
    return XPoint{static_cast<short>(x), static_cast<short>(y)};
}

bool point_grid_at(XCoreGrid& grid, std::optional<XPoint> point) {
    const int core = point ? core_under(grid, point->x, point->y) : -1;
    return std::exchange(grid.pointed_core, core) != core;
}
