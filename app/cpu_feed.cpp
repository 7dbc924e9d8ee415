/*
 * Gives the CPU widgets their starting look, then passes them the parts of each CpuSample they
 * show. The graph holds its series in two lists, shown and set aside; samples reach the
 * time-by-kind series in either list, and show_time_by_kind only moves them across. Set-up must
 * come first, since it creates the series that feeding looks up by name.
 */
#include "app/cpu_feed.hpp"

#include <algorithm>
#include <iterator>
#include <vector>

#include "kit/contrast.hpp"
#include "metrics/topology.hpp"
#include "widgets/time_by_kind.hpp"

namespace {

// The graph's series of time by kind, by name, shown or set aside; null
// when it has none of that name.
HistorySeries* series_named(XHistoryGraph& graph, const char* name) {
    // Both lists are searched, so the system, iowait and steal histories keep growing while they
    // are hidden.
    for (std::vector<HistorySeries>* list : {&graph.series, &graph.set_aside})
        for (HistorySeries& one : *list)
            if (one.name == name) return &one;
    return nullptr;
}

void append_to(XHistoryGraph& graph, const char* name, double value) {
    HistorySeries* series = series_named(graph, name);
    if (series == nullptr) return;
    series->values.push_back(value);
    // One value comes in per call, so dropping one is enough: at a capacity of 120, the 121st
    // value pushes out the oldest. A negative capacity is raised to 0 first, as the cast would
    // turn it into a huge limit.
    if (series->values.size() > static_cast<size_t>(std::max(graph.capacity, 0)))
        series->values.erase(series->values.begin());
}

}  // namespace

int core_grid_size(long online_processors) {
    return online_processors < 1 ? 8 : static_cast<int>(online_processors);
}

int32_t history_span_seconds(int32_t samples, const TickInterval& tick) {
    // The product is taken in 64 bits because a long tick could overflow 32. Adding half a second
    // before the division rounds to nearest: 3 samples of 500000 microseconds make 1500000, then
    // 2000000, so 2 seconds.
    const int64_t microseconds = int64_t{samples} * tick.quiet.count();
    return static_cast<int32_t>((microseconds + 500000) / 1000000);
}

void show_total_cpu(XHistoryGraph& graph, const TickInterval& tick) {
    graph.title = "Total CPU history";
    graph.clear_series();
    // The line in the low level's green, readable under PANELKIT_CONTRAST=high.
    const Rgb green{0, 170, 70};
    // The same green is passed for all three levels and only the ok result is used, as the line
    // has one colour whatever the usage.
    graph.add_series("CPU", readable_levels_or({green, green, green}).ok);
    // Time by kind beside it, kept from the start so that it has its
    // history when it is shown.
    const KindColours kinds = look_kind_colours();
    graph.set_aside = {HistorySeries{"system", kinds.system, {}},
                       HistorySeries{"iowait", kinds.iowait, {}},
                       HistorySeries{"steal", kinds.steal, {}}};
    graph.capacity = 120;
    // Reads the capacity, so it must follow the line that sets it.
    graph.span_seconds = history_span_seconds(graph.capacity, tick);
    graph.y_min = 0.0;
    graph.y_max = 100.0;
    graph.auto_scale = false;
    trim_series(graph);
}

void set_up_cpu_widgets(XUsageBar& usage_bar, XCoreGrid& core_grid, XArcGauge& arc_gauge,
                        XHistoryGraph& history_graph, long online_processors,
                        const TickInterval& tick) {
    usage_bar.title = "Total CPU";
    usage_bar.value = 63;
    usage_bar.kind_colours = look_kind_colours();
    core_grid.set_core_count(core_grid_size(online_processors));
    // Worked out from the count the grid has just been given, so it must come after
    // set_core_count.
    core_grid.package_processors = processors_per_package(core_grid.core_count);
    core_grid.kind_colours = usage_bar.kind_colours;
    arc_gauge.value = 63;
    show_total_cpu(history_graph, tick);
}

void feed(XCoreGrid& grid, const CpuSample& sample, bool priming) {
    // The grid is re-counted before the push below, so that the samples meet a cell for each
    // processor they list.
    if (sample.count_changed) {
        grid.set_core_count(static_cast<int>(sample.usage.size()));
        grid.package_processors = processors_per_package(grid.core_count);
    }
    int pushes = priming ? 60 : 1;
    for (int i = 0; i < pushes; ++i) grid.push_samples(sample.usage);
    grid.core_kinds = sample.kinds;
}

void feed(XHistoryGraph& graph, const CpuSample& sample, bool priming) {
    // 120 matches the capacity set in show_total_cpu, so priming replaces all the values of the
    // kind series.
    int appends = priming ? 120 : 1;
    for (int i = 0; i < appends; ++i) {
        graph.append_sample(sample.mean);
        append_to(graph, "system", sample.mean_kinds.system);
        append_to(graph, "iowait", sample.mean_kinds.iowait);
        append_to(graph, "steal", sample.mean_kinds.steal);
    }
}

void feed(XUsageBar& usage_bar, const CpuSample& sample, bool) {
    // Limited to 0..max_value: with a maximum of 100, a mean of 103 shows as 100. The split by
    // kind is passed on as it is.
    usage_bar.value = std::min(std::max(sample.mean, 0.0), usage_bar.max_value);
    usage_bar.kinds = sample.mean_kinds;
}

void feed(XArcGauge& arc_gauge, const CpuSample& sample, bool) {
    arc_gauge.value = std::clamp(sample.mean, 0.0, 100.0);
}

void show_time_by_kind(XUsageBar& usage_bar, XCoreGrid& core_grid, XHistoryGraph& history_graph,
                       bool shown) {
    // The bar's flag stands for the state of all three widgets, so by_kind should be changed only
    // through here.
    if (usage_bar.by_kind == shown) return;
    usage_bar.by_kind = core_grid.by_kind = shown;
    std::vector<HistorySeries>& from = shown ? history_graph.set_aside : history_graph.series;
    std::vector<HistorySeries>& to = shown ? history_graph.series : history_graph.set_aside;
    // The total's series stays where it is, first.
    const auto first_moved = shown || from.empty() ? from.begin() : from.begin() + 1;
    // Hiding turns CPU, system, iowait, steal into CPU alone, with the other three set aside in
    // the same order and their values kept. The moved-from entries left behind are erased next.
    to.insert(to.end(), std::make_move_iterator(first_moved), std::make_move_iterator(from.end()));
    from.erase(first_moved, from.end());
}
