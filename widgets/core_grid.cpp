#include "widgets/core_grid.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/theme_colors.hpp"
#include "widgets/drawing.hpp"
#include "widgets/widget_frame.hpp"

namespace {

size_t cell_count(int32_t core_count) {
    return static_cast<size_t>(std::max(core_count, 0));
}

bool lists_match(const XCoreGrid& grid) {
    return grid.core_history.size() == cell_count(grid.core_count) &&
           grid.core_value.size() == grid.core_history.size();
}

void reshape(XCoreGrid& grid) {
    grid.core_history.assign(cell_count(grid.core_count), {});
    grid.core_value.assign(cell_count(grid.core_count), 0.0);
}

// Out-of-range samples are pinned to the nearest end; NaN reads as fully
// busy. A negative zero becomes 0 too, so that no label reads "-0%".
double clamp_percent(double value) {
    if (!(value < 100.0)) return 100.0;
    return value > 0.0 ? value : 0.0;
}

void store_sample(XCoreGrid& grid, size_t core, double value) {
    double v = clamp_percent(value);
    std::vector<double>& history = grid.core_history[core];
    history.push_back(v);
    size_t keep = static_cast<size_t>(std::max(grid.history_length, 0));
    if (history.size() > keep) history.erase(history.begin(), history.end() - keep);
    grid.core_value[core] = v;
}

// Phase-shifted waves with noise from a fixed seed, the same on every run.
void fill_synthetic_samples(XCoreGrid& grid) {
    if (!lists_match(grid)) reshape(grid);
    uint32_t state = 424242;
    for (int32_t i = 0; i < grid.history_length; ++i) {
        for (int32_t j = 0; j < grid.core_count; ++j) {
            state = state * 1103515245u + 12345u;
            double noise = (((state >> 16) & 0x7FFF) / 32767.0 - 0.5) * 22.0;
            double phase = static_cast<double>(i) / grid.history_length * 7.0;
            double value = std::sin(j * 1.3 + phase) * 38.0 + 45.0 + noise;
            store_sample(grid, static_cast<size_t>(j), value);
        }
    }
}

}  // namespace

XCoreGrid::XCoreGrid(Display* display, int screen, Window window, GC gc, StyleRegistry* styles,
                     int x, int y, int width, int height)
    : WidgetHead{display,   screen,     window,      gc,          styles, x,   y,
                 x + width, y + height, "XCoreGrid", "CPU cores", "",     true},
      bg_rgb(theme_rgb_or(&Theme::background, Rgb{255, 255, 255})),
      grid_rgb(theme_rgb_or(&Theme::border, Rgb{225, 225, 225})),
      muted_rgb(theme_rgb_or(&Theme::muted, Rgb{150, 150, 150})) {
    fill_synthetic_samples(*this);
}

void XCoreGrid::set_core_count(int n) {
    core_count = n;
    if (!lists_match(*this)) reshape(*this);
}

void XCoreGrid::push_samples(const std::vector<double>& samples) {
    for (size_t i = 0; i < samples.size() && i < cell_count(core_count); ++i) {
        if (!lists_match(*this)) reshape(*this);
        store_sample(*this, i, samples[i]);
    }
}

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
    geometry.title_size = scaled_font_size(0.033, height, 11, 16);
    geometry.header_height = geometry.title_size + 8;
    geometry.shape = grid_shape(grid.core_count);
    geometry.cell_width = (width - 8) / geometry.shape.columns;
    geometry.cell_height = (height - geometry.header_height - 8) / geometry.shape.rows;
    geometry.label_size = scaled_font_size(0.1, geometry.cell_height, 11, 16);
    return geometry;
}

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

CoreGridScene core_grid_scene(const XCoreGrid& grid, const CoreGridGeometry& geometry,
                              int title_ascent, int label_ascent) {
    CoreGridScene scene;
    scene.title_x = grid.x1 + 8;
    scene.title_baseline = grid.y1 + title_ascent + 4;
    size_t cores =
        std::min({cell_count(grid.core_count), grid.core_history.size(), grid.core_value.size()});
    scene.cells.reserve(cores);
    for (size_t j = 0; j < cores; ++j) {
        int column = static_cast<int>(j) % geometry.shape.columns;
        int row = static_cast<int>(j) / geometry.shape.columns;
        CoreCell cell;
        cell.x = grid.x1 + column * geometry.cell_width + 4;
        cell.y = grid.y1 + geometry.header_height + row * geometry.cell_height + 4;
        cell.width = geometry.cell_width - 4;
        cell.height = geometry.cell_height - 4;
        cell.label = core_label(j, grid.core_value[j]);
        cell.label_x = cell.x + 5;
        cell.label_baseline = cell.y + label_ascent + 4;
        cell.box_x = cell.x + 4;
        cell.box_y = cell.y + geometry.label_size + 10;
        cell.box_width = std::max(geometry.cell_width - 12, 10);
        cell.box_height = std::max(geometry.cell_height - 18 - geometry.label_size, 6);
        cell.centre_y = cell.box_y + cell.box_height / 2;
        cell.sparkline = sparkline_points(grid.core_history[j], grid.history_length, cell.box_x,
                                          cell.box_y, cell.box_width, cell.box_height);
        cell.level = level_color(grid.core_value[j]);
        scene.cells.push_back(std::move(cell));
    }
    return scene;
}
