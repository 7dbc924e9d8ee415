#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>

#include "tests/support/placed_widgets.hpp"
#include "widgets/dashboard_layout.hpp"

void PrintTo(const WidgetRect& rect, std::ostream* out) {
    *out << "(" << rect.x1 << ", " << rect.y1 << ", " << rect.x2 << ", " << rect.y2 << ")";
}

namespace {

std::array<WidgetRect, 5> places(const FivePlaces& layout) {
    return {layout.load_badge, layout.usage_bar, layout.core_grid, layout.arc_gauge,
            layout.history_graph};
}

bool overlap(const WidgetRect& a, const WidgetRect& b) {
    return intersects(rect_of(a), rect_of(b));
}

struct Sized {
    WindowSize size;
    double scale;
};

void PrintTo(const Sized& window, std::ostream* out) {
    *out << window.size.width << " x " << window.size.height << " at scale " << window.scale;
}

// Default sizes, tiling managers' tiles, stretched, HiDPI and fractional
// scales, and windows at the smallest layout size.
const Sized windows[] = {
    {{1024, 768}, 1.0},  {{1274, 488}, 1.0},  {{634, 1000}, 1.0},  {{1600, 600}, 1.0},
    {{938, 704}, 1.0},   {{594, 446}, 1.0},   {{512, 384}, 1.0},   {{3000, 400}, 1.0},
    {{2048, 1536}, 2.0}, {{1536, 1152}, 1.5}, {{1280, 960}, 1.25}, {{4096, 3072}, 4.0},
};

}  // namespace

TEST(DashboardLayout, AtTheDefaultSizeIsTheTable) {
    EXPECT_EQ(five_widget_layout({1024, 768}, 1.0), default_places);
    EXPECT_EQ(scaled_window_size(1.0), (WindowSize{1024, 768}));
    EXPECT_EQ(smallest_layout_size(1.0), (WindowSize{512, 384}));
}

TEST(DashboardLayout, FollowsTheWindowInProportion) {
    // Twice the size at twice the scale: every edge twice as far.
    const auto doubled = places(five_widget_layout({2048, 1536}, 2.0));
    const auto table = places(default_places);
    for (size_t i = 0; i < 5; ++i) {
        const WidgetRect& base = table[i];
        EXPECT_EQ(doubled[i], (WidgetRect{2 * base.x1, 2 * base.y1, 2 * base.x2, 2 * base.y2}));
    }
    EXPECT_EQ(scaled_window_size(2.0), (WindowSize{2048, 1536}));
    EXPECT_EQ(scaled_window_size(1.5), (WindowSize{1536, 1152}));
    EXPECT_EQ(smallest_layout_size(1.5), (WindowSize{768, 576}));

    // Wider and shorter: the columns stretch by 1600 / 1024, the rows by
    // 600 / 768, but the top row keeps the 76 pixels the badge's text needs.
    const FivePlaces stretched = five_widget_layout({1600, 600}, 1.0);
    EXPECT_EQ(stretched.load_badge, (WidgetRect{25, 13, 525, 89}));
    EXPECT_EQ(stretched.usage_bar, (WidgetRect{550, 13, 1575, 89}));
    EXPECT_EQ(stretched.core_grid.x2, 1025);
    EXPECT_EQ(stretched.arc_gauge.x1, 1050);
    // The proportional gap, 12.5, is less than the 16 pixels a card's shadow takes.
    EXPECT_EQ(stretched.core_grid.y1, 89 + 16);
    EXPECT_EQ(stretched.history_graph.y2, 588);
    // The two lower rows keep their proportions, 300 to 320.
    const int middle = stretched.core_grid.y2 - stretched.core_grid.y1;
    const int bottom = stretched.history_graph.y2 - stretched.history_graph.y1;
    EXPECT_NEAR(static_cast<double>(middle) / bottom, 300.0 / 320.0, 0.02);
}

