// The badge, the bar and the gauge in the running dashboard: in their
// places, and the badge answering the pointer.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "kit/styles.hpp"
#include "tests/support/bound_files.hpp"
#include "tests/support/font_path.hpp"
#include "tests/support/pixels.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/process.hpp"
#include "tests/support/shared_server.hpp"
#include "tests/support/temp_file.hpp"
#include "tests/support/wait.hpp"
#include "tests/support/x_client.hpp"
#include "widgets/usage_bar_layout.hpp"

using namespace std::chrono_literals;

namespace {

constexpr Rgb white{255, 255, 255};
constexpr Rgb frame{60, 60, 60};  // the "default" style's frame without a theme

class RunningDashboard : public testing::Test {
  protected:
    void SetUp() override {
        display_ = shared_display();
        process_ = std::make_unique<DashboardProcess>(
            std::vector<std::string>{}, EnvChanges{{"DISPLAY", shared_server().display_name()},
                                                   {"PANELKIT_THEME", std::nullopt},
                                                   {"PANELKIT_ROUNDED", std::nullopt},
                                                   {"PANELKIT_RENDER_MODE", std::nullopt}});
        window_ = wait_for_window(display_, "CPU Dashboard - monitor");
        ASSERT_NE(window_, 0u) << "the dashboard window did not appear";
        ASSERT_TRUE(keep_pointer_moving(10s, [&] { return at(176, 16) == frame; }))
            << "the badge was never drawn";
    }

    void TearDown() override {
        process_.reset();
        XSync(display_, False);
    }

    Rgb at(int x, int y) { return pixel_rgb(display_, window_, x, y); }

    // Moves the pointer over the window every 40 ms, under which the
    // dashboard ticks once a second, until `done` holds or the time is up.
    bool keep_pointer_moving(std::chrono::milliseconds duration,
                             const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + duration;
        for (int step = 0; std::chrono::steady_clock::now() < deadline; ++step) {
            int root_x = 0, root_y = 0;
            Window child;
            XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 1000 + step % 2,
                                  700, &root_x, &root_y, &child);
            XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x, root_y, 0);
            XSync(display_, False);
            if (done()) return true;
            std::this_thread::sleep_for(40ms);
        }
        return false;
    }

    Display* display_ = nullptr;
    Window window_ = 0;
    std::unique_ptr<DashboardProcess> process_;
};

// A read may come before the first frame, or catch the first exposure's
// repair: the checks are repeated until one pass finds everything in place.
TEST_F(RunningDashboard, WidgetsInTheirPlaces) {
    const XUsageBar bar = placed_bar(0);
    const XFontStruct* font =
        widget_font(display_, Style{}, usage_bar_geometry(bar).font_size, true);
    const Rect track = usage_bar_layout(bar, text_metrics(font)).track;
    const int track_middle = track.y + track.height / 2;

    std::string mismatch;
    auto expect = [&](bool holds, const std::string& what) {
        if (!holds && mismatch.empty()) mismatch = what;
    };
    auto widgets_in_place = [&] {
        mismatch.clear();
        // Badge: white square panel, outline, the level bar in a level colour.
        expect(at(48, 64) == white, "badge panel");
        for (int x : {16, 336}) expect(at(x, 58) == frame, "badge outline");
        const Rgb level = at(19, 58);
        expect(level == (Rgb{0, 170, 70}) || level == (Rgb{200, 170, 0}) ||
                   level == (Rgb{210, 40, 30}),
               "badge level bar");
        // Bar: its track starts 8 pixels after the title "Total CPU".
        expect(at(track.x, track_middle) == (Rgb{150, 150, 150}), "bar track outline");
        expect(at(track.x - 1, track_middle) == white, "bar panel before the track");
        for (int x : {352, 1008}) expect(at(x, 58) == frame, "bar outline");
        // Gauge: its panel and outline.
        expect(at(676, 412) == white, "gauge panel");
        for (int x : {672, 1008}) expect(at(x, 266) == frame, "gauge outline");
        return mismatch.empty();
    };
    EXPECT_TRUE(keep_pointer_moving(10s, widgets_in_place)) << "not in place: " << mismatch;
}

