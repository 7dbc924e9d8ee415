// The whole program seen on the wire: it talks to its own Xvfb through a
// proxy that counts the X protocol. A running program gives the bytes a
// minute, the requests, round trips and pixels touched per frame, and the
// requests and bytes per frame of each kind, on the machine's own /proc/stat
// and on the busy machine's, early (from 3 s after start) and at steady
// state (from 65 s, the histories full); a start over a link with a 50 ms
// round trip gives the time to the first complete frame and the round trips
// on the way.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/dashboard_widgets.hpp"
#include "bench/bench_server.hpp"
#include "bench/busy_feed.hpp"
#include "bench/run_time.hpp"
#include "bench/x_proxy.hpp"
#include "tests/support/bound_files.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_file.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"
#include "widgets/dashboard_layout.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Look {
    std::vector<std::string> args;
    Rgb outline;  // the plot's outline colour in this look
};

const Look plain{{}, Rgb{150, 150, 150}};
const Look github_dark{{"--theme=github-dark"}, Rgb{0x8b, 0x94, 0x9e}};
const Look readable{{"--contrast=high"}, Rgb{150, 150, 150}};

EnvChanges through(const XProxy& proxy) {
    return {{"DISPLAY", proxy.display_name()},      {"PANELKIT_THEME", std::nullopt},
            {"PANELKIT_ROUNDED", std::nullopt},     {"PANELKIT_NO_CACHE", std::nullopt},
            {"PANELKIT_RENDER_MODE", std::nullopt}, {"PANELKIT_SCALE", std::nullopt}};
}

// The window once a complete frame is on it (the plot's outline shows),
// watched over a connection of its own; 0 after the time-out.
Window complete_frame(Display* display, Rgb outline, std::chrono::seconds timeout) {
    const WidgetRect graph = history_graph_needs.place;
    const int x = graph.x2 - 8, y = (graph.y1 + graph.y2) / 2;
    auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        Window window = viewable_window(display, "CPU Dashboard - monitor");
        if (window != 0 && plot_outline_near(display, window, x, y, 3, outline)) return window;
        std::this_thread::sleep_for(1ms);
    }
    return 0;
}

// The five requests that sent the most bytes, by opcode, per frame.
std::string largest_requests(const WireCounts& counts, double frames) {
    std::vector<std::pair<int64_t, int>> by_bytes;
    for (const auto& [opcode, bytes] : counts.bytes_by_opcode) by_bytes.push_back({bytes, opcode});
    std::sort(by_bytes.rbegin(), by_bytes.rend());
    std::string label;
    for (size_t i = 0; i < std::min<size_t>(by_bytes.size(), 5); ++i)
        label += "op" + std::to_string(by_bytes[i].second) + ":" +
                 std::to_string(static_cast<int>(by_bytes[i].first / frames)) + " ";
    return label + "(bytes per frame)";
}

// Every kind of request of the counts, the most bytes first, with its
// requests and bytes per frame.
std::string requests_by_kind(const WireCounts& counts, double frames) {
    std::vector<std::pair<int64_t, int>> by_bytes;
    for (const auto& [opcode, bytes] : counts.bytes_by_opcode) by_bytes.push_back({bytes, opcode});
    std::sort(by_bytes.rbegin(), by_bytes.rend());
    std::string label;
    char item[96];
    for (const auto& [bytes, opcode] : by_bytes) {
        const auto requests = counts.requests_by_opcode.find(opcode);
        std::snprintf(item, sizeof item, "%s %.1f/%.0fB ", x_request_name(opcode).c_str(),
                      requests != counts.requests_by_opcode.end() ? requests->second / frames : 0.0,
                      bytes / frames);
        label += item;
    }
    return label + "(requests/bytes per frame)";
}

