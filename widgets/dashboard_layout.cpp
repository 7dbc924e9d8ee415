#include "widgets/dashboard_layout.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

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

namespace {

// The layout of the table, its edges following the window in proportion,
// for windows of at least the smallest layout size.
DashboardLayout proportional_layout(WindowSize window, double scale) {
    const Axis x{static_cast<double>(window.width) / default_window_size.width};
    const Axis y{static_cast<double>(window.height) / default_window_size.height};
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

// Below the smallest layout size the widgets are laid out in rows: each row
// shares the height, each widget of a row its width, by weight, but never
// below what the widget needs to be read. A layout that cannot give every
// widget that is shown its least size is not taken.

enum Widget { badge, bar, grid, gauge, graph, widget_count };

// What a widget needs (at scale 1) and how it shares what there is beyond.
struct Needs {
    WindowSize least;
    int width_weight;
    int height_weight;
};

// The least sizes: the badge's three figures and lines of text; the bar's
// label, bar and value side by side; a grid whose cells hold a tile; a
// gauge's half circle with its figure and scale beneath; a graph whose plot
// keeps about 60 pixels under its header and legend (below that it shows
// no more than a line). The weights are the table's widths and heights.
constexpr std::array<Needs, widget_count> needs{{
    {{120, top_row_least_height}, 320, 84},
    {{140, 40}, 656, 84},
    {{120, 90}, 640, 300},
    {{96, 80}, 336, 300},
    {{160, 110}, 992, 320},
}};

// Rows of widgets, top to bottom, each left to right.
using Arrangement = std::vector<std::vector<Widget>>;

// In the order they are tried: the table's three rows; the graph beside the
// grid and the gauge; all in one row; all in one column.
const std::array<Arrangement, 4> arrangements{{
    {{badge, bar}, {grid, gauge}, {graph}},
    {{badge, bar}, {grid, gauge, graph}},
    {{badge, bar, grid, gauge, graph}},
    {{badge}, {bar}, {grid}, {gauge}, {graph}},
}};

// Margins and gaps at scale 1, from the smallest layout size's down to the
// least that keeps neighbours apart.
struct Spacing {
    int margin;
    int gap;
};
constexpr std::array<Spacing, 3> spacings{{{8, 16}, {6, 10}, {4, 6}}};

// The widgets that step aside, in turn, when the others do not fit: the
// graph first, the badge never.
constexpr std::array<Widget, 4> stepping_aside{graph, gauge, grid, bar};

struct Piece {
    int least;
    int weight;
};

// How `length` is shared: each piece its weight's part, but at least its
// least; nullopt when the leasts alone do not fit.
std::optional<std::vector<int>> shares(int length, const std::vector<Piece>& pieces) {
    long least_sum = 0;
    for (const Piece& piece : pieces) least_sum += piece.least;
    if (least_sum > length) return std::nullopt;
    std::vector<bool> held(pieces.size(), false);  // held at its least
    std::vector<int> sizes(pieces.size(), 0);
    while (true) {
        long free_length = length, free_weight = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (held[i])
                free_length -= pieces[i].least;
            else
                free_weight += pieces[i].weight;
        }
        bool held_more = false;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (held[i]) continue;
            const long share = free_weight > 0 ? free_length * pieces[i].weight / free_weight : 0;
            if (share < pieces[i].least) {
                held[i] = true;
                held_more = true;
            }
        }
        if (held_more) continue;
        long left = length;
        for (size_t i = 0; i < pieces.size(); ++i) {
            sizes[i] = held[i] ? pieces[i].least
                               : static_cast<int>(free_length * pieces[i].weight / free_weight);
            left -= sizes[i];
        }
        // What the division left over, a pixel each to the pieces not held.
        for (size_t i = 0; left > 0; i = (i + 1) % pieces.size()) {
            if (held[i] && std::find(held.begin(), held.end(), false) != held.end()) continue;
            ++sizes[i];
            --left;
        }
        return sizes;
    }
}

