/*
 * Checks two rules of a widget's frame: which colour fills its panel, and which rectangle its
 * drawing is clipped to. Both are computed from plain values, so no X server is needed.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "kit/theme_colors.hpp"
#include "tests/support/placed_widgets.hpp"
#include "widgets/widget_frame.hpp"

TEST(WidgetFrame, ThePanelTakesTheThemeBackgroundUnlessTheWidgetInsists) {
    const Theme& theme = theme_table[0];
    Rgb own{1, 2, 3};
    EXPECT_EQ(widget_fill(nullptr, own, false), own);
    EXPECT_EQ(widget_fill(nullptr, own, true), own);
    EXPECT_EQ(widget_fill(&theme, own, false), to_rgb(theme.background));
    EXPECT_EQ(widget_fill(&theme, own, true), own);
}

TEST(WidgetFrame, TheClipTakesTheOutlinesLastColumnAndRowWithinSixteenBits) {
    struct Case {
        WidgetRect rect;
        XRectangle clip;
    };
    // Edges are first held within -32768 to 32767, then the size is last - first + 1: 336 - 16 + 1
    // = 321. The full range would be 65536 wide, one more than XRectangle's unsigned 16-bit width
    // can hold, so it becomes 65535.
    const Case cases[] = {
        {{16, 16, 336, 100}, {16, 16, 321, 85}},
        {{50, 60, 50, 60}, {50, 60, 1, 1}},
        {{50, 60, 40, 20}, {50, 60, 1, 1}},  // reversed: the outline's one pixel
        {{-40000, -5, 100, 5}, {-32768, -5, 32869, 11}},
        {{0, 0, INT32_MAX, 40000}, {0, 0, 32768, 32768}},
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {-32768, -32768, 65535, 65535}},
    };
    for (const Case& c : cases) {
        const XRectangle clip = widget_clip_rectangle(head_at(c.rect));
        EXPECT_EQ(clip.x, c.clip.x) << c.rect.x1;
        EXPECT_EQ(clip.y, c.clip.y) << c.rect.y1;
        EXPECT_EQ(clip.width, c.clip.width) << c.rect.x1 << ".." << c.rect.x2;
        EXPECT_EQ(clip.height, c.clip.height) << c.rect.y1 << ".." << c.rect.y2;
    }
}
