// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <string>

#include "tests/support/font_path.hpp"
#include "tests/support/process.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

using namespace std::chrono_literals;

namespace {

// The binary on a server without fonts: both styles are reported and
// dropped, and the dashboard still runs and quits normally.
TEST(StyleSetup, DashboardReportsMissingFontsAndGoesOn) {
    Xvfb server;
    Display* display = server.open();
    FontDirectory empty;
    empty.install(display);
    DashboardProcess dashboard({}, {{"DISPLAY", server.display_name()}});
    Window window = wait_for_window(display, "CPU Dashboard - monitor");
    ASSERT_NE(window, 0u);
    press_key(display, window, XK_Escape);
    EXPECT_EQ(dashboard.wait_exit(5s), 0);
    const std::string line =
        "Failed to load any font (tried: -misc-fixed-medium-r-normal--13-*, fixed, helvetica)\n";
    EXPECT_EQ(dashboard.out(), line + line);
    EXPECT_EQ(dashboard.err(), "");
    XCloseDisplay(display);
}

}  // namespace
