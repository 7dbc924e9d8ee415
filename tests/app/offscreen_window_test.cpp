// A themed dashboard whose window reaches past the screen's edge: the
// server refuses to read back the cards that lie partly off screen, and the
// program must go on drawing them (opaque) instead of dying on the error.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>
#include <vector>

#include "tests/support/process.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

using namespace std::chrono_literals;

namespace {

// The dashboard's window, given its default size and place where the
// screen is too small for them (the dashboard itself starts smaller there),
// as a user may do.
Window window_past_the_edge(Display* display) {
    Window window = wait_for_window(display, "CPU Dashboard - monitor");
    if (window == 0) return 0;
    XMoveResizeWindow(display, window, 100, 100, 1024, 768);
    XSync(display, False);
    return window;
}

}  // namespace

TEST(OffscreenWindow, KeepsRunningAndDrawingAndQuitsNormally) {
    Xvfb server(Xvfb::Screen{800, 600, 24});
    Display* display = server.open();
    DashboardProcess dashboard(with_short_tick({"--theme=github-dark"}),
                               {{"DISPLAY", server.display_name()},
                                {"PANELKIT_ROUNDED", std::nullopt},
                                {"PANELKIT_RENDER_MODE", std::nullopt}});
    Window window = window_past_the_edge(display);
    ASSERT_NE(window, 0u);

    // The usage bar's card reaches past x 800 on the screen. Left of its
    // title the card's fill shows, lighter than the window's background.
    const Rgb background{0x0d, 0x11, 0x17};
    auto bar_panel_drawn = [&] {
        Rgb panel = pixel_rgb(display, window, 356, 40);
        return panel.red > background.red && panel.red < 40;
    };
    for (int tick = 0; tick < 5; ++tick) {
        std::this_thread::sleep_for(150ms);
        ASSERT_TRUE(dashboard.running()) << "died after " << tick << " ticks: " << dashboard.err();
    }
    // A read may fall between a frame's clear and its cards: look again.
    bool drawn = false;
    for (int attempt = 0; attempt < 50 && !drawn; ++attempt) {
        drawn = bar_panel_drawn();
        if (!drawn) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(drawn) << "the card that reaches off screen was not drawn";

    press_key(display, window, XK_Escape);
    EXPECT_EQ(dashboard.wait_exit(5s), 0);
    EXPECT_EQ(dashboard.err(), "");
    XCloseDisplay(display);
}

namespace {

struct Area {
    const char* name;
    int x, y, width, height;
};

// Where a card drawn opaque (the bar, the gauge and the graph reach off an
// 800 x 600 screen) is fully transparent: the badge's right edge and the
// grid's right and bottom edges, with the gaps next to them.
const Area neighbours[] = {{"badge's right edge", 328, 0, 16, 116},
                           {"grid's right edge", 648, 118, 16, 312},
                           {"grid's bottom edge", 8, 408, 656, 22}};

// The areas' pixels in a finished frame: two read-backs in a row alike.
std::vector<Rgb> neighbour_pixels(Display* display, Window window) {
    std::vector<Rgb> last;
    for (int attempt = 0; attempt < 100; ++attempt) {
        WindowImage image(display, window, 680, 440);
        std::vector<Rgb> pixels;
        for (const Area& area : neighbours) {
            for (int y = area.y; y < area.y + area.height; ++y) {
                for (int x = area.x; x < area.x + area.width; ++x) pixels.push_back(image.at(x, y));
            }
        }
        if (pixels == last) return pixels;
        last = pixels;
        std::this_thread::sleep_for(50ms);
    }
    return {};
}

}  // namespace

TEST(OffscreenWindow, TheOpaqueCardsLeaveTheirNeighboursAsTheBlendDoes) {
    EnvChanges env{{"PANELKIT_ROUNDED", std::nullopt}, {"PANELKIT_RENDER_MODE", std::nullopt}};
    auto run = [&](Xvfb::Screen screen) {
        Xvfb server(screen);
        Display* display = server.open();
        EnvChanges with_display = env;
        with_display.emplace_back("DISPLAY", server.display_name());
        DashboardProcess dashboard(with_short_tick({"--theme=github-dark"}), with_display);
        Window window = window_past_the_edge(display);
        std::vector<Rgb> pixels;
        if (window != 0) {
            std::this_thread::sleep_for(100ms);
            pixels = neighbour_pixels(display, window);
        }
        XCloseDisplay(display);
        return pixels;
    };
    // On a large screen every card is blended over what lies below it.
    std::vector<Rgb> blended = run(Xvfb::Screen{1280, 1024, 24});
    std::vector<Rgb> opaque = run(Xvfb::Screen{800, 600, 24});
    ASSERT_FALSE(blended.empty());
    ASSERT_EQ(opaque.size(), blended.size());
    size_t offset = 0;
    for (const Area& area : neighbours) {
        SCOPED_TRACE(area.name);
        int differing = 0;
        for (int y = area.y; y < area.y + area.height; ++y) {
            for (int x = area.x; x < area.x + area.width; ++x, ++offset) {
                if (opaque[offset] != blended[offset] && differing++ < 5)
                    ADD_FAILURE() << "at " << x << ", " << y;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}