// The busy machine's /proc/stat in a file, a step every 450 ms from a
// thread of its own, while the object lives.
class BusyStatFile {
  public:
    explicit BusyStatFile(int processors) : feed_(make_busy_feed(processors)) {
        advance_busy_feed(feed_);
        write_in_place(file_.path(), busy_stat_text(feed_));
        writer_ = std::thread([this] {
            auto next = Clock::now();
            while (running_) {
                next += busy_feed_period;
                std::this_thread::sleep_until(next);
                advance_busy_feed(feed_);
                write_in_place(file_.path(), busy_stat_text(feed_));
            }
        });
    }
    ~BusyStatFile() {
        running_ = false;
        writer_.join();
    }
    const char* path() const { return file_.path(); }

  private:
    TempFile file_;
    BusyFeed feed_;
    std::atomic<bool> running_{true};
    std::thread writer_;
};

// The pixels of the window that change over a time, read back every 50 ms
// (ten times a frame) and compared with the reading before.
int64_t changed_pixels_over(Display* display, Window window, std::chrono::seconds time) {
    const int width = default_window_size.width, height = default_window_size.height;
    std::vector<unsigned long> last = pixel_values(display, window, width, height);
    int64_t changed = 0;
    const auto deadline = Clock::now() + time;
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
        std::vector<unsigned long> now = pixel_values(display, window, width, height);
        for (size_t i = 0; i < now.size() && i < last.size(); ++i) changed += now[i] != last[i];
        last = std::move(now);
    }
    return changed;
}

// The build the running programs and the sweep set the program beside: the path of another build's
// binary in DASHBOARD_BASELINE (scripts/bench-baseline builds the last one
// that drew every frame whole), or none.
std::string baseline_program() {
    const char* path = std::getenv("DASHBOARD_BASELINE");
    return path != nullptr ? path : "";
}

enum class Feed { calm, busy };

