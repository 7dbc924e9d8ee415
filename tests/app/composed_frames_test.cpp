// The dashboard's frames as the redraw composes them (in a pixmap, the
// cards copied from the card layer, only the widgets that changed drawn
// again) against the frames of drawing every widget straight into a cleared
// window, cards read back and blended there: every pixel the same, in every
// look, over a run of frames.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/cpu_feed.hpp"
#include "app/dashboard_widgets.hpp"
#include "app/window.hpp"
#include "kit/look.hpp"
#include "kit/style_setup.hpp"
#include "options/render_mode.hpp"
#include "options/themes.hpp"
#include "present/back_buffer.hpp"
#include "present/frame.hpp"
#include "tests/support/fresh_process.hpp"
#include "tests/support/temp_file.hpp"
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

// The dashboard's widgets on one connection, fed the same figures on every
// run.
struct Scene {
    Display* display;
    const Theme* theme;
    unsigned long background;
    Window window;
    StyleRegistry styles;
    DashboardWidgets widgets;
    int ticks = 0;

    Scene(Display* connection, const DashboardLook& look)
        : display(connection),
          theme(select(look)),
          background(window_background(display, DefaultScreen(display), theme)),
          window(open_window(display, 0, 0, background)),
          styles(make_style_registry(display, window)),
          widgets(make_dashboard_widgets(styles, 8)) {
        for (int k = 0; k < 60; ++k) tick();
        set_load(0.42);
    }

    static const Theme* select(const DashboardLook& look) {
        if (look.rounding_vetoed) setenv("PANELKIT_ROUNDED", "off", 1);
        current_theme = look.theme != nullptr ? find_theme(look.theme) : nullptr;
        apply_theme_look(current_theme);
        return current_theme;
    }

    Window open_window(Display* connection, int x, int y, unsigned long pixel) {
        int screen = DefaultScreen(connection);
        Window made = XCreateSimpleWindow(connection, RootWindow(connection, screen), x, y, width,
                                          height, 0, BlackPixel(connection, screen), pixel);
        XMapWindow(connection, made);
        XSync(connection, False);
        return made;
    }

    // A tick's sample: jagged per-core figures and their mean.
    void tick() {
        CpuSample sample;
        int cores = widgets.core_grid.core_count;
        for (int core = 0; core < cores; ++core) {
            sample.usage.push_back((ticks * 37 + core * 53) % 101);
            sample.mean += sample.usage.back() / cores;
        }
        feed_core_grid(widgets.core_grid, sample, false);
        feed_history_graph(widgets.history_graph, sample, false);
        feed_totals(widgets.usage_bar, widgets.arc_gauge, sample);
        ++ticks;
    }

    void set_load(double load1) {
        widgets.load_badge.load1 = load1;
        widgets.load_badge.load5 = 0.37;
        widgets.load_badge.load15 = 0.30;
        widgets.load_badge.uptime_seconds = 3 * 86400 + 4 * 3600 + 5 * 60;
        widgets.load_badge.cores = 1;
    }

    // Every widget drawn into the cleared window itself.
    void draw_straight() {
        XClearWindow(display, window);
        widgets.load_badge.draw();
        widgets.usage_bar.draw();
        widgets.core_grid.draw();
        widgets.arc_gauge.draw();
        widgets.history_graph.draw();
        XSync(display, False);
    }

    // The redraw of the dashboard on `target`.
    void draw_composed(Window target) {
        Dashboard dashboard = dashboard_of(&display, &target, widgets, background);
        redraw(dashboard);
        XSync(display, False);
    }
};

// The pixel values of a window's top-left width x height area.
std::vector<unsigned long> window_pixels(Display* display, Window window, int w, int h) {
    XImage* image = XGetImage(display, window, 0, 0, w, h, AllPlanes, ZPixmap);
    std::vector<unsigned long> out;
    if (image == nullptr) return out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return out;
}

// Where two equally long lists of pixels differ, as "count, first at (x, y)".
std::string differences(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b,
                        int w) {
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    size_t count = 0, first = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (count++ == 0) first = i;
    }
    if (count == 0) return "";
    return std::to_string(count) + ", first at (" + std::to_string(first % w) + ", " +
           std::to_string(first / w) + ")";
}

// The frames a run goes through: the first, a tick, a tick on which the
// badge's level turns red (a new level strip), one on which nothing changed.
void compare_both_ways(Display* display, const DashboardLook& look) {
    render_mode() = RenderMode::retained;
    Scene scene(display, look);
    Window composed = scene.open_window(display, width + 16, 0, scene.background);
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
        scene.draw_straight();
        scene.draw_composed(composed);
        EXPECT_EQ(differences(window_pixels(display, scene.window, width, height),
                              window_pixels(display, composed, width, height), width),
                  "")
            << look_name(look) << ", " << step.what;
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
    in_fresh_process([&] {
        Display* display = server.open();
        compare_both_ways(display, GetParam());
        XCloseDisplay(display);
    });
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

TEST(ComposedFrames, OnASixteenBitScreenDrawTheSamePixels) {
    Xvfb server(Xvfb::Screen{2 * width + 16, height, 16, 1});
    in_fresh_process([&] {
        Display* display = server.open();
        compare_both_ways(display, DashboardLook{"github-dark", false});
        XCloseDisplay(display);
    });
}

// A window that reaches past the screen's edge cannot be read back there,
// which straight drawing answers with an opaque stand-in for its cards; the
// composed frame never reads the window, so what shows of it is the frame
// a screen large enough for the window shows.
TEST(ComposedFrames, OnAScreenSmallerThanTheWindowShowTheSameFrame) {
    constexpr int visible_width = 700, visible_height = 500;
    auto composed_frame = [&](Xvfb::Screen screen, int x, int y) {
        Xvfb server(screen);
        TempFile dump;
        in_fresh_process([&] {
            Display* display = server.open();
            render_mode() = RenderMode::retained;
            Scene scene(display, DashboardLook{"github-dark", false});
            Window window = scene.open_window(display, x, y, scene.background);
            scene.draw_composed(window);
            std::vector<unsigned long> pixels =
                window_pixels(display, window, visible_width, visible_height);
            std::FILE* out = std::fopen(dump.path(), "w");
            std::fwrite(pixels.data(), sizeof pixels[0], pixels.size(), out);
            std::fclose(out);
            XCloseDisplay(display);
        });
        std::vector<unsigned long> pixels(visible_width * visible_height);
        std::FILE* in = std::fopen(dump.path(), "r");
        size_t read = std::fread(pixels.data(), sizeof pixels[0], pixels.size(), in);
        std::fclose(in);
        EXPECT_EQ(read, pixels.size());
        return pixels;
    };
    std::vector<unsigned long> on_a_large_screen =
        composed_frame(Xvfb::Screen{2 * width + 16, height, 24, 1}, width + 16, 0);
    std::vector<unsigned long> past_the_edge =
        composed_frame(Xvfb::Screen{800, 600, 24, 1}, 100, 100);
    EXPECT_EQ(differences(on_a_large_screen, past_the_edge, visible_width), "");
}