WidgetRect& place_of(DashboardLayout& layout, Widget widget) {
    WidgetRect* places[] = {&layout.load_badge, &layout.usage_bar, &layout.core_grid,
                            &layout.arc_gauge, &layout.history_graph};
    return *places[widget];
}

// The widgets shown laid out in the arrangement, or nullopt when one of
// them would get less than it needs.
std::optional<DashboardLayout> arranged(WindowSize window, double scale,
                                        const Arrangement& arrangement,
                                        const std::array<bool, widget_count>& shown,
                                        Spacing spacing) {
    const int margin = rounded(spacing.margin * scale);
    const int gap = rounded(spacing.gap * scale);
    auto least = [&](int length) { return rounded(length * scale); };
    Arrangement rows;
    for (const std::vector<Widget>& row : arrangement) {
        std::vector<Widget> kept;
        for (Widget widget : row)
            if (shown[widget]) kept.push_back(widget);
        if (!kept.empty()) rows.push_back(kept);
    }
    std::vector<Piece> row_pieces;
    for (const std::vector<Widget>& row : rows) {
        Piece piece{0, 0};
        for (Widget widget : row) {
            piece.least = std::max(piece.least, least(needs[widget].least.height));
            piece.weight = std::max(piece.weight, needs[widget].height_weight);
        }
        row_pieces.push_back(piece);
    }
    const int rows_gaps = gap * static_cast<int>(rows.size() - 1);
    const auto heights = shares(window.height - 2 * margin - rows_gaps, row_pieces);
    if (!heights) return std::nullopt;
    DashboardLayout layout;
    int top = margin;
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<Piece> pieces;
        for (Widget widget : rows[r])
            pieces.push_back({least(needs[widget].least.width), needs[widget].width_weight});
        const int gaps = gap * static_cast<int>(rows[r].size() - 1);
        const auto widths = shares(window.width - 2 * margin - gaps, pieces);
        if (!widths) return std::nullopt;
        int left = margin;
        for (size_t i = 0; i < rows[r].size(); ++i) {
            place_of(layout, rows[r][i]) =
                WidgetRect{left, top, left + (*widths)[i], top + (*heights)[r]};
            left += (*widths)[i] + gap;
        }
        top += (*heights)[r] + gap;
    }
    return layout;
}

// The first layout that fits: with fewer widgets only when no arrangement
// of these fits, in another arrangement only when no spacing of this one
// fits. When not even the badge fits it takes what there is.
DashboardLayout degraded_layout(WindowSize window, double scale) {
    // A window taller than wide, already below the smallest size, reads
    // best as one column.
    std::vector<const Arrangement*> order;
    if (window.width * 4 < window.height * 3) order.push_back(&arrangements.back());
    for (const Arrangement& arrangement : arrangements) order.push_back(&arrangement);
    std::array<bool, widget_count> shown;
    shown.fill(true);
    for (size_t aside = 0; aside <= stepping_aside.size(); ++aside) {
        if (aside > 0) shown[stepping_aside[aside - 1]] = false;
        for (const Arrangement* arrangement : order) {
            for (Spacing spacing : spacings) {
                if (auto layout = arranged(window, scale, *arrangement, shown, spacing))
                    return *layout;
            }
        }
    }
    const int margin = std::min(rounded(spacings.back().margin * scale),
                                std::min(window.width, window.height) / 4);
    DashboardLayout layout;
    layout.load_badge = WidgetRect{margin, margin, std::max(window.width - margin, margin + 1),
                                   std::max(window.height - margin, margin + 1)};
    return layout;
}

}  // namespace

DashboardLayout dashboard_layout_for(WindowSize window, double scale) {
    const WindowSize least = smallest_layout_size(scale);
    if (window.width >= least.width && window.height >= least.height)
        return proportional_layout(window, scale);
    return degraded_layout(window, scale);
}
