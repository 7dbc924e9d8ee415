// The real dashboard over many processors, reading fixtures in place of
// /proc/stat and the online processor list in a private mount namespace
// (root only), its window read back: the grid's numbered cells, or its
// tiles in the colours of their cores' levels and within the grid, the
// title line's summary, and the core under the pointer named there.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kit/fonts.hpp"
#include "kit/style_setup.hpp"
#include "tests/support/bound_files.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_file.hpp"
#include "tests/support/wait.hpp"
#include "tests/support/widget_bounds.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"
#include "widgets/core_grid_forms.hpp"

using namespace std::chrono_literals;

namespace {

constexpr int window_width = 1024;
constexpr int window_height = 768;
const Rgb white{255, 255, 255};
const Rgb text_rgb{20, 20, 20};  // the default style's text
const Rgb track{225, 225, 225};  // the grid colour without a theme

// The busy share of each core: green, amber and red in turn.
int busy_percent(int core) {
    static const int shares[] = {10, 60, 90};
    return shares[core % 3];
}

// Counters that advance by `step` ticks per core, each core busy for its
// share of them; `base` holds each core's counters to start from, nine per
// line as the kernel writes them.
class MovingStat {
  public:
    MovingStat(std::vector<std::vector<long long>> base) : cores_(std::move(base)) {}

    std::string advanced(long long step) {
        ++steps_;
        std::ostringstream text;
        std::vector<long long> total(9, 0);
        std::ostringstream lines;
        for (size_t core = 0; core < cores_.size(); ++core) {
            std::vector<long long> counters = cores_[core];
            counters[0] += steps_ * step * busy_percent(static_cast<int>(core)) / 100;
            counters[3] += steps_ * step * (100 - busy_percent(static_cast<int>(core))) / 100;
            lines << "cpu" << core;
            for (size_t i = 0; i < counters.size(); ++i) {
                lines << ' ' << counters[i];
                total[i] += counters[i];
            }
            lines << '\n';
        }
        text << "cpu ";
        for (long long value : total) text << ' ' << value;
        text << '\n' << lines.str() << "intr 0\nctxt 0\n";
        return text.str();
    }

    size_t cores() const { return cores_.size(); }

  private:
    std::vector<std::vector<long long>> cores_;
    long long steps_ = 0;
};

MovingStat idle_machine(int cores) {
    return MovingStat(std::vector<std::vector<long long>>(cores, std::vector<long long>(9, 0)));
}

// The processor lines of a real /proc/stat, as the counters to start from.
MovingStat real_machine(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::vector<long long>> cores;
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("cpu", 0) != 0 || line.rfind("cpu ", 0) == 0) continue;
        std::istringstream fields(line.substr(line.find(' ')));
        std::vector<long long> counters(9, 0);
        for (long long& value : counters) fields >> value;
        cores.push_back(counters);
    }
    return MovingStat(cores);
}

// The grid as the dashboard draws it at the default size, with the values
// the fixture gives its cores, laid out with this connection's fonts.
struct ExpectedGrid {
    XCoreGrid grid;
    CoreGridGeometry geometry;
    CoreGridLayout layout;
};

ExpectedGrid expected_grid(Display* display, int cores, int pointed = -1) {
    ExpectedGrid expected{placed_core_grid(), {}, {}};
    XCoreGrid& grid = expected.grid;
    grid.display = display;
    grid.set_core_count(cores);
    for (int core = 0; core < cores; ++core) grid.core_value[core] = busy_percent(core);
    grid.pointed_core = pointed;
    const FontSource fonts = [display](int size, bool bold) -> const XFontStruct* {
        return fixed_font(display, size, bold);
    };
    expected.geometry = fitted_core_grid_geometry(grid, fonts);
    const TitleLine line = fitted_title_line(grid, expected.geometry, fonts);
    expected.layout = core_grid_layout(
        grid, expected.geometry, text_metrics(fixed_font(display, line.size, true)),
        text_metrics(fixed_font(display, expected.geometry.label_size, true)));
    return expected;
}

// Whether the title band of the window shows exactly the ink of `line`
// drawn in the title font where the grid draws its title.
bool title_reads(Display* display, const WindowImage& image, const ExpectedGrid& expected,
                 const std::string& line) {
    const XCoreGrid& grid = expected.grid;
    const FontSource fonts = [display](int size, bool bold) -> const XFontStruct* {
        return fixed_font(display, size, bold);
    };
    const int size = title_line_size(grid, expected.geometry, line, fonts);
    const XFontStruct* font = fixed_font(display, size, true);
    if (size == 0 || font == nullptr) return false;
    const int band_height = expected.geometry.header_height;
    const int band_width = grid.x2 - grid.x1 - 2;
    const int screen = DefaultScreen(display);
    Pixmap reference = XCreatePixmap(display, RootWindow(display, screen), band_width, band_height,
                                     DefaultDepth(display, screen));
    GC gc = XCreateGC(display, reference, 0, nullptr);
    XSetForeground(display, gc, WhitePixel(display, screen));
    XFillRectangle(display, reference, gc, 0, 0, band_width, band_height);
    XSetForeground(display, gc, BlackPixel(display, screen));
    XSetFont(display, gc, font->fid);
    XDrawString(display, reference, gc, expected.layout.title_x - grid.x1 - 1,
                expected.layout.title_baseline - grid.y1 - 1, line.data(),
                static_cast<int>(line.size()));
    XSync(display, False);
    const WindowImage ink(display, reference, band_width, band_height);
    bool same = true;
    for (int y = 0; y < band_height && same; ++y)
        for (int x = 0; x < band_width && same; ++x)
            same =
                (ink.at(x, y) != white) == (image.at(grid.x1 + 1 + x, grid.y1 + 1 + y) == text_rgb);
    XFreeGC(display, gc);
    XFreePixmap(display, reference);
    return same;
}

