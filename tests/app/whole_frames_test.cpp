// Another client reading the dashboard's window while it draws, as a screen
// shows it: a panel never shows the bare window background, which would be
// a frame caught between clearing the window and painting the panel.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <string>

#include "app/dashboard_widgets.hpp"
#include "options/themes.hpp"
#include "tests/support/process.hpp"
#include "tests/support/wait.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"
#include "widgets/dashboard_layout.hpp"

using namespace std::chrono_literals;

namespace {

// A point just inside the top of each panel, above its texts, where a
// finished frame shows the top of the panel's gradient (further down, a
// card's gradient may pass through the background's colour).
struct Probe {
    int x, y;
};

Probe probe(const WidgetRect& rect) {
    return Probe{(rect.x1 + rect.x2) / 2, rect.y1 + 2};
}

class WholeFrames : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(WholeFrames, APanelNeverShowsTheBareBackground) {
    const Theme* theme = find_theme(GetParam());
    ASSERT_NE(theme, nullptr);
    const Rgb background{theme->background.red, theme->background.green, theme->background.blue};
    const Probe probes[] = {probe(load_badge_needs.place), probe(usage_bar_needs.place),
                            probe(core_grid_needs.place), probe(arc_gauge_needs.place),
                            probe(history_graph_needs.place)};

    Xvfb server;
    Display* display = server.open();
    DashboardProcess dashboard(with_short_tick({"--theme=" + std::string(GetParam())}),
                               {{"DISPLAY", server.display_name()},
                                {"PANELKIT_THEME", std::nullopt},
                                {"PANELKIT_ROUNDED", std::nullopt},
                                {"PANELKIT_RENDER_MODE", std::nullopt}});
    Window window = wait_for_window(display, "CPU Dashboard - monitor");
    ASSERT_NE(window, 0u) << dashboard.err();

    // Wait for the first frame, then read the probes one pixel at a time for
    // a second, across ten frames.
    wait_until(
        5s, [&] { return pixel_rgb(display, window, probes[0].x, probes[0].y) != background; },
        1ms);
    int samples = 0, bare = 0;
    auto end = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < end) {
        for (const Probe& p : probes) {
            bare += pixel_rgb(display, window, p.x, p.y) == background;
            ++samples;
        }
    }
    EXPECT_GT(samples, 1000);
    EXPECT_EQ(bare, 0) << "of " << samples << " reads";

    press_key(display, window, XK_Escape);
    EXPECT_EQ(dashboard.wait_exit(5s), 0);
    XCloseDisplay(display);
}

INSTANTIATE_TEST_SUITE_P(EveryTheme, WholeFrames,
                         ::testing::Values("github-dark", "one-dark", "dracula", "monokai",
                                           "tokyo-night", "catppuccin-mocha", "nord",
                                           "solarized-dark", "gruvbox-dark", "github-light",
                                           "catppuccin-latte", "solarized-light"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });
