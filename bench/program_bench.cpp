// The whole program on the benchmark's server, watched from outside: how
// long it takes from its start to its first complete frame (at scale 1 and
// 2), and, early (3 s after start) and at steady state (65 s, the histories
// full), from a resize to a stretched size to its complete frame, how soon
// Escape ends it after a storm of exposures, of presses on the badge or of
// resizes, and what memory a storm of resizes leaves it. Each iteration's
// time is the one measured, in milliseconds.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "app/dashboard_widgets.hpp"
#include "bench/bench_server.hpp"
#include "bench/run_time.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/process.hpp"
#include "tests/support/x_client.hpp"
#include "widgets/dashboard_layout.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A point on the right edge of the history's plot outline, the last thing
// a frame draws, for a window of that size at that scale: where it shows
// its colour, the frame of that layout is complete.
struct Marker {
    int x = 0;
    int y = 0;
};

Marker plot_marker(WindowSize size, double scale) {
    const WidgetRect graph = dashboard_layout_for(five_widget_needs(), size, scale).at(4);
    return Marker{graph.x2 - static_cast<int>(std::lround(8 * scale)), (graph.y1 + graph.y2) / 2};
}

const Marker default_marker = plot_marker(default_window_size, 1.0);

// The window once a complete frame is on it, polled every half millisecond;
// 0 after ten seconds without one.
Window complete_frame(Display* display, Rgb outline, Marker marker = default_marker) {
    auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline) {
        Window window = viewable_window(display, "CPU Dashboard - monitor");
        if (window != 0 && plot_outline_near(display, window, marker.x, marker.y, 3, outline))
            return window;
        std::this_thread::sleep_for(500us);
    }
    return 0;
}

struct Look {
    std::vector<std::string> args;
    Rgb outline;  // the plot's outline colour in this look
};

const Look plain{{}, Rgb{150, 150, 150}};
const Look github_dark{{"--theme=github-dark"}, Rgb{0x8b, 0x94, 0x9e}};

EnvChanges environment(const char* render_mode, const char* scale = nullptr) {
    EnvChanges env{{"DISPLAY", bench_server().server.display_name()},
                   {"PANELKIT_THEME", std::nullopt},
                   {"PANELKIT_ROUNDED", std::nullopt},
                   {"PANELKIT_NO_CACHE", std::nullopt}};
    env.emplace_back("PANELKIT_SCALE",
                     scale != nullptr ? std::optional<std::string>(scale) : std::nullopt);
    env.emplace_back("PANELKIT_RENDER_MODE", render_mode != nullptr
                                                 ? std::optional<std::string>(render_mode)
                                                 : std::nullopt);
    return env;
}

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_StartUpToFirstCompleteFrame(benchmark::State& state, const Look& look, double scale = 1.0) {
    Display* display = bench_server().display;
    const std::string scale_setting = std::to_string(scale);
    const Marker marker = plot_marker(scaled_window_size(scale), scale);
    for (auto _ : state) {
        auto start = Clock::now();
        DashboardProcess dashboard(look.args, environment(nullptr, scale_setting.c_str()));
        Window window = complete_frame(display, look.outline, marker);
        state.SetIterationTime(milliseconds_since(start) / 1000);
        if (window == 0) {
            state.SkipWithError("no complete frame appeared");
            break;
        }
        press_key(display, window, XK_Escape);
        dashboard.wait_exit(5s);
    }
}
BENCHMARK_CAPTURE(BM_StartUpToFirstCompleteFrame, plain, plain)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUpToFirstCompleteFrame, github_dark, github_dark)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUpToFirstCompleteFrame, plain_scale_2, plain, 2.0)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUpToFirstCompleteFrame, github_dark_scale_2, github_dark, 2.0)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Manual times in milliseconds over a few iterations.
auto iterations(int count) {
    return [count](benchmark::internal::Benchmark* run) {
        run->Iterations(count)->UseManualTime()->Unit(benchmark::kMillisecond);
    };
}

// The window of a program started at `started` once it has a complete
// frame and has run as long as asked; 0, the benchmark skipped, when no
// frame appeared.
Window run_until(benchmark::State& state, const Look& look, Clock::time_point started,
                 RunTime when) {
    Window window = complete_frame(bench_server().display, look.outline);
    if (window == 0)
        state.SkipWithError("no complete frame appeared");
    else
        std::this_thread::sleep_until(started + time_run(when));
    return window;
}

// From a resize to 1600 x 600, as a tiling manager makes it, to the complete
// frame of that size; each iteration then gives the window its size back
// and waits for that frame, off the clock, so one program serves them all.
void BM_ResizeToCompleteFrame(benchmark::State& state, const Look& look, RunTime when) {
    Display* display = bench_server().display;
    const WindowSize stretched{1600, 600};
    const auto started = Clock::now();
    DashboardProcess dashboard(look.args, environment(nullptr));
    Window window = run_until(state, look, started, when);
    if (window == 0) return;
    auto resize_to = [&](WindowSize size) {
        XResizeWindow(display, window, size.width, size.height);
        XFlush(display);
        return complete_frame(display, look.outline, plot_marker(size, 1.0)) != 0;
    };
    for (auto _ : state) {
        auto start = Clock::now();
        const bool whole = resize_to(stretched);
        state.SetIterationTime(milliseconds_since(start) / 1000);
        if (!whole || !resize_to(default_window_size)) {
            state.SkipWithError("no complete frame of the new size appeared");
            break;
        }
    }
    press_key(display, window, XK_Escape);
    dashboard.wait_exit(5s);
}

