#include "widgets/history_graph_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "widgets/widget_lines.hpp"

namespace {

std::string one_decimal(double value) {
    return fixed_text(value, 1, std::string::npos);
}

}  // namespace

VerticalScale vertical_scale(const XHistoryGraph& graph) {
    VerticalScale scale;
    if (graph.auto_scale) {
        // Starting at 1.0 keeps the range above zero when there are no values or none is positive.
        // A largest value of 94 gives a top of 98.7.
        double largest = 1.0;
        for (const HistorySeries& one : graph.series) {
            for (double value : one.values) {
                if (!std::isnan(value)) largest = std::max(largest, value);
            }
        }
        scale.top = 1.05 * largest;
    } else {
        scale.bottom = graph.y_min;
        // series_lines divides by the range, so it must not be zero: y_min 50 with y_max 50 gives
        // a scale from 50 to 51.
        scale.top = graph.y_min < graph.y_max ? graph.y_max : graph.y_min + 1.0;
    }
    scale.range = scale.top - scale.bottom;
    return scale;
}

std::array<std::string, 5> tick_labels(const VerticalScale& scale) {
    std::array<std::string, 5> labels;
    // Label 0 is the top one, in step with grid_y[0]. A scale from 0 to 100 gives 100.0, 75.0,
    // 50.0, 25.0 and 0.0.
    for (int k = 0; k < 5; ++k)
        labels[k] = one_decimal(scale.bottom + (4 - k) * scale.range * 0.25);
    return labels;
}

namespace {

// A span in tenths of a unit, rounded half up to a tenth below ten units and
// to a whole one from ten on; in whole numbers, so that no half is lost to a
// binary fraction.
int64_t rounded_tenths(int64_t span, int64_t unit) {
    const int64_t tenths = (span * 10 + unit / 2) / unit;
    return tenths < 100 ? tenths : (span + unit / 2) / unit * 10;
}

}  // namespace

std::string span_label(int32_t seconds) {
    struct Unit {
        int64_t seconds;
        char letter;
    };
    constexpr Unit units[] = {{86400, 'd'}, {3600, 'h'}, {60, 'm'}, {1, 's'}};
    const int64_t span = std::max<int64_t>(seconds, 0);
    // Seconds, the last unit, take whatever span the others leave.
    const Unit& unit = *std::find_if(std::begin(units), std::end(units) - 1, [&](const Unit& u) {
        return rounded_tenths(span, u.seconds) >= 20;
    });
    const int64_t tenths = rounded_tenths(span, unit.seconds);
    std::string text = "-";
    text += std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        text += '.';
        text += static_cast<char>('0' + tenths % 10);
    }
    text += unit.letter;
    return text;
}

SeriesStats series_stats(const HistorySeries& series) {
    SeriesStats stats;
    // Without this return, front and back would be undefined and the average would divide by zero.
    if (series.values.empty()) return stats;
    stats.current = series.values.back();
    // Both start from a real value rather than zero, so 40 and 60 have a minimum of 40.
    stats.minimum = stats.maximum = series.values.front();
    double sum = 0.0;
    for (double value : series.values) {
        stats.minimum = std::min(stats.minimum, value);
        stats.maximum = std::max(stats.maximum, value);
        sum += value;
    }
    stats.average = sum / static_cast<double>(series.values.size());
    return stats;
}

namespace {

// A series' legend texts from the longest down, each shorter than the one
// before: the whole line first, then the spread shortened from its end, then
// the current value with the series' name and alone. The value, the main
// figure, goes last.
struct LegendTexts {
    std::string full;
    std::array<std::string, 3> spreads;   // min max avg, min max, min
    std::array<std::string, 2> currents;  // with the name, alone
};

LegendTexts legend_texts(const HistorySeries& series) {
    const SeriesStats stats = series_stats(series);
    LegendTexts texts;
    const std::string current = "cur " + one_decimal(stats.current);
    texts.currents = {series.name + "  " + current, current};
    texts.spreads[2] = "min " + one_decimal(stats.minimum);
    texts.spreads[1] = texts.spreads[2] + "  max " + one_decimal(stats.maximum);
    texts.spreads[0] = texts.spreads[1] + "  avg " + one_decimal(stats.average);
    texts.full = texts.currents[0] + "  " + texts.spreads[0];
    return texts;
}

// The first of the texts no wider than `available`, else none.
template <size_t N>
const std::string* first_fitting(const std::array<std::string, N>& texts, const TextMetrics& font,
                                 int available) {
    for (const std::string& text : texts)
        if (font.width(text) <= available) return &text;
    return nullptr;
}

}  // namespace

