// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "kit/rgb.hpp"
#include "tests/support/process.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

namespace {

// Takes every free cell of the default colormap, so that no new colour can
// be allocated there while `display` stays open.
void fill_default_colormap(Display* display) {
    Colormap colormap = DefaultColormap(display, DefaultScreen(display));
    unsigned long pixel;
    while (XAllocColorCells(display, colormap, False, nullptr, 0, &pixel, 1)) {
    }
    XSync(display, False);
}

struct BackgroundCase {
    const char* label;
    std::vector<std::string> arguments;
    EnvChanges env;
    int depth;
    bool colormap_full;
    Rgb background;
};

TEST(WindowBackground, ComesFromTheSelectedTheme) {
    const std::vector<BackgroundCase> cases = {
        {"nord", {"--theme=nord"}, {}, 24, false, {0x2e, 0x34, 0x40}},
        {"environment", {}, {{"PANELKIT_THEME", "solarized-light"}}, 24, false, {0xfd, 0xf6, 0xe3}},
        {"no theme", {"--render-mode=dirty", "stray"}, {}, 24, false, {255, 255, 255}},
        {"pseudo colour", {"--theme", "nord"}, {}, 8, false, {0x2e, 0x34, 0x40}},
        {"allocation fails", {"--theme", "nord"}, {}, 8, true, {255, 255, 255}},
    };
    for (const BackgroundCase& c : cases) {
        SCOPED_TRACE(c.label);
        Xvfb server(Xvfb::Screen{1280, 1024, c.depth});
        Display* display = server.open();
        if (c.colormap_full) fill_default_colormap(display);
        EnvChanges env = c.env;
        env.emplace_back("DISPLAY", server.display_name());
        if (c.env.empty()) env.emplace_back("PANELKIT_THEME", std::nullopt);
        DashboardProcess dashboard(c.arguments, env);

        Window window = wait_for_window(display, "CPU Dashboard - monitor");
        ASSERT_NE(window, 0u) << dashboard.err();
        // Points in the margins and gaps that no widget covers.
        for (auto [x, y] : {std::pair{4, 4}, std::pair{344, 50}, std::pair{1019, 763}})
            EXPECT_EQ(pixel_rgb(display, window, x, y), c.background) << "at " << x << ", " << y;
        EXPECT_TRUE(dashboard.running());
        XCloseDisplay(display);
    }
}

}  // namespace
