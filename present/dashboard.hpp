#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "widgets/dashboard_widget.hpp"

struct WindowState;

// What a redraw walks: the connection and window (through the entry
// point's variables), what the events said of the window, and the table of
// widgets, drawn in its order, over the window's background pixel.
struct Dashboard {
    Display** display = nullptr;
    Window* window = nullptr;
    const WindowState* window_state = nullptr;
    std::vector<DashboardWidget> widgets;
    unsigned long background = 0;
};

// One frame, composed in the frame pixmap (present/frame.hpp) from the
// window's background and the widgets that changed since the last one, then
// shown on the window in one copy; in the dirty and retained modes it is
// the back buffer from then on. A window that is unmapped or wholly covered
// gets none.
void redraw(Dashboard& dashboard);
