// Where two items drawn at the same place differ, the boxes the invalidator
// takes for them hold every pixel that changed: both are played on a real
// Xvfb over white, the pixels compared, and every one that differs must lie
// in a box. Where only part of a drawing moved, the boxes stay near that
// part, so that a frame redraws little where little changed.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/styles.hpp"
#include "present/item_changes.hpp"
#include "tests/support/jagged_line.hpp"
#include "tests/support/shared_server.hpp"
#include "tests/support/window_image.hpp"
#include "widgets/arc_gauge_layout.hpp"
#include "widgets/display_list.hpp"
#include "widgets/draw_context.hpp"
#include "widgets/widget_text.hpp"

namespace {

// Width and height of the pixmap, of each list's clip and of the pixel arrays alike, so that pixel
// (x, y) is found at y * side + x.
constexpr int side = 400;

using Record = std::function<void(DisplayList&)>;

class ItemChangesTest : public testing::Test {
  protected:
    void SetUp() override {
        // The connection is borrowed: TearDown frees the pixmap and the context but leaves the
        // display open.
        display_ = shared_display();
        const int screen = DefaultScreen(display_);
        pixmap_ = XCreatePixmap(display_, RootWindow(display_, screen), side, side,
                                DefaultDepth(display_, screen));
        gc_ = XCreateGC(display_, pixmap_, 0, nullptr);
    }
    void TearDown() override {
        XFreeGC(display_, gc_);
        XFreePixmap(display_, pixmap_);
    }

    std::vector<unsigned long> played_over_white(const DisplayList& list) {
        // The colour is set on every call, whatever the context held before, and the fill wipes
        // the previous picture. Two calls therefore differ only by what their own lists draw.
        XSetForeground(display_, gc_, 0xFFFFFF);
        XFillRectangle(display_, pixmap_, gc_, 0, 0, side, side);
        DrawContext context = drawing_into(display_, pixmap_, gc_);
        play(context, list);
        end_play(context);
        return pixel_values(display_, pixmap_, side, side);
    }

    // Records one item before and after, and reports the pixels that differ
    // outside the item's change boxes (the first of them named), or that
    // nothing differs at all. `changed_area` gets the boxes' pixels.
    std::string stray_pixels(const Record& before, const Record& after,
                             long* changed_area = nullptr) {
        DisplayList old_list{Rect{0, 0, side, side}, {}}, new_list = old_list;
        before(old_list);
        after(new_list);
        if (old_list.items.size() != 1 || new_list.items.size() != 1) return "not one item each";
        std::vector<Rect> boxes;
        add_item_changes(&old_list.items[0], &new_list.items[0], boxes);
        if (changed_area != nullptr) {
            *changed_area = 0;
            for (const Rect& box : boxes) *changed_area += area_of(box);
        }
        const std::vector<unsigned long> old_pixels = played_over_white(old_list);
        const std::vector<unsigned long> new_pixels = played_over_white(new_list);
        int stray = 0, differing = 0;
        std::string first;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (old_pixels[y * side + x] == new_pixels[y * side + x]) continue;
                ++differing;
                if (std::any_of(boxes.begin(), boxes.end(), [&](const Rect& box) {
                        return intersects(box, Rect{x, y, 1, 1});
                    }))
                    continue;
                if (stray++ == 0)
                    first = " the first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
        if (differing == 0) return "nothing differs";
        return stray == 0 ? "" : std::to_string(stray) + " pixels" + first;
    }

    Display* display_ = nullptr;
    Pixmap pixmap_ = 0;
    GC gc_ = nullptr;
};

std::vector<XPoint> jagged(uint32_t seed, int count, int step, int low, int high) {
    return jagged_line(seed, count, 20, step, low, high);
}

// The line's figures one place on: what a history does at every sample.
std::vector<XPoint> scrolled(std::vector<XPoint> points, short newest) {
    // Each point takes the next one's height and keeps its own x. Heights 5, 8, 6 with a newest of
    // 9 become 8, 6, 9. The points are a copy, so the caller's line stays as it was.
    for (size_t k = 0; k + 1 < points.size(); ++k) points[k].y = points[k + 1].y;
    points.back().y = newest;
    return points;
}

}  // namespace

