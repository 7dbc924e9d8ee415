// One whole frame of the real dashboard, in each render mode, without a
// theme and with github-dark: the client's and the X server's CPU per frame
// and the bytes sent to the server.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <map>
#include <memory>
#include <string>

#include "app/cpu_feed.hpp"
#include "app/dashboard_widgets.hpp"
#include "app/window.hpp"
#include "bench/bench_server.hpp"
#include "kit/look.hpp"
#include "kit/style_setup.hpp"
#include "options/render_mode.hpp"
#include "options/themes.hpp"
#include "present/back_buffer.hpp"

namespace {

void select_look(const Theme* theme) {
    current_theme = theme;
    apply_theme_look(theme);
}

// Eight processors, whatever the machine has, so that runs compare.
constexpr long processors = 8;

// The dashboard in one look on its own window, with fixed histories and
// load figures, so that every run draws the same frames.
struct DashboardScene {
    Display* display;
    Window window;
    StyleRegistry styles;
    DashboardWidgets widgets;
    Dashboard dashboard;
    int ticks = 0;

    DashboardScene(Display* connection, const Theme* theme)
        : display(connection),
          window(bench_window(display, window_background(display, DefaultScreen(display), theme))),
          styles(make_style_registry(display, window)),
          widgets(make_dashboard_widgets(styles, processors)),
          dashboard(dashboard_of(&display, &window, widgets,
                                 window_background(display, DefaultScreen(display), theme))) {
        for (int k = 0; k < widgets.history_graph.capacity; ++k) feed_next_sample();
        widgets.load_badge.load1 = 0.42;
        widgets.load_badge.load5 = 0.37;
        widgets.load_badge.load15 = 0.30;
        widgets.load_badge.uptime_seconds = 3 * 86400 + 4 * 3600 + 5 * 60;
    }

    // A tick's sample: a few percent of jitter, as on a quiet machine, so
    // the sparklines and the history are jagged, which is what their wide
    // lines cost.
    void feed_next_sample() {
        int cores = widgets.core_grid.core_count;
        CpuSample sample;
        for (int core = 0; core < cores; ++core) {
            sample.usage.push_back((ticks * 7 + core * 13) % 5);
            sample.mean += sample.usage.back() / cores;
        }
        feed_core_grid(widgets.core_grid, sample, false);
        feed_history_graph(widgets.history_graph, sample, false);
        feed_totals(widgets.usage_bar, widgets.arc_gauge, sample);
        ++ticks;
    }
};

DashboardScene& scene_for(const Theme* theme) {
    static std::map<std::string, std::unique_ptr<DashboardScene>> scenes;
    std::unique_ptr<DashboardScene>& scene = scenes[theme != nullptr ? theme->name : ""];
    if (!scene) scene = std::make_unique<DashboardScene>(bench_server().display, theme);
    return *scene;
}

// A frame as a tick draws it: a new sample in the CPU widgets, the same
// load figures; with `changed` false, a frame in which nothing changed, as
// an exposure in the immediate mode or a press on the badge draws it.
void BM_Redraw(benchmark::State& state, const char* theme_name, RenderMode mode,
               bool changed = true) {
    const Theme* theme = theme_name != nullptr ? find_theme(theme_name) : nullptr;
    select_look(theme);
    render_mode() = mode;
    back_buffer().expose_seen = true;  // as after the first exposure, so frames are captured
    DashboardScene& scene = scene_for(theme);
    for (int warm_up = 0; warm_up < 2; ++warm_up) redraw(scene.dashboard);
    XSync(scene.display, False);
    FrameCost cost(bench_server().server.pid());
    for (auto _ : state) {
        if (changed) scene.feed_next_sample();
        redraw(scene.dashboard);
        XSync(scene.display, False);
    }
    cost.report(state);
    select_look(nullptr);
}
BENCHMARK_CAPTURE(BM_Redraw, plain_immediate, nullptr, RenderMode::immediate)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, plain_dirty, nullptr, RenderMode::dirty)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, plain_retained, nullptr, RenderMode::retained)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, github_dark_immediate, "github-dark", RenderMode::immediate)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, github_dark_dirty, "github-dark", RenderMode::dirty)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, github_dark_retained, "github-dark", RenderMode::retained)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, github_dark_immediate_unchanged, "github-dark", RenderMode::immediate,
                  false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