std::vector<LegendLine> legend_lines(const XHistoryGraph& graph, const TextMetrics& legend_font) {
    std::vector<LegendLine> lines;
    int available = std::max(graph.x2 - graph.x1 - scaled(graph, 40), scaled(graph, 20));
    for (const HistorySeries& one : graph.series) {
        const LegendTexts texts = legend_texts(one);
        if (first_fitting(std::array{texts.full}, legend_font, available)) {
            lines.push_back(LegendLine{texts.full, true, one.color});
            continue;
        }
        const std::string* current = first_fitting(texts.currents, legend_font, available);
        if (current == nullptr) continue;
        lines.push_back(LegendLine{*current, true, one.color});
        // The spread goes before the name does.
        const std::string* spread = first_fitting(texts.spreads, legend_font, available);
        if (spread != nullptr && current == &texts.currents[0])
            lines.push_back(LegendLine{*spread, false, one.color});
    }
    return lines;
}

HistoryGraphGeometry history_graph_geometry(const XHistoryGraph& graph) {
    int height = graph.y2 - graph.y1;
    const double scale = text_scale(graph, history_graph_needs.place);
    return HistoryGraphGeometry{scaled_font_size(0.033, height, 11, 16, scale),
                                scaled_font_size(0.032, height, 11, 16, scale),
                                scaled_font_size(0.028, height, 11, 14, scale)};
}

HistoryGraphGeometry fitted_history_graph_geometry(const XHistoryGraph& graph,
                                                   const FontSource& fonts) {
    HistoryGraphGeometry geometry = history_graph_geometry(graph);
    // Leaves the margin at which the layout starts the title free on both sides.
    const int room = graph.x2 - graph.x1 - 2 * scaled(graph, 8);
    geometry.title_size = fitting_font_size(
        fonts, geometry.title_size, 11, true,
        [&](const TextMetrics& font) { return font.width(graph.title) + font.overhang <= room; });
    return geometry;
}

namespace {

// A fraction of `length` cut down to whole pixels, as a position from `origin`.
double along(int origin, double fraction, int length) {
    // The fraction is cut before the origin is added: half of 101 pixels from 20 gives 70. The
    // result stays a double until x_coordinate takes it.
    return origin + std::trunc(fraction * length);
}

std::vector<Polyline> series_lines(const XHistoryGraph& graph, const VerticalScale& scale,
                                   const HistoryGraphLayout& layout) {
    std::vector<Polyline> lines;
    // A capacity below two would divide by zero; such a plot has one position.
    double last_position = std::max(graph.capacity - 1, 1);
    for (const HistorySeries& one : graph.series) {
        if (one.values.size() < 2) continue;
        Polyline line{one.color, {}};
        line.points.reserve(one.values.size());
        // The index counts skipped values too, so a NaN keeps its place on the time axis and the
        // line runs straight from one neighbour to the other.
        for (size_t k = 0; k < one.values.size(); ++k) {
            double value = one.values[k];
            if (std::isnan(value)) continue;  // no height to plot it at
            // A series that is not yet full ends short of the right edge: with a capacity of 120,
            // index 119 is the one that lands on it. More values than that would run past it, so
            // series have to be trimmed first.
            double x =
                along(layout.plot_left, static_cast<double>(k) / last_position, layout.plot_width);
            // The rise counts up from the bottom, while y grows downwards in X. On a scale from 0
            // to 100, a value of 50 in a plot 200 high with its top at 40 rises 100 and gets y
            // 140. Values outside the scale are not clamped here.
            double rise = std::trunc((value - scale.bottom) / scale.range * layout.plot_height);
            double y = layout.plot_top + layout.plot_height - rise;
            line.points.push_back(XPoint{x_coordinate(x), x_coordinate(y)});
        }
        // Skipped NaNs can leave fewer than two points although the series passed the first check.
        if (line.points.size() >= 2) lines.push_back(std::move(line));
    }
    return lines;
}

// Whether the labels of the ticks in `shown`, top to bottom, stand clear of
// each other: each one's ink ends at least a pixel above the next one's.
bool ticks_apart(const std::array<PlacedText, 5>& labels, std::initializer_list<int> shown,
                 const TextMetrics& font) {
    int above = 0;
    bool first = true;
    for (int k : shown) {
        const PlacedText& label = labels[static_cast<size_t>(k)];
        const int top = label.baseline - font.ascent - font.ink_above;
        if (!first && top <= above) return false;
        above = label.baseline + font.descent + font.ink_below;
        first = false;
    }
    return true;
}

}  // namespace