TEST_F(ItemChangesTest, ATextChangedInPlaceChangesWithinItsBoxes) {
    // The pairs keep the text's length, lengthen it or shorten it, and the last one changes the
    // first character, so that the unchanged part lies after the change.
    const std::pair<const char*, const char*> texts[] = {
        {"C3  7%", "C3  8%"}, {"C3  9%", "C3  10%"}, {"C3  100%", "C3  99%"},
        {"jgW@ 5", "jgW@ 6"}, {"12.5", "13.5"},      {"up 2d 14:21", "up 2d 14:22"},
        {"abc", "xbc"},
    };
    for (int size : {11, 14, 22, 40}) {
        for (bool bold : {false, true}) {
            XFontStruct* font = widget_font(display_, Style{}, size, bold);
            // A missing font ends the test here, before any text is recorded with it.
            ASSERT_NE(font, nullptr);
            for (const auto& [old_text, new_text] : texts) {
                SCOPED_TRACE(testing::Message() << size << (bold ? " bold: " : ": ") << old_text
                                                << " to " << new_text);
                long area = 0;
                EXPECT_EQ(
                    stray_pixels([&](DisplayList& l) { add_text(l, 0, font, 30, 200, old_text); },
                                 [&](DisplayList& l) { add_text(l, 0, font, 30, 200, new_text); },
                                 &area),
                    "");
                // A last character changed: a few characters' width, not the text's.
                if (std::string(old_text).substr(0, 4) == "C3  " && new_text[4] == '8') {
                    // Only the pair going from 7% to 8% gets here. The prefix is compared first,
                    // which keeps index 4 from being read in "xbc", whose terminator is at 3. The
                    // whole text is recorded by itself for its ink box, and the change must stay
                    // under half of that.
                    DisplayList whole{Rect{0, 0, side, side}, {}};
                    add_text(whole, 0, font, 30, 200, old_text);
                    EXPECT_LT(area, area_of(whole.items[0].ink) / 2);
                }
            }
        }
    }
    // Elsewhere, or in another colour, it is both texts whole.
    XFontStruct* font = widget_font(display_, Style{}, 14, true);
    EXPECT_EQ(stray_pixels([&](DisplayList& l) { add_text(l, 0, font, 30, 200, "C3  7%"); },
                           [&](DisplayList& l) { add_text(l, 0, font, 34, 203, "C3  8%"); }),
              "");
    // The position is the same here but the colour is not, so the characters both texts share
    // change as well.
    EXPECT_EQ(stray_pixels([&](DisplayList& l) { add_text(l, 0, font, 30, 200, "C3  7%"); },
                           [&](DisplayList& l) { add_text(l, 0xFF0000, font, 30, 200, "C3  8%"); }),
              "");
}

TEST_F(ItemChangesTest, AnArcThatKeptOneEndChangesInTheSectorBetween) {
    const int cx = 200, cy = 220, radius = 148;
    // The square around the circle, 296 pixels a side with its corner at (52, 72).
    const Rect circle{cx - radius, cy - radius, 2 * radius, 2 * radius};
    // A gauge's band keeps its end at `from` and moves the other.
    const double moves[][3] = {{0.0, 0.30, 0.31}, {0.0, 0.49, 0.51}, {0.0, 0.02, 0.97},
                               {0.5, 0.62, 0.55}, {0.8, 0.99, 1.0},  {0.0, 0.73, 0.2}};
    for (int width : {14, 28}) {
        for (const auto& move : moves) {
            SCOPED_TRACE(testing::Message() << "from " << move[0] << ", " << move[1] << " to "
                                            << move[2] << ", width " << width);
            // Both spans are worked out from the same move[0], so the bands share that end and
            // differ at the other.
            const ArcSpan before = arc_band_span(move[0], move[1]);
            const ArcSpan after = arc_band_span(move[0], move[2]);
            long area = 0;
            EXPECT_EQ(stray_pixels(
                          [&](DisplayList& l) {
                              add_arc(l, 0, circle, before.start, before.extent, width);
                          },
                          [&](DisplayList& l) {
                              add_arc(l, 0, circle, after.start, after.extent, width);
                          },
                          &area),
                      "");
            if (std::abs(move[2] - move[1]) < 0.05) {
                // Applies to the three moves of 0.01 or 0.02. The limit is 296 * 296 / 8 = 10952
                // pixels, which a box around the whole circle would far exceed.
                EXPECT_LT(area, area_of(circle) / 8);
            }
        }
    }
    // The same start, another end; and an arc that moved both ends.
    EXPECT_EQ(stray_pixels([&](DisplayList& l) { add_arc(l, 0, circle, 0, 40 * 64, 14); },
                           [&](DisplayList& l) { add_arc(l, 0, circle, 0, 47 * 64, 14); }),
              "");
    // X counts angles in 64ths of a degree, so this arc goes from 10 to 50 degrees and then from
    // 20 to 60, keeping neither end.
    EXPECT_EQ(stray_pixels([&](DisplayList& l) { add_arc(l, 0, circle, 10 * 64, 40 * 64, 14); },
                           [&](DisplayList& l) { add_arc(l, 0, circle, 20 * 64, 40 * 64, 14); }),
              "");
}

