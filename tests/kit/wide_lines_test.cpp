// The spans of a wide polyline worked out on the client against what the
// X server draws for the same XDrawLines: every pixel of a small pixmap read
// back and compared.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "kit/wide_lines.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "kit/rect.hpp"
#include "tests/support/xvfb.hpp"

namespace {

constexpr int side = 64;

using Pixels = std::set<std::pair<int, int>>;

struct Canvas {
    Display* display;
    Pixmap pixmap;
    GC gc;
};

Pixels drawn_by_server(const Canvas& canvas, const std::vector<LinePoint>& points, int width) {
    XSetForeground(canvas.display, canvas.gc, 0);
    XFillRectangle(canvas.display, canvas.pixmap, canvas.gc, 0, 0, side, side);
    XSetForeground(canvas.display, canvas.gc, 0xffffff);
    XSetLineAttributes(canvas.display, canvas.gc, width, LineSolid, CapButt, JoinMiter);
    std::vector<XPoint> xpoints;
    for (const LinePoint& p : points)
        xpoints.push_back({static_cast<short>(p.x), static_cast<short>(p.y)});
    XDrawLines(canvas.display, canvas.pixmap, canvas.gc, xpoints.data(),
               static_cast<int>(xpoints.size()), CoordModeOrigin);
    XImage* image = XGetImage(canvas.display, canvas.pixmap, 0, 0, side, side, AllPlanes, ZPixmap);
    Pixels pixels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (XGetPixel(image, x, y) != 0) pixels.insert({x, y});
    XDestroyImage(image);
    return pixels;
}

Pixels filled(const std::vector<LineSpan>& spans) {
    Pixels pixels;
    for (const LineSpan& span : spans)
        for (int x = span.x; x < span.x + span.width; ++x)
            if (x >= 0 && x < side && span.y >= 0 && span.y < side) pixels.insert({x, span.y});
    return pixels;
}

// The same numbers on every run.
struct Random {
    uint64_t state = 0x9e3779b97f4a7c15ULL;
    int below(int n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
    }
};

class WideLines : public testing::Test {
  protected:
    Xvfb server{Xvfb::Screen{side, side, 24, 1}};
    Display* display = server.open();
    Canvas canvas{display, XCreatePixmap(display, DefaultRootWindow(display), side, side, 24),
                  XCreateGC(display, DefaultRootWindow(display), 0, nullptr)};

    // Kept over every line of a test, of every width, as a frame keeps it.
    LineShapes shapes;

    ~WideLines() override { XCloseDisplay(display); }

    void expect_server_pixels(const std::vector<LinePoint>& points, int width) {
        const auto by_server = drawn_by_server(canvas, points, width);
        EXPECT_EQ(filled(wide_polyline_spans(points, width)), by_server);
        EXPECT_EQ(filled(wide_polyline_spans(points, width, shapes)), by_server)
            << "from the shapes of the lines before";
    }
};

}  // namespace

// Lines along the axes, slopes whose edges pass exactly through pixel
// centres (3-4-5), joins sharp enough to be bevelled, a line that turns
// back on itself, repeated points and a closed outline.
TEST_F(WideLines, ShapesWhoseEdgesAreTiesGiveTheServersPixels) {
    const std::vector<std::vector<LinePoint>> shapes{
        {{10, 20}, {50, 20}},
        {{30, 5}, {30, 60}},
        {{50, 20}, {10, 20}},
        {{10, 10}, {40, 50}},
        {{40, 10}, {10, 50}},
        {{12, 29}, {20, 23}, {36, 35}},
        {{14, 16}, {50, 15}, {26, 15}},
        {{10, 30}, {50, 30}, {10, 31}},
        {{20, 20}, {20, 20}, {40, 25}, {40, 25}, {30, 50}},
        {{10, 10}, {50, 12}, {30, 50}, {10, 10}},
        {{5, 40}, {6, 38}, {7, 41}, {8, 35}, {9, 35}, {10, 44}, {11, 20}},
    };
    for (int width : {2, 3, 4}) {
        for (const auto& shape : shapes) {
            SCOPED_TRACE(testing::Message()
                         << "width " << width << ", from (" << shape.front().x << ", "
                         << shape.front().y << "), " << shape.size() << " points");
            expect_server_pixels(shape, width);
        }
    }
}

