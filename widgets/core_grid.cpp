/*
 * Keeps the grid's data: for each core a history and its latest value. Both lists need one entry
 * per core, but core_count is a public field that can change without them, so the functions that
 * store samples compare the sizes first and start over with empty lists on a mismatch. Samples
 * pass through store_sample, which limits them to 0..100 and trims the history.
 */
#include "widgets/core_grid.hpp"

#include <algorithm>
#include <cmath>

#include "widgets/widget_frame.hpp"

namespace {

// A negative count is treated as no cores, which avoids a huge size after the conversion to
// unsigned.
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
    // Written as a negation because NaN compares false with 100 and so ends up here.
    if (!(value < 100.0)) return 100.0;
    return value > 0.0 ? value : 0.0;
}

void store_sample(XCoreGrid& grid, size_t core, double value) {
    double v = clamp_percent(value);
    std::vector<double>& history = grid.core_history[core];
    history.push_back(v);
    size_t keep = static_cast<size_t>(std::max(grid.history_length, 0));
    // With a length of 60, the 61st sample pushes out the oldest. A length of 0 or less leaves the
    // history empty, while core_value still gets the sample.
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
            // Bits 16 to 30 give 0..32767, so the noise lies within -11..11 and the value below
            // within about -4..94; store_sample lifts the negatives to 0.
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
    : WidgetHead{display,   screen,     window,      gc,          styles, x,    y,
                 x + width, y + height, "XCoreGrid", "CPU cores", "",     true, 1.0} {
    const PanelColors colors = panel_colors();
    bg_rgb = colors.background;
    grid_rgb = colors.grid;
    muted_rgb = colors.muted;
    fill_synthetic_samples(*this);
}

XCoreGrid make_core_grid(const WidgetHead& place) {
    XCoreGrid grid(place.display, place.screen, place.window, place.gc, place.styles, place.x1,
                   place.y1, place.x2 - place.x1, place.y2 - place.y1);
    // The constructor always starts at scale 1.
    grid.scale = place.scale;
    return grid;
}

void XCoreGrid::set_core_count(int n) {
    core_count = n;
    // Setting the same count again keeps the collected data.
    if (!lists_match(*this)) reshape(*this);
}

void XCoreGrid::push_samples(const std::vector<double>& samples) {
    for (size_t i = 0; i < samples.size() && i < cell_count(core_count); ++i) {
        // Checked inside the loop, so an empty sample list changes nothing.
        if (!lists_match(*this)) reshape(*this);
        store_sample(*this, i, samples[i]);
    }
}
