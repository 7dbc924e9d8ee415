#pragma once

#include <X11/Xlib.h>

struct XLoadBadge;
struct XUsageBar;
struct XCoreGrid;
struct XArcGauge;
struct XHistoryGraph;

// What a redraw walks: the connection and window (through the entry
// point's variables) and the five widgets, drawn in the order of the fields.
struct Dashboard {
    Display** display = nullptr;
    Window* window = nullptr;
    XLoadBadge* load_badge = nullptr;
    XUsageBar* usage_bar = nullptr;
    XCoreGrid* core_grid = nullptr;
    XArcGauge* arc_gauge = nullptr;
    XHistoryGraph* history_graph = nullptr;
};

// One frame: clear the window, draw the widgets, flush, and in the dirty and
// retained modes copy the frame into the back buffer.
void redraw(Dashboard& dashboard);
