// A themed dashboard whose window reaches past the screen's edge: the
// server refuses to read back the cards that lie partly off screen, and the
// program must go on drawing them (opaque) instead of dying on the error.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

#include "tests/support/process.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

using namespace std::chrono_literals;

TEST(OffscreenWindow, KeepsRunningAndDrawingAndQuitsNormally) {
    Xvfb server(Xvfb::Screen{800, 600, 24});
    Display* display = server.open();
    DashboardProcess dashboard({"--theme=github-dark"}, {{"DISPLAY", server.display_name()},
                                                         {"PANELKIT_ROUNDED", std::nullopt},
                                                         {"PANELKIT_RENDER_MODE", std::nullopt}});
    Window window = wait_for_window(display, "CPU Dashboard - monitor");
    ASSERT_NE(window, 0u);

    // The usage bar's card reaches past x 800 on the screen. Left of its
    // title the card's fill shows, lighter than the window's background.
    const Rgb background{0x0d, 0x11, 0x17};
    auto bar_panel_drawn = [&] {
        Rgb panel = pixel_rgb(display, window, 356, 40);
        return panel.red > background.red && panel.red < 40;
    };
    for (int tick = 0; tick < 5; ++tick) {
        std::this_thread::sleep_for(600ms);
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
