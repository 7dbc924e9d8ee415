#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/rgb.hpp"
#include "widgets/layout_needs.hpp"
#include "widgets/widget.hpp"

struct DisplayList;

struct HistorySeries {
    std::string name;
    Rgb color;
    std::vector<double> values;  // oldest first

    friend bool operator==(const HistorySeries&, const HistorySeries&) = default;
};

// Named series of values plotted over time, with a five-step vertical
// scale, a legend of each series' current, minimum, maximum and average,
// and a time axis from the span shown to "now".
struct XHistoryGraph : WidgetHead {
    std::vector<HistorySeries> series;
    // Series kept and fed like the others but not drawn, until they are
    // moved to the end of `series`.
    std::vector<HistorySeries> set_aside;
    // Titles tried in their order before `title`, in the font fitted to
    // it: the first that fits across the graph is shown.
    std::vector<std::string> longer_titles;
    int32_t span_seconds = 60;
    int32_t capacity = 120;  // values kept per series, and positions across the plot
    double y_min = 0.0;
    double y_max = 0.0;
    bool auto_scale = true;
    Rgb bg_rgb;
    bool use_bg_rgb = false;
    Rgb grid_rgb;
    Rgb muted_rgb;

    // Starts with two synthetic series, "CPU" and "MEM".
    XHistoryGraph(Display* display, int screen, Window window, GC gc, StyleRegistry* styles, int x,
                  int y, int width, int height);

    void add_series(const std::string& name, Rgb color);
    void clear_series();
    // Feeds the first series only, dropping its oldest values beyond capacity.
    void append_sample(double value);
    // Records the graph's display items into the list.
    void draw(DisplayList& list) const;
};

// The graph's place in the default window, along its bottom; at its least
// size the plot keeps about 60 pixels under its header and legend (below
// that it shows no more than a line). It steps aside first.
inline constexpr LayoutNeeds history_graph_needs{{16, 432, 1008, 752}, {160, 110}, 1};

// Set-up over the place's connection and rectangle, through the constructor.
XHistoryGraph make_history_graph(const WidgetHead& place);

// Drops the oldest values of every series beyond capacity, those set aside
// included.
void trim_series(XHistoryGraph& graph);
