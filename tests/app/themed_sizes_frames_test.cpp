// Every theme's frames with cards drawn into the card layer in pieces,
// against the cards blended whole over a cleared window: at the default
// size, after resizes to a stretched and a tall size (whose shadows come
// from the pieces the server already keeps), and at scale 2; every pixel
// the same.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>

#include "kit/look.hpp"
#include "options/render_mode.hpp"
#include "options/themes.hpp"
#include "tests/support/dashboard_scene.hpp"
#include "tests/support/selected_look.hpp"
#include "tests/support/whole_widget.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"
#include "widgets/dashboard_layout.hpp"

namespace {

// The scene drawn both ways at each size in turn, the two windows resized
// with it; a tick between sizes.
void compare_at_sizes(Display* display, const char* theme, double scale,
                      std::initializer_list<WindowSize> sizes) {
    const SelectedLook selected(find_theme(theme), false, scale);
    render_mode() = RenderMode::retained;
    const WindowSize first = *sizes.begin();
    DashboardScene scene(display, current_theme, 101, 60, first, scale);
    Window composed =
        mapped_window(display, scene.background, first.width + 16, 0, first.width, first.height);
    Dashboard dashboard = scene.dashboard_on(composed);
    for (const WindowSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << theme << ", " << size.width << " x " << size.height
                                        << " at scale " << scale);
        XResizeWindow(display, scene.window, size.width, size.height);
        XMoveResizeWindow(display, composed, size.width + 16, 0, size.width, size.height);
        scene.shown.width = size.width;
        scene.shown.height = size.height;
        place_widgets(widget_table(scene.widgets), size, scale);
        scene.tick();
        XClearWindow(display, scene.window);
        draw_whole(scene.widgets.load_badge);
        draw_whole(scene.widgets.usage_bar);
        draw_whole(scene.widgets.core_grid);
        draw_whole(scene.widgets.arc_gauge);
        draw_whole(scene.widgets.history_graph);
        redraw(dashboard);
        XSync(display, False);
        EXPECT_EQ(
            pixel_differences(pixel_values(display, scene.window, size.width, size.height),
                              pixel_values(display, composed, size.width, size.height), size.width),
            "");
    }
}

class EveryTheme : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(EveryTheme, DrawsTheBlendedPixelsAtEverySize) {
    Xvfb server(Xvfb::Screen{2 * 1600 + 16, 1000, 24, 1});
    Display* display = server.open();
    compare_at_sizes(display, GetParam(), 1.0, {{1024, 768}, {1600, 600}, {700, 1000}});
    close_display(display);
}

TEST_P(EveryTheme, DrawsTheBlendedPixelsAtScale2) {
    Xvfb server(Xvfb::Screen{2 * 2048 + 16, 1536, 24, 1});
    Display* display = server.open();
    compare_at_sizes(display, GetParam(), 2.0, {{2048, 1536}, {1900, 1400}});
    close_display(display);
}

INSTANTIATE_TEST_SUITE_P(ThemedSizes, EveryTheme,
                         ::testing::Values("github-dark", "one-dark", "dracula", "monokai",
                                           "tokyo-night", "catppuccin-mocha", "nord",
                                           "solarized-dark", "gruvbox-dark", "github-light",
                                           "catppuccin-latte", "solarized-light"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });
