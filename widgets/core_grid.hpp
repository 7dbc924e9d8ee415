#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "kit/kind_colours.hpp"
#include "kit/rgb.hpp"
#include "metrics/cpu_times.hpp"
#include "widgets/layout_needs.hpp"
#include "widgets/widget.hpp"

struct DisplayList;

// A grid of equal cells, one per core, each with the core's number, its
// latest usage and a sparkline of its recent usage, coloured by load level.
struct XCoreGrid : WidgetHead {
    int32_t core_count = 8;
    int32_t history_length = 60;
    std::vector<std::vector<double>> core_history;  // per core, oldest first
    std::vector<double> core_value;
    // Per core, the latest split of its time by kind; empty until a sample
    // brings one.
    std::vector<CpuTimeShares> core_kinds;
    // Time by kind: the bars and tiles filled by kind, in their colours.
    bool by_kind = false;
    KindColours kind_colours{};
    Rgb bg_rgb;
    bool use_bg_rgb = false;
    Rgb grid_rgb;
    Rgb muted_rgb;
    // The core under the pointer, named in the title line; -1 for none.
    int32_t pointed_core = -1;
    // Processors per package where the machine has several packages, whose
    // multiples the columns then follow; 0 for multiples of 8.
    int32_t package_processors = 0;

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
    // Records the grid's display items into the list; a core_count written
    // straight into the record is drawn as set_core_count would leave the
    // lists, and the record is left as it is.
    void draw(DisplayList& list) const;
};

// The grid's place in the default window, under the badge and the bar; at
// its least size its cells hold a tile. It steps aside before the bar.
inline constexpr LayoutNeeds core_grid_needs{{16, 116, 656, 416}, {120, 90}, 3};

// Set-up over the place's connection and rectangle, through the constructor.
XCoreGrid make_core_grid(const WidgetHead& place);
