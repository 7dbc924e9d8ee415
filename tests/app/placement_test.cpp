#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "app/placement.hpp"

void PrintTo(const Rect& area, std::ostream* out) {
    *out << area.width << " x " << area.height << " at " << area.x << ", " << area.y;
}

namespace {

// The window's frame, border and window manager's frame included, inside
// the area.
bool frame_inside(const Rect& area, const WindowPlacement& window, const FrameExtents& frame) {
    return window.x >= area.x && window.y >= area.y &&
           window.x + window.width + 2 + frame.left + frame.right <= area.x + area.width &&
           window.y + window.height + 2 + frame.top + frame.bottom <= area.y + area.height;
}

}  // namespace

TEST(InitialPlacement, WhereTheWorkAreaHoldsTheWindowNothingChanges) {
    EXPECT_EQ(initial_placement({0, 0, 1280, 1024}, {1024, 768}, assumed_frame(1.0)),
              (WindowPlacement{100, 100, 1024, 768}));
    EXPECT_EQ(initial_placement({0, 0, 1920, 1050}, {1024, 768}, assumed_frame(1.0)),
              (WindowPlacement{100, 100, 1024, 768}));
    EXPECT_EQ(initial_placement({0, 0, 3840, 2160}, {2048, 1536}, assumed_frame(2.0)),
              (WindowPlacement{100, 100, 2048, 1536}));
    for (double scale : {1.0, 1.5, 2.0})
        EXPECT_EQ(fitted_scale({0, 0, 3840, 2130}, scale, assumed_frame(scale)), scale);
}

TEST(InitialPlacement, ElseTheLargestSizeOfTheSameProportionsWhoseFrameTheWorkAreaHolds) {
    struct Case {
        Rect work_area;
        WindowSize size;
        FrameExtents frame;
        WindowPlacement placement;
    };
    const Case cases[] = {
        // A 1366 x 768 laptop with a 30-pixel panel at the bottom: the
        // frame's corner at the top of the work area, the title bar's room
        // below it.
        {{0, 0, 1366, 738}, {1024, 768}, assumed_frame(1.0), {100, 0, 938, 704}},
        // The same panel at the top.
        {{0, 30, 1366, 738}, {1024, 768}, assumed_frame(1.0), {100, 30, 938, 704}},
        // A frame the window manager told: its sides and handle count too.
        {{0, 30, 1366, 738}, {1024, 768}, {2, 2, 20, 6}, {100, 30, 946, 710}},
        {{0, 0, 800, 600}, {1024, 768}, assumed_frame(1.0), {44, 0, 754, 566}},
        {{0, 0, 640, 480}, {1024, 768}, assumed_frame(1.0), {44, 0, 594, 446}},
        // A panel on the left, and a scale that asks for more than the screen.
        {{48, 0, 1232, 1024}, {1024, 768}, assumed_frame(1.0), {100, 100, 1024, 768}},
        {{0, 0, 2560, 1400}, {2048, 1536}, assumed_frame(2.0), {100, 0, 1778, 1334}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.work_area));
        const WindowPlacement placement = initial_placement(c.work_area, c.size, c.frame);
        EXPECT_EQ(placement, c.placement);
        EXPECT_TRUE(frame_inside(c.work_area, placement, c.frame));
        EXPECT_NEAR(static_cast<double>(placement.width) / placement.height, 4.0 / 3.0, 0.01);
    }
}

TEST(InitialPlacement, TheScaleIsLoweredToWhatTheWorkAreaHoldsButNotBelowOne) {
    struct Case {
        Rect work_area;
        double asked, fitted;
    };
    const Case cases[] = {
        // 192 dpi on a laptop with a panel: the default size at scale 1 is
        // already too tall.
        {{0, 0, 1366, 738}, 2.0, 1.0},
        {{0, 0, 1280, 800}, 2.0, 1.0},
        {{0, 0, 800, 600}, 1.5, 1.0},
        {{0, 0, 640, 480}, 1.0, 1.0},
        // Lowered, not to 1: the height the frame leaves, over 768.
        {{0, 0, 1920, 1050}, 3.0, (1050 - 2 - 96) / 768.0},
        {{0, 0, 2560, 1400}, 2.0, (1400 - 2 - 64) / 768.0},
        // Narrow: the width decides.
        {{0, 0, 1500, 3000}, 2.0, (1500 - 2) / 1024.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << testing::PrintToString(c.work_area) << " at scale " << c.asked);
        const FrameExtents frame = assumed_frame(c.asked);
        EXPECT_DOUBLE_EQ(fitted_scale(c.work_area, c.asked, frame), c.fitted);
        // The start: whole inside the work area, never smaller than the
        // layout's smallest size where the area holds that, and as large
        // as the area allows in one direction.
        const WindowStart start = plan_window_start(c.work_area, c.asked, frame);
        EXPECT_DOUBLE_EQ(start.scale, c.fitted);
        const WindowPlacement& window = start.placement;
        EXPECT_TRUE(frame_inside(c.work_area, window, frame));
        const WindowSize least = smallest_layout_size(start.scale);
        EXPECT_GE(window.width, least.width);
        EXPECT_GE(window.height, least.height);
        const bool fills_across = window.width + 2 >= c.work_area.width - 2;
        const bool fills_down = window.height + 2 + frame.top >= c.work_area.height - 2;
        EXPECT_TRUE(fills_across || fills_down) << window.width << " x " << window.height;
        const WindowSize smallest =
            smallest_window_size({window.width, window.height}, start.scale);
        EXPECT_LE(smallest.width, window.width);
        EXPECT_LE(smallest.height, window.height);
    }
    // The laptop: 896 x 672 at scale 1, below a title bar of the
    // screen's scale.
    EXPECT_EQ(plan_window_start({0, 0, 1366, 738}, 2.0, assumed_frame(2.0)).placement,
              (WindowPlacement{100, 0, 896, 672}));
}

TEST(InitialPlacement, TheSmallestSizeIsTheLeastLayoutsNeverMoreThanTheStart) {
    // The least layout, 120 x 90, at the scale and rounded up, so that every
    // degraded layout can be reached by hand.
    EXPECT_EQ(smallest_window_size({1024, 768}, 1.0), (WindowSize{120, 90}));
    EXPECT_EQ(smallest_window_size({1536, 1152}, 1.5), (WindowSize{180, 135}));
    EXPECT_EQ(smallest_window_size({2048, 1536}, 2.0), (WindowSize{240, 180}));
    EXPECT_EQ(smallest_window_size({1280, 960}, 1.25), (WindowSize{150, 113}));
    // A window started smaller (by -geometry) may stay that small.
    EXPECT_EQ(smallest_window_size({100, 300}, 1.0), (WindowSize{100, 90}));
    EXPECT_EQ(smallest_window_size({200, 150}, 2.0), (WindowSize{200, 150}));
}

TEST(UncoveredStrips, AreWhatAResizeAddsOnTheRightAndBelow) {
    using Strips = std::vector<Rect>;
    EXPECT_EQ(uncovered_strips({400, 300}, {500, 350}),
              (Strips{{400, 0, 100, 350}, {0, 300, 400, 50}}));
    EXPECT_EQ(uncovered_strips({400, 300}, {500, 200}), (Strips{{400, 0, 100, 200}}));
    EXPECT_EQ(uncovered_strips({400, 300}, {300, 400}), (Strips{{0, 300, 300, 100}}));
    EXPECT_EQ(uncovered_strips({400, 300}, {400, 300}), Strips{});
    EXPECT_EQ(uncovered_strips({400, 300}, {200, 100}), Strips{});
}
