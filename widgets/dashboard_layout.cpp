#include "widgets/dashboard_layout.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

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

// Indices into the table of widgets, a row left to right, the rows top to
// bottom.
using Row = std::vector<size_t>;
using Arrangement = std::vector<Row>;

// The table's rows: the widgets whose places begin at the same height, in
// the order of their places.
Arrangement table_rows(const std::vector<LayoutNeeds>& widgets) {
    std::vector<size_t> order(widgets.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const WidgetRect &first = widgets[a].place, &second = widgets[b].place;
        return first.y1 != second.y1 ? first.y1 < second.y1 : first.x1 < second.x1;
    });
    Arrangement rows;
    for (size_t i : order) {
        if (rows.empty() || widgets[rows.back().front()].place.y1 != widgets[i].place.y1)
            rows.emplace_back();
        rows.back().push_back(i);
    }
    return rows;
}

// The lowest bottom edge of a row's places.
int row_bottom(const std::vector<LayoutNeeds>& widgets, const Row& row) {
    int bottom = widgets[row.front()].place.y2;
    for (size_t i : row) bottom = std::max(bottom, widgets[i].place.y2);
    return bottom;
}

// The table's places, their edges following the window in proportion, for
// windows of at least the smallest layout size.
DashboardLayout proportional_layout(const std::vector<LayoutNeeds>& widgets, WindowSize window,
                                    double scale) {
    const Axis x{static_cast<double>(window.width) / default_window_size.width};
    const Axis y{static_cast<double>(window.height) / default_window_size.height};
    const int gap = rounded(least_gap * scale);
    const Arrangement rows = table_rows(widgets);
    DashboardLayout layout(widgets.size());

    // Columns: each widget after the first of its row a gap from the one
    // before it, or more in proportion.
    for (const Row& row : rows) {
        for (size_t k = 0; k < row.size(); ++k) {
            const WidgetRect& place = widgets[row[k]].place;
            WidgetRect& placed = layout[row[k]];
            placed.x1 = k == 0 ? x(place.x1) : std::max(x(place.x1), layout[row[k - 1]].x2 + gap);
            placed.x2 = x(place.x2);
        }
    }

    // Rows: the top one no lower than its widgets need; then the rows below
    // share what is left in their proportions.
    auto set_row = [&](const Row& row, int top, int bottom) {
        for (size_t i : row) {
            layout[i].y1 = top;
            layout[i].y2 = bottom;
        }
    };
    const Row& top_row = rows.front();
    int top_least = 0;
    for (size_t i : top_row) top_least = std::max(top_least, widgets[i].least.height);
    const int top = y(widgets[top_row.front()].place.y1);
    int above = std::max(y(row_bottom(widgets, top_row)), top + rounded(top_least * scale));
    set_row(top_row, top, above);
    if (rows.size() == 1) return layout;
    const int from = widgets[rows[1].front()].place.y1;
    const int to = row_bottom(widgets, rows.back());
    const int middle_top = std::max(y(from), above + gap);
    const int bottom = y(to);
    auto lower = [&](int edge) { return remap(edge, from, to, middle_top, bottom); };
    for (size_t r = 1; r < rows.size(); ++r) {
        const int row_top =
            std::max(lower(widgets[rows[r].front()].place.y1), r == 1 ? middle_top : above + gap);
        above = lower(row_bottom(widgets, rows[r]));
        set_row(rows[r], row_top, above);
    }
    return layout;
}

// Below the smallest layout size the widgets are laid out in rows: each row
// shares the height, each widget of a row its width, by weight (the width
// and height of its own place), but never below what the widget needs to be
// read. A layout that cannot give every widget that is shown its least size
// is not taken.

// In the order they are tried: the table's rows; its last row joined to the
// one above; all in one row; all in one column.
std::vector<Arrangement> arrangements(const std::vector<LayoutNeeds>& widgets) {
    const Arrangement rows = table_rows(widgets);
    Row all;
    for (const Row& row : rows) all.insert(all.end(), row.begin(), row.end());
    std::vector<Arrangement> tried{rows};
    if (rows.size() > 2) {
        Arrangement joined(rows.begin(), rows.end() - 1);
        joined.back().insert(joined.back().end(), rows.back().begin(), rows.back().end());
        tried.push_back(joined);
    }
    tried.push_back({all});
    Arrangement column;
    for (size_t i : all) column.push_back({i});
    tried.push_back(column);
    return tried;
}

