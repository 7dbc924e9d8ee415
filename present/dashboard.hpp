#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "kit/wide_lines.hpp"
#include "present/back_buffer.hpp"
#include "present/frame.hpp"
#include "present/frame_pacing.hpp"
#include "present/played_items.hpp"
#include "widgets/dashboard_widget.hpp"
#include "widgets/draw_context.hpp"
#include "widgets/grouping_scratch.hpp"

struct WindowState;

// What a redraw walks and keeps: the connection and window, what the events
// said of the window, and the table of widgets, drawn in its order, over
// the window's background pixel; then the frame they are composed in, the
// back buffer exposures are repaired from and the items last played, which
// belong to this window alone, with the scratch their grouping takes, how the
// frame's wide lines go and the shapes of their pixels worked out so far.
// Made once, in `main`, and kept for the whole run.
struct Dashboard {
    Display* display = nullptr;
    Window window = 0;
    const WindowState* window_state = nullptr;
    std::vector<DashboardWidget> widgets;
    unsigned long background = 0;
    Frame frame;
    BackBuffer back_buffer;
    PlayedItems played;
    GroupingScratch grouping;
    WideLineForm wide_lines = WideLineForm::by_bytes;
    LineShapes line_shapes;
    FramePacing pacing;  // off unless the program turns it on
};

// One frame, composed in the frame pixmap (present/frame.hpp) from the
// window's background and the widgets that changed since the last one, then
// shown on the window in one copy; in the dirty and retained modes it is
// the back buffer from then on. A window that is unmapped or wholly covered
// gets none. With pacing on, a frame asked for while the one before is
// still on its way to the server is missed (present/frame_pacing.hpp).
void redraw(Dashboard& dashboard);

// Repairs an exposed rectangle of the window from the back buffer; false
// when the caller must redraw instead (no buffer yet, or one of another
// size than the window has now), and the next frame then goes onto the
// window whole.
bool handle_expose(Dashboard& dashboard, int x, int y, int width, int height);
