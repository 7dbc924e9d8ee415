// Grouping a list's items by their GC values moves an item past another
// only where the two share no pixel: small lists show each kind of move
// made and refused, a large random list is checked pair by pair, and the
// same list played both ways on a real server leaves the same pixels.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/styles.hpp"
#include "tests/support/shared_server.hpp"
#include "tests/support/window_image.hpp"
#include "widgets/display_list.hpp"
#include "widgets/draw_context.hpp"
#include "widgets/gc_order.hpp"
#include "widgets/grouping_scratch.hpp"
#include "widgets/widget_text.hpp"

namespace {

constexpr int side = 200;

DisplayList canvas() {
    return DisplayList{Rect{0, 0, side, side}, {}};
}

// A text item of a font id alone, its ink given: the order never looks
// at the glyphs.
void add_text_box(DisplayList& list, unsigned long pixel, Font font, const Rect& ink) {
    DisplayItem item;
    item.kind = ItemKind::text;
    item.foreground = pixel;
    item.font = font;
    item.rect = Rect{ink.x, ink.y + ink.height, 0, 0};
    item.text = "x";
    item.ink = ink;
    list.items.push_back(item);
}

void add_card_box(DisplayList& list, unsigned long pixel, const Rect& ink) {
    DisplayItem item;
    item.kind = ItemKind::card;
    item.foreground = pixel;
    item.clipped = false;
    item.rect = ink;
    item.ink = ink;
    list.items.push_back(item);
}

// Every item is told by its foreground, which the order never reads.
std::vector<unsigned long> order_of(DisplayList list) {
    GroupingScratch scratch;
    group_by_gc_values(list, scratch);
    std::vector<unsigned long> order;
    for (const DisplayItem& item : list.items) order.push_back(item.foreground);
    return order;
}

// The number of GC changes a list's play needs: a value or the clip that
// differs from the item before's.
int gc_changes(const DisplayList& list) {
    int changes = 0;
    const DisplayItem* before = nullptr;
    for (const DisplayItem& item : list.items) {
        if (before != nullptr)
            changes += item.foreground != before->foreground ||
                       item.line_width != before->line_width || item.font != before->font ||
                       item.clipped != before->clipped;
        before = &item;
    }
    return changes;
}

// A list of many small items of four kinds, some unclipped and reaching
// past the clip, a few far out, from a fixed seed; item k in colour k.
DisplayList random_list(uint32_t seed, int count) {
    DisplayList list = canvas();
    auto next = [&](int below) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(below));
    };
    for (int k = 0; k < count; ++k) {
        const unsigned long pixel = static_cast<unsigned long>(k);
        const int x = next(side + 20) - 10, y = next(side + 20) - 10;
        const int w = 1 + next(24), h = 1 + next(24);
        switch (next(5)) {
            case 0:
                add_fill(list, pixel, Rect{x, y, w, h}, next(2) == 0);
                break;
            case 1:
                add_outline(list, pixel, Rect{x, y, w * 2, h * 2}, 1 + next(2));
                break;
            case 2:
                add_line(list, pixel, x, y, x + w, y + next(3), 1);
                break;
            case 3:
                add_polyline(list, pixel,
                             {{static_cast<short>(x), static_cast<short>(y)},
                              {static_cast<short>(x + w), static_cast<short>(y + h)},
                              {static_cast<short>(x + 2 * w), static_cast<short>(y)}},
                             2);
                break;
            default:
                // Unclipped, beyond the clip, some of it far beyond.
                add_fill(list, pixel, Rect{x < 0 ? x * 1000 : side - 5, y, w * 100, h}, false);
                break;
        }
    }
    return list;
}

}  // namespace

