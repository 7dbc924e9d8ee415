// The real dashboard on the screens people use: a scale from the setting or
// from the server's resources, a work area too small for its default size,
// resizes from outside and from a real window manager, and a steady stream
// of events, under which it must keep ticking. Without a theme every widget
// has a square outline, whose corners show where the widget is.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/dashboard_widgets.hpp"
#include "app/placement.hpp"
#include "options/themes.hpp"
#include "tests/support/bound_files.hpp"
#include "tests/support/helper_program.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/process.hpp"
#include "tests/support/programs.hpp"
#include "tests/support/stat_text.hpp"
#include "tests/support/temp_file.hpp"
#include "tests/support/wait.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/window_manager.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"
#include "widgets/dashboard_layout.hpp"

using namespace std::chrono_literals;

namespace {

constexpr char title[] = "CPU Dashboard - monitor";
constexpr Rgb frame{60, 60, 60};  // the outline of every widget without a theme

// The window's inside, in root coordinates, and its border.
struct Geometry {
    int x = 0, y = 0, width = 0, height = 0, border = 0;
};

Geometry geometry_of(Display* display, Window window) {
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    return Geometry{x, y, static_cast<int>(width), static_cast<int>(height),
                    static_cast<int>(border)};
}

WindowSize size_of(const Geometry& geometry) {
    return WindowSize{geometry.width, geometry.height};
}

// Every widget the layout for this size shows has its outline at those of
// its corners that lie in the window: the whole frame of the layout is on
// the window, nothing of it clipped by another size's layout.
bool laid_out_whole(Display* display, Window window, WindowSize size, double scale) {
    const DashboardLayout layout = dashboard_layout_for(five_widget_needs(), size, scale);
    WindowImage image(display, window, size.width, size.height);
    for (const WidgetRect& rect : layout) {
        if (!laid_out(rect)) continue;
        for (int x : {rect.x1, rect.x2}) {
            for (int y : {rect.y1, rect.y2}) {
                if (x < size.width && y < size.height && image.at(x, y) != frame) return false;
            }
        }
    }
    return true;
}

EnvChanges plain_look(const Xvfb& server, EnvChanges more = {}) {
    EnvChanges env{{"DISPLAY", server.display_name()},
                   {"PANELKIT_THEME", std::nullopt},
                   {"PANELKIT_ROUNDED", std::nullopt},
                   {"PANELKIT_RENDER_MODE", std::nullopt},
                   {"PANELKIT_SCALE", std::nullopt}};
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

void quit(Display* display, Window window, DashboardProcess& dashboard,
          const std::string& err = "") {
    press_key(display, window, XK_Escape);
    EXPECT_EQ(dashboard.wait_exit(10s), 0);
    EXPECT_EQ(dashboard.err(), err);
}

std::vector<long> root_cardinals(Display* display, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False),
                           0, 1024, False, XA_CARDINAL, &type, &format, &count, &remaining,
                           &data) == Success &&
        format == 32)
        values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data != nullptr) XFree(data);
    return values;
}

void set_cardinals(Display* display, const char* name, const std::vector<long>& values) {
    XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False),
                    XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
    XSync(display, False);
}

}  // namespace

TEST(Screens, TheScaleComesFromTheSettingElseTheServersResources) {
    if (auto reason = why_programs_are_missing({"xrdb"})) GTEST_SKIP() << *reason;
    struct Case {
        std::optional<std::string> setting;
        const char* dpi;  // null: no Xft.dpi resource
        double scale;
        WindowSize size;
        std::string err;
    };
    const Case cases[] = {
        {"2", nullptr, 2.0, {2048, 1536}, ""},
        {std::nullopt, "192", 2.0, {2048, 1536}, ""},
        {"1.5", "192", 1.5, {1536, 1152}, ""},
        // A setting that is not a scale is named and leaves it to the resource.
        {"none",
         "144",
         1.5,
         {1536, 1152},
         "cpu-dashboard: ignoring PANELKIT_SCALE 'none' (want a number from 1 to 4)\n"},
        {std::nullopt, nullptr, 1.0, {1024, 768}, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "PANELKIT_SCALE " << c.setting.value_or("unset")
                                        << ", Xft.dpi " << (c.dpi != nullptr ? c.dpi : "unset"));
        // Room below (100, 100) for the scaled window and a title bar above it.
        Xvfb server(Xvfb::Screen{2200, 1800, 24, 1});
        if (c.dpi != nullptr) {
            std::string command = "printf 'Xft.dpi: " + std::string(c.dpi) +
                                  "\\n' | DISPLAY=" + server.display_name() + " xrdb -merge";
            ASSERT_EQ(std::system(command.c_str()), 0);
        }
        Display* display = server.open();
        DashboardProcess dashboard({}, plain_look(server, {{"PANELKIT_SCALE", c.setting}}));
        Window window = wait_for_window(display, title);
        ASSERT_NE(window, 0u) << dashboard.err();
        const Geometry geometry = geometry_of(display, window);
        EXPECT_EQ(size_of(geometry).width, c.size.width);
        EXPECT_EQ(size_of(geometry).height, c.size.height);
        EXPECT_EQ(geometry.x - geometry.border, 100);
        EXPECT_EQ(geometry.y - geometry.border, 100);
        EXPECT_TRUE(
            wait_until(5s, [&] { return laid_out_whole(display, window, c.size, c.scale); }));
        quit(display, window, dashboard, c.err);
        XCloseDisplay(display);
    }
}

TEST(Screens, StartsWhollyInsideAWorkAreaTooSmallForIt) {
    struct Case {
        Xvfb::Screen screen;
        std::vector<long> work_area;  // empty: none set, the screen is the work area
    };
    const Case cases[] = {{{1366, 768, 24, 1}, {0, 0, 1366, 738}},
                          {{1366, 768, 24, 1}, {0, 30, 1366, 738}},
                          {{800, 600, 24, 1}, {}},
                          {{640, 480, 24, 1}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width << " x " << c.screen.height
                                        << (c.work_area.empty() ? "" : " with a work area"));
        Xvfb server(c.screen);
        Display* display = server.open();
        std::vector<long> area = c.work_area;
        if (area.empty()) {
            area = {0, 0, c.screen.width, c.screen.height};
        } else {
            // Two desktops, the second one current, as a window manager sets them.
            std::vector<long> areas{0, 0, c.screen.width, c.screen.height};
            areas.insert(areas.end(), area.begin(), area.end());
            set_cardinals(display, "_NET_WORKAREA", areas);
            set_cardinals(display, "_NET_CURRENT_DESKTOP", {1});
        }
        DashboardProcess dashboard({}, plain_look(server));
        Window window = wait_for_window(display, title);
        ASSERT_NE(window, 0u) << dashboard.err();
        const Geometry g = geometry_of(display, window);
        EXPECT_GE(g.x - g.border, area[0]);
        EXPECT_GE(g.y - g.border, area[1]);
        EXPECT_LE(g.x + g.width + g.border, area[0] + area[2]);
        EXPECT_LE(g.y + g.height + g.border, area[1] + area[3]);
        EXPECT_NEAR(static_cast<double>(g.width) / g.height, 1024.0 / 768.0, 0.01);
        // The largest size that fits: the height the work area leaves below
        // a title bar's 32 pixels (the width has room to spare on these).
        EXPECT_EQ(g.height + 2 * g.border, area[3] - 32);
        EXPECT_TRUE(wait_until(5s, [&] { return laid_out_whole(display, window, size_of(g), 1); }));
        quit(display, window, dashboard);
        XCloseDisplay(display);
    }
}

