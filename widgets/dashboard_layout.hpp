#pragma once

#include "widgets/widget.hpp"

// Where the dashboard puts its five widgets in its window.
struct DashboardLayout {
    WidgetRect load_badge;
    WidgetRect usage_bar;
    WidgetRect core_grid;
    WidgetRect arc_gauge;
    WidgetRect history_graph;

    friend bool operator==(const DashboardLayout&, const DashboardLayout&) = default;
};

struct WindowSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The window the dashboard is designed for, at scale 1.
inline constexpr WindowSize default_window_size{1024, 768};

// The places in that window: 16 pixels from every edge and between
// neighbours.
inline constexpr DashboardLayout dashboard_layout{
    .load_badge = {16, 16, 336, 100},
    .usage_bar = {352, 16, 1008, 100},
    .core_grid = {16, 116, 656, 416},
    .arc_gauge = {672, 116, 1008, 416},
    .history_graph = {16, 432, 1008, 752},
};

// The default size at a scale (1 or more), rounded to whole pixels.
WindowSize scaled_window_size(double scale);

// The smallest window the layout still shrinks to: half the default size
// at the scale, rounded up. A smaller window shows its top-left part.
WindowSize smallest_layout_size(double scale);

// The places in a window of the given size: margins, gaps and widgets
// follow it in proportion in each axis, down to the smallest layout size.
// Two lengths hold at the scale however small the window: neighbours stay
// 16 pixels apart, clear of each other's card shadows, and the top row
// keeps the height the badge's lines of text need, which the rows below
// give up in their proportions. At 1024 x 768 and scale 1 it is
// `dashboard_layout`.
DashboardLayout dashboard_layout_for(WindowSize window, double scale);
