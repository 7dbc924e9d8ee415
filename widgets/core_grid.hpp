#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/rgb.hpp"
#include "widgets/widget.hpp"

// A grid of equal cells, one per core, each with the core's number, its
// latest usage and a sparkline of its recent usage, coloured by load level.
struct XCoreGrid : WidgetHead {
    int32_t core_count = 8;
    int32_t history_length = 60;
    std::vector<std::vector<double>> core_history;  // per core, oldest first
    std::vector<double> core_value;
    Rgb bg_rgb;
    bool use_bg_rgb = false;
    Rgb grid_rgb;
    Rgb muted_rgb;

    // Starts with synthetic samples so that it shows a plausible picture
    // before the first real sample arrives.
    XCoreGrid(Display* display, int screen, Window window, GC gc, StyleRegistry* styles, int x,
              int y, int width, int height);

    // A different count drops all data: n empty histories, n zero values.
    void set_core_count(int n);
    // One sample per core, in core order, each kept within 0..100 (NaN
    // counts as 100); extra samples are ignored, missing ones leave their
    // cores alone.
    void push_samples(const std::vector<double>& samples);
    void draw();
};

// Green below 50, amber below 80, red from 80.
Rgb level_color(double value);

struct GridShape {
    int columns = 1;
    int rows = 1;

    friend bool operator==(const GridShape&, const GridShape&) = default;
};

// Near-square, never more than twice as many columns as rows, as few empty
// cells as that allows. Filled row by row.
GridShape grid_shape(int cells);

// The sizes a draw works with; the fonts are chosen from them.
struct CoreGridGeometry {
    int title_size = 0;
    int header_height = 0;
    GridShape shape;
    int cell_width = 0;
    int cell_height = 0;
    int label_size = 0;
};

CoreGridGeometry core_grid_geometry(const XCoreGrid& grid);

// One core's cell, ready to be drawn.
struct CoreCell {
    int x = 0, y = 0, width = 0, height = 0;  // outline
    std::string label;
    int label_x = 0, label_baseline = 0;
    int box_x = 0, box_y = 0, box_width = 0, box_height = 0;  // sparkline box
    int centre_y = 0;
    std::vector<XPoint> sparkline;  // empty below two samples
    Rgb level;
};

struct CoreGridScene {
    int title_x = 0, title_baseline = 0;
    std::vector<CoreCell> cells;
};

// Everything a draw puts on the screen, given the ascents of the title and
// label fonts (11 for a missing font). The histories must already match
// core_count.
CoreGridScene core_grid_scene(const XCoreGrid& grid, const CoreGridGeometry& geometry,
                              int title_ascent, int label_ascent);
