// Wide lines sent as stippled bitmaps, played against the same lines drawn
// by the server's wide-line code, on connections opened one after another
// in one process: the player's bitmap serves every line, grows for a larger
// one and is kept for a smaller one, and goes when it is released or with
// its connection.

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
#include "widgets/line_stipple.hpp"

namespace {

constexpr int side = 300;

// The pixels of the list played over black in that form, its wide lines
// stippled through `stipple`.
std::vector<unsigned long> played(Display* display, const DisplayList& list, WideLineForm form,
                                  LineStipple& stipple) {
    const int screen = DefaultScreen(display);
    const Pixmap target = XCreatePixmap(display, RootWindow(display, screen), side, side,
                                        DefaultDepth(display, screen));
    const GC gc = XCreateGC(display, target, 0, nullptr);
    XSetForeground(display, gc, 0);
    XFillRectangle(display, target, gc, 0, 0, side, side);
    DrawContext context = drawing_into(display, target, gc);
    context.wide_lines = form;
    context.line_stipple = &stipple;
    play(context, list);
    end_play(context);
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

// Whether the server knows the drawable; a drawable it does not know is an
// error, taken quietly here.
bool known(Display* display, Drawable drawable) {
    XSync(display, False);
    const XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Window root;
    int x, y;
    unsigned width, height, border, depth;
    const bool found =
        XGetGeometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth) != 0;
    XSync(display, False);
    XSetErrorHandler(before);
    return found;
}

}  // namespace

TEST(StippledLines, OneBitmapServesEveryLine) {
    Xvfb server(Xvfb::Screen{side, side, 24, 1});
    for (int connection = 0; connection < 3; ++connection) {
        SCOPED_TRACE(testing::Message() << "connection " << connection);
        Display* display = server.open();
        LineStipple stipple;
        Pixmap largest = 0;
        // A small line, then larger ones, then the small one again.
        for (const auto& [points, step, height] : {std::tuple{12, 3, 8}, std::tuple{40, 6, 60},
                                                   std::tuple{90, 3, 250}, std::tuple{12, 3, 8}}) {
            DisplayList list;
            list.clip = Rect{0, 0, side, side};
            add_polyline(list, 0xFFFFFF, zigzag(points, step, height), 2 + connection % 2 * 2);
            const std::vector<unsigned long> by_server =
                played(display, list, WideLineForm::server, stipple);
            EXPECT_EQ(stipple.pixmap, largest) << "the server's lines need no bitmap";
            EXPECT_EQ(pixel_differences(
                          by_server, played(display, list, WideLineForm::stippled, stipple), side),
                      "")
                << points << " points, " << height << " high";
            EXPECT_NE(std::count(by_server.begin(), by_server.end(), 0xFFFFFFul), 0);
            ASSERT_NE(stipple.pixmap, 0u);
            EXPECT_GT(stipple.height, height) << "as high as the line, and the row above it";
            // The small line again keeps the large bitmap.
            if (points == 12 && largest != 0) {
                EXPECT_GT(stipple.height, 250);
            }
            largest = stipple.pixmap;
        }
        // Released, or left to go with the connection.
        if (connection == 1) {
            const Pixmap bitmap = stipple.pixmap;
            EXPECT_TRUE(known(display, bitmap));
            release_line_stipple(stipple, display);
            EXPECT_EQ(stipple.pixmap, 0u);
            EXPECT_FALSE(known(display, bitmap)) << "the bitmap is freed";
        }
        XCloseDisplay(display);
    }
}
