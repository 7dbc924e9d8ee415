#include "present/back_buffer.hpp"
#include "present/dashboard.hpp"
#include "widgets/arc_gauge.hpp"
#include "widgets/core_grid.hpp"
#include "widgets/history_graph.hpp"
#include "widgets/load_badge.hpp"
#include "widgets/usage_bar.hpp"

namespace {

// Widgets draw in the order badge, bar, grid, gauge, graph; a missing one
// is skipped.
void draw_widgets(Dashboard& dashboard) {
    if (dashboard.load_badge != nullptr) dashboard.load_badge->draw();
    if (dashboard.usage_bar != nullptr) dashboard.usage_bar->draw();
    if (dashboard.core_grid != nullptr) dashboard.core_grid->draw();
    if (dashboard.arc_gauge != nullptr) dashboard.arc_gauge->draw();
    if (dashboard.history_graph != nullptr) dashboard.history_graph->draw();
}

}  // namespace

void redraw(Dashboard& dashboard) {
    Display* display = *dashboard.display;
    Window window = *dashboard.window;
    XClearWindow(display, window);
    draw_widgets(dashboard);
    XFlush(display);
    capture_frame(display, window);
}
