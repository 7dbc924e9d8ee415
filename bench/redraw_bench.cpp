// One whole frame of the real dashboard, in each render mode, without a
// theme and with github-dark, at the default size and, retained, at scale 2
// (2048 x 1536) and stretched (1600 x 600): the client's and the X server's
// CPU per frame and the bytes sent to the server. Each on a calm feed (a few
// percent of jitter) and, named "busy", on the busy machine's feed, where
// every processor's figure changes at every tick; each early (3 to 13 s
// after start, the histories still mostly flat) and at steady state (from
// 65 s on, the histories full of measured samples), named for it.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "bench/bench_server.hpp"
#include "bench/busy_feed.hpp"
#include "bench/run_time.hpp"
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

// A tick's sample of the busy machine's feed.
CpuSample busy_sample(BusyFeed& feed) {
    CpuSample sample;
    sample.usage = advance_busy_feed(feed);
    for (double usage : sample.usage) sample.mean += usage / sample.usage.size();
    return sample;
}

// Where a frame is drawn: the window's size and the scale.
struct Screen {
    WindowSize size = default_window_size;
    double scale = 1.0;
};

// The dashboard in one look on its own window, as long after start as
// asked. A calm scene's samples jitter by a few percent, as on a quiet
// machine, so the sparklines and the history are jagged, which is what
// their wide lines cost; a busy scene's come from the busy feed.
struct RedrawScene {
    DashboardScene scene;
    Dashboard dashboard = scene.dashboard_on(scene.window);
    RunTime when;
    BusyFeed busy;  // no processors on a calm scene
    int ticks_since_start = 0;

    RedrawScene(Display* display, const Theme* theme, const Screen& screen, RunTime run_time,
                bool busy_feed)
        : scene(display, theme, 5, 0, screen.size, screen.scale),
          when(run_time),
          busy(make_busy_feed(busy_feed ? scene.widgets.core_grid.core_count : 0)) {
        start();
    }

    CpuSample next_sample() {
        return busy.processors > 0 ? busy_sample(busy) : scene.next_sample();
    }
    void feed(const CpuSample& sample, bool priming) {
        feed_widgets(widget_table(scene.widgets), sample, priming);
    }
    void start() {
        run_to(
            when, [this](const CpuSample& sample, bool priming) { feed(sample, priming); },
            [this] { return next_sample(); });
        ticks_since_start = 0;
    }
    void tick() {
        feed(next_sample(), false);
        ++ticks_since_start;
    }
};

// Scenes by look, screen, feed and run time, kept from one benchmark to the
// next.
RedrawScene& scene_for(const Theme* theme, const Screen& screen, bool busy, RunTime when) {
    static std::map<std::string, std::unique_ptr<RedrawScene>> scenes;
    std::string key = std::string(theme != nullptr ? theme->name : "") + (busy ? " busy " : " ") +
                      std::to_string(screen.size.width) + "x" + std::to_string(screen.size.height) +
                      "@" + std::to_string(screen.scale) + " " + run_time_name(when);
    std::unique_ptr<RedrawScene>& scene = scenes[key];
    if (!scene)
        scene = std::make_unique<RedrawScene>(bench_server().display, theme, screen, when, busy);
    return *scene;
}

// An early scene's frames are those of 3 to 13 s after start: after 20
// ticks it starts again from 3 s, and draws that frame, off the clock.
template <typename Draw>
void keep_early(RedrawScene& scene, benchmark::State& state, FrameCost* cost, Draw draw) {
    if (scene.when != RunTime::early || scene.ticks_since_start < 20) return;
    state.PauseTiming();
    if (cost != nullptr) cost->pause();
    scene.start();
    draw();
    if (cost != nullptr) cost->resume();
    state.ResumeTiming();
}

const Screen scale_2{{2048, 1536}, 2.0};
const Screen stretched{{1600, 600}, 1.0};

// What changes from one frame to the next: a tick's sample (the same load
// figures), nothing (as an exposure in the immediate mode or a press on the
// badge draws it), a tick on which the badge's level also changes colour, or
// a tick of the busy feed.
enum class Change { tick, nothing, tick_and_level, busy_tick };

void BM_Redraw(benchmark::State& state, const char* theme_name, RenderMode mode, Change change,
               Screen screen, RunTime when) {
    const Theme* theme = theme_name != nullptr ? find_theme(theme_name) : nullptr;
    select_look(theme);
    scale_look(screen.scale);
    render_mode() = mode;
    RedrawScene& scene = scene_for(theme, screen, change == Change::busy_tick, when);
    scene.start();
    // As after the first exposure, so that frames are captured.
    scene.dashboard.back_buffer.expose_seen = true;
    Display* display = scene.scene.display;
    auto frame = [&] {
        redraw(scene.dashboard);
        XSync(display, False);
    };
    for (int warm_up = 0; warm_up < 2; ++warm_up) frame();
    FrameCost cost(bench_server().server.pid());
    bool amber = false;
    for (auto _ : state) {
        keep_early(scene, state, &cost, frame);
        if (change != Change::nothing) scene.tick();
        if (change == Change::tick_and_level) {
            // Over one processor, 0.42 is green and 0.9 amber.
            amber = !amber;
            scene.scene.set_load(amber ? 0.9 : 0.42);
        }
        frame();
    }
    cost.report(state);
    scene.scene.set_load(0.42);
    select_look(nullptr);
    scale_look(1.0);
}

// Each case early and at steady state, named for it.
struct RedrawCase {
    const char* name;
    const char* theme;
    RenderMode mode;
    Change change = Change::tick;
    Screen screen = {};
};

