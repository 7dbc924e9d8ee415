// One whole frame of the real dashboard, in each render mode, without a
// theme and with github-dark, at the default size and, retained, at scale 2
// (2048 x 1536) and stretched (1600 x 600): the client's and the X server's
// CPU per frame and the bytes sent to the server. Each on a calm feed (a few
// percent of jitter) and, named "busy", on the busy machine's feed, where
// every processor's figure changes at every tick.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "bench/bench_server.hpp"
#include "bench/busy_feed.hpp"
#include "kit/look.hpp"
#include "options/render_mode.hpp"
#include "options/themes.hpp"
#include "present/back_buffer.hpp"
#include "present/invalidator.hpp"
#include "tests/support/dashboard_scene.hpp"
#include "tests/support/whole_widget.hpp"
#include "widgets/dashboard_layout.hpp"
#include "widgets/display_list.hpp"
#include "widgets/grouping_scratch.hpp"
#include "widgets/widget_frame.hpp"

namespace {

// The look starts from the plain one: a theme's look would otherwise stay
// on for the plain benchmarks run after it.
void select_look(const Theme* theme) {
    current_theme = theme;
    current_look() = Look{};
    apply_theme_look(theme);
}

// The dashboard in one look on its own window with full histories; a tick's
// samples jitter by a few percent, as on a quiet machine, so the sparklines
// and the history are jagged, which is what their wide lines cost.
struct RedrawScene {
    DashboardScene scene;
    Dashboard dashboard = scene.dashboard_on(scene.window);
    BusyFeed busy;

    RedrawScene(Display* display, const Theme* theme, WindowSize size, double scale)
        : scene(display, theme, 5, 120, size, scale) {}
};

// Where a frame is drawn: the window's size and the scale.
struct Screen {
    WindowSize size = default_window_size;
    double scale = 1.0;
};

void feed_busy_tick(DashboardWidgets& widgets, BusyFeed& feed) {
    CpuSample sample;
    sample.usage = advance_busy_feed(feed);
    for (double usage : sample.usage) sample.mean += usage / sample.usage.size();
    feed_widgets(widget_table(widgets), sample, false);
}

// The busy scenes have histories full of the busy feed's figures, and a feed
// of their own that goes on from there.
RedrawScene& scene_for(const Theme* theme, const Screen& screen, bool busy) {
    static std::map<std::string, std::unique_ptr<RedrawScene>> scenes;
    std::string key = std::string(theme != nullptr ? theme->name : "") + (busy ? " busy " : " ") +
                      std::to_string(screen.size.width) + "x" + std::to_string(screen.size.height) +
                      "@" + std::to_string(screen.scale);
    std::unique_ptr<RedrawScene>& scene = scenes[key];
    if (!scene)
        scene =
            std::make_unique<RedrawScene>(bench_server().display, theme, screen.size, screen.scale);
    if (busy && scene->busy.processors == 0) {
        scene->busy = make_busy_feed(scene->scene.widgets.core_grid.core_count);
        for (int k = 0; k < scene->scene.widgets.history_graph.capacity; ++k)
            feed_busy_tick(scene->scene.widgets, scene->busy);
    }
    return *scene;
}

const Screen scale_2{{2048, 1536}, 2.0};
const Screen stretched{{1600, 600}, 1.0};

// What changes from one frame to the next: a tick's sample (the same load
// figures), nothing (as an exposure in the immediate mode or a press on the
// badge draws it), a tick on which the badge's level also changes colour, or
// a tick of the busy feed.
enum class Change { tick, nothing, tick_and_level, busy_tick };

void BM_Redraw(benchmark::State& state, const char* theme_name, RenderMode mode,
               Change change = Change::tick, Screen screen = {}) {
    const Theme* theme = theme_name != nullptr ? find_theme(theme_name) : nullptr;
    select_look(theme);
    scale_look(screen.scale);
    render_mode() = mode;
    RedrawScene& scene = scene_for(theme, screen, change == Change::busy_tick);
    // As after the first exposure, so that frames are captured.
    scene.dashboard.back_buffer.expose_seen = true;
    Display* display = scene.scene.display;
    for (int warm_up = 0; warm_up < 2; ++warm_up) redraw(scene.dashboard);
    XSync(display, False);
    FrameCost cost(bench_server().server.pid());
    bool amber = false;
    for (auto _ : state) {
        if (change == Change::busy_tick) feed_busy_tick(scene.scene.widgets, scene.busy);
        if (change == Change::tick || change == Change::tick_and_level) scene.scene.tick();
        if (change == Change::tick_and_level) {
            // Over one processor, 0.42 is green and 0.9 amber.
            amber = !amber;
            scene.scene.set_load(amber ? 0.9 : 0.42);
        }
        redraw(scene.dashboard);
        XSync(display, False);
    }
    cost.report(state);
    select_look(nullptr);
    scale_look(1.0);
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
                  Change::nothing)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, plain_retained_scale_2, nullptr, RenderMode::retained, Change::tick,
                  scale_2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, github_dark_retained_scale_2, "github-dark", RenderMode::retained,
                  Change::tick, scale_2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, plain_retained_stretched, nullptr, RenderMode::retained, Change::tick,
                  stretched)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, github_dark_retained_stretched, "github-dark", RenderMode::retained,
                  Change::tick, stretched)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A live drag: every frame is of a new size, a few pixels from the last
