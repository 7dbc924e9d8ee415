#include "widgets/core_grid_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "widgets/widget_lines.hpp"

namespace {

std::string core_label(size_t core, double value) {
    char text[32];
    std::snprintf(text, sizeof text, "C%zu  %.0f%%", core, value);
    return text;
}

std::vector<XPoint> sparkline_points(const std::vector<double>& history, int32_t history_length,
                                     int left, int top, int width, int height) {
    std::vector<XPoint> points;
    if (history.size() < 2) return points;
    // A length below two would divide by zero; such histories hold one sample.
    double last_position = std::max(history_length - 1, 1);
    points.reserve(history.size());
    for (size_t k = 0; k < history.size(); ++k) {
        double x = left + std::trunc(static_cast<double>(k) / last_position * width);
        double y = top + height - std::trunc(history[k] / 100.0 * height);
        points.push_back(XPoint{x_coordinate(x), x_coordinate(y)});
    }
    return points;
}

}  // namespace

Rgb level_color(double value) {
    if (value < 50.0) return Rgb{0, 170, 70};
    if (value < 80.0) return Rgb{200, 170, 0};
    return Rgb{210, 40, 30};
}

GridShape grid_shape(int cells) {
    int n = std::max(cells, 1);
    int columns = 1;
    while (columns * columns < n) ++columns;
    int rows = (n + columns - 1) / columns;
    int empty = columns * rows - n;
    for (int c = columns + 1; c <= n; ++c) {
        int r = (n + c - 1) / c;
        int left_over = c * r - n;
        if (r <= 1 || 2 * r < c || left_over >= empty) continue;
        columns = c;
        rows = r;
        empty = left_over;
        if (empty == 0) break;
    }
    return GridShape{columns, rows};
}

CoreGridGeometry core_grid_geometry(const XCoreGrid& grid) {
    CoreGridGeometry geometry;
    int width = grid.x2 - grid.x1;
    int height = grid.y2 - grid.y1;
    int padding = scaled(grid, 8);
    geometry.title_size = scaled_font_size(0.033, height, 11, 16, grid.scale);
    geometry.header_height = geometry.title_size + padding;
    geometry.shape = grid_shape(grid.core_count);
    geometry.cell_width = (width - padding) / geometry.shape.columns;
    geometry.cell_height = (height - geometry.header_height - padding) / geometry.shape.rows;
    geometry.label_size = scaled_font_size(0.1, geometry.cell_height, 11, 16, grid.scale);
    return geometry;
}

CoreGridLayout core_grid_layout(const XCoreGrid& grid, const TextMetrics& title,
                                const TextMetrics& label) {
    CoreGridLayout layout;
    const CoreGridGeometry& geometry = layout.geometry = core_grid_geometry(grid);
    auto px = [&grid](int length) { return scaled(grid, length); };
    layout.title_x = grid.x1 + px(8);
    layout.title_baseline = grid.y1 + title.ascent + px(4);
    size_t cores = std::min({static_cast<size_t>(std::max(grid.core_count, 0)),
                             grid.core_history.size(), grid.core_value.size()});
    layout.cells.reserve(cores);
    for (size_t j = 0; j < cores; ++j) {
        int column = static_cast<int>(j) % geometry.shape.columns;
        int row = static_cast<int>(j) / geometry.shape.columns;
        CoreCell cell;
        cell.x = grid.x1 + column * geometry.cell_width + px(4);
        cell.y = grid.y1 + geometry.header_height + row * geometry.cell_height + px(4);
        cell.width = geometry.cell_width - px(4);
        cell.height = geometry.cell_height - px(4);
        cell.label = core_label(j, grid.core_value[j]);
        cell.label_x = cell.x + px(5);
        cell.label_baseline = cell.y + label.ascent + px(4);
        cell.box_x = cell.x + px(4);
        cell.box_y = cell.y + geometry.label_size + px(10);
        cell.box_width = std::max(geometry.cell_width - px(12), px(10));
        cell.box_height = std::max(geometry.cell_height - px(18) - geometry.label_size, px(6));
        cell.centre_y = cell.box_y + cell.box_height / 2;
        cell.sparkline = sparkline_points(grid.core_history[j], grid.history_length, cell.box_x,
                                          cell.box_y, cell.box_width, cell.box_height);
        cell.level = level_color(grid.core_value[j]);
        layout.cells.push_back(std::move(cell));
    }
    return layout;
}

namespace {

bool same_cell_frame(const CoreCell& a, const CoreCell& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.box_x == b.box_x && a.box_y == b.box_y && a.box_width == b.box_width &&
           a.box_height == b.box_height && a.centre_y == b.centre_y;
}

}  // namespace

void add_core_grid_changes(const CoreGridLayout& before, const CoreGridLayout& after,
                           const TextMetrics& label, int line_width, WidgetDamage& damage) {
    if (before.cells.size() != after.cells.size()) {
        damage.whole = true;
        return;
    }
    for (size_t j = 0; j < after.cells.size(); ++j) {
        const CoreCell& old_cell = before.cells[j];
        const CoreCell& new_cell = after.cells[j];
        if (!same_cell_frame(old_cell, new_cell)) {
            damage.whole = true;
            return;
        }
        const bool level_changed = !(old_cell.level == new_cell.level);
        if (level_changed) {
            damage.add_text(label, old_cell.label_x, old_cell.label_baseline, old_cell.label);
            damage.add_text(label, new_cell.label_x, new_cell.label_baseline, new_cell.label);
        } else {
            damage.add_text_change(label, old_cell.label_x, old_cell.label_baseline, old_cell.label,
                                   new_cell.label_x, new_cell.label_baseline, new_cell.label);
        }
        if (level_changed) {
            damage.add_polylines({&old_cell.sparkline, &new_cell.sparkline}, line_width);
        } else {
            damage.add_polyline_change(old_cell.sparkline, new_cell.sparkline, line_width);
        }
    }
}
