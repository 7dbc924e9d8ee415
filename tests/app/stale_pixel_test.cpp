// The first frame of the running dashboard, which stays on the window while
// nothing changes: with /proc/stat unreadable (root only, in a private mount
// namespace) the CPU widgets never change, so what the first frame drew is
// what the window shows for good. The end of the first cell's centre line
// must show as in every later frame: the panel past its last point, not
// the grid's colour a fresh GC's zero line width would leave there.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "tests/support/bound_files.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_file.hpp"
#include "tests/support/wait.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

using namespace std::chrono_literals;

namespace {

struct FirstFrameCase {
    const char* theme;  // empty: none
    const char* mode;
};

void PrintTo(const FirstFrameCase& c, std::ostream* out) {
    *out << (*c.theme ? c.theme : "plain") << ", " << c.mode;
}

class FirstFrame : public testing::TestWithParam<FirstFrameCase> {};

}  // namespace

TEST_P(FirstFrame, EndsTheCentreLinesAsEveryLaterFrameDoes) {
    TempFile stat("");
    TempFile online("0-7\n");
    BoundFiles bound{{stat.path(), "/proc/stat"},
                     {online.path(), "/sys/devices/system/cpu/online"}};
    if (auto reason = why_files_cannot_be_bound(bound)) GTEST_SKIP() << *reason;
    // With eight cells, the first one's centre line ends at (170, 215).
    const FirstFrameCase& c = GetParam();
    Xvfb server;
    Display* display = server.open();
    DashboardProcess dashboard(with_short_tick({}),
                               {{"DISPLAY", server.display_name()},
                                {"PANELKIT_THEME", std::string(c.theme)},
                                {"PANELKIT_ROUNDED", std::nullopt},
                                {"PANELKIT_RENDER_MODE", std::string(c.mode)}},
                               ChildSetup{bound, ""});
    Window window = wait_for_window(display, "CPU Dashboard - monitor");
    ASSERT_NE(window, 0u) << dashboard.err();
    // Past the line's end, in the same row, the panel shows.
    auto panel_at_the_end = [&] {
        WindowImage image(display, window, 1024, 768);
        return image.at(170, 215) == image.at(172, 215) && image.at(160, 215) != image.at(172, 215);
    };
    EXPECT_TRUE(wait_until(3s, panel_at_the_end));
    std::this_thread::sleep_for(300ms);  // ticks that draw nothing new
    EXPECT_TRUE(panel_at_the_end());
    press_key(display, window, XK_Escape);
    EXPECT_EQ(dashboard.wait_exit(10s), 0);
    XCloseDisplay(display);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, FirstFrame,
    testing::Values(FirstFrameCase{"", "immediate"}, FirstFrameCase{"", "dirty"},
                    FirstFrameCase{"", "retained"}, FirstFrameCase{"github-dark", "immediate"},
                    FirstFrameCase{"github-dark", "dirty"},
                    FirstFrameCase{"github-dark", "retained"},
                    FirstFrameCase{"solarized-light", "immediate"},
                    FirstFrameCase{"solarized-light", "dirty"},
                    FirstFrameCase{"solarized-light", "retained"}),
    [](const testing::TestParamInfo<FirstFrameCase>& info) {
        std::string name =
            std::string(*info.param.theme ? info.param.theme : "plain") + "_" + info.param.mode;
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });
