#include <optional>

#include "kit/card_layer.hpp"
#include "kit/look.hpp"
#include "present/back_buffer.hpp"
#include "present/dashboard.hpp"
#include "present/frame.hpp"
#include "present/window_state.hpp"
#include "widgets/arc_gauge.hpp"
#include "widgets/core_grid.hpp"
#include "widgets/history_graph.hpp"
#include "widgets/load_badge.hpp"
#include "widgets/usage_bar.hpp"

namespace {

// The widgets as they were when last drawn into the frame. A widget equal
// to its copy would draw the same pixels again, so it is left as it is.
struct DrawnWidgets {
    std::optional<XLoadBadge> load_badge;
    std::optional<XUsageBar> usage_bar;
    std::optional<XCoreGrid> core_grid;
    std::optional<XArcGauge> arc_gauge;
    std::optional<XHistoryGraph> history_graph;
    bool rounded = false;  // the look they were drawn in
};

DrawnWidgets& drawn_widgets() {
    static DrawnWidgets drawn;
    return drawn;
}

// What a pass over the widgets did to the frame.
struct Pass {
    bool fresh = false;
    bool complete = true;  // false: the frame must be drawn again, fresh
    FrameArea changed;
};

// Draws the widget into the frame unless it is the same as when last drawn
// there. Its panel paints its whole rectangle and outline, which clipping
// keeps everything else it draws inside; one that draws nothing would leave
// its old pixels, so the frame starts over.
template <typename Widget>
void draw_changed(Widget* widget, std::optional<Widget>& drawn, const Frame& frame, Pass& pass) {
    if (widget == nullptr) return;
    if (!pass.fresh && drawn && *drawn == *widget) return;
    if (!widget->visible && !pass.fresh) {
        pass.complete = false;
        return;
    }
    widget->draw(frame.pixmap);
    drawn = *widget;
    pass.changed.add(widget->x1, widget->y1, widget->x2 + 1, widget->y2 + 1);
}

// Widgets draw in the order badge, bar, grid, gauge, graph; a missing one
// is skipped. A fresh pass starts from the window's background and draws
// every widget, composing the cards anew.
Pass draw_pass(Dashboard& dashboard, Frame& frame, bool fresh) {
    Pass pass;
    pass.fresh = fresh;
    DrawnWidgets& drawn = drawn_widgets();
    if (drawn.rounded != rounding_active()) pass.fresh = true;
    if (rounding_active() && frame.card_layer == 0) {
        make_card_layer(frame);
        pass.fresh = true;
    }
    if (pass.fresh) {
        drawn = DrawnWidgets{};
        drawn.rounded = rounding_active();
        XSetForeground(frame.display, frame.gc, dashboard.background);
        XFillRectangle(frame.display, frame.pixmap, frame.gc, 0, 0, frame.width, frame.height);
        pass.changed.add(0, 0, frame.width, frame.height);
    }
    begin_card_frame(CardFrame{frame.display, frame.pixmap, frame.card_layer, frame.gc, frame.width,
                               frame.height, dashboard.background},
                     pass.fresh);
    draw_changed(dashboard.load_badge, drawn.load_badge, frame, pass);
    draw_changed(dashboard.usage_bar, drawn.usage_bar, frame, pass);
    draw_changed(dashboard.core_grid, drawn.core_grid, frame, pass);
    draw_changed(dashboard.arc_gauge, drawn.arc_gauge, frame, pass);
    draw_changed(dashboard.history_graph, drawn.history_graph, frame, pass);
    if (!end_card_frame()) pass.complete = false;
    return pass;
}

}  // namespace

void redraw(Dashboard& dashboard) {
    Display* display = *dashboard.display;
    Window window = *dashboard.window;
    const WindowState& state = *dashboard.window_state;
    Frame& frame = current_frame();
    // Nothing of a window that is unmapped or wholly covered can be seen, so
    // nothing is drawn; the frame and the back buffer keep the last one,
    // which repairs the window when it shows again.
    if (!shows_frames(state)) return;
    bool fresh = fit_frame(display, window, state.width, state.height, state.depth);
    Pass pass = draw_pass(dashboard, frame, fresh);
    if (!pass.complete) pass = draw_pass(dashboard, frame, true);
    if (frame.show_whole) pass.changed.add(0, 0, frame.width, frame.height);
    frame.show_whole = false;
    show_frame(frame, pass.changed);
    XFlush(display);
    capture_frame(frame);
}