// Ten seconds of the running dashboard from 3 or from 65 s after its start,
// per frame (two a second) and per minute; the requests and bytes of each
// kind in the label. The pixels the server touches are set beside the
// pixels that change. The calm feed is the machine's own /proc/stat; the
// busy one is bound over it (root only), as many processors as the machine
// has. Each run of this build is followed by the same of the baseline, if
// one is named.
void BM_WireRunning(benchmark::State& state, const Look& look, Feed feed, bool baseline,
                    RunTime when) {
    const std::string program = baseline ? baseline_program() : "";
    if (baseline && program.empty()) {
        state.SkipWithError("DASHBOARD_BASELINE names no baseline build");
        return;
    }
    std::optional<BusyStatFile> busy;
    ChildSetup setup;
    if (feed == Feed::busy) {
        busy.emplace(static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
        setup.bound_files = {{busy->path(), "/proc/stat"}};
        if (auto reason = why_files_cannot_be_bound(setup.bound_files)) {
            state.SkipWithError(reason->c_str());
            return;
        }
    }
    Xvfb server(Xvfb::Screen{1280, 1024, 24, 1, true});
    Display* display = server.open();
    XProxy proxy(server, 0ms);
    const auto measured = 10s;
    for (auto _ : state) {
        const auto started = Clock::now();
        DashboardProcess dashboard(look.args, through(proxy), setup, program);
        Window window = complete_frame(display, look.outline, 10s);
        if (window == 0) {
            state.SkipWithError("no complete frame appeared");
            break;
        }
        std::this_thread::sleep_until(started + time_run(when));
        proxy.reset_counts();
        const int64_t changed = changed_pixels_over(display, window, measured);
        const WireCounts counts = proxy.counts();
        const double frames = 2.0 * std::chrono::duration<double>(measured).count();
        state.counters["KB_per_minute"] = counts.bytes_to_server / 1024.0 * 60 / (frames / 2);
        state.counters["bytes_per_frame"] = counts.bytes_to_server / frames;
        state.counters["requests_per_frame"] = counts.requests / frames;
        state.counters["round_trips_per_frame"] = counts.round_trips / frames;
        state.counters["pixels_per_frame"] = counts.pixels / frames;
        state.counters["changed_per_frame"] = changed / frames;
        state.counters["pixels_per_changed"] =
            changed > 0 ? static_cast<double>(counts.pixels) / changed : 0.0;
        state.SetLabel(requests_by_kind(counts, frames));
        press_key(display, window, XK_Escape);
        dashboard.wait_exit(5s);
    }
    XCloseDisplay(display);
}
const bool running_programs = [] {
    const std::pair<const char*, const Look*> looks[] = {{"plain", &plain},
                                                         {"github_dark", &github_dark}};
    for (RunTime when : {RunTime::early, RunTime::steady}) {
        for (Feed feed : {Feed::calm, Feed::busy}) {
            for (const auto& [name, look] : looks) {
                for (bool baseline : {false, true}) {
                    const std::string run = std::string("BM_WireRunning/") + name +
                                            (feed == Feed::busy ? "_busy_" : "_") +
                                            run_time_name(when) + (baseline ? "_baseline" : "");
                    benchmark::RegisterBenchmark(run.c_str(), BM_WireRunning, *look, feed, baseline,
                                                 when)
                        ->Iterations(1)
                        ->Unit(benchmark::kMillisecond);
                }
            }
        }
    }
    return true;
}();

// From the start to the first complete frame over a link of 25 ms each way,
// as over ssh -X from a nearby machine; the round trips are those before
// that frame.
void BM_StartUpOverSlowLink(benchmark::State& state, const Look& look) {
    Xvfb server(Xvfb::Screen{1280, 1024, 24, 1, true});
    Display* display = server.open();
    XProxy proxy(server, 25ms);
    double round_trips = 0;
    for (auto _ : state) {
        proxy.reset_counts();
        auto start = Clock::now();
        DashboardProcess dashboard(look.args, through(proxy));
        Window window = complete_frame(display, look.outline, 20s);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        const WireCounts counts = proxy.counts();
        round_trips += static_cast<double>(counts.round_trips);
        std::string label;
        for (const auto& [opcode, count] : counts.round_trips_by_opcode)
            label += "op" + std::to_string(opcode) + ":" + std::to_string(count) + " ";
        state.SetLabel(label + "(round trips)");
        if (window == 0) {
            state.SkipWithError("no complete frame appeared");
            break;
        }
        press_key(display, window, XK_Escape);
        dashboard.wait_exit(10s);
    }
    state.counters["round_trips"] =
        benchmark::Counter(round_trips, benchmark::Counter::kAvgIterations);
    XCloseDisplay(display);
}
BENCHMARK_CAPTURE(BM_StartUpOverSlowLink, plain, plain)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUpOverSlowLink, github_dark, github_dark)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The readable look lists the server's bitmaps before it loads its fonts.
// Sent ahead of the atoms, the list costs no round trip: 9 as without it,
// 605 against 612 ms to the first frame beside the build that scaled its
// fonts (medians of 5 interleaved runs of 3); read when the fonts are first
// asked for, it cost one more, 655 ms.
BENCHMARK_CAPTURE(BM_StartUpOverSlowLink, readable, readable)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The plot's outline, the last thing a frame draws, for a window of that
// size at that scale: where it shows, the frame of that layout is complete.
bool frame_complete_at(Display* display, Window window, Rgb outline, WindowSize size,
                       double scale) {
    const WidgetRect graph = dashboard_layout_for(five_widget_needs(), size, scale).at(4);
    const int x = graph.x2 - static_cast<int>(std::lround(8 * scale));
    return pixel_rgb(display, window, x, (graph.y1 + graph.y2) / 2) == outline;
}

