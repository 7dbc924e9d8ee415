// The dashboard's frames as the redraw composes them (in a pixmap, the
// cards copied from the card layer, only the widgets that changed drawn
// again) against the frames of drawing every widget straight into a cleared
// window, cards read back and blended there: every pixel the same, in every
// look, over a run of frames.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>

#include <ostream>
#include <string>
#include <vector>

#include "kit/look.hpp"
#include "options/render_mode.hpp"
#include "options/themes.hpp"
#include "present/back_buffer.hpp"
#include "present/frame.hpp"
#include "tests/support/dashboard_scene.hpp"
#include "tests/support/selected_look.hpp"
#include "tests/support/whole_widget.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

namespace {

constexpr int width = 1024;
constexpr int height = 768;

struct DashboardLook {
    const char* theme;  // null: no theme
    bool rounding_vetoed;
};

std::string look_name(const DashboardLook& look) {
    std::string name = look.theme != nullptr ? look.theme : "no theme";
    return look.rounding_vetoed ? name + ", PANELKIT_ROUNDED=off" : name;
}

void PrintTo(const DashboardLook& look, std::ostream* out) {
    *out << look_name(look);
}

// The look selected for one test, as start-up selects it.
struct LookOfTest : SelectedLook {
    explicit LookOfTest(const DashboardLook& look, double scale = 1.0)
        : SelectedLook(look.theme != nullptr ? find_theme(look.theme) : nullptr,
                       look.rounding_vetoed, scale) {
        render_mode() = RenderMode::retained;
    }
};

// The dashboard's widgets with figures over the whole range, after a minute
// of samples, in a window of the given size at the given scale, in the look
// selected.
struct Scene : DashboardScene {
    explicit Scene(Display* connection, WindowSize size = default_window_size, double scale = 1.0,
                   int processors = 8, int busy_every = 1)
        : DashboardScene(connection, current_theme, 101, 60, size, scale, processors, busy_every) {}

    // Every widget drawn into the cleared window itself.
    void draw_straight() {
        XClearWindow(display, window);
        draw_whole(widgets.load_badge);
        draw_whole(widgets.usage_bar);
        draw_whole(widgets.core_grid);
        draw_whole(widgets.arc_gauge);
        draw_whole(widgets.history_graph);
        XSync(display, False);
    }

    // A redraw of the dashboard on another window, which keeps its frame
    // from one redraw to the next.
    void draw_composed(Dashboard& dashboard) {
        redraw(dashboard);
        XSync(display, False);
    }

    // The frame drawn both ways: where the composed one, on the dashboard's
    // window, differs from the one drawn straight.
    std::string differences_both_ways(Dashboard& dashboard) {
        draw_straight();
        draw_composed(dashboard);
        const int w = shown.width, h = shown.height;
        return pixel_differences(pixel_values(display, window, w, h),
                                 pixel_values(display, dashboard.window, w, h), w);
    }
};

// The frames a run goes through: the first, a tick, a tick on which the
// badge's level turns red (a new level strip), one on which nothing changed.
void compare_both_ways(Display* display, const DashboardLook& look,
                       WindowSize size = default_window_size, double scale = 1.0) {
    const LookOfTest selected(look, scale);
    Scene scene(display, size, scale);
    const int width = size.width, height = size.height;
    Window composed = mapped_window(display, scene.background, width + 16, 0, width, height);
    Dashboard on_composed = scene.dashboard_on(composed);
    struct Step {
        const char* what;
        void (*change)(Scene&);
    };
    const Step steps[] = {
        {"first frame", [](Scene&) {}},
        {"tick", [](Scene& s) { s.tick(); }},
        {"level turns red",
         [](Scene& s) {
             s.tick();
             s.set_load(3.5);
         }},
        {"nothing changed", [](Scene&) {}},
    };
    for (const Step& step : steps) {
        step.change(scene);
        EXPECT_EQ(scene.differences_both_ways(on_composed), "")
            << look_name(look) << ", " << step.what;
    }
}

// Thirty frames of a run, each compared: ticks with jagged figures, with a
// jitter of a few percent and with every core idle (whose lines stop
// changing), the badge's level moving between colours, a load going from 0
// to -0 (which prints as "-0.00") and frames in which nothing changed.
void compare_a_run(Display* display, const DashboardLook& look, WindowSize size, double scale,
                   int processors = 8, int busy_every = 1) {
    const LookOfTest selected(look, scale);
    Scene scene(display, size, scale, processors, busy_every);
    Window composed =
        mapped_window(display, scene.background, size.width + 16, 0, size.width, size.height);
    Dashboard on_composed = scene.dashboard_on(composed);
    const int spreads[] = {101, 5, 1};
    const double loads[] = {0.42, 0.9, 3.5, 0.0, -0.0, 0.0};
    for (int step = 0; step < 30; ++step) {
        if (step % 7 != 6) {
            scene.spread = spreads[(step / 5) % 3];
            scene.tick();
        }
        if (step % 4 == 3) scene.set_load(loads[(step / 4) % 6]);
        EXPECT_EQ(scene.differences_both_ways(on_composed), "")
            << look_name(look) << ", step " << step;
    }
}

Xvfb& wide_server() {
    static Xvfb server(Xvfb::Screen{2 * width + 16, height, 24, 1});
    return server;
}

class EveryLook : public ::testing::TestWithParam<DashboardLook> {};

}  // namespace

