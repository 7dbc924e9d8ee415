// The damage boxes hold every pixel the X server changes: the same
// drawing is done twice on a real Xvfb, before and after, and every pixel
// that differs must lie in the boxes the damage gives for the change.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kit/styles.hpp"
#include "tests/support/shared_server.hpp"
#include "tests/support/window_image.hpp"
#include "widgets/arc_gauge_layout.hpp"
#include "widgets/widget_damage.hpp"
#include "widgets/widget_text.hpp"

namespace {

// Side of both square pixmaps, and the row length used to index the pixels read back. Drawing
// beyond it is clipped by the server and so is not compared.
constexpr int side = 400;

// Holds two pixmaps of equal size and depth and one GC for both. A test draws the old state into
// one and the new state into the other, and stray_changes compares them against the damage. Only
// coverage is checked this way: boxes larger than needed pass too.
class DamageTest : public testing::Test {
  protected:
    void SetUp() override {
        // The connection is shared between tests, so TearDown frees the pixmaps and the GC but
        // leaves it open.
        display_ = shared_display();
        const int screen = DefaultScreen(display_);
        for (Pixmap* pixmap : {&before_, &after_})
            *pixmap = XCreatePixmap(display_, RootWindow(display_, screen), side, side,
                                    DefaultDepth(display_, screen));
        // A GC made for one drawable works on others of the same root and depth, so this one
        // serves after_ as well.
        gc_ = XCreateGC(display_, before_, 0, nullptr);
    }
    void TearDown() override {
        XFreeGC(display_, gc_);
        XFreePixmap(display_, before_);
        XFreePixmap(display_, after_);
    }

    // Draws into both pixmaps from white, then counts the pixels that differ
    // outside the damage; the first of them is reported.
    std::string stray_changes(const std::function<void(Drawable)>& draw_before,
                              const std::function<void(Drawable)>& draw_after,
                              const WidgetDamage& damage) {
        for (Pixmap pixmap : {before_, after_}) {
            // The foreground stays white after the fill, so each drawing callback has to set its
            // own colour or its ink would not show.
            XSetForeground(display_, gc_, 0xFFFFFF);
            XFillRectangle(display_, pixmap, gc_, 0, 0, side, side);
        }
        draw_before(before_);
        draw_after(after_);
        const std::vector<unsigned long> a = pixel_values(display_, before_, side, side);
        const std::vector<unsigned long> b = pixel_values(display_, after_, side, side);
        int stray = 0;
        std::string first;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // A pixel counts as stray only if it differs and no box holds it.
                if (a[y * side + x] == b[y * side + x] || inside(damage, x, y)) continue;
                // The scan goes row by row, so the position kept is the topmost stray pixel, and
                // the leftmost within that row.
                if (stray++ == 0)
                    first = " the first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
        // Success is the empty string, so a test comparing with "" prints the count and position
        // when it fails.
        return stray == 0 ? "" : std::to_string(stray) + " pixels" + first;
    }

    // Right and bottom edges are exclusive: a rectangle at x 0 with width 8 holds columns 0 to 7.
    // Without any rectangles nothing is inside, and every changed pixel is stray.
    static bool inside(const WidgetDamage& damage, int x, int y) {
        for (const FillRect& r : damage.rects)
            if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
        return false;
    }

    void polyline(Drawable target, const std::vector<XPoint>& points, int width) {
        XGCValues values;
        values.line_width = width;
        values.foreground = 0x000000;
        // The mask names the only two fields set above, as the rest of values is uninitialised.
        // Cap and join keep the GC's defaults, butt ends and mitred joins, and the mitres are what
        // can reach far beyond the points.
        XChangeGC(display_, gc_, GCLineWidth | GCForeground, &values);
        XDrawLines(display_, target, gc_, const_cast<XPoint*>(points.data()),
                   static_cast<int>(points.size()), CoordModeOrigin);
    }

    Display* display_ = nullptr;
    Pixmap before_ = 0, after_ = 0;
    GC gc_ = nullptr;
};

// A jagged line like a sparkline, from a fixed seed.
std::vector<XPoint> jagged(uint32_t seed, int count, int step, int low, int high) {
    std::vector<XPoint> points;
    for (int k = 0; k < count; ++k) {
        // Unsigned arithmetic wraps at 32 bits, so a seed gives the same line on every run.
        seed = seed * 1103515245u + 12345u;
        // Both low and high can occur. Seed 1 steps to 1103527590, whose upper half is 16838;
        // between 50 and 350 that gives 50 + 16838 % 301 = 333.
        int y = low + static_cast<int>((seed >> 16) % static_cast<uint32_t>(high - low + 1));
        points.push_back(XPoint{static_cast<short>(40 + k * step), static_cast<short>(y)});
    }
    return points;
}

// The points squeezed into ten pixels across: many repeat, many turn sharply.
std::vector<XPoint> squeezed(std::vector<XPoint> points) {
    // Integer division spreads the points over x 100 to 110: of 60 points the first six share x
    // 100, since 5 x 10 / 59 is 0, and the last lands on 110. At least two points are needed, as
    // the divisor is the count less one.
    for (size_t k = 0; k < points.size(); ++k)
        points[k].x = static_cast<short>(100 + k * 10 / (points.size() - 1));
    return points;
}

}  // namespace

