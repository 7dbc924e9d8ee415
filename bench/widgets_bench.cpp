// The per-frame cost of the core grid and the history graph: the pure
// layout alone, the grid's items recorded with and without grouping them
// by their GC values, and a whole draw up to the server having done it.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include "app/cpu_feed.hpp"
#include "app/dashboard_widgets.hpp"
#include "bench/bench_server.hpp"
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

// A grid of many cores with full histories, in the dashboard's rectangle.
XCoreGrid busy_grid(const WidgetHead& place, int cores) {
    XCoreGrid grid = make_core_grid(place);
    grid.set_core_count(cores);
    std::vector<double> samples(static_cast<size_t>(cores));
    for (int k = 0; k < grid.history_length; ++k) {
        for (int core = 0; core < cores; ++core) samples[core] = (k * 7 + core * 13) % 101;
        grid.push_samples(samples);
    }
    return grid;
}

XHistoryGraph full_graph(const WidgetHead& place) {
    XHistoryGraph graph = make_history_graph(place);
    show_total_cpu(graph, TickInterval{});
    for (int k = 0; k < graph.capacity; ++k) graph.append_sample((k * 37) % 101);
    return graph;
}

void BM_CoreGridLayout(benchmark::State& state) {
    XCoreGrid grid = busy_grid(head_at(core_grid_needs.place), static_cast<int>(state.range(0)));
    const TextMetrics fallback;
    for (auto _ : state) benchmark::DoNotOptimize(core_grid_layout(grid, fallback, fallback));
}
BENCHMARK(BM_CoreGridLayout)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_HistoryGraphLayout(benchmark::State& state) {
    XHistoryGraph graph = full_graph(head_at(history_graph_needs.place));
    const TextMetrics fallback;
    for (auto _ : state) {
        benchmark::DoNotOptimize(history_graph_layout(graph, fallback, fallback, fallback));
    }
}
BENCHMARK(BM_HistoryGraphLayout)->Unit(benchmark::kMicrosecond);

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

void BM_DrawCoreGrid(benchmark::State& state) {
    DrawTarget& target = draw_target();
    XCoreGrid grid = busy_grid(widget_place(target.styles, core_grid_needs.place),
                               static_cast<int>(state.range(0)));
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
BENCHMARK(BM_DrawCoreGrid)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The grid's items recorded, and a recorded list copied, then grouped by
// its GC values when the second argument says so: the difference between
// the two copies is what grouping adds to a frame, beside what recording
// costs.
void BM_RecordCoreGrid(benchmark::State& state) {
    DrawTarget& target = draw_target();
    XCoreGrid grid = busy_grid(widget_place(target.styles, core_grid_needs.place),
                               static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DisplayList list = widget_list(grid);
        grid.draw(list);
        benchmark::DoNotOptimize(list.items.data());
    }
}
BENCHMARK(BM_RecordCoreGrid)->Arg(16)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_GroupCoreGrid(benchmark::State& state) {
    DrawTarget& target = draw_target();
    XCoreGrid grid = busy_grid(widget_place(target.styles, core_grid_needs.place),
                               static_cast<int>(state.range(0)));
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
BENCHMARK(BM_GroupCoreGrid)
    ->ArgsProduct({{16, 256, 1024}, {0, 1}})
    ->ArgNames({"cores", "grouped"})
    ->Unit(benchmark::kMicrosecond);

void BM_DrawHistoryGraph(benchmark::State& state) {
    DrawTarget& target = draw_target();
    XHistoryGraph graph = full_graph(widget_place(target.styles, history_graph_needs.place));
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
BENCHMARK(BM_DrawHistoryGraph)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
