#include <gtest/gtest.h>

#include <ostream>

#include "app/placement.hpp"

void PrintTo(const ScreenArea& area, std::ostream* out) {
    *out << area.width << " x " << area.height << " at " << area.x << ", " << area.y;
}

namespace {

// Inside the area with the border, and a title bar's room above.
bool inside(const ScreenArea& area, const WindowPlacement& window, double scale) {
    const int title_bar = static_cast<int>(title_bar_room * scale + 0.5);
    return window.x >= area.x && window.y - title_bar >= area.y &&
           window.x + window.width + 2 <= area.x + area.width &&
           window.y + window.height + 2 <= area.y + area.height;
}

}  // namespace

TEST(InitialPlacement, WhereTheWorkAreaHoldsTheWindowNothingChanges) {
    EXPECT_EQ(initial_placement({0, 0, 1280, 1024}, {1024, 768}, 1.0),
              (WindowPlacement{100, 100, 1024, 768}));
    EXPECT_EQ(initial_placement({0, 0, 1920, 1050}, {1024, 768}, 1.0),
              (WindowPlacement{100, 100, 1024, 768}));
    EXPECT_EQ(initial_placement({0, 0, 3840, 2160}, {2048, 1536}, 2.0),
              (WindowPlacement{100, 100, 2048, 1536}));
}

TEST(InitialPlacement, ElseTheLargestSizeOfTheSameProportionsInsideTheWorkArea) {
    struct Case {
        ScreenArea work_area;
        WindowSize size;
        double scale;
        WindowPlacement placement;
    };
    const Case cases[] = {
        // A 1366 x 768 laptop with a 30-pixel panel at the bottom.
        {{0, 0, 1366, 738}, {1024, 768}, 1.0, {100, 32, 938, 704}},
        // The same panel at the top: the title bar's room starts below it.
        {{0, 30, 1366, 738}, {1024, 768}, 1.0, {100, 62, 938, 704}},
        {{0, 0, 800, 600}, {1024, 768}, 1.0, {44, 32, 754, 566}},
        {{0, 0, 640, 480}, {1024, 768}, 1.0, {44, 32, 594, 446}},
        // A panel on the left, and a scale that asks for more than the screen.
        {{48, 0, 1232, 1024}, {1024, 768}, 1.0, {100, 100, 1024, 768}},
        {{0, 0, 2560, 1400}, {2048, 1536}, 2.0, {100, 64, 1778, 1334}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.work_area));
        const WindowPlacement placement = initial_placement(c.work_area, c.size, c.scale);
        EXPECT_EQ(placement, c.placement);
        EXPECT_TRUE(inside(c.work_area, placement, c.scale));
        EXPECT_NEAR(static_cast<double>(placement.width) / placement.height, 4.0 / 3.0, 0.01);
    }
}

TEST(InitialPlacement, TheSmallestSizeNeverExceedsTheStartingSize) {
    EXPECT_EQ(smallest_window_size({1024, 768}, 1.0), (WindowSize{512, 384}));
    EXPECT_EQ(smallest_window_size({2048, 1536}, 2.0), (WindowSize{1024, 768}));
    EXPECT_EQ(smallest_window_size({450, 337}, 1.0), (WindowSize{450, 337}));
    EXPECT_EQ(smallest_window_size({938, 704}, 2.0), (WindowSize{938, 704}));
}
