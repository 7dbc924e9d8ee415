#include "widgets/core_grid_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "kit/contrast.hpp"
#include "widgets/widget_lines.hpp"

// A percentage within 0..100 is rounded without printf's decimal
// conversion, which a grid of many cores would go through thousands of
// times a second: both round a half to even, and -0 keeps its sign.
std::string core_label(size_t core, double value) {
    // NaN fails both comparisons and goes to snprintf with the out-of-range values, so the cast to
    // int only sees 0..100.
    if (value >= 0.0 && value <= 100.0) {
        std::string text = "C";
        text += std::to_string(core);
        // -0.0 passes the >= 0.0 test, and its sign would be lost in the int, so it is written
        // here.
        text += std::signbit(value) ? "  -" : "  ";
        text += std::to_string(static_cast<int>(std::nearbyint(value)));
        text += '%';
        return text;
    }
    // snprintf cuts a longer text to 31 characters and the terminating null.
    char text[32];
    std::snprintf(text, sizeof text, "C%zu  %.0f%%", core, value);
    return text;
}

namespace {

std::vector<XPoint> sparkline_points(const std::vector<double>& history, int32_t history_length,
                                     int left, int top, int width, int height) {
    std::vector<XPoint> points;
    if (history.size() < 2) return points;
    // A length below two would divide by zero; such histories hold one sample.
    double last_position = std::max(history_length - 1, 1);
    points.reserve(history.size());
    for (size_t k = 0; k < history.size(); ++k) {
        // Positions are spread over history_length, not over the samples present: with a length of
        // 5, a width of 40 and 3 samples, the points lie at 0, 10 and 20 from the left.
        double x = left + std::trunc(static_cast<double>(k) / last_position * width);
        // Window y grows downwards, so 0 lies on the box's bottom edge and 100 on its top. Values
        // are not clamped here.
        double y = top + height - std::trunc(history[k] / 100.0 * height);
        points.push_back(XPoint{x_coordinate(x), x_coordinate(y)});
    }
    return points;
}

// Cores with a history and a value each, as many as the grid counts.
size_t cell_count(const XCoreGrid& grid) {
    // A negative count is raised to 0 before the cast, which would otherwise make it huge. The
    // minimum of the three keeps indexing by core inside both vectors.
    return std::min({static_cast<size_t>(std::max(grid.core_count, 0)), grid.core_history.size(),
                     grid.core_value.size()});
}

}  // namespace

Rgb level_color(double value) {
    const LevelColours levels = readable_levels_or(widget_levels);
    if (value < 50.0) return levels.ok;
    if (value < 80.0) return levels.warn;
    return levels.crit;
}