// Every tile in its core's level colour at its bottom row, filled up to its
// core's share (a fifth of the way down, a tile at 90 % is filled, one at
// 60 % or 10 % not).
std::string wrong_tiles(const WindowImage& image, const ExpectedGrid& expected) {
    std::string wrong;
    for (size_t core = 0; core < expected.layout.cells.size(); ++core) {
        const CoreCell& tile = expected.layout.cells[core];
        const int middle = tile.x + tile.width / 2;
        const Rgb bottom = image.at(middle, tile.y + tile.height - 1);
        const Rgb top = image.at(middle, tile.y + tile.height / 5);
        const bool busy = busy_percent(static_cast<int>(core)) == 90;
        if (!(bottom == tile.level) || !(top == (busy ? tile.level : track)))
            wrong += " C" + std::to_string(core);
    }
    return wrong;
}

// Every numbered cell with its number in its level's colour above its bar,
// the bar filled in that colour from its left, its track showing at its
// right (no core is at 100 %).
std::string wrong_numbered_cells(const WindowImage& image, const ExpectedGrid& expected) {
    std::string wrong;
    for (size_t core = 0; core < expected.layout.cells.size(); ++core) {
        const CoreCell& cell = expected.layout.cells[core];
        const int middle = cell.track.y + cell.track.height / 2;
        bool number = false;
        for (int y = cell.y + 1; y < cell.track.y && !number; ++y)
            for (int x = cell.x + 1; x < cell.x + cell.width && !number; ++x)
                number = image.at(x, y) == cell.level;
        if (!number || !(image.at(cell.fill.x, middle) == cell.level) ||
            !(image.at(cell.track.x + cell.track.width - 1, middle) == track))
            wrong += " C" + std::to_string(core);
    }
    return wrong;
}

// Pixels of the grid's colours in the grid's rectangle but outside the
// area its tiles may cover.
int pixels_outside_the_tiles(const WindowImage& image, const ExpectedGrid& expected) {
    const XCoreGrid& grid = expected.grid;
    const int top = grid.y1 + expected.geometry.header_height;
    const int left = grid.x1 + 4, right = grid.x2 - 8, bottom = grid.y2 - 8;
    int found = 0;
    for (int y = top; y < grid.y2; ++y) {
        for (int x = grid.x1; x < grid.x2; ++x) {
            if (x >= left && x < right && y >= top + 4 && y < bottom) continue;
            const Rgb rgb = image.at(x, y);
            found += rgb == track || rgb == level_color(0) || rgb == level_color(50) ||
                     rgb == level_color(80);
        }
    }
    return found;
}

struct Run {
    Display* display;
    Window window;
};

// Runs the dashboard over the moving counters, the plain look, and hands
// its window to the check once the first whole frame of the grid is there.
void run_over(MovingStat stat_source,
              const std::function<void(const Run&, TempFile&, MovingStat&)>& check) {
    const int cores = static_cast<int>(stat_source.cores());
    TempFile stat(stat_source.advanced(100));
    TempFile online("0-" + std::to_string(cores - 1) + "\n");
    BoundFiles bound{{stat.path(), "/proc/stat"},
                     {online.path(), "/sys/devices/system/cpu/online"}};
    if (auto reason = why_files_cannot_be_bound(bound)) GTEST_SKIP() << *reason;

    Xvfb server;
    Display* display = server.open();
    DashboardProcess dashboard(with_short_tick({}),
                               {{"DISPLAY", server.display_name()},
                                {"PANELKIT_THEME", std::nullopt},
                                {"PANELKIT_ROUNDED", std::nullopt},
                                {"PANELKIT_SCALE", "1"},
                                {"PANELKIT_RENDER_MODE", std::nullopt}},
                               ChildSetup{bound, ""});
    Window window = wait_for_window(display, "CPU Dashboard - monitor");
    ASSERT_NE(window, 0u) << dashboard.err();
    check(Run{display, window}, stat, stat_source);
    press_key(display, window, XK_Escape);
    EXPECT_EQ(dashboard.wait_exit(5s), 0);
    EXPECT_EQ(dashboard.err(), "");
    close_display(display);
}