// The bytes a themed window costs the wire: everything up to its first
// complete frame, and one resize to a stretched size (as a tiling manager
// makes it) up to the complete frame of that size, at scale 1 and 2.
void BM_WireThemedFrames(benchmark::State& state, double scale) {
    const WindowSize start = scaled_window_size(scale);
    const WindowSize stretched{static_cast<int>(1600 * scale), static_cast<int>(600 * scale)};
    Xvfb server(Xvfb::Screen{stretched.width + 200, start.height + 200, 24, 1, true});
    Display* display = server.open();
    XProxy proxy(server, 0ms);
    EnvChanges env = through(proxy);
    for (auto& [name, value] : env)
        if (name == "PANELKIT_SCALE") value = std::to_string(scale);
    for (auto _ : state) {
        proxy.reset_counts();
        DashboardProcess dashboard(github_dark.args, env);
        Window window = 0;
        const auto deadline = Clock::now() + 10s;
        while (Clock::now() < deadline && window == 0) {
            Window shown = viewable_window(display, "CPU Dashboard - monitor");
            if (shown != 0 && frame_complete_at(display, shown, github_dark.outline, start, scale))
                window = shown;
            std::this_thread::sleep_for(1ms);
        }
        const WireCounts first = proxy.counts();
        if (window == 0) {
            state.SkipWithError("no complete frame appeared");
            break;
        }
        std::this_thread::sleep_for(300ms);
        proxy.reset_counts();
        XResizeWindow(display, window, stretched.width, stretched.height);
        XFlush(display);
        bool whole = false;
        for (auto until = Clock::now() + 10s; Clock::now() < until && !whole;) {
            whole = frame_complete_at(display, window, github_dark.outline, stretched, scale);
            std::this_thread::sleep_for(1ms);
        }
        const WireCounts resize = proxy.counts();
        state.counters["first_frame_KB"] = first.bytes_to_server / 1024.0;
        state.counters["first_frame_requests"] = static_cast<double>(first.requests);
        state.counters["resize_KB"] = resize.bytes_to_server / 1024.0;
        state.counters["resize_requests"] = static_cast<double>(resize.requests);
        state.SetLabel("first frame " + largest_requests(first, 1) + ", resize " +
                       largest_requests(resize, 1));
        press_key(display, window, XK_Escape);
        dashboard.wait_exit(5s);
        if (!whole) {
            state.SkipWithError("no complete frame of the new size appeared");
            break;
        }
    }
    XCloseDisplay(display);
}
BENCHMARK_CAPTURE(BM_WireThemedFrames, github_dark, 1.0)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WireThemedFrames, github_dark_scale_2, 2.0)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// /proc/stat for `processors` processors after `step` rewrites: every
// `busy_every`-th busy at a load that wanders slowly (each its own way),
// the others idle, as on a large server with a few jobs; with every
// processor busy, every cell changes at every tick, as on a real machine.
std::string busy_server_stat(int processors, int busy_every, int step) {
    std::string lines;
    long busy_total = 0, idle_total = 0;
    for (int cpu = 0; cpu < processors; ++cpu) {
        long busy = 0, idle = 100L * step;
        if (cpu % busy_every == 0) {
            for (int k = 1; k <= step; ++k) busy += std::lround(50 + 45 * std::sin(k / 12.0 + cpu));
            idle = 100L * step - busy;
        }
        busy_total += busy;
        idle_total += idle;
        lines += "cpu" + std::to_string(cpu) + " " + std::to_string(busy) + " 0 0 " +
                 std::to_string(idle) + "\n";
    }
    return "cpu  " + std::to_string(busy_total) + " 0 0 " + std::to_string(idle_total) + "\n" +
           lines + "intr 0\nctxt 0\n";
}

