// An item's ink box holds every pixel the X server changes for it: the
// item is played on a real Xvfb over white, and every pixel that changed
// must lie in its box. The invalidator's changed rectangles rest on that.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kit/styles.hpp"
#include "tests/support/jagged_line.hpp"
#include "tests/support/shared_server.hpp"
#include "tests/support/window_image.hpp"
#include "widgets/arc_gauge_layout.hpp"
#include "widgets/display_list.hpp"
#include "widgets/draw_context.hpp"
#include "widgets/widget_text.hpp"

namespace {

constexpr int side = 400;

class InkTest : public testing::Test {
  protected:
    void SetUp() override {
        display_ = shared_display();
        const int screen = DefaultScreen(display_);
        for (Pixmap* pixmap : {&before_, &after_})
            *pixmap = XCreatePixmap(display_, RootWindow(display_, screen), side, side,
                                    DefaultDepth(display_, screen));
        gc_ = XCreateGC(display_, before_, 0, nullptr);
    }
    void TearDown() override {
        XFreeGC(display_, gc_);
        XFreePixmap(display_, before_);
        XFreePixmap(display_, after_);
    }

    // Plays the list's items over white and reports the pixels they
    // changed outside their ink boxes; the first of them is named.
    std::string stray_pixels(const DisplayList& list, bool may_draw_nothing = false) {
        XSetForeground(display_, gc_, 0xFFFFFF);
        XFillRectangle(display_, before_, gc_, 0, 0, side, side);
        const std::vector<unsigned long> white = pixel_values(display_, before_, side, side);
        DrawContext context = drawing_into(display_, before_, gc_);
        play(context, list);
        end_play(context);
        const std::vector<unsigned long> drawn = pixel_values(display_, before_, side, side);
        int stray = 0, changed = 0;
        std::string first;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (white[y * side + x] == drawn[y * side + x]) continue;
                ++changed;
                if (std::any_of(list.items.begin(), list.items.end(), [&](const DisplayItem& item) {
                        return intersects(item.ink, Rect{x, y, 1, 1});
                    }))
                    continue;
                if (stray++ == 0)
                    first = " the first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
        if (changed == 0 && !may_draw_nothing) return "nothing drawn";
        return stray == 0 ? "" : std::to_string(stray) + " pixels" + first;
    }

    static DisplayList canvas() { return DisplayList{Rect{0, 0, side, side}, {}}; }

    Display* display_ = nullptr;
    Pixmap before_ = 0, after_ = 0;  // after_ stays unused: one target is enough
    GC gc_ = nullptr;
};

std::vector<XPoint> jagged(uint32_t seed, int count, int step, int low, int high) {
    return jagged_line(seed, count, 40, step, low, high);
}

// The points squeezed into ten pixels across: many repeat, many turn sharply.
std::vector<XPoint> squeezed(std::vector<XPoint> points) {
    for (size_t k = 0; k < points.size(); ++k)
        points[k].x = static_cast<short>(100 + k * 10 / (points.size() - 1));
    return points;
}

}  // namespace

TEST_F(InkTest, APolylinesBoxHoldsAllItDraws) {
    // Spikes near the miter limit, a turn back on itself, repeated points
    // and a lone point, besides jagged and dense lines.
    std::vector<XPoint> moved = jagged(6, 40, 8, 200, 210);
    moved[17].y -= 90;
    const std::pair<const char*, std::vector<XPoint>> cases[] = {
        {"jagged", jagged(1, 60, 5, 50, 350)},
        {"spikes", {{50, 300}, {60, 40}, {70, 300}, {71, 40}, {90, 300}}},
        {"a turn back", {{100, 100}, {300, 120}, {100, 140}}},
        {"repeated points", {{100, 200}, {100, 200}, {150, 250}, {150, 250}, {151, 60}}},
        {"a lone point", {{200, 200}, {200, 200}}},
        {"dense and steep", jagged(4, 120, 2, 20, 380)},
        {"a cell's line among 1024", squeezed(jagged(8, 60, 1, 200, 206))},
        {"one point far off", moved},
    };
    for (int width : {2, 3, 4, 6}) {
        for (const auto& [name, points] : cases) {
            SCOPED_TRACE(testing::Message() << name << ", width " << width);
            DisplayList list = canvas();
            add_polyline(list, 0x000000, points, width);
            EXPECT_EQ(stray_pixels(list, points.size() == 2 && points[0].x == points[1].x), "");
        }
    }
}

TEST_F(InkTest, ATextsBoxHoldsItsInk) {
    for (int size : {11, 13, 22, 31, 61}) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(testing::Message() << size << (bold ? " bold" : " medium"));
            XFontStruct* font = widget_font(display_, Style{}, size, bold);
            ASSERT_NE(font, nullptr);
            for (const char* words : {"C12  100%", "jgW@_|%", "-0.00", "up 2d 14:21"}) {
                SCOPED_TRACE(words);
                DisplayList list = canvas();
                add_text(list, 0x000000, font, 20, 200, words);
                EXPECT_EQ(stray_pixels(list), "");
            }
        }
    }
}

