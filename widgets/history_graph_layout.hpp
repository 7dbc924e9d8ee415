#pragma once

#include <X11/Xlib.h>

#include <array>
#include <string>
#include <vector>

#include "kit/rgb.hpp"
#include "widgets/history_graph.hpp"
#include "widgets/widget_text.hpp"

// The numbers the graph is drawn with, from its record and its fonts.

// One line of the legend; exists only during a draw.
struct LegendLine {
    std::string text;
    bool swatch = false;  // a colour swatch before the text
    Rgb color;
};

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

// The time axis's left label for a span of whole seconds, short enough to
// read at a glance: in the largest of days, hours, minutes and seconds of
// which the span holds at least two once rounded, half up, to a tenth
// below ten of them and to a whole one from ten on; without a trailing
// ".0" ("-60s", "-90s", "-2.5m", "-4m", "-117m", "-2h", "-5d"). A negative
// span reads as none, "-0s".
std::string span_label(int32_t seconds);

struct SeriesStats {
    double current = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    double average = 0.0;
};

// All zero for a series without values.
SeriesStats series_stats(const HistorySeries& series);

// One line per series, or two when its text is wider than the legend: the
// current value, then its spread. A line still too wide is shortened, the
// spread from its end (avg, then max, then min) and, once the spread is
// gone, the series' name; the current value goes last, and with it the series.
std::vector<LegendLine> legend_lines(const XHistoryGraph& graph, const TextMetrics& legend_font);

// The pixel sizes of the graph's three fonts, known before any is loaded.
struct HistoryGraphGeometry {
    int title_size = 0;
    int legend_size = 0;
    int axis_size = 0;
};
HistoryGraphGeometry history_graph_geometry(const XHistoryGraph& graph);

// The same with the title's size lowered (down to its least size at scale 1) until the
// title, in the font really loaded, fits across the graph; 0 when it is
// left out. The legend folds its lines to the width by itself.
HistoryGraphGeometry fitted_history_graph_geometry(const XHistoryGraph& graph,
                                                   const FontSource& fonts);

// The first of the longer titles that fits across the graph in the title's
// font, else the title.
const std::string& shown_title(const XHistoryGraph& graph, const TextMetrics& title);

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
    int swatch_x = 0, swatch_y = 0;  // the layout's swatch, when the line has one
    int text_x = 0;
    int baseline = 0;
};

// Leaves out the tick labels (their text made empty) that would meet the
// one above or below: every label where all stand clear, else the top,
// middle and bottom ones, else the scale's two ends, else the bottom one.
void thin_out_tick_labels(std::array<PlacedText, 5>& labels, const TextMetrics& font);

// Everything a draw puts on the screen.
struct HistoryGraphLayout {
    HistoryGraphGeometry geometry;
    int header_height = 0;
    int line_height = 0;
    int label_margin = 0;
    int plot_left = 0, plot_top = 0, plot_width = 0, plot_height = 0;
    int swatch_width = 18, swatch_height = 4;  // at scale 1
    std::array<int, 5> grid_y{};
    PlacedText title;
    std::array<PlacedText, 5> tick_labels;
    PlacedText span_label;
    PlacedText now_label;
    std::vector<Polyline> lines;
    std::vector<PlacedLegendLine> legend;
};
HistoryGraphLayout history_graph_layout(const XHistoryGraph& graph, const TextMetrics& title,
                                        const TextMetrics& legend, const TextMetrics& axis);

// The graph's font face: works out its fitted sizes through the source, then
// asks it for the fonts its draw takes at them, in the draw's order and
// weights. The fonts are loaded ahead of a frame by going through it.
void fit_fonts(const XHistoryGraph& graph, const FontSource& fonts);