TEST_F(ItemChangesTest, ALineChangesNearThePointsThatMoved) {
    const std::vector<XPoint> line = jagged(3, 60, 6, 60, 340);
    std::vector<XPoint> one_moved = line, last_moved = line, sharp = line;
    one_moved[30].y = 70;
    last_moved.back().y = 300;
    sharp[20] = XPoint{static_cast<short>(line[20].x), 40};
    sharp[21] = XPoint{static_cast<short>(line[21].x), 380};
    const std::pair<const char*, std::vector<XPoint>> changes[] = {
        {"scrolled", scrolled(line, 200)},
        {"one point moved", one_moved},
        {"the last point moved", last_moved},
        {"two spikes near the miter limit", sharp},
        {"one point fewer", std::vector<XPoint>(line.begin() + 1, line.end())},
    };
    for (int width : {1, 2, 3}) {
        for (const auto& [name, moved] : changes) {
            SCOPED_TRACE(testing::Message() << name << ", width " << width);
            long area = 0;
            EXPECT_EQ(
                stray_pixels([&](DisplayList& l) { add_polyline(l, 0, line, width); },
                             [&](DisplayList& l) { add_polyline(l, 0, moved, width); }, &area),
                "");
            if (std::string(name) == "one point moved") {
                DisplayList whole;  // unclipped: the box the whole line can touch
                whole.clip = Rect{0, 0, 32767, 32767};
                add_polyline(whole, 0, line, width);
                EXPECT_LT(area, area_of(whole.items.back().ink) / 8);
            }
        }
    }
}

TEST_F(ItemChangesTest, AFillOfOneColourChangesInWhatItGainedOrLost) {
    const std::pair<Rect, Rect> fills[] = {
        {{20, 100, 300, 30}, {20, 100, 310, 30}},  // a bar grows
        {{20, 100, 300, 30}, {20, 100, 120, 30}},  // and shrinks
        {{20, 100, 300, 30}, {40, 90, 300, 30}},   // a fill moves
        {{20, 100, 300, 30}, {200, 200, 50, 50}},  // to somewhere else
    };
    for (const auto& [before, after] : fills) {
        SCOPED_TRACE(testing::Message() << after.x << ", " << after.y << " " << after.width);
        long area = 0;
        EXPECT_EQ(stray_pixels([&](DisplayList& l) { add_fill(l, 0, before); },
                               [&](DisplayList& l) { add_fill(l, 0, after); }, &area),
                  "");
        // Picks out the growing bar, the one case with an exact answer: the gained strip runs from
        // x 320 to 329 and is 30 high, 300 pixels. A box any larger would redraw part of the bar
        // that stayed the same.
        if (after.x == before.x && after.width == 310) {
            EXPECT_EQ(area, 10 * 30);
        }
    }
    // In another colour the whole fill changes.
    EXPECT_EQ(stray_pixels(
                  [&](DisplayList& l) {
                      add_fill(l, 0, Rect{20, 100, 300, 30});
                  },
                  [&](DisplayList& l) {
                      // The fill also grows by 10 pixels, so the boxes must hold the recoloured
                      // part and the new strip together.
                      add_fill(l, 0xFF0000, Rect{20, 100, 310, 30});
                  }),
              "");
}

TEST_F(ItemChangesTest, AnOutlineChangesAlongItsSidesOnly) {
    const Rect box{40, 60, 300, 200};
    const std::pair<Rect, int> outlines[] = {
        {{40, 60, 310, 200}, 1},  // wider, as a bar's track beside a longer figure
        {{44, 58, 300, 200}, 1},  // moved
        {{40, 60, 300, 200}, 3},  // thicker
    };
    for (const auto& [after, width] : outlines) {
        SCOPED_TRACE(testing::Message()
                     << after.x << ", " << after.y << " " << after.width << ", width " << width);
        long area = 0;
        EXPECT_EQ(stray_pixels([&](DisplayList& l) { add_outline(l, 0, box, 1); },
                               [&](DisplayList& l) { add_outline(l, 0, after, width); }, &area),
                  "");
        // The box is 300 by 200, so the limit is 15000 pixels. A single rectangle around either
        // outline would take at least 60000, so the unchanged inside has to be left out.
        EXPECT_LT(area, area_of(box) / 4);
    }
    // In another colour too.
    EXPECT_EQ(stray_pixels([&](DisplayList& l) { add_outline(l, 0, box, 1); },
                           [&](DisplayList& l) { add_outline(l, 0xFF0000, box, 1); }),
              "");
}