// The badge over a load file the test rewrites (root only, in a private
// mount namespace): a primary click shows the new figures at once, other
// clicks leave them to the next tick. While the pointer moves the tick runs
// once a second, so a change that comes within a few hundred milliseconds of
// a click is the click's, give or take a tick that happens to fall there:
// hence several rounds.
TEST(RunningDashboardBadge, APrimaryClickShowsNewFiguresAtOnce) {
    const std::string calm = "0.00 0.00 0.00 1/100 1\n";
    const std::string busy = "99.00 0.00 0.00 1/100 1\n";
    TempFile loadavg(calm);
    TempFile uptime("1000.00 1000.00\n");
    BoundFiles bound{{loadavg.path(), "/proc/loadavg"}, {uptime.path(), "/proc/uptime"}};
    if (auto reason = why_files_cannot_be_bound(bound)) GTEST_SKIP() << *reason;

    Xvfb server;
    Display* display = server.open();
    DashboardProcess process({},
                             {{"DISPLAY", server.display_name()},
                              {"PANELKIT_THEME", std::nullopt},
                              {"PANELKIT_ROUNDED", std::nullopt}},
                             ChildSetup{bound, ""});
    Window window = wait_for_window(display, "CPU Dashboard - monitor");
    ASSERT_NE(window, 0u) << process.err();
    // The plain look's level bar on the badge's left edge.
    const Rgb green{0, 170, 70}, red{210, 40, 30};
    auto level = [&] { return pixel_rgb(display, window, 19, 58); };
    // Keeps the pointer moving while it waits for the level to be `wanted`.
    auto shows_within = [&](std::chrono::milliseconds time, Rgb wanted) {
        auto deadline = std::chrono::steady_clock::now() + time;
        for (int step = 0; std::chrono::steady_clock::now() < deadline; ++step) {
            int root_x = 0, root_y = 0;
            Window child;
            XTranslateCoordinates(display, window, DefaultRootWindow(display), 1000 + step % 2, 700,
                                  &root_x, &root_y, &child);
            XTestFakeMotionEvent(display, DefaultScreen(display), root_x, root_y, 0);
            XSync(display, False);
            if (level() == wanted) return true;
            std::this_thread::sleep_for(20ms);
        }
        return level() == wanted;
    };
    ASSERT_TRUE(shows_within(10s, green)) << "the badge was never drawn";

    int rounds_left_alone = 0;
    for (int round = 0; round < 5; ++round) {
        const bool to_busy = round % 2 == 0;
        const Rgb before = to_busy ? green : red;
        const Rgb after = to_busy ? red : green;
        ASSERT_TRUE(shows_within(3s, before));
        loadavg.rewrite(to_busy ? busy : calm);
        click(display, window, 500, 108);
        click(display, window, 176, 58, Button3);
        click(display, window, 176, 58, Button2);
        rounds_left_alone += !shows_within(150ms, after);
        click(display, window, 176, 58, Button1);
        EXPECT_TRUE(shows_within(300ms, after)) << "round " << round;
    }
    EXPECT_GT(rounds_left_alone, 0) << "the other clicks refreshed the figures too";

    press_key(display, window, XK_Escape);
    EXPECT_EQ(process.wait_exit(10s), 0);
    XCloseDisplay(display);
}

TEST(DashboardWithoutFonts, DrawsEverythingButText) {
    Xvfb server;
    Display* display = server.open();
    FontDirectory empty;
    empty.install(display);
    DashboardProcess process({}, {{"DISPLAY", server.display_name()},
                                  {"PANELKIT_THEME", std::nullopt},
                                  {"PANELKIT_ROUNDED", std::nullopt}});
    Window window = wait_for_window(display, "CPU Dashboard - monitor");
    ASSERT_NE(window, 0u);
    auto at = [&](int x, int y) { return pixel_rgb(display, window, x, y); };
    // Without styles the blank style's frame pixel, black, outlines the panels.
    const Rgb black{0, 0, 0};
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (at(176, 16) != black && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(40ms);
    ASSERT_EQ(at(176, 16), black) << "the badge was never drawn";
    EXPECT_TRUE(save_screenshot(server.display_name(), window, "dashboard_without_fonts.png"));

    // Everything but text is drawn, laid out at 8 pixels per character. A
    // read may come before the first frame, so the checks are repeated until
    // one pass finds everything in place.
    const Rgb muted{150, 150, 150};
    auto drawn_in_place = [&] {
        return at(60, 62) == white &&
               // The bar's track still makes room for "Total CPU".
               at(352 + 72 + 16, 58) == muted && at(352 + 72 + 15, 58) == white &&
               at(672, 266) == black &&
               // The first cell's outline below the grid's 19-pixel header.
               at(20, 200) == muted &&
               // The plot's outline 48 pixels in, below the title and legend line.
               at(16 + 48, 494) == muted && at(16 + 47, 494) == white;
    };
    bool in_place = drawn_in_place();
    for (int attempt = 0; attempt < 100 && !in_place; ++attempt) {
        std::this_thread::sleep_for(40ms);
        in_place = drawn_in_place();
    }
    EXPECT_TRUE(in_place);

    const Rgb text{20, 20, 20};
    const Rgb grey{100, 100, 100};
    EXPECT_EQ(count_rgb(display, window, 24, 17, 312, 83, text), 0) << "badge texts";
    EXPECT_EQ(count_rgb(display, window, 353, 17, 655, 83, text), 0) << "bar texts";
    EXPECT_EQ(count_rgb(display, window, 673, 117, 335, 299, grey), 0) << "gauge scale and caption";
    EXPECT_EQ(count_rgb(display, window, 17, 117, 639, 299, text), 0) << "grid title and labels";
    EXPECT_EQ(count_rgb(display, window, 17, 433, 991, 319, text), 0) << "graph title and legend";
    EXPECT_EQ(count_rgb(display, window, 17, 433, 991, 319, grey), 0) << "graph scale and axis";

    press_key(display, window, XK_Escape);
    EXPECT_EQ(process.wait_exit(10s), 0);
    EXPECT_NE(process.out().find("Failed to load any font (tried: "), std::string::npos);
    XCloseDisplay(display);
}

}  // namespace