// (up to 80 x 64 beyond the screen's size), laid out and drawn fresh, card
// layer and all; a tick's sample beside it.
void BM_RedrawResized(benchmark::State& state, const char* theme_name, Screen screen) {
    const Theme* theme = theme_name != nullptr ? find_theme(theme_name) : nullptr;
    select_look(theme);
    scale_look(screen.scale);
    render_mode() = RenderMode::retained;
    RedrawScene& scene = scene_for(theme, screen, false);
    scene.dashboard.back_buffer.expose_seen = true;
    Display* display = scene.scene.display;
    int step = 0;
    auto resize = [&] {
        step = (step + 1) % 16;
        const WindowSize size{screen.size.width + 5 * step, screen.size.height + 4 * step};
        XResizeWindow(display, scene.scene.window, size.width, size.height);
        scene.scene.shown.width = size.width;
        scene.scene.shown.height = size.height;
        place_widgets(widget_table(scene.scene.widgets), size, screen.scale);
        scene.scene.tick();
        redraw(scene.dashboard);
        XSync(display, False);
    };
    for (int warm_up = 0; warm_up < 2; ++warm_up) resize();
    FrameCost cost(bench_server().server.pid());
    for (auto _ : state) resize();
    cost.report(state);
    select_look(nullptr);
    scale_look(1.0);
}
BENCHMARK_CAPTURE(BM_RedrawResized, plain, nullptr, Screen{})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RedrawResized, github_dark, "github-dark", Screen{})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RedrawResized, plain_scale_2, nullptr, scale_2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RedrawResized, github_dark_scale_2, "github-dark", scale_2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, plain_immediate_busy, nullptr, RenderMode::immediate,
                  Change::busy_tick)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, plain_dirty_busy, nullptr, RenderMode::dirty, Change::busy_tick)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, plain_retained_busy, nullptr, RenderMode::retained, Change::busy_tick)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, github_dark_immediate_busy, "github-dark", RenderMode::immediate,
                  Change::busy_tick)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, github_dark_dirty_busy, "github-dark", RenderMode::dirty,
                  Change::busy_tick)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, github_dark_retained_busy, "github-dark", RenderMode::retained,
                  Change::busy_tick)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, plain_retained_scale_2_busy, nullptr, RenderMode::retained,
                  Change::busy_tick, scale_2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, github_dark_retained_scale_2_busy, "github-dark", RenderMode::retained,
                  Change::busy_tick, scale_2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, plain_retained_scale_2_busy, nullptr, RenderMode::retained,
                  Change::busy_tick, scale_2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

// A load hovering at a threshold: the badge's level changes colour on
// every tick, beside the same ticks with a steady level.
BENCHMARK_CAPTURE(BM_Redraw, github_dark_retained_level_flipping, "github-dark",
                  RenderMode::retained, Change::tick_and_level)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Redraw, plain_retained_level_flipping, nullptr, RenderMode::retained,
                  Change::tick_and_level)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

namespace {

// The client's part of a busy frame before anything is sent: every
// widget's items recorded and grouped by their GC values, then set beside
// the frame before's for the rectangles that changed. No request is sent,
// so the figure is the process's own work, free of the server's.
void BM_RecordAndCompare(benchmark::State& state, const char* theme_name, Screen screen) {
    const Theme* theme = theme_name != nullptr ? find_theme(theme_name) : nullptr;
    select_look(theme);
    scale_look(screen.scale);
    RedrawScene& scene = scene_for(theme, screen, true);
    DashboardWidgets& widgets = scene.scene.widgets;
    std::array<DisplayList, 5> before;
    GroupingScratch scratch;  // kept from frame to frame, as the dashboard keeps it
    auto frame = [&] {
        std::array<DisplayList, 5> now = {
            recorded_list(widgets.load_badge, scratch), recorded_list(widgets.usage_bar, scratch),
            recorded_list(widgets.core_grid, scratch), recorded_list(widgets.arc_gauge, scratch),
            recorded_list(widgets.history_graph, scratch)};
        size_t rects = 0;
        for (size_t i = 0; i < now.size(); ++i) rects += changed_rects(before[i], now[i]).size();
        before = std::move(now);
        return rects;
    };
    frame();
    for (auto _ : state) {
        feed_busy_tick(widgets, scene.busy);
        benchmark::DoNotOptimize(frame());
    }
    select_look(nullptr);
    scale_look(1.0);
}
BENCHMARK_CAPTURE(BM_RecordAndCompare, plain, nullptr, Screen{})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RecordAndCompare, github_dark, "github-dark", Screen{})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RecordAndCompare, plain_scale_2, nullptr, scale_2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RecordAndCompare, github_dark_scale_2, "github-dark", scale_2)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
