/*
 * Builds a history graph's record and keeps its series within capacity. Values enter at the back
 * and are trimmed from the front, so the index of a value is its age order, oldest at 0. Capacity
 * is applied when a value is added or `trim_series` runs, so lowering the field drops nothing by
 * itself.
 */
#include "widgets/history_graph.hpp"

#include <algorithm>
#include <cmath>

#include "widgets/widget_frame.hpp"

namespace {

void trim_values(std::vector<double>& values, int32_t capacity) {
    // A negative capacity counts as zero; cast directly, it would become a huge size and nothing
    // would be trimmed.
    size_t keep = static_cast<size_t>(std::max(capacity, 0));
    // The size test keeps `end() - keep` inside the vector: 130 values with 120 to keep lose the
    // first 10.
    if (values.size() > keep) values.erase(values.begin(), values.end() - keep);
}

// A wave with noise for each series from a fixed seed, the same on every run.
void fill_synthetic_series(XHistoryGraph& graph) {
    graph.add_series("CPU", Rgb{0, 170, 70});
    graph.add_series("MEM", Rgb{0, 100, 200});
    uint32_t state = 987654321;
    auto next_random = [&state] {
        // Unsigned arithmetic wraps round on overflow, which is well defined; bits 16 to 30 then
        // give a fraction from 0 to 1, both included.
        state = state * 1103515245u + 12345u;
        return ((state >> 16) & 0x7FFF) / 32767.0;
    };
    for (int32_t i = 0; i < graph.capacity; ++i) {
        double t = static_cast<double>(i) / graph.capacity;
        // Stays within 55 ± 30 ± 9, so between 16 and 94.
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

}  // namespace

XHistoryGraph::XHistoryGraph(Display* display, int screen, Window window, GC gc,
                             StyleRegistry* styles, int x, int y, int width, int height)
    : WidgetHead{display,   screen,     window,          gc,        styles, x,    y,
                 x + width, y + height, "XHistoryGraph", "History", "",     true, 1.0} {
    const PanelColors colors = panel_colors();
    bg_rgb = colors.background;
    grid_rgb = colors.grid;
    muted_rgb = colors.muted;
    fill_synthetic_series(*this);
}

XHistoryGraph make_history_graph(const WidgetHead& place) {
    XHistoryGraph graph(place.display, place.screen, place.window, place.gc, place.styles, place.x1,
                        place.y1, place.x2 - place.x1, place.y2 - place.y1);
    // Set afterwards because the constructor starts every graph at scale 1.0.
    graph.scale = place.scale;
    return graph;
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
    for (HistorySeries& one : graph.set_aside) trim_values(one.values, graph.capacity);
}