TEST_F(DamageTest, PolylinesChangeNothingOutsideTheirBoxes) {
    struct Case {
        const char* name;
        std::vector<XPoint> before, after;
    };
    // Spikes near the miter limit, a turn back on itself, repeated points
    // and a lone point, besides jagged and scrolled lines.
    const std::vector<XPoint> spike{{50, 300}, {60, 40}, {70, 300}, {71, 40}, {90, 300}};
    const std::vector<XPoint> back{{100, 100}, {300, 120}, {100, 140}};
    const std::vector<XPoint> repeated{{100, 200}, {100, 200}, {150, 250}, {150, 250}, {151, 60}};
    const std::vector<XPoint> lone{{200, 200}, {200, 200}};
    std::vector<XPoint> scrolled = jagged(7, 60, 5, 100, 300);
    // Each point takes its right neighbour's height while x stays, as when a new sample arrives.
    // The last point keeps its height, so the line ends flat.
    for (size_t k = 0; k + 1 < scrolled.size(); ++k) scrolled[k].y = scrolled[k + 1].y;
    const Case cases[] = {
        {"jagged to jagged", jagged(1, 60, 5, 50, 350), jagged(2, 60, 5, 50, 350)},
        {"scrolled by one sample", jagged(7, 60, 5, 100, 300), scrolled},
        {"flat to spikes", {{40, 300}, {360, 300}}, spike},
        {"spikes to a turn back", spike, back},
        {"repeated points", back, repeated},
        {"a lone point", lone, jagged(3, 20, 15, 150, 250)},
        {"dense and steep", jagged(4, 120, 2, 20, 380), jagged(5, 120, 2, 20, 380)},
        {"a cell's line among 1024", squeezed(jagged(8, 60, 1, 200, 206)),
         squeezed(jagged(9, 60, 1, 200, 206))},
        {"one point moved", jagged(6, 40, 8, 200, 210),
         [] {
             // The same seed rebuilds the line, and only point 17, at x 176, rises by 90. Just the
             // two segments meeting there change, along with the joins at their ends.
             std::vector<XPoint> moved = jagged(6, 40, 8, 200, 210);
             moved[17].y -= 90;
             return moved;
         }()},
    };
    for (int width : {2, 3, 4, 6}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", width " << width);
            // A fresh damage for each case, or boxes from an earlier one could hide a stray pixel.
            WidgetDamage damage;
            damage.add_polyline_change(c.before, c.after, width);
            EXPECT_EQ(stray_changes([&](Drawable d) { polyline(d, c.before, width); },
                                    [&](Drawable d) { polyline(d, c.after, width); }, damage),
                      "");
            // Each line's box holds all it draws.
            for (const std::vector<XPoint>* line : {&c.before, &c.after}) {
                // Nothing is drawn before, so every pixel of the line is a change from white and
                // has to lie in its single box.
                WidgetDamage box;
                box.add(polyline_box(*line, width));
                EXPECT_EQ(stray_changes([](Drawable) {},
                                        [&](Drawable d) { polyline(d, *line, width); }, box),
                          "");
            }
        }
    }
}

// Each size and weight is tried with a text that moves and changes at once, then with texts
// changing in place. The damage is worked out from the font's metrics, while the pixels come from
// the server drawing with that same font.
TEST_F(DamageTest, TextsChangeNothingOutsideTheirBoxes) {
    for (int size : {11, 13, 22, 31, 61}) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(testing::Message() << size << (bold ? " bold" : " medium"));
            XFontStruct* font = widget_font(display_, Style{}, size, bold);
            ASSERT_NE(font, nullptr);
            const TextMetrics metrics = text_metrics(font);
            auto text = [&](Drawable d, int x, const char* words) {
                // The GC outlives the loop, so the font is set at each drawing to match the
                // metrics of this round.
                XSetFont(display_, gc_, font->fid);
                XSetForeground(display_, gc_, 0x000000);
                XDrawString(display_, d, gc_, x, 200, words, static_cast<int>(strlen(words)));
            };
            WidgetDamage moved;
            // The start moves from 20 to 24 and the words differ, so the damage must cover the old
            // ink as well as the new. The new text has letters that reach below the baseline.
            moved.add_text_change(metrics, 20, 200, "C12  100%", 24, 200, "jgW@_|%");
            EXPECT_EQ(stray_changes([&](Drawable d) { text(d, 20, "C12  100%"); },
                                    [&](Drawable d) { text(d, 24, "jgW@_|%"); }, moved),
                      "");
            // In place: a changed middle, a longer and a shorter text, one
            // changed at its start and one at its end.
            const std::pair<const char*, const char*> in_place[] = {
                {"cur 34.0  min 27.2", "cur 35.1  min 27.2"},
                {"9%", "10%"},
                {"100%", "99%"},
                {"0.00", "-0.00"},
                {"up 01:59", "up 02:00"},
                {"C3  7%", "C3  8%"}};
            for (const auto& [before, after] : in_place) {
                SCOPED_TRACE(testing::Message() << before << " to " << after);
                WidgetDamage damage;
                damage.add_text_change(metrics, 20, 200, before, 20, 200, after);
                EXPECT_EQ(stray_changes([&](Drawable d) { text(d, 20, before); },
                                        [&](Drawable d) { text(d, 20, after); }, damage),
                          "");
            }
        }
    }
}

