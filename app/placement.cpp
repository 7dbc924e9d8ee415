#include "app/placement.hpp"

#include <algorithm>
#include <cmath>

namespace {

int room_above(double scale) {
    return static_cast<int>(std::lround(title_bar_room * scale));
}

// Whether the frame (the window, its border and a title bar above it) lies
// inside the area.
bool holds(const ScreenArea& area, const WindowPlacement& window, int title_bar) {
    return window.x >= area.x && window.y - title_bar >= area.y &&
           window.x + window.width + 2 * window_border <= area.x + area.width &&
           window.y + window.height + 2 * window_border <= area.y + area.height;
}

// The largest size of the proportions of `size` within width x height.
WindowSize fitted(WindowSize size, int width, int height) {
    double shrink = std::min(static_cast<double>(width) / size.width,
                             static_cast<double>(height) / size.height);
    shrink = std::min(shrink, 1.0);
    return WindowSize{std::max(static_cast<int>(size.width * shrink), 1),
                      std::max(static_cast<int>(size.height * shrink), 1)};
}

// `preferred` moved to lie within from..to, or `from` when it cannot.
int within(int preferred, int from, int to) {
    return std::max(std::min(preferred, to), from);
}

}  // namespace

WindowPlacement initial_placement(const ScreenArea& work_area, WindowSize size, double scale) {
    const int title_bar = room_above(scale);
    WindowPlacement window{preferred_x, preferred_y, size.width, size.height};
    if (holds(work_area, window, title_bar)) return window;
    const WindowSize largest = fitted(size, work_area.width - 2 * window_border,
                                      work_area.height - title_bar - 2 * window_border);
    window.width = largest.width;
    window.height = largest.height;
    window.x = within(preferred_x, work_area.x,
                      work_area.x + work_area.width - window.width - 2 * window_border);
    window.y = within(preferred_y, work_area.y + title_bar,
                      work_area.y + work_area.height - window.height - 2 * window_border);
    return window;
}

WindowSize smallest_window_size(WindowSize start, double scale) {
    const WindowSize least = smallest_layout_size(scale);
    return WindowSize{std::min(least.width, start.width), std::min(least.height, start.height)};
}
