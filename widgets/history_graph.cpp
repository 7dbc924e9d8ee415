#include "widgets/history_graph.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/theme_colors.hpp"
#include "widgets/widget_frame.hpp"

namespace {

void trim_values(std::vector<double>& values, int32_t capacity) {
    size_t keep = static_cast<size_t>(std::max(capacity, 0));
    if (values.size() > keep) values.erase(values.begin(), values.end() - keep);
}

// A wave with noise for each series from a fixed seed, the same on every run.
void fill_synthetic_series(XHistoryGraph& graph) {
    graph.add_series("CPU", Rgb{0, 170, 70});
    graph.add_series("MEM", Rgb{0, 100, 200});
    uint32_t state = 987654321;
    auto next_random = [&state] {
        state = state * 1103515245u + 12345u;
        return ((state >> 16) & 0x7FFF) / 32767.0;
    };
    for (int32_t i = 0; i < graph.capacity; ++i) {
        double t = static_cast<double>(i) / graph.capacity;
        double cpu = std::sin(t * 9.0) * 30.0 + 55.0 + (next_random() - 0.5) * 18.0;
        if (!graph.series.empty()) {
            graph.series[0].values.push_back(cpu);
            trim_values(graph.series[0].values, graph.capacity);
        }
        double memory = std::sin(t * 4.0 + 1.0) * 14.0 + 38.0 + (next_random() - 0.5) * 6.0;
        if (graph.series.size() >= 2) {
            graph.series[1].values.push_back(memory);
            trim_values(graph.series[1].values, graph.capacity);
        }
    }
}

std::string one_decimal(double value) {
    int length = std::snprintf(nullptr, 0, "%.1f", value);
    std::string text(static_cast<size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.1f", value);
    return text;
}

}  // namespace

XHistoryGraph::XHistoryGraph(Display* display, int screen, Window window, GC gc,
                             StyleRegistry* styles, int x, int y, int width, int height)
    : WidgetHead{display,   screen,     window,          gc,        styles, x,   y,
                 x + width, y + height, "XHistoryGraph", "History", "",     true},
      bg_rgb(theme_rgb_or(&Theme::background, Rgb{255, 255, 255})),
      grid_rgb(theme_rgb_or(&Theme::border, Rgb{225, 225, 225})),
      muted_rgb(theme_rgb_or(&Theme::muted, Rgb{150, 150, 150})) {
    fill_synthetic_series(*this);
}

void XHistoryGraph::add_series(const std::string& name, Rgb color) {
    series.push_back(HistorySeries{name, color, {}});
}

void XHistoryGraph::clear_series() {
    series.clear();
}

void XHistoryGraph::append_sample(double value) {
    if (series.empty()) return;
    series[0].values.push_back(value);
    trim_values(series[0].values, capacity);
}

void trim_series(XHistoryGraph& graph) {
    for (HistorySeries& one : graph.series) trim_values(one.values, graph.capacity);
}

VerticalScale vertical_scale(const XHistoryGraph& graph) {
    VerticalScale scale;
    if (graph.auto_scale) {
        double largest = 1.0;
        for (const HistorySeries& one : graph.series) {
            for (double value : one.values) {
                if (!std::isnan(value)) largest = std::max(largest, value);
            }
        }
        scale.top = 1.05 * largest;
    } else {
        scale.bottom = graph.y_min;
        scale.top = graph.y_min < graph.y_max ? graph.y_max : graph.y_min + 1.0;
    }
    scale.range = scale.top - scale.bottom;
    return scale;
}

std::array<std::string, 5> tick_labels(const VerticalScale& scale) {
    std::array<std::string, 5> labels;
    for (int k = 0; k < 5; ++k)
        labels[k] = one_decimal(scale.bottom + (4 - k) * scale.range * 0.25);
    return labels;
}

SeriesStats series_stats(const HistorySeries& series) {
    SeriesStats stats;
    if (series.values.empty()) return stats;
    stats.current = series.values.back();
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

std::vector<LegendLine> legend_lines(const XHistoryGraph& graph, const TextMetrics& legend_font) {
    std::vector<LegendLine> lines;
    int available = std::max(graph.x2 - graph.x1 - 40, 20);
    for (const HistorySeries& one : graph.series) {
        SeriesStats stats = series_stats(one);
        std::string current = one.name + "  cur " + one_decimal(stats.current);
        std::string spread = "min " + one_decimal(stats.minimum) + "  max " +
                             one_decimal(stats.maximum) + "  avg " + one_decimal(stats.average);
        std::string full = current + "  " + spread;
        if (legend_font.width(full) <= available) {
            lines.push_back(LegendLine{full, true, one.color});
        } else {
            lines.push_back(LegendLine{current, true, one.color});
            lines.push_back(LegendLine{spread, false, one.color});
        }
    }
    return lines;
}

HistoryFontSizes history_font_sizes(const XHistoryGraph& graph) {
    int height = graph.y2 - graph.y1;
    return HistoryFontSizes{scaled_font_size(0.033, height, 11, 16),
                            scaled_font_size(0.032, height, 11, 16),
                            scaled_font_size(0.028, height, 11, 14)};
}

namespace {

// A fraction of `length` cut down to whole pixels, as a position from `origin`.
double along(int origin, double fraction, int length) {
    return origin + std::trunc(fraction * length);
}

std::vector<Polyline> series_lines(const XHistoryGraph& graph, const VerticalScale& scale,
                                   const HistoryGraphScene& scene) {
    std::vector<Polyline> lines;
    // A capacity below two would divide by zero; such a plot has one position.
    double last_position = std::max(graph.capacity - 1, 1);
    for (const HistorySeries& one : graph.series) {
        if (one.values.size() < 2) continue;
        Polyline line{one.color, {}};
        line.points.reserve(one.values.size());
        for (size_t k = 0; k < one.values.size(); ++k) {
            double value = one.values[k];
            if (std::isnan(value)) continue;  // no height to plot it at
            double x =
                along(scene.plot_left, static_cast<double>(k) / last_position, scene.plot_width);
            double rise = std::trunc((value - scale.bottom) / scale.range * scene.plot_height);
            double y = scene.plot_top + scene.plot_height - rise;
            line.points.push_back(XPoint{x_coordinate(x), x_coordinate(y)});
        }
        if (line.points.size() >= 2) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

HistoryGraphScene history_graph_scene(const XHistoryGraph& graph, const HistoryFonts& fonts) {
    HistoryGraphScene scene;
    VerticalScale scale = vertical_scale(graph);
    std::array<std::string, 5> labels = tick_labels(scale);
    std::vector<LegendLine> legend = legend_lines(graph, fonts.legend);

    scene.header_height = fonts.sizes.title + 8;
    scene.line_height = fonts.sizes.legend + 8;
    int legend_height = static_cast<int>(legend.size()) * scene.line_height;
    scene.label_margin = 8;
    for (const std::string& label : labels) {
        scene.label_margin = std::max(scene.label_margin, fonts.legend.width(label) + 8);
    }
    scene.plot_left = graph.x1 + scene.label_margin;
    scene.plot_top = graph.y1 + scene.header_height + legend_height + 4;
    scene.plot_width = std::max(graph.x2 - 8 - scene.plot_left, 10);
    scene.plot_height = std::max(graph.y2 - 16 - scene.plot_top, 10);
    for (int i = 0; i < 5; ++i) scene.grid_y[i] = scene.plot_top + (i * scene.plot_height) / 4;

    scene.title = PlacedText{graph.title, graph.x1 + 8, graph.y1 + fonts.title.ascent + 4};
    // The top label hangs below its line, the bottom one sits on its line,
    // the others are centred on theirs.
    for (int k = 0; k < 5; ++k) {
        int baseline = scene.grid_y[k] + fonts.legend.ascent / 2;
        if (k == 0) baseline = scene.grid_y[k] + fonts.legend.ascent;
        if (k == 4) baseline = scene.grid_y[k] - 2;
        int x = scene.plot_left - 4 - fonts.legend.width(labels[k]);
        scene.tick_labels[k] = PlacedText{labels[k], x, baseline};
    }
    char span[16];
    std::snprintf(span, sizeof span, "-%ds", static_cast<int>(graph.span_seconds));
    scene.span_label = PlacedText{span, scene.plot_left, graph.y2 - 3};
    int plot_right = scene.plot_left + scene.plot_width;
    scene.now_label = PlacedText{"now", plot_right - fonts.axis.width("now"), graph.y2 - 3};

    scene.lines = series_lines(graph, scale, scene);

    int baseline = graph.y1 + scene.header_height + fonts.legend.ascent + 4;
    for (LegendLine& line : legend) {
        PlacedLegendLine placed;
        placed.swatch_x = graph.x1 + 8;
        placed.swatch_y = baseline + 2 - fonts.legend.ascent;
        placed.text_x = graph.x1 + 32;
        placed.baseline = baseline;
        placed.line = std::move(line);
        scene.legend.push_back(std::move(placed));
        baseline += scene.line_height;
    }
    return scene;
}