// Each case: the items in the order recorded, and the order they must take.
TEST(GcOrder, ItemsMoveOnlyPastItemsTheyShareNoPixelWith) {
    const Font small = 11, large = 12;
    struct Case {
        const char* name;
        DisplayList list;
        std::vector<unsigned long> order;
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, std::vector<unsigned long> order) -> DisplayList& {
        cases.push_back(Case{name, canvas(), std::move(order)});
        return cases.back().list;
    };
    {
        // Two cells apart, each an outline, a label, a line: the second's
        // join the first's.
        DisplayList& list = add("disjoint cells group", {1, 4, 2, 5, 3, 6, 7});
        for (unsigned long cell : {0ul, 3ul}) {
            const int x = static_cast<int>(cell) * 30;
            add_outline(list, cell + 1, Rect{x, 0, 80, 80}, 1);
            add_text_box(list, cell + 2, small, Rect{x + 10, 10, 30, 12});
            add_line(list, cell + 3, x + 10, 50, x + 60, 50, 1);
        }
        add_fill(list, 7, Rect{150, 150, 4, 4});
    }
    {
        // The second label overlaps the first line: it stays after it, and
        // the second line passes it.
        DisplayList& list = add("overlap keeps its place", {1, 2, 4, 3, 5});
        add_text_box(list, 1, small, Rect{0, 0, 20, 10});
        add_line(list, 2, 0, 40, 100, 40, 1);
        add_text_box(list, 3, small, Rect{50, 35, 20, 10});
        add_line(list, 4, 0, 100, 100, 100, 1);
        add_fill(list, 5, Rect{150, 150, 4, 4});
    }
    {
        // A text within an outline that its sides do not reach moves before
        // it; one whose ink crosses a side does not.
        DisplayList& list = add("an outline's inside is free", {1, 3, 2, 4, 5});
        add_text_box(list, 1, small, Rect{150, 0, 20, 10});
        add_outline(list, 2, Rect{10, 10, 100, 100}, 1);
        add_text_box(list, 3, small, Rect{30, 30, 40, 12});
        add_text_box(list, 4, small, Rect{100, 30, 40, 12});
        add_fill(list, 5, Rect{150, 150, 4, 4});
    }
    {
        // Another font, line width or clip is another group; the fill's
        // own colour does not matter.
        DisplayList& list = add("other values stay apart", {1, 3, 2, 4, 6, 5, 7, 9, 8, 10});
        add_text_box(list, 1, small, Rect{0, 0, 10, 10});
        add_text_box(list, 2, large, Rect{20, 0, 10, 10});
        add_text_box(list, 3, small, Rect{40, 0, 10, 10});
        add_line(list, 4, 0, 50, 10, 50, 1);
        add_line(list, 5, 20, 50, 30, 50, 2);
        add_line(list, 6, 40, 50, 50, 50, 1);
        add_fill(list, 7, Rect{0, 80, 5, 5}, false);
        add_fill(list, 8, Rect{20, 80, 5, 5});
        add_fill(list, 9, Rect{40, 80, 5, 5}, false);
        add_fill(list, 10, Rect{150, 150, 4, 4});
    }
    {
        // Nothing passes a card, though it shares no pixel with it; after
        // it, items group again. The last item stays last.
        DisplayList& list = add("a card holds its place", {1, 2, 3, 5, 4, 6});
        add_fill(list, 1, Rect{0, 0, 5, 5});
        add_card_box(list, 2, Rect{50, 50, 20, 20});
        add_fill(list, 3, Rect{100, 0, 5, 5});
        add_line(list, 4, 0, 150, 10, 150, 1);
        add_fill(list, 5, Rect{120, 0, 5, 5});
        add_line(list, 6, 0, 180, 10, 180, 1);
    }
    {
        // No text moves beneath the fill under the texts; of two fills
        // after a line, the one beside it moves up, the one over it not.
        DisplayList& list = add("fills beneath and over", {1, 2, 4, 3, 5, 6, 7});
        add_text_box(list, 1, small, Rect{0, 0, 10, 10});
        add_fill(list, 2, Rect{0, 0, 120, 160});
        add_line(list, 3, 0, 100, 100, 100, 1);
        add_fill(list, 4, Rect{150, 10, 10, 10});
        add_fill(list, 5, Rect{40, 95, 10, 10});
        add_text_box(list, 6, small, Rect{0, 150, 10, 10});
        add_fill(list, 7, Rect{150, 150, 4, 4});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(order_of(c.list), c.order);
    }
}

// The order follows the items' shapes and places: the same items in other
// colours take the same order, so that two frames' lists pair by index.
TEST(GcOrder, TheOrderDoesNotDependOnColours) {
    // Item k in colour k becomes one of five colours.
    auto recolour = [](DisplayList& list) {
        for (DisplayItem& item : list.items) item.foreground = (item.foreground * 7919) % 5;
    };
    const DisplayList list = random_list(7, 400);
    DisplayList grouped_first = list, recoloured_first = list;
    GroupingScratch scratch;
    group_by_gc_values(grouped_first, scratch);
    recolour(grouped_first);
    recolour(recoloured_first);
    group_by_gc_values(recoloured_first, scratch);
    ASSERT_EQ(grouped_first.items.size(), recoloured_first.items.size());
    for (size_t k = 0; k < grouped_first.items.size(); ++k)
        EXPECT_TRUE(same_item(grouped_first.items[k], recoloured_first.items[k])) << "item " << k;
}