TEST(DashboardLayout, FillsEveryWindowWithoutOverlapOrClipping) {
    for (const Sized& window : windows) {
        SCOPED_TRACE(testing::PrintToString(window));
        const WindowSize least = smallest_layout_size(window.scale);
        const WindowSize laid_out{std::max(window.size.width, least.width),
                                  std::max(window.size.height, least.height)};
        const FivePlaces layout = five_widget_layout(window.size, window.scale);
        const auto rects = places(layout);
        const int margin_x = static_cast<int>(std::lround(16.0 * laid_out.width / 1024));
        const int margin_y = static_cast<int>(std::lround(16.0 * laid_out.height / 768));
        const int gap = static_cast<int>(std::lround(16 * window.scale));
        for (size_t i = 0; i < rects.size(); ++i) {
            SCOPED_TRACE(i);
            const WidgetRect& rect = rects[i];
            EXPECT_LT(rect.x1, rect.x2);
            EXPECT_LT(rect.y1, rect.y2);
            // Inside the laid-out size, outline included, with the margins.
            EXPECT_GE(rect.x1, margin_x);
            EXPECT_GE(rect.y1, margin_y);
            EXPECT_LE(rect.x2, laid_out.width - margin_x + 1);
            EXPECT_LE(rect.y2, laid_out.height - margin_y + 1);
            EXPECT_LT(rect.x2, laid_out.width);
            EXPECT_LT(rect.y2, laid_out.height);
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(overlap(rect, rects[j])) << "with " << j;
        }
        // No empty band: the rows and columns reach the margins (the far
        // ones rounded on their own, so within a pixel), and neighbours keep
        // the gap, or more in proportion.
        EXPECT_EQ(layout.load_badge.x1, margin_x);
        EXPECT_NEAR(layout.usage_bar.x2, laid_out.width - margin_x, 1);
        EXPECT_NEAR(layout.arc_gauge.x2, laid_out.width - margin_x, 1);
        EXPECT_EQ(layout.history_graph.x1, margin_x);
        EXPECT_NEAR(layout.history_graph.x2, laid_out.width - margin_x, 1);
        EXPECT_EQ(layout.load_badge.y1, margin_y);
        EXPECT_NEAR(layout.history_graph.y2, laid_out.height - margin_y, 1);
        const int gaps[] = {layout.usage_bar.x1 - layout.load_badge.x2,
                            layout.arc_gauge.x1 - layout.core_grid.x2,
                            layout.core_grid.y1 - layout.load_badge.y2,
                            layout.history_graph.y1 - layout.core_grid.y2};
        for (int between : gaps) {
            EXPECT_GE(between, gap);
            EXPECT_LE(between, std::max(gap, std::max(margin_x, margin_y)) + 1);
        }
        // The rows line up, and the top row holds the badge's text.
        EXPECT_EQ(layout.load_badge.y2, layout.usage_bar.y2);
        EXPECT_EQ(layout.core_grid.y2, layout.arc_gauge.y2);
        EXPECT_GE(layout.load_badge.y2 - layout.load_badge.y1, std::lround(76 * window.scale));
    }
}

namespace {

// What every widget shown needs at least, at scale 1, to be read.
constexpr WindowSize least_sizes[] = {{120, 76}, {140, 40}, {120, 90}, {96, 80}, {160, 110}};

// The shown widgets lie whole inside the window, apart from each other
// (outlines included), each at least as large as it needs; the badge is
// always shown, and widgets step aside in the order graph, gauge, grid, bar.
void expect_whole(const FivePlaces& layout, WindowSize window, double scale) {
    const auto rects = places(layout);
    ASSERT_TRUE(laid_out(layout.load_badge));
    for (size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(i);
        const WidgetRect& rect = rects[i];
        if (!laid_out(rect)) {
            EXPECT_EQ(rect, WidgetRect{});
            // The ones that step aside before it have stepped aside too.
            for (size_t before = i + 1; before < rects.size(); ++before)
                EXPECT_FALSE(laid_out(rects[before])) << "with " << before << " shown";
            continue;
        }
        EXPECT_GE(rect.x1, 1);
        EXPECT_GE(rect.y1, 1);
        EXPECT_LT(rect.x2, window.width);
        EXPECT_LT(rect.y2, window.height);
        const bool badge_alone = i == 0 && !laid_out(rects[1]);
        if (!badge_alone) {
            EXPECT_GE(rect.x2 - rect.x1, std::lround(least_sizes[i].width * scale));
            EXPECT_GE(rect.y2 - rect.y1, std::lround(least_sizes[i].height * scale));
        }
        for (size_t j = i + 1; j < rects.size(); ++j)
            if (laid_out(rects[j])) {
                EXPECT_FALSE(overlap(rect, rects[j])) << "with " << j;
            }
    }
}

int shown_count(const FivePlaces& layout) {
    int count = 0;
    for (const WidgetRect& rect : places(layout)) count += laid_out(rect) ? 1 : 0;
    return count;
}

}  // namespace

