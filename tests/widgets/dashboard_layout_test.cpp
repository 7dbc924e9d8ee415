#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>

#include "widgets/dashboard_layout.hpp"

void PrintTo(const WidgetRect& rect, std::ostream* out) {
    *out << "(" << rect.x1 << ", " << rect.y1 << ", " << rect.x2 << ", " << rect.y2 << ")";
}

namespace {

std::array<WidgetRect, 5> places(const DashboardLayout& layout) {
    return {layout.load_badge, layout.usage_bar, layout.core_grid, layout.arc_gauge,
            layout.history_graph};
}

bool overlap(const WidgetRect& a, const WidgetRect& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

struct Sized {
    WindowSize size;
    double scale;
};

void PrintTo(const Sized& window, std::ostream* out) {
    *out << window.size.width << " x " << window.size.height << " at scale " << window.scale;
}

// Default sizes, tiling managers' tiles, stretched, HiDPI and fractional
// scales, and windows at and below the smallest layout size.
const Sized windows[] = {
    {{1024, 768}, 1.0},  {{1274, 488}, 1.0},  {{634, 1000}, 1.0}, {{1600, 600}, 1.0},
    {{938, 704}, 1.0},   {{594, 446}, 1.0},   {{512, 384}, 1.0},  {{300, 200}, 1.0},
    {{3000, 400}, 1.0},  {{2048, 1536}, 2.0}, {{1366, 738}, 2.0}, {{1536, 1152}, 1.5},
    {{1280, 960}, 1.25}, {{4096, 3072}, 4.0},
};

}  // namespace

TEST(DashboardLayout, AtTheDefaultSizeIsTheTable) {
    EXPECT_EQ(dashboard_layout_for({1024, 768}, 1.0), dashboard_layout);
    EXPECT_EQ(scaled_window_size(1.0), (WindowSize{1024, 768}));
    EXPECT_EQ(smallest_layout_size(1.0), (WindowSize{512, 384}));
}

TEST(DashboardLayout, FollowsTheWindowInProportion) {
    // Twice the size at twice the scale: every edge twice as far.
    const auto doubled = places(dashboard_layout_for({2048, 1536}, 2.0));
    const auto table = places(dashboard_layout);
    for (size_t i = 0; i < 5; ++i) {
        const WidgetRect& base = table[i];
        EXPECT_EQ(doubled[i], (WidgetRect{2 * base.x1, 2 * base.y1, 2 * base.x2, 2 * base.y2}));
    }
    EXPECT_EQ(scaled_window_size(2.0), (WindowSize{2048, 1536}));
    EXPECT_EQ(scaled_window_size(1.5), (WindowSize{1536, 1152}));
    EXPECT_EQ(smallest_layout_size(1.5), (WindowSize{768, 576}));

    // Wider and shorter: the columns stretch by 1600 / 1024, the rows by
    // 600 / 768, but the top row keeps the 76 pixels the badge's text needs.
    const DashboardLayout stretched = dashboard_layout_for({1600, 600}, 1.0);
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
        const DashboardLayout layout = dashboard_layout_for(window.size, window.scale);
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

TEST(DashboardLayout, StopsShrinkingAtTheSmallestSize) {
    EXPECT_EQ(dashboard_layout_for({300, 200}, 1.0), dashboard_layout_for({512, 384}, 1.0));
    EXPECT_EQ(dashboard_layout_for({300, 900}, 1.0), dashboard_layout_for({512, 900}, 1.0));
    EXPECT_EQ(dashboard_layout_for({1000, 700}, 2.0), dashboard_layout_for({1024, 768}, 2.0));
}
