// The real dashboard, themed, resized sixty times to sizes of every shape
// while its figures change: what the server then holds for it stays within
// two and a half frames of its last size, and its window shows what a fresh
// start at that size shows. The files it reads are bound over /proc and
// /sys in a private mount namespace (root only): the test writes the
// figures, then holds them still, so the two windows come to the same
// pixels once the histories have filled with the same figures.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/bound_files.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_file.hpp"
#include "tests/support/wait.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/x_resources.hpp"
#include "tests/support/xvfb.hpp"

using namespace std::chrono_literals;

namespace {

constexpr int processors = 8;

// /proc/stat of `processors` processors whose counters have reached
// `busy` and `idle`, every number of a fixed width so that an overwrite
// never leaves a shorter file.
std::string stat_of(const std::vector<long>& busy, const std::vector<long>& idle) {
    char line[96];
    auto add = [&](std::string& text, const std::string& label, long b, long i) {
        std::snprintf(line, sizeof line, "%-6s %12ld 0 0 %12ld 0 0 0 0 0 0\n", label.c_str(), b, i);
        text += line;
    };
    std::string text;
    long all_busy = 0, all_idle = 0;
    for (int cpu = 0; cpu < processors; ++cpu) all_busy += busy[cpu], all_idle += idle[cpu];
    add(text, "cpu", all_busy, all_idle);
    for (int cpu = 0; cpu < processors; ++cpu)
        add(text, "cpu" + std::to_string(cpu), busy[cpu], idle[cpu]);
    return text + "intr 0\nctxt 0\n";
}

std::string loadavg_of(double load) {
    char text[64];
    std::snprintf(text, sizeof text, "%5.2f %5.2f %5.2f 1/100 4242\n", load, load * 0.8,
                  load * 0.6);
    return text;
}

// The bytes a pixel of a window of the screen's depth takes on the server.
int bytes_per_pixel(Display* display) {
    const int depth = DefaultDepth(display, DefaultScreen(display));
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    XFree(formats);
    return bits / 8;
}

}  // namespace

TEST(ResizeChurn, HoldsAtMostTwoAndAHalfFramesAndDrawsWhatAFreshStartDraws) {
    std::vector<long> busy(processors, 1000), idle(processors, 1000);
    TempFile stat(stat_of(busy, idle));
    TempFile online("0-" + std::to_string(processors - 1) + "\n");
    TempFile loadavg(loadavg_of(1.0));
    TempFile uptime("123456.78 234567.89\n");
    const BoundFiles bound{{stat.path(), "/proc/stat"},
                           {online.path(), "/sys/devices/system/cpu/online"},
                           {loadavg.path(), "/proc/loadavg"},
                           {uptime.path(), "/proc/uptime"}};
    if (auto reason = why_files_cannot_be_bound(bound)) GTEST_SKIP() << *reason;

    // Room for the largest size and, beside the last one, a fresh start.
    Xvfb server(Xvfb::Screen{2200, 1700, 24, 1});
    Display* display = server.open();
    const EnvChanges env{{"DISPLAY", server.display_name()},
                         {"PANELKIT_THEME", std::nullopt},
                         {"PANELKIT_ROUNDED", std::nullopt},
                         {"PANELKIT_RENDER_MODE", std::nullopt},
                         {"PANELKIT_SCALE", std::nullopt}};
    const std::vector<std::string> look{"--theme=github-dark"};
    auto started = [&](const std::string& title, const std::string& geometry) {
        std::vector<std::string> args = look;
        args.insert(args.end(), {"-title", title, "-geometry", geometry});
        return with_short_tick(args);
    };
    DashboardProcess churned(started("Churned", "1024x768+0+0"), env, ChildSetup{bound, ""});
    const Window window = wait_for_window(display, "Churned");
    ASSERT_NE(window, 0u) << churned.err();

    // Sizes of every shape, from below the least layout's to past the
    // default's both ways; the figures change with each, and the load
    // moves the badge's strip through its levels.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> width(150, 1900), height(100, 1300), usage(0, 100);
    const double loads[] = {0.4, 5.5, 11.0, 2.0};
    for (int step = 0; step < 60; ++step) {
        for (int cpu = 0; cpu < processors; ++cpu) {
            const int share = usage(random);
            busy[cpu] += share;
            idle[cpu] += 100 - share;
        }
        stat.overwrite(stat_of(busy, idle));
        loadavg.overwrite(loadavg_of(loads[step % 4]));
        const int w = width(random), h = height(random);
        XResizeWindow(display, window, static_cast<unsigned>(w), static_cast<unsigned>(h));
        move_pointer(display, window, w / 3, h / 2);
        std::this_thread::sleep_for(200ms);  // a frame or two at each size
    }
    // The last size, then figures held still: every later tick shows no use.
    const int final_width = 1100, final_height = 700;
    loadavg.overwrite(loadavg_of(1.0));
    XResizeWindow(display, window, final_width, final_height);
    move_pointer(display, window, 2100, 50);  // beside both windows
    DashboardProcess fresh(started("Fresh", "1100x700+1050+850"), env, ChildSetup{bound, ""});
    const Window fresh_window = wait_for_window(display, "Fresh");
    ASSERT_NE(fresh_window, 0u) << fresh.err();

    const auto final_size = [&](Window shown) {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display, shown, &attributes) &&
               attributes.width == final_width && attributes.height == final_height;
    };
    ASSERT_TRUE(wait_until(5s, [&] { return final_size(window) && final_size(fresh_window); }));
    std::string differences = "never read";
    // Until both histories hold only the figures held still: 120 ticks.
    EXPECT_TRUE(wait_until(120s,
                           [&] {
                               differences = pixel_differences(
                                   pixel_values(display, window, final_width, final_height),
                                   pixel_values(display, fresh_window, final_width, final_height),
                                   final_width);
                               return differences.empty();
                           }))
        << "the churned window differs from a fresh start: " << differences;

    const auto held = client_pixmap_bytes(display, window);
    const auto fresh_held = client_pixmap_bytes(display, fresh_window);
    ASSERT_TRUE(held && fresh_held) << "the server has no X-Resource extension";
    const double frame_bytes = double(final_width) * final_height * bytes_per_pixel(display);
    std::printf("pixmaps after churn %.2f frames (%d), a fresh start %.2f frames (%d)\n",
                *held / frame_bytes, client_pixmap_count(display, window).value_or(-1),
                *fresh_held / frame_bytes, client_pixmap_count(display, fresh_window).value_or(-1));
    EXPECT_LE(*held, 2.5 * frame_bytes);

    for (auto [process, shown] : {std::pair{&churned, window}, std::pair{&fresh, fresh_window}}) {
        press_key(display, shown, XK_Escape);
        EXPECT_EQ(process->wait_exit(10s), 0);
        EXPECT_EQ(process->err(), "");
    }
    XCloseDisplay(display);
}
