// The whole program on the benchmark's server, watched from outside: how
// long it takes from its start to its first complete frame, and how soon
// Escape ends it after a storm of exposures or of presses on the badge.
// Each iteration's time is the one measured, in milliseconds.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_server.hpp"
#include "tests/support/process.hpp"
#include "tests/support/x_client.hpp"
#include "widgets/dashboard_layout.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The outline of the history's plot, the last thing a frame draws: where
// it shows its colour, the frame is complete.
constexpr int marker_x = 1000;
constexpr int marker_y = 494;

// The dashboard's window once its first complete frame is on it, polled
// every half millisecond; 0 after ten seconds without one.
Window first_complete_frame(Display* display, Rgb outline) {
    auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline) {
        Window window = viewable_window(display, "CPU Dashboard - monitor");
        if (window != 0 && pixel_rgb(display, window, marker_x, marker_y) == outline) return window;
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

EnvChanges environment(const char* render_mode) {
    EnvChanges env{{"DISPLAY", bench_server().server.display_name()},
                   {"PANELKIT_THEME", std::nullopt},
                   {"PANELKIT_ROUNDED", std::nullopt},
                   {"PANELKIT_NO_CACHE", std::nullopt}};
    env.emplace_back("PANELKIT_RENDER_MODE", render_mode != nullptr
                                                 ? std::optional<std::string>(render_mode)
                                                 : std::nullopt);
    return env;
}

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_StartUpToFirstCompleteFrame(benchmark::State& state, const Look& look) {
    Display* display = bench_server().display;
    for (auto _ : state) {
        auto start = Clock::now();
        DashboardProcess dashboard(look.args, environment(nullptr));
        Window window = first_complete_frame(display, look.outline);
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

// A storm the program must get through before it sees the Escape sent
// after it; the time runs from the storm's start to the program's end.
template <typename Storm>
void time_storm_then_escape(benchmark::State& state, const char* render_mode, Storm storm) {
    Display* display = bench_server().display;
    for (auto _ : state) {
        DashboardProcess dashboard(github_dark.args, environment(render_mode));
        Window window = first_complete_frame(display, github_dark.outline);
        if (window == 0) {
            state.SkipWithError("no complete frame appeared");
            break;
        }
        auto start = Clock::now();
        storm(display, window);
        press_key(display, window, XK_Escape);
        bool ended = dashboard.wait_exit(60s).has_value();
        state.SetIterationTime(milliseconds_since(start) / 1000);
        if (!ended) {
            state.SkipWithError("Escape did not end the program");
            break;
        }
    }
}

void BM_EscapeAfterExposures(benchmark::State& state) {
    time_storm_then_escape(state, "immediate", [](Display* display, Window window) {
        for (int i = 0; i < 1000; ++i) XClearArea(display, window, 0, 0, 0, 0, True);
        XFlush(display);
    });
}
BENCHMARK(BM_EscapeAfterExposures)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EscapeAfterBadgePresses(benchmark::State& state) {
    time_storm_then_escape(state, nullptr, [](Display* display, Window window) {
        const WidgetRect& badge = dashboard_layout.load_badge;
        for (int i = 0; i < 200; ++i)
            click(display, window, (badge.x1 + badge.x2) / 2, (badge.y1 + badge.y2) / 2);
    });
}
BENCHMARK(BM_EscapeAfterBadgePresses)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
