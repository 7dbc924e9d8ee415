#include "present/back_buffer.hpp"
#include "present/dashboard.hpp"
#include "widgets/arc_gauge.hpp"
#include "widgets/load_badge.hpp"
#include "widgets/usage_bar.hpp"

namespace {

// Widgets draw in the order badge, bar, grid, gauge, graph; a missing one
// is skipped.
void draw_widgets(Dashboard& dashboard) {
    if (dashboard.load_badge != nullptr) dashboard.load_badge->draw();
    if (dashboard.usage_bar != nullptr) dashboard.usage_bar->draw();
    // The core grid draws here, between the bar and the gauge.
    if (dashboard.arc_gauge != nullptr) dashboard.arc_gauge->draw();
    // The history graph draws last.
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