// A load hovering at a threshold (level_flipping): the badge's level
// changes colour on every tick, beside the same ticks with a steady level.
const RedrawCase redraw_cases[] = {
    {"plain_immediate", nullptr, RenderMode::immediate},
    {"plain_dirty", nullptr, RenderMode::dirty},
    {"plain_retained", nullptr, RenderMode::retained},
    {"github_dark_immediate", "github-dark", RenderMode::immediate},
    {"github_dark_dirty", "github-dark", RenderMode::dirty},
    {"github_dark_retained", "github-dark", RenderMode::retained},
    {"github_dark_immediate_unchanged", "github-dark", RenderMode::immediate, Change::nothing},
    {"plain_retained_scale_2", nullptr, RenderMode::retained, Change::tick, scale_2},
    {"github_dark_retained_scale_2", "github-dark", RenderMode::retained, Change::tick, scale_2},
    {"plain_retained_stretched", nullptr, RenderMode::retained, Change::tick, stretched},
    {"github_dark_retained_stretched", "github-dark", RenderMode::retained, Change::tick,
     stretched},
    {"plain_immediate_busy", nullptr, RenderMode::immediate, Change::busy_tick},
    {"plain_dirty_busy", nullptr, RenderMode::dirty, Change::busy_tick},
    {"plain_retained_busy", nullptr, RenderMode::retained, Change::busy_tick},
    {"github_dark_immediate_busy", "github-dark", RenderMode::immediate, Change::busy_tick},
    {"github_dark_dirty_busy", "github-dark", RenderMode::dirty, Change::busy_tick},
    {"github_dark_retained_busy", "github-dark", RenderMode::retained, Change::busy_tick},
    {"plain_retained_scale_2_busy", nullptr, RenderMode::retained, Change::busy_tick, scale_2},
    {"github_dark_retained_scale_2_busy", "github-dark", RenderMode::retained, Change::busy_tick,
     scale_2},
    {"github_dark_retained_level_flipping", "github-dark", RenderMode::retained,
     Change::tick_and_level},
    {"plain_retained_level_flipping", nullptr, RenderMode::retained, Change::tick_and_level},
};

// Frames of the real server, timed by the wall clock.
void in_milliseconds(benchmark::internal::Benchmark* run) {
    run->Unit(benchmark::kMillisecond)->UseRealTime();
}

const bool redraw_runs = [] {
    for (const RedrawCase& run : redraw_cases)
        register_run_times(std::string("BM_Redraw/") + run.name + "_", in_milliseconds, BM_Redraw,
                           run.theme, run.mode, run.change, run.screen);
    return true;
}();

// A live drag: every frame is of a new size, a few pixels from the last
// (up to 80 x 64 beyond the screen's size), laid out and drawn fresh, card
// layer and all; a tick's sample beside it.
void BM_RedrawResized(benchmark::State& state, const char* theme_name, Screen screen,
                      RunTime when) {
    const Theme* theme = theme_name != nullptr ? find_theme(theme_name) : nullptr;
    select_look(theme);
    scale_look(screen.scale);
    render_mode() = RenderMode::retained;
    RedrawScene& scene = scene_for(theme, screen, false, when);
    scene.start();
    scene.dashboard.back_buffer.expose_seen = true;
    Display* display = scene.scene.display;
    auto frame = [&] {
        redraw(scene.dashboard);
        XSync(display, False);
    };
    auto resize_to = [&](WindowSize size) {
        XResizeWindow(display, scene.scene.window, size.width, size.height);
        scene.scene.shown.width = size.width;
        scene.scene.shown.height = size.height;
        place_widgets(widget_table(scene.scene.widgets), size, screen.scale);
    };
    int step = 0;
    auto resize = [&] {
        step = (step + 1) % 16;
        resize_to({screen.size.width + 5 * step, screen.size.height + 4 * step});
        scene.tick();
        frame();
    };
    for (int warm_up = 0; warm_up < 2; ++warm_up) resize();
    FrameCost cost(bench_server().server.pid());
    for (auto _ : state) {
        keep_early(scene, state, &cost, frame);
        resize();
    }
    cost.report(state);
    // The scene serves the other benchmarks of its screen at the screen's size.
    resize_to(screen.size);
    frame();
    select_look(nullptr);
    scale_look(1.0);
}

// The client's part of a busy frame before anything is sent: every
// widget's items recorded and grouped by their GC values, then set beside
// the frame before's for the rectangles that changed. No request is sent,
// so the figure is the process's own work, free of the server's.
void BM_RecordAndCompare(benchmark::State& state, const char* theme_name, Screen screen,
                         RunTime when) {
    const Theme* theme = theme_name != nullptr ? find_theme(theme_name) : nullptr;
    select_look(theme);
    scale_look(screen.scale);
    RedrawScene& scene = scene_for(theme, screen, true, when);
    scene.start();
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
        keep_early(scene, state, nullptr, frame);
        scene.tick();
        benchmark::DoNotOptimize(frame());
    }
    select_look(nullptr);
    scale_look(1.0);
}

const bool sized_runs = [] {
    const std::tuple<const char*, const char*, Screen> cases[] = {
        {"plain", nullptr, Screen{}},
        {"github_dark", "github-dark", Screen{}},
        {"plain_scale_2", nullptr, scale_2},
        {"github_dark_scale_2", "github-dark", scale_2}};
    for (const auto& [name, theme, screen] : cases) {
        register_run_times(std::string("BM_RedrawResized/") + name + "_", in_milliseconds,
                           BM_RedrawResized, theme, screen);
        register_run_times(
            std::string("BM_RecordAndCompare/") + name + "_",
            [](benchmark::internal::Benchmark* run) { run->Unit(benchmark::kMicrosecond); },
            BM_RecordAndCompare, theme, screen);
    }
    return true;
}();

}  // namespace