// Starts from the smallest square that holds the cells, then widens only for fewer empty places.
// For 7 cells, 3 by 3 leaves 2 empty, 4 by 2 leaves 1 and is taken, and 5 by 2 is too wide.
GridShape grid_shape(int cells) {
    // At least one cell, so that callers can divide by the columns and rows.
    int n = std::max(cells, 1);
    int columns = 1;
    while (columns * columns < n) ++columns;
    int rows = (n + columns - 1) / columns;
    int empty = columns * rows - n;
    for (int c = columns + 1; c <= n; ++c) {
        int r = (n + c - 1) / c;
        int left_over = c * r - n;
        // An equal number of empty places keeps the narrower shape found earlier.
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
    const double scale = text_scale(grid, core_grid_needs.place);
    geometry.title_size = scaled_font_size(0.033, height, 11, 16, scale);
    geometry.header_height = geometry.title_size + padding;
    geometry.shape = grid_shape(grid.core_count);
    geometry.cell_width = (width - padding) / geometry.shape.columns;
    geometry.cell_height = (height - geometry.header_height - padding) / geometry.shape.rows;
    geometry.label_size = scaled_font_size(0.1, geometry.cell_height, 11, 16, scale);
    return geometry;
}

namespace {

// The part of a track that a value within 0..100 fills, from its left or
// from its bottom.
Rect filled_part(const Rect& track, double value, bool upward) {
    const double share = std::clamp(value, 0.0, 100.0) / 100.0;
    if (!upward)
        return Rect{track.x, track.y, static_cast<int>(std::lround(track.width * share)),
                    track.height};
    // At least a row, so that an idle core's tile still shows its level.
    const int height =
        std::max(static_cast<int>(std::lround(track.height * share)), std::min(track.height, 1));
    // Anchored to the track's bottom: 30 % of a track at y 100, 20 high, is 6 rows starting at
    // 114.
    return Rect{track.x, track.y + track.height - height, track.width, height};
}

// With time by kind, the core's fill of its track by kind.
void fill_by_kind(const XCoreGrid& grid, size_t core, bool upward, CoreCell& cell) {
    if (!grid.by_kind || core >= grid.core_kinds.size()) return;
    cell.kind_fill =
        kind_segments(cell.track, grid.core_kinds[core], grid.kind_colours, kind_gap(grid), upward);
}

// The core's part of a spread form's area: its pitch, gap included.
Rect spread_cell(const CoreGridGeometry& geometry, size_t core) {
    const int column = static_cast<int>(core) % geometry.shape.columns;
    const int row = static_cast<int>(core) / geometry.shape.columns;
    const Rect& area = geometry.area;
    const int left = spread_edge(area.width, geometry.shape.columns, column);
    const int top = spread_edge(area.height, geometry.shape.rows, row);
    return Rect{area.x + left, area.y + top,
                spread_edge(area.width, geometry.shape.columns, column + 1) - left,
                spread_edge(area.height, geometry.shape.rows, row + 1) - top};
}

// A tile: the cell's pitch less a one-pixel gap, filled from the bottom.
CoreCell core_tile(const XCoreGrid& grid, const CoreGridGeometry& geometry, size_t core) {
    const Rect pitch = spread_cell(geometry, core);
    CoreCell cell;
    cell.x = pitch.x;
    cell.y = pitch.y;
    cell.width = std::max(pitch.width - 1, 0);
    cell.height = std::max(pitch.height - 1, 0);
    cell.level = level_color(grid.core_value[core]);
    cell.track = Rect{cell.x, cell.y, cell.width, cell.height};
    cell.fill = filled_part(cell.track, grid.core_value[core], true);
    fill_by_kind(grid, core, true, cell);
    return cell;
}

// A label over a bar: the label where the full cell has it, a little
// higher, and the bar along the bottom inside the outline.
void lay_out_label_bar(const XCoreGrid& grid, const TextMetrics& label, size_t core,
                       CoreCell& cell) {
    auto px = [&grid](int length) { return scaled(grid, length); };
    cell.label_baseline = cell.y + label.ascent + px(2);
    const int bar_top = cell.label_baseline + label.descent + px(2);
    const int bar_bottom = cell.y + cell.height - px(1);
    cell.track = Rect{cell.x + px(2), bar_top, std::max(cell.width - px(3), 0),
                      std::max(bar_bottom - bar_top, 0)};
    cell.fill = filled_part(cell.track, grid.core_value[core], false);
    fill_by_kind(grid, core, false, cell);
}

// Everything of the core's cell but its sparkline's points.
CoreCell core_cell_outline(const XCoreGrid& grid, const CoreGridGeometry& geometry,
                           const TextMetrics& label, size_t core) {
    if (geometry.form == CellForm::tile) return core_tile(grid, geometry, core);
    auto px = [&grid](int length) { return scaled(grid, length); };
    const int column = static_cast<int>(core) % geometry.shape.columns;
    const int row = static_cast<int>(core) / geometry.shape.columns;
    CoreCell cell;
    if (geometry.form == CellForm::number_bar) {
        const Rect pitch = spread_cell(geometry, core);
        cell.x = pitch.x;
        cell.y = pitch.y;
        cell.width = pitch.width - px(4);
        cell.height = pitch.height - px(4);
        cell.label = std::to_string(core);
        cell.label_x = cell.x + px(3);
        cell.level = level_color(grid.core_value[core]);
        lay_out_label_bar(grid, label, core, cell);
        return cell;
    }
    cell.x = grid.x1 + column * geometry.cell_width + px(4);
    cell.y = grid.y1 + geometry.header_height + row * geometry.cell_height + px(4);
    cell.width = geometry.cell_width - px(4);
    cell.height = geometry.cell_height - px(4);
    cell.label = core_label(core, grid.core_value[core]);
    cell.label_x = cell.x + px(5);
    cell.label_baseline = cell.y + label.ascent + px(4);
    cell.box_x = cell.x + px(4);
    cell.box_y = cell.y + geometry.label_size + px(10);
    cell.box_width = std::max(geometry.cell_width - px(12), px(10));
    cell.box_height = std::max(geometry.cell_height - px(18) - geometry.label_size, px(6));
    cell.centre_y = cell.box_y + cell.box_height / 2;
    cell.level = level_color(grid.core_value[core]);
    if (geometry.form == CellForm::label_bar) lay_out_label_bar(grid, label, core, cell);
    return cell;
}

void lay_out_sparkline(const XCoreGrid& grid, size_t core, CoreCell& cell) {
    cell.sparkline = sparkline_points(grid.core_history[core], grid.history_length, cell.box_x,
                                      cell.box_y, cell.box_width, cell.box_height);
}

// The numbers of the rows' first cores, right-aligned in the margin left of
// the tiles, each on its row's middle; where the rows are lower than the
// numbers, only every second, fourth... row's, so that none meets another.
std::vector<RowLabel> row_labels(const XCoreGrid& grid, const CoreGridGeometry& geometry,
                                 const TextMetrics& label) {
    std::vector<RowLabel> labels;
    if (geometry.form != CellForm::tile || geometry.label_size == 0) return labels;
    const int rows = geometry.shape.rows;
    const int height = label.ascent + label.descent + 1;
    int step = 1;
    while (step < rows && spread_edge(geometry.area.height, rows, step) < height) step *= 2;
    const int right = geometry.area.x - scaled(grid, 3);
    const size_t cores = cell_count(grid);
    for (int row = 0; row < rows; row += step) {
        const size_t first = static_cast<size_t>(row) * geometry.shape.columns;
        if (first >= cores) break;
        const Rect pitch = spread_cell(geometry, first);
        // Below the area's last row the number would hang out of the grid.
        const int baseline = pitch.y + (pitch.height - 1 + label.ascent - label.descent) / 2;
        if (baseline + label.descent > geometry.area.y + geometry.area.height) break;
        std::string text = std::to_string(first);
        const int x = right - label.width(text);
        labels.push_back(RowLabel{std::move(text), x, baseline});
    }
    return labels;
}

}  // namespace

int spread_edge(int length, int count, int index) {
    if (count <= 0) return 0;
    return static_cast<int>(static_cast<long>(index) * length / count);
}

int spread_index(int length, int count, int offset) {
    if (count <= 0 || offset < 0 || offset >= length) return -1;
    int index = static_cast<int>(static_cast<long>(offset) * count / length);
    while (index + 1 < count && spread_edge(length, count, index + 1) <= offset) ++index;
    while (index > 0 && spread_edge(length, count, index) > offset) --index;
    return index;
}

CoreCell core_cell(const XCoreGrid& grid, const CoreGridGeometry& geometry,
                   const TextMetrics& label, size_t core) {
    CoreCell cell = core_cell_outline(grid, geometry, label, core);
    // The points are computed from the box, which the outline must have set first.
    if (geometry.form == CellForm::full) lay_out_sparkline(grid, core, cell);
    return cell;
}

CoreGridLayout core_grid_header(const XCoreGrid& grid, const TextMetrics& title) {
    CoreGridLayout layout;
    layout.geometry = core_grid_geometry(grid);
    layout.title_x = grid.x1 + scaled(grid, 8);
    layout.title_baseline = grid.y1 + title.ascent + scaled(grid, 4);
    return layout;
}

CoreGridLayout core_grid_layout(const XCoreGrid& grid, const TextMetrics& title,
                                const TextMetrics& label) {
    return core_grid_layout(grid, core_grid_geometry(grid), title, label);
}

CoreGridLayout core_grid_layout(const XCoreGrid& grid, const CoreGridGeometry& fitted,
                                const TextMetrics& title, const TextMetrics& label) {
    CoreGridLayout layout = core_grid_header(grid, title);
    layout.geometry = fitted;
    const CoreGridGeometry& geometry = layout.geometry;
    const size_t cores = cell_count(grid);
    layout.cells.reserve(cores);
    for (size_t j = 0; j < cores; ++j) layout.cells.push_back(core_cell(grid, geometry, label, j));
    layout.row_labels = row_labels(grid, geometry, label);
    return layout;
}