TEST_F(InkTest, AnArcsBoxHoldsItsBand) {
    const int cx = 200, cy = 220, radius = 148;
    const Rect circle{cx - radius, cy - radius, 2 * radius, 2 * radius};
    const double spans[][2] = {{0.0, 0.01}, {0.3, 0.31},  {0.49, 0.51}, {0.2, 0.63},
                               {0.0, 1.0},  {0.999, 1.0}, {0.0, 0.5}};
    for (int width : {14, 28}) {
        for (const auto& span : spans) {
            SCOPED_TRACE(testing::Message() << span[0] << " to " << span[1] << ", width " << width);
            const ArcSpan angles = arc_band_span(span[0], span[1]);
            DisplayList list = canvas();
            add_arc(list, 0x000000, circle, angles.start, angles.extent, width);
            EXPECT_EQ(stray_pixels(list, span[1] - span[0] < 0.005), "");
            // Far from the whole circle: a short band's box is small.
            if (span[1] - span[0] < 0.05) {
                EXPECT_LT(area_of(list.items[0].ink), area_of(circle) / 4);
            }
        }
    }
}

TEST_F(InkTest, OutlinesAndLinesAtEveryWidthStayInTheirBoxes) {
    for (int width : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        DisplayList list = canvas();
        add_outline(list, 0x000000, Rect{40, 50, 120, 80}, width);
        add_line(list, 0x000000, 30, 300, 250, 300, width);
        add_line(list, 0x000000, 300, 30, 300, 250, width);
        EXPECT_EQ(stray_pixels(list), "");
        // An outline meets what its sides meet, not its inside.
        EXPECT_TRUE(item_intersects(list.items[0], Rect{38, 48, 3, 3}));
        EXPECT_FALSE(item_intersects(list.items[0], Rect{60, 70, 40, 40}));
    }
}

TEST(DisplayItems, AClippedItemsInkStaysInItsListsClip) {
    DisplayList list{Rect{10, 10, 50, 50}, {}};
    add_fill(list, 1, Rect{0, 0, 100, 100});
    add_fill(list, 1, Rect{0, 0, 100, 100}, false);
    EXPECT_EQ(list.items[0].ink, (Rect{10, 10, 50, 50}));
    EXPECT_EQ(list.items[1].ink, (Rect{0, 0, 100, 100}));
    // Nothing to draw, nothing recorded.
    add_text(list, 1, nullptr, 0, 0, "text");
    add_polyline(list, 1, {}, 2);
    EXPECT_EQ(list.items.size(), 2u);
}

TEST(DisplayItems, ItemsAreTheSameOnlyWhenEveryValueIs) {
    DisplayList list{Rect{0, 0, 400, 400}, {}};
    add_polyline(list, 7, {{1, 2}, {3, 4}}, 2);
    const DisplayItem line = list.items[0];
    EXPECT_TRUE(same_item(line, line));
    DisplayItem other = line;
    other.points[1].y = 5;
    EXPECT_FALSE(same_item(line, other));
    other = line;
    other.foreground = 8;
    EXPECT_FALSE(same_item(line, other));
    other = line;
    other.line_width = 3;
    EXPECT_FALSE(same_item(line, other));
    other = line;
    other.kind = ItemKind::line;
    EXPECT_FALSE(same_item(line, other));
}

// How far each join reaches, worked out by hand: half the width at the
// ends, else the miter's tip (in half widths, rounded up) and a pixel to
// spare, a bevel's corner past the miter limit or where the line turns
// back. Joins that differ only in one coordinate's sign sit side by side.
TEST(DisplayItems, AJoinReachesItsMiterOrBevel) {
    struct Case {
        const char* what;
        std::vector<XPoint> line;
        int width;
        std::vector<int> reaches;
    };
    const std::vector<Case> cases = {
        {"straight", {{0, 0}, {10, 0}, {20, 0}}, 2, {1, 2, 1}},
        {"right angle", {{0, 0}, {10, 0}, {10, 10}}, 2, {1, 3, 1}},
        {"right angle, width 4", {{0, 0}, {10, 0}, {10, 10}}, 4, {2, 4, 2}},
        {"right angle, width 0", {{0, 0}, {10, 0}, {10, 10}}, 0, {0, 1, 0}},
        {"sharp, miter 4.35", {{0, 0}, {10, 0}, {0, 5}}, 2, {1, 6, 1}},
        {"wide, miter 1.03", {{0, 0}, {10, 0}, {20, 5}}, 2, {1, 3, 1}},
        {"sharp, width 4", {{0, 0}, {10, 0}, {0, 5}}, 4, {2, 10, 2}},
        {"sharp from the other side", {{20, 5}, {10, 0}, {20, 0}}, 2, {1, 6, 1}},
        {"wide from the other side", {{0, 5}, {10, 0}, {20, 0}}, 2, {1, 3, 1}},
        {"past the miter limit", {{0, 0}, {10, 0}, {0, 1}}, 2, {1, 2, 1}},
        {"turning back", {{0, 0}, {10, 0}, {0, 0}}, 2, {1, 2, 1}},
        {"a repeated point joins its neighbours",
         {{0, 0}, {10, 0}, {10, 0}, {10, 10}},
         2,
         {1, 3, 3, 1}},
        {"a point alone", {{4, 4}}, 2, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(join_reaches(c.line, c.width), c.reaches);
    }
}
