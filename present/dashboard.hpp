#pragma once

#include <X11/Xlib.h>

struct WindowState;
struct XLoadBadge;
struct XUsageBar;
struct XCoreGrid;
struct XArcGauge;
struct XHistoryGraph;

// What a redraw walks: the connection and window (through the entry
// point's variables), what the events said of the window, and the five
// widgets, drawn in the order of the fields, over the window's background
// pixel.
struct Dashboard {
    Display** display = nullptr;
    Window* window = nullptr;
    const WindowState* window_state = nullptr;
    XLoadBadge* load_badge = nullptr;
    XUsageBar* usage_bar = nullptr;
    XCoreGrid* core_grid = nullptr;
    XArcGauge* arc_gauge = nullptr;
    XHistoryGraph* history_graph = nullptr;
    unsigned long background = 0;
};

// One frame, composed in the frame pixmap (present/frame.hpp) from the
// window's background and the widgets that changed since the last one, then
// shown on the window in one copy; in the dirty and retained modes it is
// the back buffer from then on. A window that is unmapped or wholly covered
// gets none.
void redraw(Dashboard& dashboard);
