#include "app/cpu_feed.hpp"

#include <algorithm>

#include "kit/contrast.hpp"
#include "metrics/topology.hpp"

int core_grid_size(long online_processors) {
    return online_processors < 1 ? 8 : static_cast<int>(online_processors);
}

void show_total_cpu(XHistoryGraph& graph) {
    graph.title = "Total CPU history";
    graph.clear_series();
    // The line in the low level's green, readable under PANELKIT_CONTRAST=high.
    const Rgb green{0, 170, 70};
    graph.add_series("CPU", readable_levels_or({green, green, green}).ok);
    graph.span_seconds = 60;
    graph.capacity = 120;
    graph.y_min = 0.0;
    graph.y_max = 100.0;
    graph.auto_scale = false;
    trim_series(graph);
}

void set_up_cpu_widgets(XUsageBar& usage_bar, XCoreGrid& core_grid, XArcGauge& arc_gauge,
                        XHistoryGraph& history_graph, long online_processors) {
    usage_bar.title = "Total CPU";
    usage_bar.value = 63;
    core_grid.set_core_count(core_grid_size(online_processors));
    core_grid.package_processors = processors_per_package(core_grid.core_count);
    arc_gauge.value = 63;
    show_total_cpu(history_graph);
}

void feed(XCoreGrid& grid, const CpuSample& sample, bool priming) {
    if (sample.count_changed) {
        grid.set_core_count(static_cast<int>(sample.usage.size()));
        grid.package_processors = processors_per_package(grid.core_count);
    }
    int pushes = priming ? 60 : 1;
    for (int i = 0; i < pushes; ++i) grid.push_samples(sample.usage);
    grid.core_kinds = sample.kinds;
}

void feed(XHistoryGraph& graph, const CpuSample& sample, bool priming) {
    int appends = priming ? 120 : 1;
    for (int i = 0; i < appends; ++i) graph.append_sample(sample.mean);
}

void feed(XUsageBar& usage_bar, const CpuSample& sample, bool) {
    usage_bar.value = std::min(std::max(sample.mean, 0.0), usage_bar.max_value);
}

void feed(XArcGauge& arc_gauge, const CpuSample& sample, bool) {
    arc_gauge.value = std::clamp(sample.mean, 0.0, 100.0);
}
