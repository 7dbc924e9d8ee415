// The widgets' text: font sizes, fallback metrics, formatting, colours.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kit/styles.hpp"
#include "kit/theme_colors.hpp"
#include "widgets/widget_text.hpp"

namespace {

TEST(ScaledFontSize, RoundsHalfAwayFromZeroThenLimits) {
    EXPECT_EQ(scaled_font_size(0.45, 68, 11, 40), 31);  // 30.6
    EXPECT_EQ(scaled_font_size(0.5, 33, 11, 40), 17);   // 16.5
    EXPECT_EQ(scaled_font_size(0.5, 5, 11, 40), 11);
    EXPECT_EQ(scaled_font_size(0.5, 100, 11, 40), 40);
}

// A box larger than its design place at its scale both ways grows its
// texts by the lesser ratio; anything else keeps the widget's scale.
TEST(TextScale, GrowsByTheLesserRatioOfALargerBox) {
    const WidgetRect design{16, 16, 336, 100};  // 320 x 84
    struct Case {
        int width, height;
        double scale, expected;
    };
    for (const Case& c :
         {Case{320, 84, 1.0, 1.0}, Case{640, 168, 2.0, 2.0}, Case{1200, 236, 1.0, 236.0 / 84},
          Case{960, 126, 1.0, 1.5}, Case{1200, 84, 1.0, 1.0}, Case{200, 300, 1.0, 1.0},
          Case{480, 126, 2.0, 2.0}, Case{960, 252, 1.5, 3.0}}) {
        WidgetHead head;
        head.x1 = 100;
        head.y1 = 50;
        head.x2 = head.x1 + c.width;
        head.y2 = head.y1 + c.height;
        head.scale = c.scale;
        EXPECT_DOUBLE_EQ(text_scale(head, design), c.expected)
            << c.width << " x " << c.height << " at " << c.scale;
    }
}

TEST(TextMetrics, FallbackCountsEightPixelsPerCharacter) {
    const TextMetrics metrics = text_metrics(nullptr);
    EXPECT_EQ(metrics.ascent, 11);
    EXPECT_EQ(metrics.descent, 2);
    EXPECT_EQ(metrics.width(""), 0);
    EXPECT_EQ(metrics.width("  "), 16);
    EXPECT_EQ(metrics.width("100%"), 32);
}

TEST(FormatText, KeepsToItsLimit) {
    EXPECT_EQ(format_text(15, "%.0f%%", 99.6), "100%");
    EXPECT_EQ(format_text(31, "%.2f", 1.6), "1.60");
    EXPECT_EQ(format_text(3, "%d", 123456), "123");
    EXPECT_EQ(format_text(31, "%.2f", 1e40).size(), 31u);
}

// A number printed without a format reads as printf prints it: ties to
// even on the exact binary value, the sign of zero, infinities, and the cut
// at the limit, suffix included.
TEST(FixedText, ReadsAsPrintfWouldPrintIt) {
    const double values[] = {0.0,  -0.0,  0.125, 0.375, 2.675,  0.005, 2.5,      -0.5,
                             99.5, 100.0, -1e-9, 1e40,  -1e300, 1e300, INFINITY, -INFINITY};
    for (double value : values) {
        SCOPED_TRACE(testing::Message() << value);
        EXPECT_EQ(fixed_text(value, 2, 31), format_text(31, "%.2f", value));
        EXPECT_EQ(fixed_text(value, 0, 15, "%"), format_text(15, "%.0f%%", value));
        EXPECT_EQ(fixed_text(value, 1, std::string::npos), format_text(400, "%.1f", value));
    }
    EXPECT_EQ(fixed_text(2.675, 2, 31), "2.67");  // 2.67499999...
    EXPECT_EQ(fixed_text(0.125, 2, 31), "0.12");  // exactly a tie: to even
    EXPECT_EQ(fixed_text(99.6, 0, 3, "%"), "100");
}

TEST(WidgetTextRgb, StyleThenThemeThenNearBlack) {
    const Theme* old = current_theme;
    Style style;
    style.text_rgb = Rgb{1, 2, 3};
    current_theme = nullptr;
    EXPECT_EQ(widget_text_rgb(style), (Rgb{20, 20, 20}));
    current_theme = find_theme("github-dark");
    ASSERT_NE(current_theme, nullptr);
    EXPECT_EQ(widget_text_rgb(style), to_rgb(current_theme->text));
    style.valid = true;
    EXPECT_EQ(widget_text_rgb(style), (Rgb{1, 2, 3}));
    current_theme = old;
}

}  // namespace
