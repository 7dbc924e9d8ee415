// What a day of resizes costs: the dashboard, themed, on a private Xvfb,
// is resized to a random size every 2 s while the pointer moves over it
// every 100 ms, on the busy machine's /proc/stat (bound over the real one
// in a private mount namespace, so it runs as root). Each minute it writes
// the client's resident memory (VmRSS of /proc/PID/status) and the pixmaps
// the server holds for it (X-Resource), one line a minute:
//
//   minute rss_kb pixmap_kb pixmaps
//
//   dashboard_churn [--processors N] [--minutes M] [--theme NAME]
//                   [--program PATH] [--seed S]

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "bench/busy_feed.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_file.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/x_resources.hpp"
#include "tests/support/xvfb.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct ChurnOptions {
    int processors = 16;
    int minutes = 30;
    std::string theme = "github-dark";
    std::string program;  // empty: this build's
    unsigned seed = 1;
};

bool parse(int argc, char** argv, ChurnOptions& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--processors") {
            options.processors = std::atoi(value.c_str());
        } else if (name == "--minutes") {
            options.minutes = std::atoi(value.c_str());
        } else if (name == "--theme") {
            options.theme = value;
        } else if (name == "--program") {
            options.program = value;
        } else if (name == "--seed") {
            options.seed = static_cast<unsigned>(std::atol(value.c_str()));
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && options.processors > 0 && options.minutes > 0;
}

// Keeps the busy feed's /proc/stat up to date until `stop`.
void feed_stat(const std::string& path, int processors, const std::atomic<bool>& stop) {
    BusyFeed feed = make_busy_feed(processors);
    auto next = Clock::now();
    while (!stop) {
        advance_busy_feed(feed);
        write_in_place(path, busy_stat_text(feed));
        next += busy_feed_period;
        std::this_thread::sleep_until(next);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ChurnOptions options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--processors N] [--minutes M] [--theme NAME] [--program PATH] "
                     "[--seed S]\n",
                     argv[0]);
        return 2;
    }
    BusyFeed first = make_busy_feed(options.processors);
    advance_busy_feed(first);
    TempFile stat(busy_stat_text(first));
    TempFile online("0-" + std::to_string(options.processors - 1) + "\n");
    std::atomic<bool> stop = false;
    std::thread feeder(feed_stat, std::string(stat.path()), options.processors, std::cref(stop));

    Xvfb server(Xvfb::Screen{2200, 1700, 24, 1});
    Display* display = server.open();
    const BoundFiles bound{{stat.path(), "/proc/stat"},
                           {online.path(), "/sys/devices/system/cpu/online"}};
    DashboardProcess dashboard({"--theme=" + options.theme},
                               {{"DISPLAY", server.display_name()},
                                {"PANELKIT_THEME", std::nullopt},
                                {"PANELKIT_SCALE", std::nullopt},
                                {"PANELKIT_RENDER_MODE", std::nullopt}},
                               ChildSetup{bound, ""}, options.program);
    const Window window = wait_for_window(display, "CPU Dashboard - monitor");
    if (window == 0) {
        std::fprintf(stderr, "no window appeared: %s\n", dashboard.err().c_str());
        stop = true;
        feeder.join();
        return 1;
    }
    std::mt19937 random(options.seed);
    std::uniform_int_distribution<int> width(120, 2000), height(90, 1500);
    int shown_width = 1024, shown_height = 768;
    const auto start = Clock::now();
    auto next_resize = start + 2s, next_sample = start + 1min;
    std::printf("minute rss_kb pixmap_kb pixmaps width height\n");
    for (int minute = 1; minute <= options.minutes && dashboard.running();) {
        const auto now = Clock::now();
        if (now >= next_sample) {
            const auto bytes = client_pixmap_bytes(display, window);
            const auto pixmaps = client_pixmap_count(display, window);
            std::printf("%d %ld %lu %d %d %d\n", minute, status_kilobytes(dashboard.pid(), "VmRSS"),
                        bytes ? *bytes / 1024 : 0, pixmaps.value_or(-1), shown_width, shown_height);
            std::fflush(stdout);
            ++minute;
            next_sample += 1min;
        }
        if (now >= next_resize) {
            shown_width = width(random);
            shown_height = height(random);
            XResizeWindow(display, window, static_cast<unsigned>(shown_width),
                          static_cast<unsigned>(shown_height));
            next_resize += 2s;
        }
        move_pointer(display, window, std::uniform_int_distribution<int>(0, shown_width)(random),
                     std::uniform_int_distribution<int>(0, shown_height)(random));
        std::this_thread::sleep_for(100ms);
    }
    press_key(display, window, XK_Escape);
    const bool ended = dashboard.wait_exit(10s).has_value();
    stop = true;
    feeder.join();
    XCloseDisplay(display);
    return ended ? 0 : 1;
}