TEST_P(EveryLook, DrawsTheSamePixelsAsDrawingStraightIntoTheWindow) {
    Xvfb& server = wide_server();
    Display* display = server.open();
    compare_both_ways(display, GetParam());
    close_display(display);
}

INSTANTIATE_TEST_SUITE_P(
    ComposedFrames, EveryLook,
    ::testing::Values(DashboardLook{nullptr, false}, DashboardLook{"github-dark", false},
                      DashboardLook{"one-dark", false}, DashboardLook{"dracula", false},
                      DashboardLook{"monokai", false}, DashboardLook{"tokyo-night", false},
                      DashboardLook{"catppuccin-mocha", false}, DashboardLook{"nord", false},
                      DashboardLook{"solarized-dark", false}, DashboardLook{"gruvbox-dark", false},
                      DashboardLook{"github-light", false},
                      DashboardLook{"catppuccin-latte", false},
                      DashboardLook{"solarized-light", false}, DashboardLook{"github-dark", true},
                      DashboardLook{"github-light", true}),
    [](const ::testing::TestParamInfo<DashboardLook>& info) {
        std::string name = info.param.theme != nullptr ? info.param.theme : "plain";
        if (info.param.rounding_vetoed) name += "_rounding_off";
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });

namespace {

// A window's size and scale, its look, and its processors.
struct SizedCase {
    WindowSize size;
    double scale;
    DashboardLook look;
    int processors = 8;
    int busy_every = 1;
};

void PrintTo(const SizedCase& c, std::ostream* out) {
    *out << c.size.width << " x " << c.size.height << " at scale " << c.scale << ", "
         << look_name(c.look) << ", " << c.processors << " processors";
}

std::string sized_case_name(const ::testing::TestParamInfo<SizedCase>& info) {
    const SizedCase& c = info.param;
    char scale[16];
    std::snprintf(scale, sizeof scale, "%g", c.scale);
    std::string name = std::to_string(c.size.width) + "x" + std::to_string(c.size.height) +
                       "_scale_" + scale + "_" + (c.look.theme != nullptr ? c.look.theme : "plain");
    if (c.look.rounding_vetoed) name += "_rounding_off";
    if (c.processors != 8)
        name.append("_").append(std::to_string(c.processors)).append("_processors");
    for (char& ch : name)
        if (ch == '-' || ch == '.') ch = '_';
    return name;
}

class AtOtherSizes : public ::testing::TestWithParam<SizedCase> {};
class ARunOfFrames : public ::testing::TestWithParam<SizedCase> {};

}  // namespace

// Other sizes and scales: stretched, tall, HiDPI and a fractional scale.
TEST_P(AtOtherSizes, DrawTheSamePixels) {
    const SizedCase& c = GetParam();
    Xvfb server(Xvfb::Screen{2 * c.size.width + 16, c.size.height, 24, 1});
    Display* display = server.open();
    compare_both_ways(display, c.look, c.size, c.scale);
    close_display(display);
}

INSTANTIATE_TEST_SUITE_P(ComposedFrames, AtOtherSizes,
                         ::testing::Values(SizedCase{{1600, 600}, 1.0, {"github-dark", false}},
                                           SizedCase{{634, 1000}, 1.0, {nullptr, false}},
                                           SizedCase{{2048, 1536}, 2.0, {"github-dark", false}},
                                           SizedCase{{2048, 1536}, 2.0, {nullptr, false}},
                                           SizedCase{{1536, 1152}, 1.5, {"github-light", false}},
                                           SizedCase{{1200, 900}, 1.5, {"nord", true}}),
                         sized_case_name);

// Frames drawn in part, where the figures changed, are the frames drawn
// whole. With many processors the cells are small and overlap their
// neighbours (labels run over, sparklines reach into the row below): a cell
// whose figures did not change is drawn again where a busy neighbour's
// changes reach it.
TEST_P(ARunOfFrames, DrawsTheSamePixels) {
    const SizedCase& c = GetParam();
    Xvfb server(Xvfb::Screen{2 * c.size.width + 16, c.size.height, 24, 1});
    Display* display = server.open();
    compare_a_run(display, c.look, c.size, c.scale, c.processors, c.busy_every);
    close_display(display);
}