// Many items crowded together, some past the clip and a few far out: every
// item is kept once, every two that can share a pixel keep their order, and
// fewer GC changes are needed than before.
// One scratch serves every list, as a frame's lists share the dashboard's.
TEST(GcOrder, NoTwoItemsThatMeetSwap) {
    GroupingScratch scratch;
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const DisplayList list = random_list(seed, 600);
        DisplayList ordered = list;
        group_by_gc_values(ordered, scratch);
        ASSERT_EQ(ordered.items.size(), list.items.size());
        std::vector<int> position(list.items.size(), -1);
        for (size_t k = 0; k < ordered.items.size(); ++k) {
            const unsigned long index = ordered.items[k].foreground;
            ASSERT_LT(index, list.items.size());
            ASSERT_EQ(position[index], -1) << "item " << index << " twice";
            position[index] = static_cast<int>(k);
        }
        int swaps = 0;
        for (size_t a = 0; a < list.items.size(); ++a) {
            for (size_t b = a + 1; b < list.items.size(); ++b) {
                if (position[a] < position[b]) continue;
                ++swaps;
                EXPECT_FALSE(items_intersect(list.items[a], list.items[b]))
                    << "item " << b << " moved before item " << a << ", which it meets";
            }
        }
        EXPECT_GT(swaps, 0) << "nothing moved";
        // Colours here are all different; the other values group.
        DisplayList one_colour = list, one_colour_ordered = ordered;
        for (DisplayItem& item : one_colour.items) item.foreground = 0;
        for (DisplayItem& item : one_colour_ordered.items) item.foreground = 0;
        EXPECT_LT(gc_changes(one_colour_ordered), gc_changes(one_colour));
    }
}

// Played on a real server, the list and its grouped order leave the same
// pixels, texts of a real font among the shapes.
TEST(GcOrder, TheGroupedListDrawsTheSamePixels) {
    Display* display = shared_display();
    const int screen = DefaultScreen(display);
    XFontStruct* fonts[] = {widget_font(display, Style{}, 11, false),
                            widget_font(display, Style{}, 13, true)};
    ASSERT_NE(fonts[0], nullptr);
    ASSERT_NE(fonts[1], nullptr);
    DisplayList list = random_list(11, 500);
    for (int k = 0; k < 60; ++k)
        add_text(list, 0, fonts[k % 2], (k * 37) % side, (k * 53) % side, "C12 77%");
    // A few colours, each shared by many items.
    const unsigned long palette[] = {0x000000, 0xD03020, 0x00AA46, 0x2040C0, 0x969696, 0xE1E1E1};
    for (size_t k = 0; k < list.items.size(); ++k) list.items[k].foreground = palette[k % 6];
    DisplayList ordered = list;
    GroupingScratch scratch;
    group_by_gc_values(ordered, scratch);
    ASSERT_FALSE(std::equal(list.items.begin(), list.items.end(), ordered.items.begin(), same_item))
        << "nothing moved";
    auto drawn = [&](const DisplayList& played) {
        Pixmap target = XCreatePixmap(display, RootWindow(display, screen), side, side,
                                      DefaultDepth(display, screen));
        GC gc = XCreateGC(display, target, 0, nullptr);
        XSetForeground(display, gc, 0xFFFFFF);
        XFillRectangle(display, target, gc, 0, 0, side, side);
        DrawContext context = drawing_into(display, target, gc);
        play(context, played);
        end_play(context);
        std::vector<unsigned long> pixels = pixel_values(display, target, side, side);
        XFreeGC(display, gc);
        XFreePixmap(display, target);
        return pixels;
    };
    const std::vector<unsigned long> before = drawn(list), after = drawn(ordered);
    int differing = 0;
    for (size_t k = 0; k < before.size(); ++k) differing += before[k] != after[k];
    EXPECT_EQ(differing, 0);
    EXPECT_NE(before, std::vector<unsigned long>(before.size(), 0xFFFFFF)) << "nothing drawn";
}
