// A themed dashboard on a screen of 10 bits per channel, where a pixel is
// not 0xRRGGBB: the cards cannot be composed there, and the panels must be
// the plain ones with their outlines, as on a 16-bit screen.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <string>

#include "tests/support/process.hpp"
#include "tests/support/wait.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

using namespace std::chrono_literals;

namespace {

struct Panel {
    const char* name;
    int x1, y1, x2, y2;
    Rgb fill;
    bool outlined;
};

// github-dark: the badge fills with the theme's panel colour, the others
// with its background and outline it in its muted colour. The badge takes
// no outline while the look is rounded, card or not: its plain panel takes
// the box's last column and row instead, so that nothing drawn there stays.
const Rgb background{0x0d, 0x11, 0x17};
const Rgb badge_fill{0x16, 0x1b, 0x22};
const Rgb outline{0x8b, 0x94, 0x9e};
const Panel panels[] = {{"badge", 16, 16, 336, 100, badge_fill, false},
                        {"bar", 352, 16, 1008, 100, background, true},
                        {"grid", 16, 116, 656, 416, background, true},
                        {"gauge", 672, 116, 1008, 416, background, true},
                        {"graph", 16, 432, 1008, 752, background, true}};

}  // namespace

TEST(DeepColour, ThirtyBitScreensGetPlainPanelsWithTheirOutlines) {
    Xvfb server(Xvfb::Screen{1280, 1024, 30});
    Display* display = server.open();
    ASSERT_EQ(DefaultDepth(display, DefaultScreen(display)), 30);
    DashboardProcess dashboard({"--theme=github-dark"}, {{"DISPLAY", server.display_name()},
                                                         {"PANELKIT_ROUNDED", std::nullopt},
                                                         {"PANELKIT_RENDER_MODE", std::nullopt}});
    Window window = wait_for_window(display, "CPU Dashboard - monitor");
    ASSERT_NE(window, 0u) << dashboard.err();

    // A read may fall between a frame's clear and its panels: look again.
    auto outlined = [&] {
        for (const Panel& panel : panels) {
            if (!panel.outlined) continue;
            if (pixel_rgb(display, window, panel.x1, panel.y1) != outline ||
                pixel_rgb(display, window, panel.x2, panel.y2) != outline)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(wait_until(5s, outlined, 20ms)) << "the panels are not outlined";
    for (const Panel& panel : panels) {
        SCOPED_TRACE(panel.name);
        EXPECT_EQ(pixel_rgb(display, window, panel.x2 - 3, panel.y1 + 3), panel.fill);
        EXPECT_EQ(pixel_rgb(display, window, panel.x2 - 3, panel.y2 - 3), panel.fill);
        if (!panel.outlined) {
            EXPECT_EQ(pixel_rgb(display, window, panel.x2, panel.y2), panel.fill);
        }
        // Outside the rectangle, where a card's shadow would fall.
        EXPECT_EQ(pixel_rgb(display, window, panel.x2 - 30, panel.y2 + 5), background);
    }

    press_key(display, window, XK_Escape);
    EXPECT_EQ(dashboard.wait_exit(5s), 0);
    EXPECT_EQ(dashboard.err(), "");
    XCloseDisplay(display);
}
