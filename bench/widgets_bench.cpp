// The per-frame cost of the core grid and the history graph: the pure
// layout alone, the grid's items recorded with and without grouping them
// by their GC values, and a whole draw up to the server having done it.
// Each early (3 s after start, the histories mostly the priming sample's
// flat line) and at steady state (65 s, every sample a measured one).

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include "app/cpu_feed.hpp"
#include "app/dashboard_widgets.hpp"
#include "bench/bench_server.hpp"
#include "bench/run_time.hpp"
#include "kit/look.hpp"
#include "kit/style_setup.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/style_registry.hpp"
#include "tests/support/whole_widget.hpp"
#include "tests/support/x_client.hpp"
#include "widgets/core_grid_layout.hpp"
#include "widgets/dashboard_layout.hpp"
#include "widgets/gc_order.hpp"
#include "widgets/grouping_scratch.hpp"
#include "widgets/history_graph_layout.hpp"
#include "widgets/widget_frame.hpp"

namespace {

// A grid of many busy cores in the dashboard's rectangle, as long after
// start as asked.
XCoreGrid busy_grid(const WidgetHead& place, int cores, RunTime when) {
    XCoreGrid grid = make_core_grid(place);
    grid.set_core_count(cores);
    int k = 0;
    auto next_sample = [&] {
        CpuSample sample;
        for (int core = 0; core < cores; ++core) sample.usage.push_back((k * 7 + core * 13) % 101);
        ++k;
        return sample;
    };
    run_to(
        when, [&](const CpuSample& sample, bool priming) { feed(grid, sample, priming); },
        next_sample);
    return grid;
}

XHistoryGraph busy_graph(const WidgetHead& place, RunTime when) {
    XHistoryGraph graph = make_history_graph(place);
    show_total_cpu(graph, TickInterval{});
    int k = 0;
    auto next_sample = [&] {
        CpuSample sample;
        sample.mean = (k++ * 37) % 101;
        return sample;
    };
    run_to(
        when, [&](const CpuSample& sample, bool priming) { feed(graph, sample, priming); },
        next_sample);
    return graph;
}

void BM_CoreGridLayout(benchmark::State& state, RunTime when) {
    XCoreGrid grid =
        busy_grid(head_at(core_grid_needs.place), static_cast<int>(state.range(0)), when);
    const TextMetrics fallback;
    for (auto _ : state) benchmark::DoNotOptimize(core_grid_layout(grid, fallback, fallback));
}

void BM_HistoryGraphLayout(benchmark::State& state, RunTime when) {
    XHistoryGraph graph = busy_graph(head_at(history_graph_needs.place), when);
    const TextMetrics fallback;
    for (auto _ : state) {
        benchmark::DoNotOptimize(history_graph_layout(graph, fallback, fallback, fallback));
    }
}

// A mapped window with the dashboard's styles; plain panels, as without a
// theme.
struct DrawTarget {
    Display* display = bench_server().display;
    Window window = mapped_window(display, WhitePixel(display, DefaultScreen(display)));
    StyleRegistry styles = make_style_registry(display, window);

    DrawTarget() { current_look() = Look{}; }
};

DrawTarget& draw_target() {
    static DrawTarget target;
    return target;
}

void BM_DrawCoreGrid(benchmark::State& state, RunTime when) {
    DrawTarget& target = draw_target();
    XCoreGrid grid = busy_grid(widget_place(target.styles, core_grid_needs.place),
                               static_cast<int>(state.range(0)), when);
    WholeDrawing drawing;
    draw_whole(grid, grid.window, drawing);  // fonts and colours into their caches
    XSync(target.display, False);
    FrameCost cost(bench_server().server.pid());
    for (auto _ : state) {
        draw_whole(grid, grid.window, drawing);
        XSync(target.display, False);
    }
    cost.report(state);
    drawing.release(target.display);
}

// The grid's items recorded, and a recorded list copied, then grouped by
// its GC values when the second argument says so: the difference between
// the two copies is what grouping adds to a frame, beside what recording
// costs.
void BM_RecordCoreGrid(benchmark::State& state, RunTime when) {
    DrawTarget& target = draw_target();
    XCoreGrid grid = busy_grid(widget_place(target.styles, core_grid_needs.place),
                               static_cast<int>(state.range(0)), when);
    for (auto _ : state) {
        DisplayList list = widget_list(grid);
        grid.draw(list);
        benchmark::DoNotOptimize(list.items.data());
    }
}

void BM_GroupCoreGrid(benchmark::State& state, RunTime when) {
    DrawTarget& target = draw_target();
    XCoreGrid grid = busy_grid(widget_place(target.styles, core_grid_needs.place),
                               static_cast<int>(state.range(0)), when);
    const bool grouped = state.range(1) != 0;
    DisplayList recorded = widget_list(grid);
    grid.draw(recorded);
    GroupingScratch scratch;
    for (auto _ : state) {
        DisplayList list = recorded;
        if (grouped) group_by_gc_values(list, scratch);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(recorded.items.size());
}

void BM_DrawHistoryGraph(benchmark::State& state, RunTime when) {
    DrawTarget& target = draw_target();
    XHistoryGraph graph = busy_graph(widget_place(target.styles, history_graph_needs.place), when);
    WholeDrawing drawing;
    draw_whole(graph, graph.window, drawing);
    XSync(target.display, False);
    FrameCost cost(bench_server().server.pid());
    for (auto _ : state) {
        draw_whole(graph, graph.window, drawing);
        XSync(target.display, False);
    }
    cost.report(state);
    drawing.release(target.display);
}

const bool widget_runs = [] {
    using Run = benchmark::internal::Benchmark*;
    register_run_times(
        "BM_CoreGridLayout/", [](Run run) { run->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond); },
        BM_CoreGridLayout);
    register_run_times(
        "BM_HistoryGraphLayout/", [](Run run) { run->Unit(benchmark::kMicrosecond); },
        BM_HistoryGraphLayout);
    register_run_times(
        "BM_DrawCoreGrid/",
        [](Run run) { run->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond)->UseRealTime(); },
        BM_DrawCoreGrid);
    register_run_times(
        "BM_RecordCoreGrid/",
        [](Run run) { run->Arg(16)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond); },
        BM_RecordCoreGrid);
    register_run_times(
        "BM_GroupCoreGrid/",
        [](Run run) {
            run->ArgsProduct({{16, 256, 1024}, {0, 1}})
                ->ArgNames({"cores", "grouped"})
                ->Unit(benchmark::kMicrosecond);
        },
        BM_GroupCoreGrid);
    register_run_times(
        "BM_DrawHistoryGraph/", [](Run run) { run->Unit(benchmark::kMicrosecond)->UseRealTime(); },
        BM_DrawHistoryGraph);
    return true;
}();

}  // namespace
