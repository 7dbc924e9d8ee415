// The real dashboard reading fixtures in place of /proc/stat and the online
// processor list, in a private mount namespace (root only): a processor
// count that changes during the run and stays changed.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <string>

#include "tests/support/bound_files.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/process.hpp"
#include "tests/support/stat_text.hpp"
#include "tests/support/temp_file.hpp"
#include "tests/support/wait.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"
#include "widgets/core_grid.hpp"
#include "widgets/core_grid_layout.hpp"
#include "widgets/dashboard_layout.hpp"

using namespace std::chrono_literals;

namespace {

const Rgb muted{150, 150, 150};  // the cell outlines without a theme
const Rgb red{210, 40, 30};

CoreGridLayout grid_layout(int cores) {
    XCoreGrid grid = placed_core_grid();
    grid.set_core_count(cores);
    return core_grid_layout(grid, TextMetrics{}, TextMetrics{});
}

// Cells of the layout for `cores` whose four sides are all outlined.
int cells_drawn(const WindowImage& image, const CoreGridLayout& layout) {
    int drawn = 0;
    for (const CoreCell& cell : layout.cells) {
        int middle_x = cell.x + cell.width / 2;
        int middle_y = cell.y + cell.height / 2;
        drawn += image.at(cell.x, middle_y) == muted &&
                 image.at(cell.x + cell.width, middle_y) == muted &&
                 image.at(middle_x, cell.y) == muted &&
                 image.at(middle_x, cell.y + cell.height) == muted;
    }
    return drawn;
}

bool label_is_red(const WindowImage& image, const CoreCell& cell) {
    return image.count(red, cell.label_x, cell.y + 1, cell.box_x + cell.box_width - cell.label_x,
                       cell.box_y - cell.y - 2) > 10;
}

}  // namespace

TEST(ChangingProcessors, TheGridFollowsALastingChangeOfTheProcessorCount) {
    TempFile stat(stat_text(8, 0));
    TempFile online("0-7\n");
    BoundFiles bound{{stat.path(), "/proc/stat"},
                     {online.path(), "/sys/devices/system/cpu/online"}};
    if (auto reason = why_files_cannot_be_bound(bound)) GTEST_SKIP() << *reason;

    Xvfb server;
    Display* display = server.open();
    DashboardProcess dashboard(with_short_tick({}),
                               {{"DISPLAY", server.display_name()},
                                {"PANELKIT_THEME", std::nullopt},
                                {"PANELKIT_ROUNDED", std::nullopt},
                                {"PANELKIT_RENDER_MODE", std::nullopt}},
                               ChildSetup{bound, ""});
    Window window = wait_for_window(display, "CPU Dashboard - monitor");
    ASSERT_NE(window, 0u) << dashboard.err();
    const CoreGridLayout eight = grid_layout(8);
    const CoreGridLayout two = grid_layout(2);
    EXPECT_TRUE(wait_until(5s, [&] {
        return cells_drawn(WindowImage(display, window, 1024, 768), eight) == 8;
    })) << "the eight cells of the start never appeared";

    // Six processors go for good; the two left are fully busy from now on.
    online.rewrite("0-1\n");
    long busy = 0;
    bool followed = wait_until(8s, [&] {
        busy += 100;
        stat.rewrite(stat_text(2, busy));
        WindowImage image(display, window, 1024, 768);
        return cells_drawn(image, two) == 2 && cells_drawn(image, eight) == 0 &&
               label_is_red(image, two.cells[0]) && label_is_red(image, two.cells[1]);
    });
    EXPECT_TRUE(followed) << "the grid did not turn into two busy cells";

    press_key(display, window, XK_Escape);
    EXPECT_EQ(dashboard.wait_exit(5s), 0);
    EXPECT_EQ(dashboard.err(), "");
    XCloseDisplay(display);
}
