// Wide lines sent as stippled bitmaps, played against the same lines drawn
// by the server's wide-line code, on connections opened one after another
// in one process: each connection keeps a bitmap of its own, which goes with
// it when it closes, and grows for a larger line.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "tests/support/window_image.hpp"
#include "tests/support/xvfb.hpp"
#include "widgets/display_list.hpp"
#include "widgets/draw_context.hpp"

namespace {

constexpr int side = 300;

// The pixels of the list played over black in that form.
std::vector<unsigned long> played(Display* display, const DisplayList& list, WideLineForm form) {
    const int screen = DefaultScreen(display);
    const Pixmap target = XCreatePixmap(display, RootWindow(display, screen), side, side,
                                        DefaultDepth(display, screen));
    const GC gc = XCreateGC(display, target, 0, nullptr);
    XSetForeground(display, gc, 0);
    XFillRectangle(display, target, gc, 0, 0, side, side);
    wide_line_form() = form;
    DrawContext context = drawing_into(display, target, gc);
    play(context, list);
    end_play(context);
    wide_line_form() = WideLineForm::by_bytes;
    std::vector<unsigned long> pixels = pixel_values(display, target, side, side);
    XFreeGC(display, gc);
    XFreePixmap(display, target);
    return pixels;
}

// A zigzag of `points` points `step` pixels apart, `height` high.
std::vector<XPoint> zigzag(int points, int step, int height) {
    std::vector<XPoint> line;
    for (int i = 0; i < points; ++i)
        line.push_back(
            {static_cast<short>(10 + i * step), static_cast<short>(10 + (i * 7 % 5) * height / 4)});
    return line;
}

}  // namespace

TEST(StippledLines, EachConnectionKeepsABitmapOfItsOwn) {
    Xvfb server(Xvfb::Screen{side, side, 24, 1});
    for (int connection = 0; connection < 3; ++connection) {
        SCOPED_TRACE(testing::Message() << "connection " << connection);
        Display* display = server.open();
        // A small line, then larger ones, then the small one again.
        for (const auto& [points, step, height] : {std::tuple{12, 3, 8}, std::tuple{40, 6, 60},
                                                   std::tuple{90, 3, 250}, std::tuple{12, 3, 8}}) {
            DisplayList list;
            list.clip = Rect{0, 0, side, side};
            add_polyline(list, 0xFFFFFF, zigzag(points, step, height), 2 + connection % 2 * 2);
            const std::vector<unsigned long> by_server =
                played(display, list, WideLineForm::server);
            EXPECT_EQ(
                pixel_differences(by_server, played(display, list, WideLineForm::stippled), side),
                "")
                << points << " points, " << height << " high";
            EXPECT_NE(std::count(by_server.begin(), by_server.end(), 0xFFFFFFul), 0);
        }
        XCloseDisplay(display);
    }
}