// As a tiling window manager or a lenient one does it: sizes of any
// proportions, below the smallest layout size down to where only the badge
// is left, and back.
TEST(Screens, ResizedFromOutsideItLaysEverySizeOutWhole) {
    // Large enough for every size at (100, 100): a window past the screen's
    // edge cannot be read back there.
    Xvfb server(Xvfb::Screen{2000, 1300, 24, 1});
    Display* display = server.open();
    DashboardProcess dashboard({}, plain_look(server));
    Window window = wait_for_window(display, title);
    ASSERT_NE(window, 0u) << dashboard.err();
    const WindowSize sizes[] = {{1274, 488}, {634, 1000}, {1600, 600}, {1800, 1100},
                                {400, 300},  {1362, 350}, {1274, 200}, {337, 723},
                                {300, 200},  {120, 90},   {700, 500},  {1024, 768}};
    for (const WindowSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        XResizeWindow(display, window, static_cast<unsigned>(size.width),
                      static_cast<unsigned>(size.height));
        XSync(display, False);
        EXPECT_TRUE(wait_until(5s, [&] { return laid_out_whole(display, window, size, 1); }));
    }
    quit(display, window, dashboard);
    XCloseDisplay(display);
}

// Started at a small size, the first frame is that size's layout: the
// same pixels as after a resize away and back to it. A tick an hour away
// keeps every figure still between the two.
TEST(Screens, TheFirstFrameAtAStartSizeIsThatSizesLayout) {
    struct Case {
        const char* geometry;
        WindowSize size;  // at the scale
        const char* scale;
        const char* theme;  // empty: none
    };
    const Case cases[] = {
        {"200x150", {200, 150}, "1", ""},
        {"250x200", {250, 200}, "1", ""},
        {"300x150", {300, 150}, "1", ""},
        {"300x175", {300, 175}, "1", "github-dark"},
        {"150x600", {150, 600}, "1", ""},
        {"120x1000", {120, 1000}, "1", "nord"},
        {"120x90", {120, 90}, "1", ""},
        {"200x150", {300, 225}, "1.5", ""},
        {"300x175", {600, 350}, "2", "github-dark"},
    };
    // Large enough to hold the default size at scale 2, which the window
    // keeps for its scale.
    Xvfb server(Xvfb::Screen{2200, 1700, 24, 1});
    Display* display = server.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.geometry << " at scale " << c.scale << " "
                                        << (*c.theme ? c.theme : "plain"));
        EnvChanges env = plain_look(server, {{"PANELKIT_SCALE", std::string(c.scale)}});
        if (*c.theme) env.push_back({"PANELKIT_THEME", std::string(c.theme)});
        DashboardProcess dashboard({"-geometry", c.geometry, "-update", "3600"}, env);
        Window window = wait_for_window(display, title);
        ASSERT_NE(window, 0u) << dashboard.err();
        const auto pixels = [&] {
            return pixel_values(display, window, c.size.width, c.size.height);
        };
        // The first frame, once it is on the window: more than its
        // background.
        ASSERT_TRUE(wait_until(5s, [&] {
            XWindowAttributes attributes{};
            return XGetWindowAttributes(display, window, &attributes) &&
                   attributes.map_state == IsViewable &&
                   WindowSize{attributes.width, attributes.height} == c.size;
        }));
        std::vector<unsigned long> first;
        ASSERT_TRUE(wait_until(5s, [&] {
            first = pixels();
            return std::count(first.begin(), first.end(), first.front()) <
                   static_cast<long>(first.size());
        }));
        std::this_thread::sleep_for(200ms);  // no later frame changes it
        first = pixels();
        for (const WindowSize& size : {WindowSize{1024, 768}, c.size}) {
            XResizeWindow(display, window, static_cast<unsigned>(size.width),
                          static_cast<unsigned>(size.height));
            XSync(display, False);
            ASSERT_TRUE(
                wait_until(5s, [&] { return size_of(geometry_of(display, window)) == size; }));
        }
        std::string differences;
        EXPECT_TRUE(wait_until(5s,
                               [&] {
                                   differences = pixel_differences(first, pixels(), c.size.width);
                                   return differences.empty();
                               }))
            << "pixels differ from the resized frame's: " << differences;
        quit(display, window, dashboard);
        if (HasFatalFailure()) break;
    }
    XCloseDisplay(display);
}

// A resize moves the grid under a pointer at rest, and no motion says so:
// the title line names the core now under it, the one a move there names.
// A tick an hour away keeps every figure still while the test reads.
TEST(Screens, AResizeUnderThePointerNamesTheCoreNowUnderIt) {
    Xvfb server(Xvfb::Screen{1400, 1000, 24, 1});
    Display* display = server.open();
    DashboardProcess dashboard({"-geometry", "512x384", "-update", "3600"}, plain_look(server));
    Window window = wait_for_window(display, title);
    ASSERT_NE(window, 0u) << dashboard.err();
    // Over the gauge at 512 x 384; over the grid's first row of cells at
    // the default size.
    const XPoint rest{400, 170};
    const WindowSize small{512, 384}, large{1024, 768};
    const auto place = [](WindowSize size, size_t widget) {
        return dashboard_layout_for(five_widget_needs(), size, 1.0)[widget];
    };
    ASSERT_TRUE(rest.x > place(small, 3).x1 && rest.y < place(small, 3).y2);
    ASSERT_TRUE(rest.x < place(large, 2).x2 && rest.y > place(large, 2).y1 + 50);
    ASSERT_TRUE(wait_until(5s, [&] { return laid_out_whole(display, window, small, 1); }));
    move_pointer(display, window, rest.x, rest.y);

    XResizeWindow(display, window, static_cast<unsigned>(large.width),
                  static_cast<unsigned>(large.height));
    XSync(display, False);
    ASSERT_TRUE(wait_until(5s, [&] { return laid_out_whole(display, window, large, 1); }));
    const std::vector<unsigned long> resized =
        pixel_values(display, window, large.width, large.height);
    const auto shows = [&](bool same_as_resized) {
        return wait_until(5s, [&] {
            return (pixel_values(display, window, large.width, large.height) == resized) ==
                   same_as_resized;
        });
    };
    // The pointer's leaving takes a core's name off the title line...
    move_pointer(display, window, -50, -50);
    EXPECT_TRUE(shows(false)) << "the resized frame named no core under the pointer";
    // ...and coming back names the one the resize named.
    move_pointer(display, window, rest.x, rest.y);
    EXPECT_TRUE(shows(true)) << "the resized frame named another core than the one under it";
    quit(display, window, dashboard);
    XCloseDisplay(display);
}

// The pointer moves over the window every 100 ms for three seconds, more
// often than the 200 ms of quiet the tick is told to wait for, which used
// to hold it back for as long; /proc/stat (root only, in a private mount
// namespace) changes as often, so every tick brings new figures and a new
// frame. A tick comes at least every 400 ms, but a loaded machine
// stretches that, so three ticks are enough to tell it from a frozen
// window, which shows one frame.
TEST(Screens, KeepsTickingWhileThePointerKeepsMoving) {
    TempFile stat(stat_text(2, 0));
    BoundFiles bound{{stat.path(), "/proc/stat"}};
    if (auto reason = why_files_cannot_be_bound(bound)) GTEST_SKIP() << *reason;
    Xvfb server(Xvfb::Screen{1280, 1024, 24, 1});
    Display* display = server.open();
    DashboardProcess dashboard({"-update", "0.2"}, plain_look(server), ChildSetup{bound, ""});
    Window window = wait_for_window(display, title);
    ASSERT_NE(window, 0u) << dashboard.err();
    ASSERT_TRUE(wait_until(5s, [&] { return laid_out_whole(display, window, {1024, 768}, 1); }));

    long busy = 0, idle = 0;
    std::set<std::vector<unsigned long>> frames;
    const auto end = std::chrono::steady_clock::now() + 3s;
    for (int step = 0; std::chrono::steady_clock::now() < end; ++step) {
        // Between 0 and 100 % busy, differently in every stretch of ticks.
        const long busy_now = (step * 37) % 101;
        busy += busy_now;
        idle += 100 - busy_now;
        std::string text = "cpu  " + std::to_string(2 * busy) + " 0 0 " + std::to_string(2 * idle);
        text += "\ncpu0 " + std::to_string(busy) + " 0 0 " + std::to_string(idle);
        text += "\ncpu1 " + std::to_string(busy) + " 0 0 " + std::to_string(idle) + "\n";
        stat.rewrite(text);
        int root_x = 0, root_y = 0;
        Window child;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 500 + step % 2, 400,
                              &root_x, &root_y, &child);
        XTestFakeMotionEvent(display, DefaultScreen(display), root_x, root_y, 0);
        XSync(display, False);
        // The bar: its percentage and filled length.
        frames.insert(pixel_values(display, window, 1024, 100));
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_GE(frames.size(), 4u) << "frames with new figures in three seconds of motion";
    quit(display, window, dashboard);
    XCloseDisplay(display);
}