// Margins and gaps at scale 1, from the smallest layout size's down to the
// least that keeps neighbours apart.
struct Spacing {
    int margin;
    int gap;
};
constexpr std::array<Spacing, 3> spacings{{{8, 16}, {6, 10}, {4, 6}}};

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

// The widgets shown laid out in the arrangement, or nullopt when one of
// them would get less than it needs.
std::optional<DashboardLayout> arranged(const std::vector<LayoutNeeds>& widgets, WindowSize window,
                                        double scale, const Arrangement& arrangement,
                                        const std::vector<bool>& shown, Spacing spacing) {
    const int margin = rounded(spacing.margin * scale);
    const int gap = rounded(spacing.gap * scale);
    auto least = [&](int length) { return rounded(length * scale); };
    Arrangement rows;
    for (const Row& row : arrangement) {
        Row kept;
        for (size_t widget : row)
            if (shown[widget]) kept.push_back(widget);
        if (!kept.empty()) rows.push_back(kept);
    }
    std::vector<Piece> row_pieces;
    for (const Row& row : rows) {
        Piece piece{0, 0};
        for (size_t widget : row) {
            const LayoutNeeds& needs = widgets[widget];
            piece.least = std::max(piece.least, least(needs.least.height));
            piece.weight = std::max(piece.weight, needs.place.y2 - needs.place.y1);
        }
        row_pieces.push_back(piece);
    }
    const int rows_gaps = gap * static_cast<int>(rows.size() - 1);
    const auto heights = shares(window.height - 2 * margin - rows_gaps, row_pieces);
    if (!heights) return std::nullopt;
    DashboardLayout layout(widgets.size());
    int top = margin;
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<Piece> pieces;
        for (size_t widget : rows[r]) {
            const LayoutNeeds& needs = widgets[widget];
            pieces.push_back({least(needs.least.width), needs.place.x2 - needs.place.x1});
        }
        const int gaps = gap * static_cast<int>(rows[r].size() - 1);
        const auto widths = shares(window.width - 2 * margin - gaps, pieces);
        if (!widths) return std::nullopt;
        int left = margin;
        for (size_t i = 0; i < rows[r].size(); ++i) {
            layout[rows[r][i]] = WidgetRect{left, top, left + (*widths)[i], top + (*heights)[r]};
            left += (*widths)[i] + gap;
        }
        top += (*heights)[r] + gap;
    }
    return layout;
}

// The first layout that fits: with fewer widgets only when no arrangement
// of these fits, in another arrangement only when no spacing of this one
// fits. When not even the widgets that never step aside fit, the first of
// them takes what there is.
DashboardLayout degraded_layout(const std::vector<LayoutNeeds>& widgets, WindowSize window,
                                double scale) {
    const std::vector<Arrangement> tried = arrangements(widgets);
    // A window taller than wide, already below the smallest size, reads
    // best as one column.
    std::vector<const Arrangement*> order;
    if (window.width * 4 < window.height * 3) order.push_back(&tried.back());
    for (const Arrangement& arrangement : tried) order.push_back(&arrangement);
    int last_aside = 0;
    for (const LayoutNeeds& needs : widgets) last_aside = std::max(last_aside, needs.steps_aside);
    std::vector<bool> shown(widgets.size(), true);
    for (int aside = 0; aside <= last_aside; ++aside) {
        for (size_t i = 0; i < widgets.size(); ++i)
            shown[i] = widgets[i].steps_aside == 0 || widgets[i].steps_aside > aside;
        for (const Arrangement* arrangement : order) {
            for (Spacing spacing : spacings) {
                if (auto layout = arranged(widgets, window, scale, *arrangement, shown, spacing))
                    return *layout;
            }
        }
    }
    const int margin = std::min(rounded(spacings.back().margin * scale),
                                std::min(window.width, window.height) / 4);
    DashboardLayout layout(widgets.size());
    size_t stays = 0;
    while (stays + 1 < widgets.size() && widgets[stays].steps_aside != 0) ++stays;
    layout[stays] = WidgetRect{margin, margin, std::max(window.width - margin, margin + 1),
                               std::max(window.height - margin, margin + 1)};
    return layout;
}

}  // namespace

DashboardLayout dashboard_layout_for(const std::vector<LayoutNeeds>& widgets, WindowSize window,
                                     double scale) {
    if (widgets.empty()) return {};
    const WindowSize least = smallest_layout_size(scale);
    if (window.width >= least.width && window.height >= least.height)
        return proportional_layout(widgets, window, scale);
    return degraded_layout(widgets, window, scale);
}
