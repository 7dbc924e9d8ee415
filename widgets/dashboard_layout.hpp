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

// The smallest window in which the widgets keep the table's arrangement
// and proportions: half the default size at the scale, rounded up.
WindowSize smallest_layout_size(double scale);

// Whether the layout shows a widget at this place: a widget stepped aside
// has an empty one.
inline bool laid_out(const WidgetRect& place) {
    return place.x2 > place.x1 && place.y2 > place.y1;
}

// The places in a window of the given size. From the smallest layout size
// up, margins, gaps and widgets follow it in proportion in each axis. Two
// lengths hold at the scale however small the window: neighbours stay
// 16 pixels apart, clear of each other's card shadows, and the top row
// keeps the height the badge's lines of text need, which the rows below
// give up in their proportions. At 1024 x 768 and scale 1 it is
// `dashboard_layout`.
//
// Below that size every widget shown still lies whole inside the window,
// apart from the others, and no smaller than it needs to be read: first
// the margins and gaps shrink; then the widgets are arranged anew (the graph
// beside the grid and the gauge, all in one row, or all in one column, the
// column first in a window taller than wide); only when no arrangement
// holds them all do widgets step aside, the graph first, then the gauge,
// the grid and the bar. The badge always stays.
DashboardLayout dashboard_layout_for(WindowSize window, double scale);