TEST(Screens, UnderOpenboxIsResizableAndEveryResizeGetsAWholeFrame) {
    if (auto reason = why_programs_are_missing({"openbox"})) GTEST_SKIP() << *reason;
    Xvfb server(Xvfb::Screen{1920, 1200, 24, 1});
    Display* display = server.open();
    Helper openbox(server, {"openbox", "--sm-disable"});
    // Ready once it frames a window of ours, as it will the dashboard's.
    ASSERT_TRUE(window_manager_frames(display, 10s)) << "openbox did not start";

    DashboardProcess dashboard({}, plain_look(server));
    Window window = wait_for_window(display, title);
    ASSERT_NE(window, 0u) << dashboard.err();
    ASSERT_TRUE(wait_until(5s, [&] { return laid_out_whole(display, window, {1024, 768}, 1); }));

    // Asked as a pager asks (EWMH's _NET_MOVERESIZE_WINDOW): the manager
    // resizes within the window's hints, down to every layout the window
    // has and never below the least one, 120 x 90.
    auto ask_for = [&](int width, int height) {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window;
        message.xclient.message_type = XInternAtom(display, "_NET_MOVERESIZE_WINDOW", False);
        message.xclient.format = 32;
        message.xclient.data.l[0] = (1 << 10) | (1 << 11) | (2 << 12);  // width, height, pager
        message.xclient.data.l[3] = width;
        message.xclient.data.l[4] = height;
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &message);
        XSync(display, False);
    };
    struct Case {
        WindowSize asked, granted;
    };
    for (const Case& c : {Case{{1274, 488}, {1274, 488}}, Case{{634, 1000}, {634, 1000}},
                          Case{{300, 200}, {300, 200}}, Case{{120, 90}, {120, 90}},
                          Case{{60, 40}, {120, 90}}, Case{{1400, 1000}, {1400, 1000}}}) {
        SCOPED_TRACE(testing::Message() << c.asked.width << " x " << c.asked.height);
        ask_for(c.asked.width, c.asked.height);
        EXPECT_TRUE(
            wait_until(5s, [&] { return size_of(geometry_of(display, window)) == c.granted; }))
            << "the window is " << geometry_of(display, window).width << " x "
            << geometry_of(display, window).height;
        EXPECT_TRUE(wait_until(5s, [&] { return laid_out_whole(display, window, c.granted, 1); }));
    }
    quit(display, window, dashboard);
    XCloseDisplay(display);
}