void thin_out_tick_labels(std::array<PlacedText, 5>& labels, const TextMetrics& font) {
    // Every tick, then the top, the middle and the bottom, then the scale's
    // ends, then none: the ends and the middle go last.
    std::array<bool, 5> keep{true, true, true, true, true};
    if (!ticks_apart(labels, {0, 1, 2, 3, 4}, font)) {
        if (ticks_apart(labels, {0, 2, 4}, font))
            keep = {true, false, true, false, true};
        else if (ticks_apart(labels, {0, 4}, font))
            keep = {true, false, false, false, true};
        else
            keep = {false, false, false, false, true};
    }
    for (size_t k = 0; k < labels.size(); ++k)
        if (!keep[k]) labels[k].text.clear();
}

const std::string& shown_title(const XHistoryGraph& graph, const TextMetrics& title) {
    const int room = graph.x2 - graph.x1 - 2 * scaled(graph, 8);
    for (const std::string& longer : graph.longer_titles)
        if (title.width(longer) + title.overhang <= room) return longer;
    return graph.title;
}

HistoryGraphLayout history_graph_layout(const XHistoryGraph& graph, const TextMetrics& title,
                                        const TextMetrics& legend, const TextMetrics& axis) {
    HistoryGraphLayout layout;
    layout.geometry = history_graph_geometry(graph);
    VerticalScale scale = vertical_scale(graph);
    std::array<std::string, 5> labels = tick_labels(scale);
    std::vector<LegendLine> entries = legend_lines(graph, legend);

    auto px = [&graph](int length) { return scaled(graph, length); };
    layout.header_height = layout.geometry.title_size + px(8);
    layout.line_height = layout.geometry.legend_size + px(8);
    int legend_height = static_cast<int>(entries.size()) * layout.line_height;
    layout.label_margin = px(8);
    for (const std::string& label : labels) {
        layout.label_margin = std::max(layout.label_margin, legend.width(label) + px(8));
    }
    layout.plot_left = graph.x1 + layout.label_margin;
    layout.plot_top = graph.y1 + layout.header_height + legend_height + px(4);
    layout.plot_width = std::max(graph.x2 - px(8) - layout.plot_left, px(10));
    // Below the plot, room for the span and "now" in their font.
    const int foot =
        std::max(px(16), axis.ascent + axis.ink_above + axis.descent + axis.ink_below + px(2));
    layout.plot_height = std::max(graph.y2 - foot - layout.plot_top, px(10));
    for (int i = 0; i < 5; ++i) layout.grid_y[i] = layout.plot_top + (i * layout.plot_height) / 4;

    layout.swatch_width = px(18);
    layout.swatch_height = px(4);
    layout.title =
        PlacedText{shown_title(graph, title), graph.x1 + px(8), graph.y1 + title.ascent + px(4)};
    // The top label hangs below its line, the bottom one sits on its line,
    // the others are centred on theirs.
    for (int k = 0; k < 5; ++k) {
        int baseline = layout.grid_y[k] + legend.ascent / 2;
        if (k == 0) baseline = layout.grid_y[k] + legend.ascent;
        if (k == 4) baseline = layout.grid_y[k] - px(2);
        int x = layout.plot_left - px(4) - legend.width(labels[k]);
        layout.tick_labels[k] = PlacedText{labels[k], x, baseline};
    }
    thin_out_tick_labels(layout.tick_labels, legend);
    const int axis_baseline = graph.y2 - std::max(px(3), axis.descent + axis.ink_below);
    layout.span_label = PlacedText{span_label(graph.span_seconds), layout.plot_left, axis_baseline};
    int plot_right = layout.plot_left + layout.plot_width;
    layout.now_label = PlacedText{"now", plot_right - axis.width("now"), axis_baseline};

    layout.lines = series_lines(graph, scale, layout);

    int baseline = graph.y1 + layout.header_height + legend.ascent + px(4);
    for (LegendLine& line : entries) {
        PlacedLegendLine placed;
        placed.swatch_x = graph.x1 + px(8);
        placed.swatch_y = baseline + px(2) - legend.ascent;
        placed.text_x = graph.x1 + px(32);
        placed.baseline = baseline;
        placed.line = std::move(line);
        layout.legend.push_back(std::move(placed));
        baseline += layout.line_height;
    }
    return layout;
}

void fit_fonts(const XHistoryGraph& graph, const FontSource& fonts) {
    const HistoryGraphGeometry sizes = fitted_history_graph_geometry(graph, fonts);
    fonts(sizes.title_size, true);
    fonts(sizes.legend_size, false);
    fonts(sizes.axis_size, false);
}