TEST_F(DamageTest, GaugeBandsChangeNothingOutsideTheirSector) {
    // With the widest band, 28, the ink reaches 14 beyond the radius: x 38 to 362 and y 58 to 382,
    // all inside the pixmaps.
    ArcGaugeGeometry geometry;
    geometry.cx = 200;
    geometry.cy = 220;
    geometry.radius = 148;
    auto band = [&](Drawable d, double to, int width) {
        XGCValues values;
        values.line_width = width;
        values.foreground = 0x000000;
        XChangeGC(display_, gc_, GCLineWidth | GCForeground, &values);
        const ArcSpan span = arc_band_span(0.0, to);
        // XDrawArc takes the box around the circle, not its centre, hence the corner at centre
        // less radius and the doubled radius as size. Line width spreads evenly to both sides of
        // that circle.
        XDrawArc(display_, d, gc_, geometry.cx - geometry.radius, geometry.cy - geometry.radius,
                 2 * geometry.radius, 2 * geometry.radius, span.start, span.extent);
    };
    // Both bands start at 0, so they differ only between the two ends of a pair. The pairs cover
    // tiny steps, a falling value, which passes the larger end first, and the whole sweep.
    const double pairs[][2] = {{0.0, 0.01}, {0.3, 0.31}, {0.49, 0.51},
                               {0.63, 0.2}, {0.0, 1.0},  {0.999, 1.0}};
    for (int width : {14, 28}) {
        for (const auto& pair : pairs) {
            SCOPED_TRACE(testing::Message() << pair[0] << " to " << pair[1] << ", width " << width);
            WidgetDamage damage;
            damage.add(arc_sector_box(geometry, pair[0], pair[1], width));
            EXPECT_EQ(stray_changes([&](Drawable d) { band(d, pair[0], width); },
                                    [&](Drawable d) { band(d, pair[1], width); }, damage),
                      "");
        }
    }
}

// Merging gives up pixels only when they are few: each case lists the
// rectangles in the order they were added and what they become.
TEST(MergeClose, TakesARectangleIntoTheOneBeforeWhenFewPixelsAreSpare) {
    struct Case {
        const char* name;
        std::vector<FillRect> rects;
        std::vector<FillRect> merged;
    };
    // Spare pixels are the joint box's area less both rectangles' areas. {0, 0, 16, 18} has 288 -
    // 80 - 144 = 64 and merges, while 230 - 50 - 115 = 65 does not. In the run of columns the
    // third is weighed against the already merged {0, 0, 16, 12}: 336 - 192 - 80 = 64, so it joins
    // too.
    const Case cases[] = {
        {"side by side", {{0, 0, 8, 10}, {8, 0, 8, 10}}, {{0, 0, 16, 10}}},
        {"overlapping", {{0, 0, 8, 10}, {4, 2, 8, 6}}, {{0, 0, 12, 10}}},
        {"64 spare pixels", {{0, 0, 8, 10}, {8, 0, 8, 18}}, {{0, 0, 16, 18}}},
        {"65 spare pixels", {{0, 0, 5, 10}, {5, 0, 5, 23}}, {{0, 0, 5, 10}, {5, 0, 5, 23}}},
        {"far apart", {{0, 0, 8, 10}, {100, 0, 8, 10}}, {{0, 0, 8, 10}, {100, 0, 8, 10}}},
        {"a run of columns", {{0, 0, 8, 10}, {8, 2, 8, 10}, {16, 4, 8, 10}}, {{0, 0, 24, 14}}},
        {"only neighbours in order",
         {{0, 0, 8, 10}, {100, 0, 8, 10}, {8, 0, 8, 10}},
         {{0, 0, 8, 10}, {100, 0, 8, 10}, {8, 0, 8, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetDamage damage;
        // The list is set directly, so merge_close sees exactly these rectangles in this order.
        damage.rects = c.rects;
        damage.merge_close(64);
        EXPECT_EQ(damage.rects, c.merged);
    }
}
