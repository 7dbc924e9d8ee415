#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/rgb.hpp"
#include "widgets/drawing.hpp"
#include "widgets/widget.hpp"

struct HistorySeries {
    std::string name;
    Rgb color;
    std::vector<double> values;  // oldest first
};

// One line of the legend; exists only during a draw.
struct LegendLine {
    std::string text;
    bool swatch = false;  // a colour swatch before the text
    Rgb color;
};

// Named series of values plotted over time, with a five-step vertical
// scale, a legend of each series' current, minimum, maximum and average,
// and a time axis from the span shown to "now".
struct XHistoryGraph : WidgetHead {
    std::vector<HistorySeries> series;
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
    void draw();
};

// Drops the oldest values of every series beyond capacity.
void trim_series(XHistoryGraph& graph);

struct VerticalScale {
    double bottom = 0.0;
    double top = 0.0;
    double range = 0.0;
};

// From zero to a little above the largest value under auto_scale, else
// y_min..y_max (one unit when that is empty or reversed).
VerticalScale vertical_scale(const XHistoryGraph& graph);

// Five values from the top of the scale to its bottom, one decimal each.
std::array<std::string, 5> tick_labels(const VerticalScale& scale);

struct SeriesStats {
    double current = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    double average = 0.0;
};

// All zero for a series without values.
SeriesStats series_stats(const HistorySeries& series);

// One line per series, or two when its text is wider than the legend.
std::vector<LegendLine> legend_lines(const XHistoryGraph& graph, const TextMetrics& legend_font);

struct HistoryFontSizes {
    int title = 0;
    int legend = 0;
    int axis = 0;
};

HistoryFontSizes history_font_sizes(const XHistoryGraph& graph);

struct PlacedText {
    std::string text;
    int x = 0;
    int baseline = 0;
};

struct Polyline {
    Rgb color;
    std::vector<XPoint> points;
};

struct PlacedLegendLine {
    LegendLine line;
    int swatch_x = 0, swatch_y = 0;  // an 18 × 4 swatch, when the line has one
    int text_x = 0;
    int baseline = 0;
};

// Everything a draw puts on the screen.
struct HistoryGraphScene {
    int header_height = 0;
    int line_height = 0;
    int label_margin = 0;
    int plot_left = 0, plot_top = 0, plot_width = 0, plot_height = 0;
    std::array<int, 5> grid_y{};
    PlacedText title;
    std::array<PlacedText, 5> tick_labels;
    PlacedText span_label;
    PlacedText now_label;
    std::vector<Polyline> lines;
    std::vector<PlacedLegendLine> legend;
};

struct HistoryFonts {
    HistoryFontSizes sizes;
    TextMetrics title;
    TextMetrics legend;
    TextMetrics axis;
};

HistoryGraphScene history_graph_scene(const XHistoryGraph& graph, const HistoryFonts& fonts);
