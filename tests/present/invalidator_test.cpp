// Where the invalidator says a widget's pixels change, from two lists of
// its items: pure, no server.

#include <gtest/gtest.h>

#include <vector>

#include "present/invalidator.hpp"
#include "widgets/display_list.hpp"

namespace {

const Rect clip{0, 0, 400, 300};

// A list of fills in the clip: a panel and small boxes in a row.
DisplayList boxes(int count, unsigned long pixel = 1) {
    DisplayList list{clip, {}};
    add_fill(list, 9, Rect{0, 0, 400, 300}, false);
    for (int k = 0; k < count; ++k)
        add_fill(list, pixel, Rect{10 + 12 * (k % 30), 10 + 12 * (k / 30), 8, 8});
    return list;
}

bool covers(const std::vector<Rect>& rects, const Rect& box) {
    long inside = 0;
    for (const Rect& r : rects) inside += area_of(intersection(r, box));
    return inside == area_of(box);
}

void expect_disjoint_within_clip(const std::vector<Rect>& rects) {
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(intersection(rects[i], clip), rects[i]);
        for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(intersects(rects[i], rects[j]));
    }
}

}  // namespace

TEST(Invalidator, TheSameItemsChangeNothing) {
    EXPECT_TRUE(changed_rects(boxes(20), boxes(20)).empty());
    EXPECT_TRUE(changed_rects(DisplayList{clip, {}}, DisplayList{clip, {}}).empty());
}

// Old and new boxes both change; items the same on either side do not.
TEST(Invalidator, AnItemThatDiffersAppearsOrGoesChangesItsOldAndNewBoxes) {
    struct Case {
        const char* what;
        DisplayList before, after;
        std::vector<Rect> changed;  // must be covered
        std::vector<Rect> kept;     // must not be touched
    };
    DisplayList moved = boxes(3);
    moved.items[2].rect = moved.items[2].ink = Rect{200, 200, 8, 8};
    DisplayList recoloured = boxes(3);
    recoloured.items[3].foreground = 5;
    // A box more in the middle; what follows it is paired from the end.
    DisplayList three_then_last = boxes(3), four_then_last = boxes(4);
    for (DisplayList* list : {&three_then_last, &four_then_last})
        add_fill(*list, 7, Rect{300, 200, 40, 40});
    const Case cases[] = {
        {"moved",
         boxes(3),
         moved,
         {{22, 10, 8, 8}, {200, 200, 8, 8}},
         {{10, 10, 8, 8}, {34, 10, 8, 8}}},
        {"recoloured", boxes(3), recoloured, {{34, 10, 8, 8}}, {{10, 10, 8, 8}, {22, 10, 8, 8}}},
        {"appears", boxes(2), boxes(3), {{34, 10, 8, 8}}, {{10, 10, 8, 8}}},
        {"goes", boxes(3), boxes(2), {{34, 10, 8, 8}}, {{10, 10, 8, 8}}},
        {"appears before the last",
         three_then_last,
         four_then_last,
         {{46, 10, 8, 8}},
         {{10, 10, 8, 8}, {300, 200, 40, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Rect> rects = changed_rects(c.before, c.after);
        ASSERT_FALSE(rects.empty());
        for (const Rect& box : c.changed) EXPECT_TRUE(covers(rects, box));
        for (const Rect& box : c.kept) {
            for (const Rect& r : rects) EXPECT_FALSE(intersects(r, box));
        }
        expect_disjoint_within_clip(rects);
    }
}

// Changes that overlap or lie side by side become rectangles apart from
// each other, and a box reaching past the clip is held within it.
TEST(Invalidator, ChangesAreSetApartAndHeldWithinTheClip) {
    DisplayList before{clip, {}}, after{clip, {}};
    for (const Rect& r : {Rect{10, 10, 50, 50}, Rect{40, 40, 50, 50}, Rect{380, 280, 50, 50},
                          Rect{200, 10, 20, 20}})
        add_fill(after, 1, r, false);
    const std::vector<Rect> rects = changed_rects(before, after);
    expect_disjoint_within_clip(rects);
    EXPECT_TRUE(covers(rects, Rect{10, 10, 50, 50}));
    EXPECT_TRUE(covers(rects, Rect{40, 40, 50, 50}));
    EXPECT_TRUE(covers(rects, Rect{380, 280, 20, 20}));
    EXPECT_TRUE(covers(rects, Rect{200, 10, 20, 20}));
}

// Boxes scattered over a large widget, none near the one before it.
DisplayList scattered(int count, unsigned long pixel) {
    DisplayList list{Rect{0, 0, 1000, 1000}, {}};
    for (int k = 0; k < count; ++k)
        add_fill(list, pixel, Rect{(k * 37) % 997, (k * 53) % 991, 2, 2});
    return list;
}

// Where most of the widget changes, or the changes would need too many
// rectangles, the widget is drawn whole: its clip.
TEST(Invalidator, ManyOrLargeChangesTakeTheWholeWidget) {
    EXPECT_EQ(changed_rects(scattered(1100, 1), scattered(1100, 2)),
              (std::vector<Rect>{Rect{0, 0, 1000, 1000}}));
    DisplayList before{clip, {}}, after{clip, {}};
    add_fill(before, 1, Rect{0, 0, 300, 250});
    add_fill(after, 2, Rect{0, 0, 300, 250});
    EXPECT_EQ(changed_rects(before, after), std::vector<Rect>{clip});
    // A few small ones stay apart, and neighbours in a row are taken as one.
    EXPECT_EQ(changed_rects(scattered(20, 1), scattered(20, 2)).size(), 20u);
    EXPECT_EQ(changed_rects(boxes(20, 1), boxes(20, 2)), (std::vector<Rect>{{10, 10, 236, 8}}));
}