// When the clock starts: a storm sent at once is timed from its start; one
// spread over seconds, from its end.
enum class TimedFrom { storm_start, storm_end };

// A storm the program must get through before it sees the Escape sent
// after it; the time runs to the program's end.
template <typename Storm>
void time_storm_then_escape(benchmark::State& state, RunTime when, const char* render_mode,
                            Storm storm, TimedFrom timed_from = TimedFrom::storm_start) {
    Display* display = bench_server().display;
    for (auto _ : state) {
        const auto started = Clock::now();
        DashboardProcess dashboard(github_dark.args, environment(render_mode));
        Window window = run_until(state, github_dark, started, when);
        if (window == 0) break;
        auto start = Clock::now();
        storm(display, window);
        if (timed_from == TimedFrom::storm_end) start = Clock::now();
        press_key(display, window, XK_Escape);
        bool ended = dashboard.wait_exit(60s).has_value();
        state.SetIterationTime(milliseconds_since(start) / 1000);
        if (!ended) {
            state.SkipWithError("Escape did not end the program");
            break;
        }
    }
}

void BM_EscapeAfterExposures(benchmark::State& state, RunTime when) {
    time_storm_then_escape(state, when, "immediate", [](Display* display, Window window) {
        for (int i = 0; i < 1000; ++i) XClearArea(display, window, 0, 0, 0, 0, True);
        XFlush(display);
    });
}

void BM_EscapeAfterBadgePresses(benchmark::State& state, RunTime when) {
    time_storm_then_escape(state, when, nullptr, [](Display* display, Window window) {
        const WidgetRect& badge = load_badge_needs.place;
        for (int i = 0; i < 200; ++i)
            click(display, window, (badge.x1 + badge.x2) / 2, (badge.y1 + badge.y2) / 2);
    });
}

// A hundred sizes within two seconds, as a drag or a tiling manager makes
// them, between a small window and twice the default size.
void resize_storm(Display* display, Window window) {
    for (int i = 0; i < 100; ++i) {
        const int step = (i * 37) % 100;
        XResizeWindow(display, window, 600 + 14 * step, 450 + 10 * step);
        XFlush(display);
        std::this_thread::sleep_for(20ms);
    }
    XResizeWindow(display, window, 2048, 1536);
    XFlush(display);
}

void BM_EscapeAfterResizes(benchmark::State& state, RunTime when) {
    time_storm_then_escape(state, when, nullptr, resize_storm, TimedFrom::storm_end);
}

// A figure of /proc/PID/status, in megabytes.
double status_megabytes(pid_t pid, const std::string& field) {
    return status_kilobytes(pid, field) / 1024.0;
}

// The memory the storm leaves: the peak (VmHWM) against the steady use at
// the largest size, after the storm, reported as counters; no card image
// rendered for a size that is gone may be kept.
void BM_MemoryAfterResizes(benchmark::State& state, RunTime when) {
    Display* display = bench_server().display;
    for (auto _ : state) {
        const auto started = Clock::now();
        DashboardProcess dashboard(github_dark.args, environment(nullptr));
        Window window = run_until(state, github_dark, started, when);
        if (window == 0) break;
        auto start = Clock::now();
        resize_storm(display, window);
        complete_frame(display, github_dark.outline, plot_marker({2048, 1536}, 1.0));
        state.SetIterationTime(milliseconds_since(start) / 1000);
        std::this_thread::sleep_for(2s);  // a few ticks at the largest size
        state.counters["peak_MB"] = status_megabytes(dashboard.pid(), "VmHWM");
        state.counters["steady_MB"] = status_megabytes(dashboard.pid(), "VmRSS");
        press_key(display, window, XK_Escape);
        dashboard.wait_exit(5s);
    }
}

const bool running_programs = [] {
    register_run_times("BM_ResizeToCompleteFrame/plain_stretched_", iterations(10),
                       BM_ResizeToCompleteFrame, plain);
    register_run_times("BM_ResizeToCompleteFrame/github_dark_stretched_", iterations(10),
                       BM_ResizeToCompleteFrame, github_dark);
    register_run_times("BM_EscapeAfterExposures/", iterations(3), BM_EscapeAfterExposures);
    register_run_times("BM_EscapeAfterBadgePresses/", iterations(3), BM_EscapeAfterBadgePresses);
    register_run_times("BM_EscapeAfterResizes/", iterations(3), BM_EscapeAfterResizes);
    register_run_times("BM_MemoryAfterResizes/", iterations(3), BM_MemoryAfterResizes);
    return true;
}();

}  // namespace