namespace {

// The rectangle of the screen a window covers, its border included.
Rect outer_area(Display* display, Window window) {
    const Geometry g = geometry_of(display, window);
    return Rect{g.x - g.border, g.y - g.border, g.width + 2 * g.border, g.height + 2 * g.border};
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

std::string described(const Rect& area) {
    return std::to_string(area.width) + " x " + std::to_string(area.height) + " at " +
           std::to_string(area.x) + ", " + std::to_string(area.y);
}

void merge_resources(const Xvfb& server, const std::string& resources) {
    const std::string command =
        "printf '" + resources + "\\n' | DISPLAY=" + server.display_name() + " xrdb -merge";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

// A folder of its own for a window manager's settings, removed with it.
class TempFolder {
  public:
    TempFolder() {
        char name[] = "/tmp/cpu-dashboard-home-XXXXXX";
        path_ = mkdtemp(name);
    }
    ~TempFolder() {
        std::error_code ignored;  // a folder left behind in /tmp harms no test
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The command that runs a window manager with its settings in `home`;
// twm is told to place a window where it asks, not where the pointer is.
std::vector<std::string> manager_command(const std::string& manager, const TempFolder& home,
                                         const TempFile& twm_settings) {
    std::vector<std::string> command{"env", "HOME=" + home.path(), manager};
    if (manager == "openbox") command.push_back("--sm-disable");
    if (manager == "twm") {
        command.push_back("-f");
        command.push_back(twm_settings.path());
    }
    return command;
}

constexpr char twm_placing_where_asked[] = "RandomPlacement\nUsePPosition \"on\"\n";

// A 30-pixel panel along the bottom of a 1366 x 768 screen, and the work
// area above it: the manager's from the panel's strut where it keeps one
// (it fails the test when it does not), else set as a desktop would.
void panel_below(Display* display, const char* manager, bool sets_work_area) {
    bottom_panel(display, 30);
    const std::vector<long> expected_area{0, 0, 1366, 738};
    if (!sets_work_area) {
        set_cardinals(display, "_NET_WORKAREA", expected_area);
        return;
    }
    EXPECT_TRUE(
        wait_until(5s,
                   [&] {
                       const std::vector<long> areas = root_cardinals(display, "_NET_WORKAREA");
                       return areas.size() >= 4 &&
                              std::vector<long>(areas.begin(), areas.begin() + 4) == expected_area;
                   }))
        << manager << " did not leave the panel's strip out of the work area";
}

struct Manager {
    const char* name;
    bool sets_work_area;  // from the panel's strut
};
constexpr Manager stacking_managers[] = {{"openbox", true}, {"fluxbox", true}, {"twm", false}};

// The laptop's screen, 1366 x 768, with a window manager and a 30-pixel
// panel below; `resources` merged first when given.
struct PanelledDesktop {
    PanelledDesktop(const Manager& wm, const char* resources) {
        if (resources != nullptr) merge_resources(server, resources);
        display = server.open();
        manager.emplace(server, manager_command(wm.name, home, twm_settings));
        started = window_manager_frames(display, 10s);
        if (started) panel_below(display, wm.name, wm.sets_work_area);
    }

    Xvfb server{Xvfb::Screen{1366, 768, 24, 1}};
    TempFolder home;
    TempFile twm_settings{twm_placing_where_asked};
    std::optional<Helper> manager;
    Display* display = nullptr;
    bool started = false;
};

// The manager's frame around the window, once it has put one there; 0 when
// it has not within five seconds.
Window frame_of(Display* display, Window window) {
    Window frame = 0;
    wait_until(5s, [&] {
        frame = top_level_of(display, window);
        return frame != window;
    });
    return frame != window ? frame : 0;
}

}  // namespace

// The laptop of a first day: 1366 x 768, a 30-pixel panel, Xft.dpi 192.
// Whatever the manager (one that says how large its frame is, one that
// places the frame's corner where the window asks, one that knows nothing
// of panels, for which the test sets the work area as a desktop would), the
// whole frame, title bar included, lies in the work area, and the window
// is laid out whole at the scale that fits.
TEST(Screens, UnderEveryWindowManagerTheWholeFrameLiesInTheWorkArea) {
    for (const Manager& c : stacking_managers) {
        SCOPED_TRACE(c.name);
        if (auto reason = why_programs_are_missing({c.name, "xrdb"})) {
            std::printf("skipped %s: %s\n", c.name, reason->c_str());
            continue;
        }
        PanelledDesktop desktop(c, "Xft.dpi: 192");
        ASSERT_TRUE(desktop.started) << c.name << " did not start";
        Display* display = desktop.display;

        DashboardProcess dashboard({}, plain_look(desktop.server));
        Window window = wait_for_window(display, title);
        ASSERT_NE(window, 0u) << dashboard.err();
        // Placed and laid out once the manager is done with it.
        const Window frame = frame_of(display, window);
        ASSERT_NE(frame, 0u);
        const Rect work_area{0, 0, 1366, 738};
        const auto placed = [&] {
            const Geometry g = geometry_of(display, window);
            return inside(outer_area(display, frame), work_area) &&
                   laid_out_whole(display, window, size_of(g), 1.0);
        };
        EXPECT_TRUE(wait_until(5s, placed))
            << "the frame is " << described(outer_area(display, frame)) << ", the window "
            << described(outer_area(display, window));
        // As large as the work area's height allows, give or take the room
        // kept for a title bar at the screen's scale when the manager does
        // not say how large its frame is.
        EXPECT_GE(outer_area(display, frame).height, 738 - 70);
        quit(display, window, dashboard);
        XCloseDisplay(display);
    }
}

// "-geometry 400x300-0-0" beside a 30-pixel bottom panel: the frame's
// bottom-right corner is the work area's, under every manager, none of it
// under the panel.
TEST(Screens, NegativeOffsetsCountFromTheWorkAreasEdges) {
    for (const Manager& c : stacking_managers) {
        SCOPED_TRACE(c.name);
        if (auto reason = why_programs_are_missing({c.name})) {
            std::printf("skipped %s: %s\n", c.name, reason->c_str());
            continue;
        }
        PanelledDesktop desktop(c, nullptr);
        ASSERT_TRUE(desktop.started) << c.name << " did not start";
        Display* display = desktop.display;

        DashboardProcess dashboard({"-geometry", "400x300-0-0"}, plain_look(desktop.server));
        Window window = wait_for_window(display, title);
        ASSERT_NE(window, 0u) << dashboard.err();
        const Window frame = frame_of(display, window);
        ASSERT_NE(frame, 0u);
        const auto in_the_corner = [&] {
            const Rect area = outer_area(display, frame);
            return area.x + area.width == 1366 && area.y + area.height == 738;
        };
        EXPECT_TRUE(wait_until(5s, in_the_corner))
            << "the frame is " << described(outer_area(display, frame));
        EXPECT_EQ(size_of(geometry_of(display, window)), (WindowSize{400, 300}));
        EXPECT_TRUE(wait_until(5s, [&] { return laid_out_whole(display, window, {400, 300}, 1); }));
        quit(display, window, dashboard);
        XCloseDisplay(display);
    }
}

// A themed window, whose rounded cards take longest to draw at a new size,
// resized a hundred times in a row from outside, read back at once after
// every resize and again a moment later: it never shows the bare
// background, which a server that clears the window on a resize shows
// until the new frame is there.
TEST(Screens, ResizedAHundredTimesInARowItNeverShowsABlankFrame) {
    Xvfb server(Xvfb::Screen{1400, 1000, 24, 1});
    Display* display = server.open();
    DashboardProcess dashboard({"--theme=github-dark"}, plain_look(server));
    Window window = wait_for_window(display, title);
    ASSERT_NE(window, 0u) << dashboard.err();
    const Theme* theme = find_theme("github-dark");
    ASSERT_NE(theme, nullptr);
    const Rgb background{theme->background.red, theme->background.green, theme->background.blue};
    // The top-left part that every size holds: the badge and part of the
    // bar and the grid.
    constexpr int seen_width = 600, seen_height = 400;
    auto drawn_pixels = [&] {
        WindowImage image(display, window, seen_width, seen_height);
        return seen_width * seen_height - image.count(background, 0, 0, seen_width, seen_height);
    };
    ASSERT_TRUE(wait_until(5s, [&] { return drawn_pixels() > seen_width * seen_height / 10; }));

    int blank = 0;
    for (int step = 0; step < 100; ++step) {
        const unsigned width = 700 + static_cast<unsigned>(step * 37 % 500);
        const unsigned height = 500 + static_cast<unsigned>(step * 53 % 400);
        // The first read-back reaches the server right behind the resize,
        // before the dashboard can have heard of it.
        XResizeWindow(display, window, width, height);
        for (int look = 0; look < 2; ++look) {
            if (drawn_pixels() < seen_width * seen_height / 20) ++blank;
            std::this_thread::sleep_for(3ms);
        }
    }
    EXPECT_EQ(blank, 0) << "blank read-backs in 100 resizes";
    quit(display, window, dashboard);
    XCloseDisplay(display);
}

// Covered for three seconds, during which every tick brings new figures
// (/proc/stat, root only, in a private mount namespace, goes from idle to
// busy), and then uncovered: within 100 ms the window shows the bar as it
// stands now, not as it was drawn before it was covered.
TEST(Screens, UncoveredAfterThreeSecondsItShowsThePresentFiguresAtOnce) {
    TempFile stat(stat_text(2, 0));
    BoundFiles bound{{stat.path(), "/proc/stat"}};
    if (auto reason = why_files_cannot_be_bound(bound)) GTEST_SKIP() << *reason;
    Xvfb server(Xvfb::Screen{1280, 1024, 24, 1});
    Display* display = server.open();
    DashboardProcess dashboard({}, plain_look(server), ChildSetup{bound, ""});
    Window window = wait_for_window(display, title);
    ASSERT_NE(window, 0u) << dashboard.err();
    ASSERT_TRUE(wait_until(5s, [&] { return laid_out_whole(display, window, {1024, 768}, 1); }));
    const WidgetRect bar = usage_bar_needs.place;
    auto bar_pixels = [&] {
        std::vector<unsigned long> all = pixel_values(display, window, bar.x2 + 1, bar.y2 + 1);
        std::vector<unsigned long> inside;
        for (int y = bar.y1; y <= bar.y2; ++y)
            for (int x = bar.x1; x <= bar.x2; ++x)
                inside.push_back(all[static_cast<size_t>(y) * (bar.x2 + 1) + x]);
        return inside;
    };
    std::this_thread::sleep_for(1200ms);
    const std::vector<unsigned long> idle_bar = bar_pixels();

    // An override-redirect window over all of the dashboard's.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    Window cover =
        XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1280, 1024, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    // From now on both processors are busy at every tick.
    std::atomic<bool> stop{false};
    std::thread busy_processors([&] {
        for (long busy = 100; !stop; busy += 100) {
            stat.rewrite(stat_text(2, busy));
            std::this_thread::sleep_for(50ms);
        }
    });
    std::this_thread::sleep_for(3s);
    XUnmapWindow(display, cover);
    XSync(display, False);
    std::vector<std::vector<unsigned long>> soon;
    for (auto end = std::chrono::steady_clock::now() + 100ms;
         std::chrono::steady_clock::now() < end;) {
        soon.push_back(bar_pixels());
        std::this_thread::sleep_for(10ms);
    }
    // Later, the bar as every tick draws it now.
    std::this_thread::sleep_for(1500ms);
    const std::vector<unsigned long> busy_bar = bar_pixels();
    stop = true;
    busy_processors.join();
    ASSERT_NE(busy_bar, idle_bar) << "the bar did not change with the figures";
    ASSERT_FALSE(soon.empty());
    EXPECT_EQ(pixel_differences(soon.back(), busy_bar, bar.x2 - bar.x1 + 1), "")
        << "100 ms after being uncovered";
    quit(display, window, dashboard);
    XCloseDisplay(display);
}