TEST(DashboardLayout, BelowTheSmallestSizeEveryWidgetShownIsWhole) {
    // Every size from 120 x 90 (times the scale) to a little beyond the
    // smallest layout size, on a grid of odd steps.
    for (double scale : {1.0, 1.25, 2.0}) {
        const WindowSize least = smallest_layout_size(scale);
        const int first_width = static_cast<int>(120 * scale);
        const int first_height = static_cast<int>(90 * scale);
        for (int width = first_width; width < least.width + 40; width += 7) {
            int shown_above = 0;
            for (int height = least.height + 30; height >= first_height; height -= 5) {
                SCOPED_TRACE(testing::Message()
                             << width << " x " << height << " at scale " << scale);
                const FivePlaces layout = five_widget_layout({width, height}, scale);
                expect_whole(layout, {width, height}, scale);
                // A shorter window never shows more widgets.
                const int shown = shown_count(layout);
                if (height < least.height + 30) {
                    EXPECT_LE(shown, shown_above);
                }
                shown_above = shown;
            }
        }
    }
}

TEST(DashboardLayout, BelowTheSmallestSizeFirstShrinksGapsThenRearrangesThenStepsAside) {
    // Just below the smallest size: the table's rows, the gaps as they were.
    const FivePlaces almost = five_widget_layout({511, 383}, 1.0);
    EXPECT_EQ(shown_count(almost), 5);
    EXPECT_EQ(almost.usage_bar.x1 - almost.load_badge.x2, 16);
    EXPECT_GT(almost.history_graph.y1, almost.core_grid.y2);
    // Shorter: the same rows with narrower gaps.
    const FivePlaces tight = five_widget_layout({900, 300}, 1.0);
    EXPECT_EQ(shown_count(tight), 5);
    EXPECT_GT(tight.history_graph.y1, tight.core_grid.y2);
    EXPECT_LT(tight.core_grid.y1 - tight.load_badge.y2, 16);
    // An i3 split: all five, the graph tall enough to read.
    const FivePlaces split = five_widget_layout({1362, 350}, 1.0);
    EXPECT_EQ(shown_count(split), 5);
    EXPECT_GE(split.history_graph.y2 - split.history_graph.y1, 100);
    // Shorter still: the graph beside the grid and the gauge.
    const FivePlaces short_wide = five_widget_layout({1274, 200}, 1.0);
    EXPECT_EQ(shown_count(short_wide), 5);
    EXPECT_EQ(short_wide.history_graph.y1, short_wide.core_grid.y1);
    EXPECT_GT(short_wide.history_graph.x1, short_wide.arc_gauge.x2);
    // Very short: one row.
    const FivePlaces strip = five_widget_layout({1000, 120}, 1.0);
    EXPECT_EQ(shown_count(strip), 5);
    for (const WidgetRect& rect : places(strip)) EXPECT_EQ(rect.y1, strip.load_badge.y1);
    // Narrow and tall: one column, every widget as wide as the window.
    const FivePlaces column = five_widget_layout({337, 723}, 1.0);
    EXPECT_EQ(shown_count(column), 5);
    for (const WidgetRect& rect : places(column)) {
        EXPECT_EQ(rect.x1, column.load_badge.x1);
        EXPECT_EQ(rect.x2, column.load_badge.x2);
    }
    // Small: the graph steps aside first, the badge stays alone at the end.
    const FivePlaces small = five_widget_layout({300, 200}, 1.0);
    EXPECT_EQ(shown_count(small), 4);
    EXPECT_FALSE(laid_out(small.history_graph));
    const FivePlaces smallest = five_widget_layout({120, 90}, 1.0);
    EXPECT_EQ(shown_count(smallest), 1);
    EXPECT_TRUE(laid_out(smallest.load_badge));
    // At scale 2 a window below its smallest size is laid out alike, at
    // twice the lengths.
    const FivePlaces doubled = five_widget_layout({2548, 400}, 2.0);
    const FivePlaces single = five_widget_layout({1274, 200}, 1.0);
    for (size_t i = 0; i < 5; ++i) {
        const WidgetRect a = places(doubled)[i], b = places(single)[i];
        EXPECT_NEAR(a.x1, 2 * b.x1, 2);
        EXPECT_NEAR(a.y2, 2 * b.y2, 2);
    }
}

TEST(DashboardLayout, AtTheSmallestSizeAndAboveNothingStepsAside) {
    for (const Sized& window : windows)
        EXPECT_EQ(shown_count(five_widget_layout(window.size, window.scale)), 5)
            << testing::PrintToString(window);
}
