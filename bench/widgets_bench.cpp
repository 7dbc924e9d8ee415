// The per-frame cost of the core grid and the history graph: the pure
// scene alone, and a whole draw up to the server having done it.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include "app/cpu_feed.hpp"
#include "kit/look.hpp"
#include "kit/style_setup.hpp"
#include "tests/support/xvfb.hpp"
#include "widgets/core_grid.hpp"
#include "widgets/history_graph.hpp"

namespace {

// A grid of many cores with full histories, in the dashboard's rectangle.
XCoreGrid busy_grid(Display* display, Window window, GC gc, StyleRegistry* styles, int cores) {
    XCoreGrid grid(display, 0, window, gc, styles, 16, 116, 640, 300);
    grid.set_core_count(cores);
    std::vector<double> samples(static_cast<size_t>(cores));
    for (int k = 0; k < grid.history_length; ++k) {
        for (int core = 0; core < cores; ++core) samples[core] = (k * 7 + core * 13) % 101;
        grid.push_samples(samples);
    }
    return grid;
}

XHistoryGraph full_graph(Display* display, Window window, GC gc, StyleRegistry* styles) {
    XHistoryGraph graph(display, 0, window, gc, styles, 16, 432, 992, 320);
    show_total_cpu(graph);
    for (int k = 0; k < graph.capacity; ++k) graph.append_sample((k * 37) % 101);
    return graph;
}

void BM_CoreGridScene(benchmark::State& state) {
    XCoreGrid grid = busy_grid(nullptr, 0, nullptr, nullptr, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CoreGridGeometry geometry = core_grid_geometry(grid);
        benchmark::DoNotOptimize(core_grid_scene(grid, geometry, 11, 11));
    }
}
BENCHMARK(BM_CoreGridScene)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_HistoryGraphScene(benchmark::State& state) {
    XHistoryGraph graph = full_graph(nullptr, 0, nullptr, nullptr);
    HistoryFonts fonts{history_font_sizes(graph), {}, {}, {}};
    for (auto _ : state) benchmark::DoNotOptimize(history_graph_scene(graph, fonts));
}
BENCHMARK(BM_HistoryGraphScene)->Unit(benchmark::kMicrosecond);

// A mapped window with the dashboard's styles; plain panels, as without a
// theme. One for the whole program: the kit's fixed-font cache is not keyed
// by connection, so every draw must go to the same server.
struct DrawTarget {
    Xvfb server;
    Display* display = server.open();
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1024, 768, 0,
                                        BlackPixel(display, 0), WhitePixel(display, 0));
    StyleRegistry styles = make_style_registry(display, window);

    DrawTarget() {
        current_look() = Look{};
        XMapWindow(display, window);
        XSync(display, False);
    }
};

DrawTarget& draw_target() {
    static DrawTarget target;
    return target;
}

void BM_DrawCoreGrid(benchmark::State& state) {
    DrawTarget& target = draw_target();
    XCoreGrid grid = busy_grid(target.display, target.window, target.styles.gc, &target.styles,
                               static_cast<int>(state.range(0)));
    grid.draw();  // fonts and colours into their caches
    XSync(target.display, False);
    for (auto _ : state) {
        grid.draw();
        XSync(target.display, False);
    }
}
BENCHMARK(BM_DrawCoreGrid)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DrawHistoryGraph(benchmark::State& state) {
    DrawTarget& target = draw_target();
    XHistoryGraph graph =
        full_graph(target.display, target.window, target.styles.gc, &target.styles);
    graph.draw();
    XSync(target.display, False);
    for (auto _ : state) {
        graph.draw();
        XSync(target.display, False);
    }
}
BENCHMARK(BM_DrawHistoryGraph)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
