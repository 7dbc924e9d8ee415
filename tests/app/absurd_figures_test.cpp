// The real dashboard over 1024 processors and load figures of 1e300, laid
// over /proc and /sys in a private mount namespace (root only): what the
// widgets make of them stays inside their rectangles, so everything outside
// the widgets and their cards' shadows, the gaps between them included,
// stays the window's background.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "kit/look.hpp"
#include "kit/style_setup.hpp"
#include "kit/theme_colors.hpp"
#include "tests/support/bound_files.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/process.hpp"
#include "tests/support/selected_look.hpp"
#include "tests/support/stat_text.hpp"
#include "tests/support/style_registry.hpp"
#include "tests/support/temp_file.hpp"
#include "tests/support/wait.hpp"
#include "tests/support/widget_bounds.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"
#include "widgets/core_grid_forms.hpp"
#include "widgets/core_grid_layout.hpp"

using namespace std::chrono_literals;

namespace {

constexpr int processors = 1024;
constexpr int window_width = 1024;
constexpr int window_height = 768;

// The last of the 1024 tiles, drawn last of the grid, in the fonts of the
// style.
CoreCell last_cell(Display* display, const Style& style) {
    XCoreGrid grid = placed_core_grid();
    grid.display = display;
    grid.set_core_count(processors);
    const CoreGridGeometry geometry = fitted_core_grid_geometry(grid, widget_fonts(grid, style));
    return core_grid_layout(grid, geometry, TextMetrics{}, TextMetrics{}).cells.back();
}

bool is_level_colour(Rgb rgb) {
    return rgb == level_color(0) || rgb == level_color(50) || rgb == level_color(80);
}

// Runs the dashboard with the theme (or none) over the absurd figures and
// checks its first whole frame.
void check_first_whole_frame(const char* theme_name, const BoundFiles& bound) {
    // The look and styles the dashboard will have, for its cards' shadows.
    const Theme* theme = theme_name != nullptr ? find_theme(theme_name) : nullptr;
    const SelectedLook selected(theme);
    const Rgb background = theme != nullptr ? to_rgb(theme->background) : Rgb{255, 255, 255};
    const Rgb muted = theme != nullptr ? to_rgb(theme->muted) : Rgb{150, 150, 150};

    Xvfb server;
    Display* display = server.open();
    EnvChanges env{{"DISPLAY", server.display_name()},
                   {"PANELKIT_THEME",
                    theme_name != nullptr ? std::optional<std::string>(theme_name) : std::nullopt},
                   {"PANELKIT_ROUNDED", std::nullopt},
                   {"PANELKIT_RENDER_MODE", std::nullopt}};
    DashboardProcess dashboard(with_short_tick({}), env, ChildSetup{bound, ""});
    Window window = wait_for_window(display, "CPU Dashboard - monitor");
    ASSERT_NE(window, 0u) << dashboard.err();
    const StyleRegistry styles = make_style_registry(display, window);
    const std::vector<PixelBox> bounds = dashboard_bounds(styles.styles[styles.default_index]);

    // A read may fall into a frame: the graph's plot outline, drawn last,
    // and the grid's last cell show one that is whole. Outside the
    // widgets every read must be the background, whole frame or not.
    const CoreCell cell = last_cell(display, styles.styles[styles.default_index]);
    StrayPixels stray;
    bool whole = false;
    wait_until(10s, [&] {
        const WindowImage image(display, window, window_width, window_height);
        stray = stray_pixels(image, window_width, window_height, bounds, background);
        whole = image.at(1000, 700) == muted &&
                is_level_colour(image.at(cell.x, cell.y + cell.height - 1));
        return stray.count > 0 || whole;
    });
    EXPECT_TRUE(whole) << "no whole frame of 1024 cells appeared";
    EXPECT_EQ(stray.count, 0) << stray;

    press_key(display, window, XK_Escape);
    EXPECT_EQ(dashboard.wait_exit(5s), 0);
    EXPECT_EQ(dashboard.err(), "");
    close_display(display);
}

void check_gaps(const char* theme_name) {
    TempFile stat(stat_text(processors, 500));
    TempFile online("0-" + std::to_string(processors - 1) + "\n");
    TempFile loadavg("1e300 1e300 1e300 1/1024 4242\n");
    TempFile uptime("1e300 1e300\n");
    BoundFiles bound{{stat.path(), "/proc/stat"},
                     {online.path(), "/sys/devices/system/cpu/online"},
                     {loadavg.path(), "/proc/loadavg"},
                     {uptime.path(), "/proc/uptime"}};
    if (auto reason = why_files_cannot_be_bound(bound)) GTEST_SKIP() << *reason;
    check_first_whole_frame(theme_name, bound);
}

}  // namespace

TEST(AbsurdFigures, TheGapsBetweenTheWidgetsStayTheBackgroundInThePlainLook) {
    check_gaps(nullptr);
}

TEST(AbsurdFigures, TheGapsBetweenTheWidgetsStayTheBackgroundOnCards) {
    check_gaps("github-dark");
}