INSTANTIATE_TEST_SUITE_P(ComposedFrames, ARunOfFrames,
                         ::testing::Values(SizedCase{{1024, 768}, 1.0, {nullptr, false}},
                                           SizedCase{{1024, 768}, 1.0, {"github-dark", false}},
                                           SizedCase{{1024, 768}, 1.0, {"github-light", true}},
                                           SizedCase{{1600, 600}, 1.0, {"solarized-light", false}},
                                           SizedCase{{2048, 1536}, 2.0, {"github-dark", false}},
                                           SizedCase{
                                               {1024, 768}, 1.0, {"github-dark", false}, 1024, 8},
                                           SizedCase{{1024, 768}, 1.0, {nullptr, false}, 256, 3}),
                         sized_case_name);

// -0 compares equal to 0 but prints as "-0.00": the figures drawn are what
// counts, so the badge is drawn again.
TEST(ComposedFrames, ALoadOfMinusZeroIsDrawn) {
    Xvfb& server = wide_server();
    Display* display = server.open();
    const LookOfTest selected(DashboardLook{nullptr, false});
    Scene scene(display);
    Window composed = mapped_window(display, scene.background, width + 16, 0);
    Dashboard on_composed = scene.dashboard_on(composed);
    for (double load : {0.0, -0.0}) {
        scene.set_load(load);
        EXPECT_EQ(scene.differences_both_ways(on_composed), "") << "load " << load;
    }
    close_display(display);
}

TEST(ComposedFrames, OnASixteenBitScreenDrawTheSamePixels) {
    Xvfb server(Xvfb::Screen{2 * width + 16, height, 16, 1});
    Display* display = server.open();
    compare_both_ways(display, DashboardLook{"github-dark", false});
    close_display(display);
}

// A window that reaches past the screen's edge cannot be read back there,
// which straight drawing answers with an opaque stand-in for its cards; the
// composed frame never reads the window, so what shows of it is the frame
// a screen large enough for the window shows.
TEST(ComposedFrames, OnAScreenSmallerThanTheWindowShowTheSameFrame) {
    constexpr int visible_width = 700, visible_height = 500;
    auto composed_frame = [&](Xvfb::Screen screen, int x, int y) {
        Xvfb server(screen);
        Display* display = server.open();
        const LookOfTest selected(DashboardLook{"github-dark", false});
        Scene scene(display);
        Window window = mapped_window(display, scene.background, x, y);
        Dashboard on_window = scene.dashboard_on(window);
        scene.draw_composed(on_window);
        std::vector<unsigned long> pixels =
            pixel_values(display, window, visible_width, visible_height);
        close_display(display);
        return pixels;
    };
    std::vector<unsigned long> on_a_large_screen =
        composed_frame(Xvfb::Screen{2 * width + 16, height, 24, 1}, width + 16, 0);
    std::vector<unsigned long> past_the_edge =
        composed_frame(Xvfb::Screen{800, 600, 24, 1}, 100, 100);
    EXPECT_EQ(pixel_differences(on_a_large_screen, past_the_edge, visible_width), "");
}

// Every core's history flat and its value just below a level's threshold,
// then just at it: no point of any line moves and no label's text changes,
// but every line and label takes the new level's colour.
TEST(ComposedFrames, AFlatHistoryThatChangesLevelIsRecoloured) {
    Xvfb& server = wide_server();
    Display* display = server.open();
    const LookOfTest selected(DashboardLook{"github-dark", false});
    Scene scene(display);
    Window composed = mapped_window(display, scene.background, width + 16, 0);
    Dashboard on_composed = scene.dashboard_on(composed);
    XCoreGrid& grid = scene.widgets.core_grid;
    for (double value : {49.9, 50.0, 79.9, 80.0}) {
        for (size_t core = 0; core < grid.core_history.size(); ++core) {
            grid.core_history[core].assign(static_cast<size_t>(grid.history_length), 50.0);
            grid.core_value[core] = value;
        }
        EXPECT_EQ(scene.differences_both_ways(on_composed), "") << "value " << value;
    }
    close_display(display);
}

// Where a card cannot be drawn (a 16-bit screen), the rounded look's badge
// has no outline; at scale 2 in the default window a load figure wide
// enough to reach the badge's last column, then a narrow one, leaves
// nothing of the wide one there.
TEST(ComposedFrames, ABadgeOnASixteenBitScreenAtScaleTwoLeavesNoColumnOfAWideLoad) {
    const WindowSize size{1024, 768};
    Xvfb server(Xvfb::Screen{2 * size.width + 16, size.height, 16, 1});
    Display* display = server.open();
    const LookOfTest selected(DashboardLook{"github-dark", false}, 2.0);
    Scene scene(display, size, 2.0);
    Window composed =
        mapped_window(display, scene.background, size.width + 16, 0, size.width, size.height);
    Dashboard on_composed = scene.dashboard_on(composed);
    for (double load : {999.99, 0.42, 999.99, 1.5}) {
        scene.set_load(load);
        scene.widgets.load_badge.load5 = scene.widgets.load_badge.load15 = load;
        EXPECT_EQ(scene.differences_both_ways(on_composed), "") << "load " << load;
    }
    close_display(display);
}
