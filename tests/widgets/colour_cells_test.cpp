// The usage bar on an 8-bit screen, where each colour takes a cell of the
// colormap: its gradient meets a new colour at nearly every length, yet
// after it has been drawn at every length other clients still get cells,
// and no segment of it is black for want of one.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <vector>

#include "kit/style_setup.hpp"
#include "tests/support/style_registry.hpp"
#include "tests/support/whole_widget.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"
#include "widgets/dashboard_layout.hpp"
#include "widgets/usage_bar.hpp"
#include "widgets/usage_bar_layout.hpp"

TEST(ColourCells, TheBarAtEveryLengthLeavesCellsForOthersAndIsNeverStriped) {
    Xvfb server(Xvfb::Screen{1024, 768, 8, 1});
    Display* display = server.open();
    const int screen = DefaultScreen(display);
    ASSERT_EQ(DefaultVisual(display, screen)->c_class, PseudoColor);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 1024, 768, 0,
                                        BlackPixel(display, screen), WhitePixel(display, screen));
    XMapWindow(display, window);
    XSync(display, False);
    StyleRegistry styles = make_style_registry(display, window);
    XUsageBar bar = make_usage_bar(widget_place(styles, usage_bar_needs.place));
    bar.title = "Total CPU";
    for (int tenths = 0; tenths <= 1000; ++tenths) {
        bar.value = tenths / 10.0;
        draw_whole(bar);
    }
    XSync(display, False);

    const UsageBarLayout layout = usage_bar_layout(bar, TextMetrics{});
    const std::vector<unsigned long> pixels = pixel_values(display, window, 1024, 768);
    const int middle = layout.track.y + layout.track.height / 2;
    for (int x = layout.track.x + 1; x < layout.track.x + layout.track.width; ++x)
        ASSERT_NE(pixels[static_cast<size_t>(middle) * 1024 + x], BlackPixel(display, screen))
            << "black at " << x << " along the full bar";

    Display* other = server.open();
    const int granted = colours_still_granted(other, screen, 50);
    EXPECT_EQ(granted, 50) << "colours another client could still allocate";
    close_display(other);
    close_display(display);
}
