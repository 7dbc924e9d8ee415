#pragma once

#include <vector>

#include "widgets/layout_needs.hpp"

// The widgets' places in a window, one for each widget of a table, in the
// table's order.
using DashboardLayout = std::vector<WidgetRect>;

// The window the dashboard is designed for, at scale 1.
inline constexpr WindowSize default_window_size{1024, 768};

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

// The places of the widgets with these needs in a window of the given size.
// From the smallest layout size up, margins, gaps and widgets follow the
// widgets' own places in proportion in each axis: the widgets whose places
// begin at the same height make a row, left to right. Two
// lengths hold at the scale however small the window: neighbours stay
// 16 pixels apart, clear of each other's card shadows, and the top row
// keeps the least height of its widgets (the badge's lines of text), which
// the rows below give up in their proportions. At 1024 x 768 and scale 1 it
// is the widgets' own places.
//
// Below that size every widget shown still lies whole inside the window,
// apart from the others, and no smaller than it needs to be read: first
// the margins and gaps shrink; then the widgets are arranged anew (the last
// row joined to the one above it, all in one row, or all in one column, the
// column first in a window taller than wide); only when no arrangement
// holds them all do widgets step aside, in their order. A widget that never
// steps aside always stays; when not even the first of them fits, it takes
// what there is.
DashboardLayout dashboard_layout_for(const std::vector<LayoutNeeds>& widgets, WindowSize window,
                                     double scale);