int64_t cpu_ns(pid_t pid) {
    clockid_t clock;
    timespec now{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &now) != 0) return 0;
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The dashboard over that many processors (root only, in a private mount
// namespace), every `busy_every`-th busy, /proc/stat rewritten every
// 0.25 s, in a look, this build or the baseline: the client's and the X
// server's CPU per second and the bytes a frame, over eight seconds from 3
// or from 65 s after start.
void BM_Processors(benchmark::State& state, const Look& look, bool baseline, RunTime when) {
    const int processors = static_cast<int>(state.range(0));
    const int busy_every = static_cast<int>(state.range(1));
    const std::string program = baseline ? baseline_program() : "";
    if (baseline && program.empty()) {
        state.SkipWithError("DASHBOARD_BASELINE names no baseline build");
        return;
    }
    TempFile stat(busy_server_stat(processors, busy_every, 1));
    TempFile online("0-" + std::to_string(processors - 1) + "\n");
    BoundFiles bound{{stat.path(), "/proc/stat"},
                     {online.path(), "/sys/devices/system/cpu/online"}};
    if (auto reason = why_files_cannot_be_bound(bound)) {
        state.SkipWithError(reason->c_str());
        return;
    }
    Xvfb server(Xvfb::Screen{1280, 1024, 24, 1, true});
    Display* display = server.open();
    XProxy proxy(server, 0ms);
    for (auto _ : state) {
        std::atomic<bool> rewriting{true};
        std::thread rewriter([&] {
            for (int step = 2; rewriting; ++step) {
                std::this_thread::sleep_for(250ms);
                // Counters only grow, so one write over the old text never
                // shows a tick a file cut short.
                stat.overwrite(busy_server_stat(processors, busy_every, step));
            }
        });
        const auto started = Clock::now();
        DashboardProcess dashboard(look.args, through(proxy), ChildSetup{bound, ""}, program);
        Window window = complete_frame(display, look.outline, 10s);
        std::this_thread::sleep_until(started + time_run(when));
        proxy.reset_counts();
        const int64_t client0 = cpu_ns(dashboard.pid()), server0 = cpu_ns(server.pid());
        const auto measured = 8s;
        std::this_thread::sleep_for(measured);
        const double seconds = std::chrono::duration<double>(measured).count();
        state.counters["client_ms_per_s"] = (cpu_ns(dashboard.pid()) - client0) / 1e6 / seconds;
        state.counters["server_ms_per_s"] = (cpu_ns(server.pid()) - server0) / 1e6 / seconds;
        const WireCounts counts = proxy.counts();
        state.counters["KB_per_frame"] = counts.bytes_to_server / 1024.0 / (2 * seconds);
        // The same per frame, at a tick each half second, for scripts/bench's table.
        state.counters["client_ms"] = state.counters["client_ms_per_s"] / 2;
        state.counters["server_ms"] = state.counters["server_ms_per_s"] / 2;
        state.counters["written_KB"] = state.counters["KB_per_frame"];
        state.SetLabel(largest_requests(counts, 2 * seconds));
        rewriting = false;
        rewriter.join();
        if (window == 0) {
            state.SkipWithError("no complete frame appeared");
            break;
        }
        press_key(display, window, XK_Escape);
        dashboard.wait_exit(5s);
    }
    XCloseDisplay(display);
}

// 16 to 1024 processors, every cell changing and one in eight busy, in two
// looks, early and at steady state; each case of this build is followed at
// once by the same case of the baseline build, so that the two run side by
// side.
const bool processor_sweep = [] {
    const std::pair<const char*, const Look*> looks[] = {{"plain", &plain},
                                                         {"github_dark", &github_dark}};
    for (RunTime when : {RunTime::early, RunTime::steady}) {
        for (const auto& [name, look] : looks) {
            for (int busy_every : {1, 8}) {
                for (int processors : {16, 64, 256, 1024}) {
                    for (bool baseline : {false, true}) {
                        const std::string run = std::string("BM_Processors/") + name + "_" +
                                                run_time_name(when) + (baseline ? "_baseline" : "");
                        benchmark::RegisterBenchmark(run.c_str(), BM_Processors, *look, baseline,
                                                     when)
                            ->Args({processors, busy_every})
                            ->ArgNames({"processors", "busy_every"})
                            ->Iterations(1)
                            ->Unit(benchmark::kMillisecond);
                    }
                }
            }
        }
    }
    return true;
}();

}  // namespace