// Waits, advancing the counters more often than the ticks come, until the window passes
// the test. The counters only grow, so the file is overwritten in one write
// and never read half-written.
bool shows(const Run& run, TempFile& stat, MovingStat& source,
           const std::function<bool(const WindowImage&)>& test) {
    auto advanced_at = std::chrono::steady_clock::now() - 1s;
    return wait_until(12s, [&] {
        if (std::chrono::steady_clock::now() - advanced_at >= 50ms) {
            stat.overwrite(source.advanced(100));
            advanced_at = std::chrono::steady_clock::now();
        }
        const WindowImage image(run.display, run.window, window_width, window_height);
        return test(image);
    });
}

// The pointer over a core's cell names that core in the title line.
void expect_pointer_names(const Run& run, TempFile& stat, MovingStat& moving,
                          const ExpectedGrid& expected, size_t core) {
    const CoreCell& cell = expected.layout.cells[core];
    move_pointer(run.display, run.window, cell.x + cell.width / 2, cell.y + cell.height / 2);
    // The fixture's busy time is all user time.
    const std::string busy = std::to_string(busy_percent(static_cast<int>(core)));
    const std::string named = "CPU cores \xB7 C" + std::to_string(core) + "  " + busy + "%  user " +
                              busy + " sys 0 iowait 0 steal 0";
    EXPECT_TRUE(shows(
        run, stat, moving,
        [&](const WindowImage& image) { return title_reads(run.display, image, expected, named); }))
        << "the title line does not read \"" << named << '"';
}

void check_tiles_and_summary(MovingStat source) {
    const int cores = static_cast<int>(source.cores());
    run_over(std::move(source), [&](const Run& run, TempFile& stat, MovingStat& moving) {
        const ExpectedGrid expected = expected_grid(run.display, cores);
        ASSERT_EQ(expected.geometry.form, CellForm::tile);
        int over_80 = 0, from_50 = 0;
        for (int core = 0; core < cores; ++core) {
            over_80 += busy_percent(core) >= 80;
            from_50 += busy_percent(core) >= 50 && busy_percent(core) < 80;
        }
        const std::string summary = std::to_string(cores) + " cores: " + std::to_string(over_80) +
                                    " over 80 %, " + std::to_string(from_50) + " more over 50 %";
        std::string wrong = "no frame";
        int outside = -1;
        const bool drawn = shows(run, stat, moving, [&](const WindowImage& image) {
            wrong = wrong_tiles(image, expected);
            outside = pixels_outside_the_tiles(image, expected);
            return wrong.empty() && title_reads(run.display, image, expected, summary);
        });
        EXPECT_TRUE(drawn) << "tiles in the wrong colour:" << wrong << "; or the title is not \""
                           << summary << '"';
        EXPECT_EQ(outside, 0) << "grid pixels outside the tiles' area";

        // The pointer over a tile names its core and its split by kind; leaving the window brings
        // the summary back.
        expect_pointer_names(run, stat, moving, expected, static_cast<size_t>(cores) * 2 / 3 + 1);
        move_pointer(run.display, run.window, -50, -50);
        EXPECT_TRUE(shows(run, stat, moving, [&](const WindowImage& image) {
            return title_reads(run.display, image, expected, summary);
        })) << "the summary did not come back";
    });
}

// Where the cores' numbers fit, each cell carries its number over a bar,
// every eighth core in one column where the shape allows, and the pointer
// still names its core.
void check_numbered_cells(MovingStat source) {
    const int cores = static_cast<int>(source.cores());
    run_over(std::move(source), [&](const Run& run, TempFile& stat, MovingStat& moving) {
        const ExpectedGrid expected = expected_grid(run.display, cores);
        ASSERT_EQ(expected.geometry.form, CellForm::number_bar);
        if (cores == 128) {
            EXPECT_EQ(expected.geometry.shape.columns, 16);
        }
        std::string wrong = "no frame";
        const bool drawn = shows(run, stat, moving, [&](const WindowImage& image) {
            wrong = wrong_numbered_cells(image, expected);
            return wrong.empty() && title_reads(run.display, image, expected, "CPU cores");
        });
        EXPECT_TRUE(drawn) << "cells without their number or bar:" << wrong;
        expect_pointer_names(run, stat, moving, expected, static_cast<size_t>(cores) - 1);
    });
}

}  // namespace

TEST(ManyProcessors, NumberedCellsShowEachCoresNumberAndLevel) {
    for (int cores : {128, 256}) {
        SCOPED_TRACE(std::to_string(cores) + " processors");
        check_numbered_cells(idle_machine(cores));
    }
}

TEST(ManyProcessors, TilesShowEachCoresLevelAndTheTitleLineCountsThem) {
    for (int cores : {1024}) {
        SCOPED_TRACE(std::to_string(cores) + " processors");
        check_tiles_and_summary(idle_machine(cores));
    }
}

TEST(ManyProcessors, ARealFourHundredAndEightyProcessorMachine) {
    check_tiles_and_summary(real_machine(std::string(TEST_FIXTURES) + "/stat/480_cores_real"));
}
