#include "widgets/dashboard_layout.hpp"

#include <algorithm>
#include <cmath>

namespace {

// From this height on (at scale 1) the badge's title, value and label rows
// and its uptime line do not touch.
constexpr int top_row_least_height = 76;

// Neighbours keep at least this far apart (at scale 1): a card's shadow
// fades out within it.
constexpr int least_gap = 16;

int rounded(double value) {
    return static_cast<int>(std::lround(value));
}

// An edge of the default layout moved in proportion to the window's length
// along one axis.
struct Axis {
    double factor;
    int operator()(int edge) const { return rounded(edge * factor); }
};

// Where `edge`, between the default edges `from` and `to`, goes when that
// span becomes `onto_from`..`onto_to`.
int remap(int edge, int from, int to, int onto_from, int onto_to) {
    return onto_from +
           rounded(static_cast<double>(edge - from) * (onto_to - onto_from) / (to - from));
}

}  // namespace

WindowSize scaled_window_size(double scale) {
    return WindowSize{rounded(default_window_size.width * scale),
                      rounded(default_window_size.height * scale)};
}

WindowSize smallest_layout_size(double scale) {
    return WindowSize{static_cast<int>(std::ceil(default_window_size.width / 2 * scale)),
                      static_cast<int>(std::ceil(default_window_size.height / 2 * scale))};
}

DashboardLayout dashboard_layout_for(WindowSize window, double scale) {
    const WindowSize least = smallest_layout_size(scale);
    const Axis x{static_cast<double>(std::max(window.width, least.width)) /
                 default_window_size.width};
    const Axis y{static_cast<double>(std::max(window.height, least.height)) /
                 default_window_size.height};
    const int gap = rounded(least_gap * scale);
    const DashboardLayout& table = dashboard_layout;
    DashboardLayout layout;

    // Columns: the badge and the bar, the grid and the gauge, the graph alone.
    auto columns = [&](const WidgetRect& left, const WidgetRect& right, WidgetRect& placed_left,
                       WidgetRect& placed_right) {
        placed_left.x1 = x(left.x1);
        placed_left.x2 = x(left.x2);
        placed_right.x1 = std::max(x(right.x1), placed_left.x2 + gap);
        placed_right.x2 = x(right.x2);
    };
    columns(table.load_badge, table.usage_bar, layout.load_badge, layout.usage_bar);
    columns(table.core_grid, table.arc_gauge, layout.core_grid, layout.arc_gauge);
    layout.history_graph.x1 = x(table.history_graph.x1);
    layout.history_graph.x2 = x(table.history_graph.x2);

    // Rows: the top one no lower than its text needs; then the rows below
    // share what is left in their proportions.
    const int top = y(table.load_badge.y1);
    const int top_bottom =
        std::max(y(table.load_badge.y2), top + rounded(top_row_least_height * scale));
    const int middle_top = std::max(y(table.core_grid.y1), top_bottom + gap);
    const int bottom = y(table.history_graph.y2);
    auto lower = [&](int edge) {
        return remap(edge, table.core_grid.y1, table.history_graph.y2, middle_top, bottom);
    };
    const int middle_bottom = lower(table.core_grid.y2);
    const int bottom_top = std::max(lower(table.history_graph.y1), middle_bottom + gap);
    for (WidgetRect* rect : {&layout.load_badge, &layout.usage_bar}) {
        rect->y1 = top;
        rect->y2 = top_bottom;
    }
    for (WidgetRect* rect : {&layout.core_grid, &layout.arc_gauge}) {
        rect->y1 = middle_top;
        rect->y2 = middle_bottom;
    }
    layout.history_graph.y1 = bottom_top;
    layout.history_graph.y2 = bottom;
    return layout;
}