// Polylines of random points, and sparklines (a point a column) as the
// dashboard draws them, at width 2 and at the widths of larger scales.
TEST_F(WideLines, RandomPolylinesAndSparklinesGiveTheServersPixels) {
    Random random;
    for (int width : {2, 3, 4}) {
        for (int round = 0; round < 150; ++round) {
            std::vector<LinePoint> points(static_cast<size_t>(2 + random.below(6)));
            for (LinePoint& p : points) p = {8 + random.below(48), 8 + random.below(48)};
            SCOPED_TRACE(testing::Message() << "width " << width << ", random round " << round);
            expect_server_pixels(points, width);
        }
        for (int round = 0; round < 50; ++round) {
            std::vector<LinePoint> points;
            for (int x = 2; x < side - 2; ++x) points.push_back({x, 10 + random.below(40)});
            SCOPED_TRACE(testing::Message() << "width " << width << ", sparkline " << round);
            expect_server_pixels(points, width);
        }
    }
}

TEST(WideLineSpans, ThinLinesAndSinglePointsHaveNone) {
    EXPECT_TRUE(wide_polyline_spans({{1, 1}, {9, 9}}, 1).empty());
    EXPECT_TRUE(wide_polyline_spans({{1, 1}, {9, 9}}, 0).empty());
    EXPECT_TRUE(wide_polyline_spans({{4, 4}}, 2).empty());
    EXPECT_TRUE(wide_polyline_spans({{4, 4}, {4, 4}}, 2).empty());
}

namespace {

// The pixels a bitmap holds, at their places on the drawable.
Pixels bitmap_pixels(const LineBitmap& bitmap) {
    Pixels pixels;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.stride * 8; ++x)
            if (bitmap.bits[static_cast<size_t>(y * bitmap.stride + x / 8)] >> (x % 8) & 1)
                pixels.insert({bitmap.x + x, bitmap.y + y});
    return pixels;
}

Pixels span_pixels(const std::vector<LineSpan>& spans) {
    Pixels pixels;
    for (const LineSpan& span : spans)
        for (int x = span.x; x < span.x + span.width; ++x) pixels.insert({x, span.y});
    return pixels;
}

}  // namespace

// Spans within one byte, across bytes and words, overlapping, at negative
// places and in rows apart: the bitmap's box is theirs, its rows padded to
// whole words, and it holds their pixels and no other.
TEST(LineBitmap, HoldsTheSpansPixelsInTheirBox) {
    struct Case {
        std::vector<LineSpan> spans;
        Rect box;
        int stride;
    };
    const Case cases[] = {
        {{{3, 5, 2}}, {3, 5, 2, 1}, 4},
        {{{10, 0, 1}, {10, 1, 8}, {10, 2, 9}}, {10, 0, 9, 3}, 4},
        {{{0, 0, 33}}, {0, 0, 33, 1}, 8},
        {{{-7, -3, 20}, {-2, -3, 4}, {5, 4, 40}}, {-7, -3, 52, 8}, 8},
        {{{6, 9, 0}, {6, 9, 16}, {14, 9, 3}}, {6, 9, 16, 1}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "first span at (" << c.spans.front().x << ", " << c.spans.front().y << ")");
        const LineBitmap bitmap = line_bitmap(c.spans);
        EXPECT_EQ((Rect{bitmap.x, bitmap.y, bitmap.width, bitmap.height}), c.box);
        EXPECT_EQ(bitmap.stride, c.stride);
        ASSERT_EQ(bitmap.bits.size(), static_cast<size_t>(c.stride * c.box.height));
        EXPECT_EQ(bitmap_pixels(bitmap), span_pixels(c.spans));
        EXPECT_EQ(line_bitmap_bytes(c.box.width, c.box.height), c.stride * c.box.height);
    }
    EXPECT_EQ(line_bitmap({}).width, 0);
    EXPECT_TRUE(line_bitmap({{4, 4, 0}}).bits.empty());
}

// A sparkline's spans, overlapping where its joins lie over its segments.
TEST(LineBitmap, HoldsASparklinesPixels) {
    Random random;
    std::vector<LinePoint> points;
    for (int x = 0; x < 150; x += 3) points.push_back({x, random.below(100)});
    const std::vector<LineSpan> spans = wide_polyline_spans(points, 4);
    EXPECT_EQ(bitmap_pixels(line_bitmap(spans)), span_pixels(spans));
}
